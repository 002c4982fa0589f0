// The account-book heads: every mode in its three variants, the
// multi-column ledger's analysis columns, and what a build gives the head
// bar and the data grid.
#include "controls/accountgrid/model/AccountGridModel.h"
#include "controls/accountgrid/model/AccountHeadLayout.h"

#include <gtest/gtest.h>

using namespace ledra::controls;
using M = TAccountGridMode;

namespace {

// "split/fixed col, col, ..." with "caption data/width", "dir." marks and
// "[group: ...]" around grouped runs, as the layouts are written down.
QString signature(const TAccountHeadLayout& l)
{
    QStringList parts;
    // A null string here means that no group is open, and the isNull() check below relies on that.
    // An empty but non-null caption would still count as an open group.
    QString group;
    for (const TAccountHeadColumn& c : l.Columns) {
        QString s;
        // The group opens before the flag check, so the first column of a run already counts as
        // inside it.
        if (c.GroupStart) {
            s += u"["_qs + c.GroupCaption + u": "_qs;
            group = c.GroupCaption;
        }
        // The Grouped flag must agree with the run marked by GroupStart and GroupEnd. EXPECT does
        // not stop the function, so the string is still built and the caller's comparison shows
        // the whole head as well.
        EXPECT_EQ(c.Grouped, !group.isNull()) << c.Caption.toStdString();
        if (c.Grouped) {
            // Every column of a run carries the group's caption, not just the first one.
            EXPECT_EQ(c.GroupCaption, group);
        }
        // Both conditions are needed: a column with a caption and a negative width is printed with
        // that width, so it shows up as a mismatch instead of passing as hidden.
        if (c.Width < 0 && c.Caption.isEmpty())
            s += u"hidden %1"_qs.arg(c.DataCol);
        else
            s += u"%1 %2/%3"_qs.arg(c.Caption).arg(c.DataCol).arg(c.Width);
        if (c.Direction)
            s += u" dir"_qs;
        // Closing comes after the column's own text and resets to a null string, so a following
        // column with Grouped still set fails the check above. A group of one column opens and
        // closes in the same pass.
        if (c.GroupEnd) {
            s += u"]"_qs;
            group = QString();
        }
        parts << s;
    }
    // A head without columns gives "0/0 " with its trailing space, which is why the expected
    // strings below keep that space.
    return u"%1/%2 "_qs.arg(l.DateSplit).arg(l.FixedCols) + parts.join(u", "_qs);
}

// Variant 'O' turns on foreign money and 'Q' quantities; any other letter, 'P' in these tests,
// leaves both off. The texts set here reappear in the expected strings below, so the two must
// change together.
AccountHeadInput input(M mode, char variant)
{
    AccountHeadInput in;
    in.mode = mode;
    in.outMoney = variant == 'O';
    in.qtyTotal = variant == 'Q';
    in.outMoneyStr = u"美元"_qs;
    in.depUsercode = u"编码"_qs;
    in.depFullname = u"名称"_qs;
    in.duoLanCount = 2;
    in.fieldCaption = {u"工资"_qs, u"福利"_qs};
    in.duoLanLastName = u"借方"_qs;
    return in;
}

// Start of a dated head: split 1 and three fixed columns, with month and day on data columns 23
// and 24. The trailing comma lets the mode's own columns be appended directly.
const QString MDV = u"1/3 月 23/22, 日 24/22, 凭证号数 1/60, "_qs;
// Account-list heads that keep data columns 23 and 24 as hidden columns; these two are the fixed
// ones, so the visible columns all scroll.
const QString HH = u"0/2 hidden 23, hidden 24, "_qs;
// Display order differs from data order: the foreign amount on column 9 stands before the amount
// on column 8.
const QString FOREIGN_DCB =
    u"[借方: 美元 9/70, 金额 8/70], [贷方: 美元 12/70, 金额 11/70], 方向 13/20 dir, [余额: 美元 22/70, 金额 21/70]"_qs;
// Unlike debit and credit, the balance group has three columns, with the unit price on data column
// 20 between quantity and amount.
const QString QTY_DCB =
    u"[借方: 数量 7/70, 金额 8/70], [贷方: 数量 10/70, 金额 11/70], 方向 13/20 dir, [余额: 数量 19/70, 单价 20/70, 金额 21/70]"_qs;
// No split prefix here, because the same columns follow "0/2 " in one mode and the two hidden
// columns in another. The two direction columns are distinct: 13 belongs to the opening amount, 14
// to the balance.
const QString DEP_P = u"编码 25/120, 名称 3/160, 方向 13/20 dir, 期初金额 17/90, 借方 8/90, 贷方 11/90, 方向 14/20 dir, 余额 21/90"_qs;
const QString DEP_O =
    u"编码 25/120, 名称 3/160, 方向 13/20 dir, [期初: 美元 18/60, 金额 17/70], [借方: 美元 9/60, 金额 8/70], [贷方: 美元 12/60, 金额 11/70], 方向 14/20 dir, [余额: 美元 22/60, 金额 21/70]"_qs;
const QString DEP_Q =
    u"编码 25/120, 名称 3/160, 方向 13/20 dir, [期初: 数量 15/60, 单价 16/60, 金额 17/70], [借方: 数量 7/60, 金额 8/70], [贷方: 数量 10/60, 金额 11/70], 方向 14/20 dir, [余额: 数量 19/60, 单价 20/60, 金额 21/70]"_qs;
// Analysis columns take data columns from 50 upwards and share one group. The leading comma joins
// them to the fixed part of the ledger.
const QString ANALYSIS = u", [借方: 工资 50/90, 福利 51/90]"_qs;

// Expected signatures of one mode, one for each variant that input() can ask for.
struct HeadCase {
    M mode;
    QString plain;
    QString outMoney; // empty: as plain
    QString qty;      // empty: as plain
};

// One row per mode. The strings above must stay defined before this table, since it joins them
// during static initialization, which runs in order of definition. Rows with "0/0 " are modes that
// build no columns.
const std::vector<HeadCase> kHeads{
    {M::agmQtyAndTotal, u"0/0 "_qs, {}, {}},
    {M::agmCash,
     MDV + u"摘要 4/170, 对方科目 5/90, 借方 8/90, 贷方 11/90, 方向 13/20 dir, 余额 21/90"_qs,
     MDV + u"摘要 4/90, 对方科目 5/90, "_qs + FOREIGN_DCB,
     {}},
    {M::agmDetail, MDV + u"摘要 4/350, 借方 8/100, 贷方 11/100, 方向 13/20 dir, 余额 21/100"_qs, MDV + u"摘要 4/250, "_qs + FOREIGN_DCB,
     MDV + u"摘要 4/250, "_qs + QTY_DCB},
    {M::agmDuoLan,
     MDV + u"摘要 4/110, 借方 8/90, 贷方 11/90, 方向 13/20 dir, 余额 21/90"_qs + ANALYSIS,
     MDV + u"摘要 4/90, "_qs + FOREIGN_DCB + ANALYSIS,
     {}},
    {M::agmZhongQty,
     MDV + u"摘要 4/130, 单价 6/70, [借方: 数量 7/70, 金额 8/70], [贷方: 数量 10/70, 金额 11/70], 方向 13/20 dir, [余额: 数量 19/70, 金额 21/70]"_qs,
     {},
     {}},
    {M::agmDepZhong, u"0/0 "_qs, {}, {}},
    {M::agmSelf, u"0/0 "_qs, {}, {}},
    {M::agmDepZhongNoQty, u"0/2 "_qs + DEP_P, u"0/2 "_qs + DEP_O, u"0/2 "_qs + DEP_Q},
    {M::agmDetailSub, MDV + u"编码 25/80, 名称 3/90, 摘要 4/130, 借方 8/80, 贷方 11/80, 方向 13/20 dir, 余额 21/80"_qs,
     MDV + u"编码 25/70, 名称 3/70, 摘要 4/70, "_qs + FOREIGN_DCB, MDV + u"编码 25/70, 名称 3/70, 摘要 4/70, "_qs + QTY_DCB},
    {M::agmQtyAndTotalSub, u"0/0 "_qs, {}, {}},
    {M::agmYueBiao,
     u"0/2 编码 25/120, 名称 3/160, 方向 13/20 dir, 期初金额 17/90, 本期借方发生 8/90, 本期贷方发生 11/90, 累计借方发生 30/90, 累计贷方发生 27/90, 方向 14/20 dir, 期末余额 21/90"_qs,
     u"0/2 编码 25/120, 名称 3/160, 方向 13/20 dir, [期初余额: 美元 18/60, 金额 17/70], [本期借方发生: 美元 9/60, 金额 8/70], [本期贷方发生: 美元 12/60, 金额 11/70], [累计借方发生: 美元 31/60, 金额 30/70], [累计贷方发生: 美元 28/60, 金额 27/70], 方向 14/20 dir, [期末余额: 美元 22/60, 金额 21/70]"_qs,
     u"0/2 编码 25/120, 名称 3/160, 方向 13/20 dir, [期初余额: 数量 15/60, 单价 16/60, 金额 17/70], [本期借方发生: 数量 7/60, 金额 8/70], [本期贷方发生: 数量 10/60, 金额 11/70], [累计借方发生: 数量 29/60, 金额 30/70], [累计贷方发生: 数量 26/60, 金额 27/70], 方向 14/20 dir, [期末余额: 数量 19/60, 单价 20/60, 金额 21/70]"_qs},
    {M::agmDepZhongNoQty02, HH + DEP_P, HH + DEP_O, HH + DEP_Q},
    {M::agmBaseAtypecw,
     HH + u"级次 43/40, [科目: 代码 25/120, 名称 3/160], 方向 14/20 dir, 项目名称 42/90, 数量单位 40/90, 辅助核算 39/180"_qs,
     HH + u"级次 43/40, [科目: 代码 25/120, 名称 3/160], 方向 14/20 dir, 外币币种 41/90, 项目名称 42/90, 数量单位 40/90, 辅助核算 39/180"_qs,
     {}},
    {M::agmVoucherQuery,
     MDV + u"摘要 4/80, 编码 25/90, 名称 3/130, 辅助核算 39/80, 借方金额 8/80, 贷方金额 11/80, 出纳签字 38/80, 凭证说明 36/80, 凭证附件 37/80"_qs,
     MDV + u"摘要 4/70, 编码 25/70, 名称 3/70, 辅助核算 39/70, [借方: 美元 9/70, 金额 8/70], [贷方: 美元 12/70, 金额 11/70], 出纳签字 38/70, 凭证说明 36/70, 凭证附件 37/70"_qs,
     MDV + u"摘要 4/70, 编码 25/70, 名称 3/70, 辅助核算 39/70, [借方: 数量 7/70, 金额 8/70], [贷方: 数量 10/70, 金额 11/70], 出纳签字 38/70, 凭证说明 36/70, 凭证附件 37/70"_qs},
    {M::agmVoucherAudit, MDV + u"摘要 4/170, 借方合计 8/100, 贷方合计 11/100, 制单人 34/70, 审核人 35/70, 凭证说明 36/70"_qs,
     MDV + u"摘要 4/130, [借方合计: 美元 9/70, 金额 8/70], [贷方合计: 美元 12/70, 金额 11/70], 制单人 34/70, 审核人 35/70, 凭证说明 36/70"_qs,
     MDV + u"摘要 4/130, [借方合计: 数量 7/70, 金额 8/70], [贷方合计: 数量 10/70, 金额 11/70], 制单人 34/70, 审核人 35/70, 凭证说明 36/70"_qs},
    {M::agmVoucherInk,
     MDV + u"摘要 4/170, 科目代码 25/80, 科目名称 3/170, 借方 8/80, 贷方 11/80, 制单人 34/70, 出纳签字人 38/70, 凭证说明 36/70"_qs,
     {},
     {}},
    {M::agmAtypecwGather, HH + u"行号 43/40, [科目: 代码 25/120, 名称 3/160], 借方金额 8/90, 贷方金额 11/90"_qs, {}, {}},
    {M::agmBalanceTable,
     HH + u"行号 43/40, [科目: 代码 25/120, 名称 3/160], [期初余额: 借方 17/90, 贷方 18/90], [本期发生额: 借方 8/90, 贷方 11/90], [期末余额: 借方 21/90, 贷方 22/90]"_qs,
     {},
     {}},
    {M::agmVoucherAccount,
     HH + u"科目代码 25/80, 科目名称 3/120, 外币币种 41/60, 数量单位 40/60, [金额合计: 借方 8/60, 贷方 11/60], [外币合计: 借方 9/60, 贷方 12/60], [数量合计: 借方 7/60, 贷方 10/60]"_qs,
     {},
     {}},
    {M::agmVchOrderAccount,
     MDV + u"科目代码 25/80, 科目名称 3/170, 摘要 4/200, 方向 13/20 dir, 数量 7/80, 外币 9/80, 金额 8/80"_qs,
     {},
     {}},
    {M::agmClassAccount,
     u"0/2 科目名称 3/160, 科目代码 25/120, 期间 23/30, 摘要 4/100, 借方 8/90, 贷方 11/90, 方向 13/20 dir, 余额 21/90"_qs,
     u"0/2 科目名称 3/160, 科目代码 25/120, 期间 23/30, 摘要 4/100, [借方: 美元 9/70, 金额 8/70], [贷方: 美元 12/70, 金额 11/70], 方向 13/20 dir, [余额: 美元 22/70, 汇率 48/70, 金额 21/70]"_qs,
     u"0/2 科目名称 3/160, 科目代码 25/120, 期间 23/30, 摘要 4/100, "_qs + QTY_DCB},
};

} // namespace

