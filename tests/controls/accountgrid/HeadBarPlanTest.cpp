// What the head bar draws: the year cell, captions, stacked direction
// captions, group bands and their captions, and narrow grouped columns.
#include "controls/accountgrid/model/AccountGridModel.h"
#include "controls/accountgrid/model/AccountHeadBarPlan.h"

#include <gtest/gtest.h>

using namespace ledra::controls;
using M = TAccountGridMode;

namespace {

HeadBarPaintInput inputOf(const AccountGridModel& g, int barWidth = 2000)
{
    HeadBarPaintInput in;
    in.layout = &g.HeadBarLayout();
    in.widths = g.headWidths();
    in.fixedCols = g.headFixedCols();
    in.leftCol = g.headLeftCol();
    in.barWidth = barWidth;
    in.accountYear = g.AccountYear();
    in.mode = g.HeadMode();
    return in;
}

bool hasText(const HeadBarPaintPlan& plan, int x, int y, const QString& text)
{
    for (const HeadPaintText& t : plan.texts)
        if (t.x == x && t.y == y && t.text == text)
            return true;
    return false;
}

bool hasLine(const HeadBarPaintPlan& plan, HeadPaintLine l)
{
    for (const HeadPaintLine& p : plan.lines)
        if (p.x1 == l.x1 && p.y1 == l.y1 && p.x2 == l.x2 && p.y2 == l.y2 && p.color == l.color)
            return true;
    return false;
}

struct Heads : ::testing::Test {
    AccountGridModel g;
    Heads() { g.SetLayoutFile(QString()); }
};

} // namespace

TEST_F(Heads, DatedHeadDrawsTheYearOverMonthAndDay)
{
    g.SetOutMoney(true);
    g.SetOutMoneyStr(u"美元"_qs);
    g.SetHeadMode(M::agmCash);
    g.SetAccountYear(u"2026年"_qs);
    const HeadBarPaintPlan plan = planHeadBar(inputOf(g));
    // Head column 0 is 45 wide, column 1 (voucher number) 60.
    EXPECT_TRUE(hasText(plan, 7, 4, u"2026年"_qs));
    EXPECT_TRUE(hasText(plan, 7, 26, u"月"_qs));
    EXPECT_TRUE(hasText(plan, 22 + 7, 26, u"日"_qs));
    EXPECT_TRUE(hasText(plan, 45 + (60 - 45) / 2, 16, u"凭证号数"_qs));
    EXPECT_TRUE(hasLine(plan, {0, 20, 45, 20, HeadLineColor::Grey}));
    EXPECT_TRUE(hasLine(plan, {22, 20, 22, 50, HeadLineColor::Grey}));
    EXPECT_TRUE(hasLine(plan, {0, 41, 2000, 41, HeadLineColor::Black}));

    // Left edges: 0 | 46 | 107 摘要(90) | 198 对方科目(90) | 289 [借方 美元 70 | 360 金额 70] | 431 ...
    EXPECT_TRUE(hasText(plan, 107 + (90 - 20) / 2, 16, u"摘要"_qs));
    EXPECT_TRUE(hasText(plan, 289 + (70 - 20) / 2, 24, u"美元"_qs));
    // The group band: no separator inside it above y = 20, a grey line under it.
    EXPECT_TRUE(hasLine(plan, {359, 0, 359, 20, HeadLineColor::White}));
    EXPECT_TRUE(hasLine(plan, {289, 20, 430, 20, HeadLineColor::Grey}));
    EXPECT_TRUE(hasText(plan, 289 + (141 - 20) / 2, 5, u"借方"_qs));
    // Direction column after the credit group: 431 + 141 = 573, 20 wide.
    EXPECT_TRUE(hasText(plan, 573 + 5, 10, u"方"_qs));
    EXPECT_TRUE(hasText(plan, 573 + 5, 22, u"向"_qs));
    EXPECT_TRUE(plan.widened.empty());
}

TEST_F(Heads, AccountListHeadCentresItsTwoFixedCaptions)
{
    g.SetDepUsercode(u"编码"_qs);
    g.SetDepFullname(u"名称"_qs);
    g.SetHeadMode(M::agmDepZhongNoQty);
    const HeadBarPaintPlan plan = planHeadBar(inputOf(g));
    EXPECT_TRUE(hasText(plan, (120 - 45) / 2, 16, u"编码"_qs));
    EXPECT_TRUE(hasText(plan, 120 + (160 - 45) / 2, 16, u"名称"_qs));
}

TEST_F(Heads, NarrowGroupedColumnIsWidenedToItsCaption)
{
    g.SetOutMoneyStr(u"港币金额合计"_qs); // 12 bytes: 60 pixels
    g.SetOutMoney(true);
    g.SetHeadMode(M::agmDepZhongNoQty);
    const HeadBarPaintPlan plan = planHeadBar(inputOf(g));
    EXPECT_TRUE(plan.widened.empty()); // exactly as wide as its column
    EXPECT_EQ(headCaptionWidth(u"港币金额合计"_qs), 60);

    g.SetOutMoneyStr(u"港币金额合计值"_qs); // 14 bytes: 70 > 60
    g.SetOutMoney(true);
    const HeadBarPaintPlan wider = planHeadBar(inputOf(g));
    ASSERT_FALSE(wider.widened.empty());
    EXPECT_EQ(wider.widened.front(), std::make_pair(3, 70));
}

TEST_F(Heads, ScrolledGroupStartsItsBandAtTheFirstPaintedColumn)
{
    g.SetOutMoney(true);
    g.SetHeadMode(M::agmDetail);
    // Scroll so that head column 4 (the debit group's amount) comes first.
    g.setBodyLeftCol(5);
    ASSERT_EQ(g.headLeftCol(), 4);
    const HeadBarPaintPlan plan = planHeadBar(inputOf(g));
    // Fixed: 45 + 1 + 60 + 1 = 107; column 4 is 70 wide.
    EXPECT_TRUE(hasLine(plan, {107, 20, 177, 20, HeadLineColor::Grey}));
}

TEST_F(Heads, MultiColumnGroupCaptionCentresOverItsVisiblePart)
{
    g.SetFieldCaption({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs});
    g.SetDuoLanLastName(u"借方"_qs);
    g.SetHeadMode(M::agmDuoLan);
    g.SetDuoLanCount(4);
    // Fixed 107; 摘要 111, 借方 91, 贷方 91, 方向 21, 余额 91: analysis from 512.
    HeadBarPaintInput in = inputOf(g, 512 + 2 * 91);
    EXPECT_EQ(lastVisibleColumn(in.widths, in.fixedCols, in.leftCol, in.barWidth), 8);
    const HeadBarPaintPlan plan = planHeadBar(in);
    // Visible: columns 7 and 8, 90 + 1 + 90 wide, caption 4 bytes (20 pixels).
    EXPECT_TRUE(hasText(plan, 512 + (181 - 20) / 2, 5, u"借方"_qs));
}

TEST_F(Heads, NoLayoutLeavesOnlyTheFiller)
{
    g.SetHeadMode(M::agmSelf);
    const HeadBarPaintPlan plan = planHeadBar(inputOf(g, 600));
    EXPECT_TRUE(plan.texts.empty());
    EXPECT_TRUE(hasLine(plan, {999, 0, 999, 45, HeadLineColor::White}));
}