TEST(AccountHeadLayout, EveryModeInEveryVariant)
{
    // A mode added to the enumeration needs a row here. This compares counts, so a repeated row
    // could stand in for a missing one.
    ASSERT_EQ(int(kHeads.size()), kAccountGridModeCount);
    for (const HeadCase& c : kHeads) {
        const std::string name = "mode " + std::to_string(int(c.mode));
        EXPECT_EQ(signature(buildAccountHead(input(c.mode, 'P'))), c.plain) << name;
        // Falling back to the plain text also tests something: the mode must ignore the flag and
        // build the same head.
        EXPECT_EQ(signature(buildAccountHead(input(c.mode, 'O'))), c.outMoney.isEmpty() ? c.plain : c.outMoney) << name;
        EXPECT_EQ(signature(buildAccountHead(input(c.mode, 'Q'))), c.qty.isEmpty() ? c.plain : c.qty) << name;
        // The date split is exactly the split between dated and account-list modes.
        const TAccountHeadLayout l = buildAccountHead(input(c.mode, 'P'));
        // Heads without columns have split 0 whatever their kind, so they say nothing about the
        // date split.
        if (l.ColCount() > 0) {
            EXPECT_EQ(l.DateSplit == 0, isAccountListMode(c.mode)) << name;
        }
    }
}

TEST(AccountHeadLayout, MultiColumnLedgerAnalysisColumns)
{
    AccountHeadInput in = input(M::agmDuoLan, 'P');
    in.duoLanCount = 0;
    // Month, day, voucher number, summary, debit, credit, direction and balance make 8, with no
    // analysis group after them.
    EXPECT_EQ(buildAccountHead(in).ColCount(), 8);

    in.duoLanCount = 1;
    TAccountHeadLayout l = buildAccountHead(in);
    ASSERT_EQ(l.ColCount(), 9);
    // A single analysis column is both the first and the last of its group.
    EXPECT_TRUE(l.Columns[8].GroupStart && l.Columns[8].GroupEnd && l.Columns[8].Grouped);

    // Fewer caption lines than columns: the rest go without caption.
    in.duoLanCount = 4;
    l = buildAccountHead(in);
    ASSERT_EQ(l.ColCount(), 12);
    EXPECT_EQ(l.Columns[9].Caption, u"福利"_qs);
    EXPECT_TRUE(l.Columns[10].Caption.isEmpty());
    // Analysis column i sits at index 8 + i and data column 50 + i, so index 11 maps to 53.
    EXPECT_EQ(l.Columns[11].DataCol, 53);

    // Texts are cut to 30 bytes, never inside a character.
    in.duoLanLastName = QString(20, QChar(u'借'));
    // A Chinese character counts as two bytes: 20 of them are 40 bytes, and the cut at 30 leaves
    // 15. The letter x counts as one, so 30 remain.
    in.fieldCaption = {u"x"_qs.repeated(40)};
    l = buildAccountHead(in);
    EXPECT_EQ(l.Columns[8].GroupCaption, QString(15, QChar(u'借')));
    EXPECT_EQ(l.Columns[8].Caption, u"x"_qs.repeated(30));

    // The widest book: 200 analysis columns, the last on data column 249.
    in.duoLanCount = 500;
    l = buildAccountHead(in);
    // The request for 500 is capped: 8 + 200 = 208 columns, and the last data column is 50 + 199 =
    // 249.
    EXPECT_EQ(l.ColCount(), 208);
    EXPECT_EQ(l.Columns.back().DataCol, 249);
}

TEST(AccountHeadLayout, ModeCodesOfTheLayoutKey)
{
    // These codes are part of the key under which widths are saved, so changing one would leave
    // existing saved widths unread. Several modes share "no".
    const std::vector<std::pair<M, const char*>> codes{{M::agmQtyAndTotal, "qt"},    {M::agmCash, "ca"},
                                                       {M::agmDetail, "de"},         {M::agmDuoLan, "do"},
                                                       {M::agmZhongQty, "zh"},       {M::agmDepZhong, "dp"},
                                                       {M::agmDepZhongNoQty, "dn"},  {M::agmDetailSub, "ds"},
                                                       {M::agmQtyAndTotalSub, "qs"}, {M::agmYueBiao, "yb"},
                                                       {M::agmClassAccount, "zz"},   {M::agmSelf, "no"},
                                                       {M::agmBalanceTable, "no"},   {M::agmVchOrderAccount, "no"}};
    for (const auto& [mode, code] : codes)
        EXPECT_EQ(accountModeCode(mode), QLatin1String(code)) << int(mode);
}

TEST(AccountGridHead, BuildGivesTheHeadBarAndTheDataGridTheirColumns)
{
    AccountGridModel g;
    g.SetLayoutFile(QString());
    EXPECT_EQ(g.bodyColCount(), 0); // a new grid has no columns
    EXPECT_EQ(g.headColCount(), 1);

    g.SetHeadMode(M::agmCash);
    ASSERT_EQ(g.bodyColCount(), 9);
    // Both counts are 9 for different reasons: the head bar merges month and day into one cell,
    // leaving 8, and then adds a filler column at the end.
    ASSERT_EQ(g.headColCount(), 9);
    EXPECT_EQ(g.headColWidth(0), 22 + 22 + 1); // month and day under the year
    EXPECT_EQ(g.headColWidth(1), 60);
    EXPECT_EQ(g.headColWidth(7), 90);
    EXPECT_EQ(g.headColWidth(8), kHeadFillerWidth);
    EXPECT_EQ(g.bodyFixedCols(), 3);
    // The merged date cell also makes the fixed count one less than the body's 3.
    EXPECT_EQ(g.headFixedCols(), 2);
    EXPECT_EQ(g.headLeftCol(), 2);
    EXPECT_EQ(g.RowCount(), 10);
    // Cells are addressed by data column, not by position on screen: 对方科目 is the fifth column
    // shown and also data column 5, but 方向 is the eighth shown and data column 13. Row 0 holds the
    // captions.
    EXPECT_EQ(g.GetCell(5, 0), u"对方科目"_qs);
    EXPECT_EQ(g.GetCell(13, 0), u"方向"_qs);

    g.SetHeadMode(M::agmBalanceTable);
    // Nothing is merged in an account-list head: 11 columns, the two hidden ones included, plus
    // the filler.
    EXPECT_EQ(g.headColCount(), 12);
    EXPECT_EQ(g.headColWidth(0), -1);
    EXPECT_EQ(g.headColWidth(11), kHeadFillerWidth);
    EXPECT_EQ(g.bodyColWidth(3), 120);
    EXPECT_EQ(g.bodyFixedCols(), 2);

    // Changing to a mode without columns must clear the previous head, leaving the filler alone.
    g.SetHeadMode(M::agmDepZhong);
    EXPECT_EQ(g.bodyColCount(), 0);
    ASSERT_EQ(g.headColCount(), 1);
    EXPECT_EQ(g.headColWidth(0), kHeadFillerWidth);
}

TEST(AccountGridHead, VariantsAndTextsTakeEffectOnRebuild)
{
    AccountGridModel g;
    g.SetLayoutFile(QString());
    g.SetDepUsercode(u"部门编码"_qs);
    g.SetHeadMode(M::agmDepZhongNoQty);
    EXPECT_EQ(g.Layout().Columns[0].Caption, u"部门编码"_qs);

    // A new text shows only after the next build.
    g.SetDepUsercode(u"职员编码"_qs);
    EXPECT_EQ(g.Layout().Columns[0].Caption, u"部门编码"_qs);
    // Changing the variant rebuilds the head, which picks up the text set before it.
    g.SetQtyTotal(true);
    EXPECT_EQ(g.Layout().Columns[0].Caption, u"职员编码"_qs);
    EXPECT_EQ(g.LayoutKey(), u"dnQ"_qs);

    g.SetOutMoney(true);
    EXPECT_TRUE(g.OutMoney());
    // The two variants exclude each other: switching one on switches the other off, so the key
    // ends in one variant letter.
    EXPECT_FALSE(g.QtyTotal());
    EXPECT_EQ(g.LayoutKey(), u"dnO"_qs);
    g.SetQtyTotal(true);
    EXPECT_FALSE(g.OutMoney());
    EXPECT_EQ(g.HeadBarLayout().ColCount(), g.Layout().ColCount());

    g.SetHeadMode(M::agmDuoLan);
    g.SetDuoLanCount(201);
    EXPECT_EQ(g.DuoLanCount(), 200);
    // Quantities are still on, but this ledger has no quantity variant, so its plain 8 columns
    // plus 200 give 208. The new count takes effect without another SetHeadMode.
    EXPECT_EQ(g.bodyColCount(), 208);
}
