// Hot and slow sellers offscreen against a real server, on both engines:
// with 80 per cent of the purchases as the rule, of three goods bought 100
// each and sold 81, 80 and 79 the hot sellers keep 81 and 80 and the slow
// sellers 79 and 80; the stock rules measure against the stock; the
// quantity rules are kept by the server; the rule is stored per report;
// a range before the books were opened is refused.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "modules/statistics/HotSlowSellers.h"
#include "modules/statistics/TfrmWareSaleStat.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Column kinds of the report. kBase is the quantity the sales are measured against. Under one rule
// it equals the purchases in kBought, under another it is the stock in kStock plus the purchases.
constexpr int kId = 78, kSold = 312, kBase = 331, kStock = 333, kBought = 313;

// Needs neither server nor window: it calls the rule's functions directly, so it runs once and not
// per engine.
TEST(HotSlowSellers, TheRuleKeepsByTheAbsolutePercentageAndShowsItsColumns)
{
    // mode, sold, base, percent, kept; a goods exactly on the bar stays in
    // both reports (7 of 100 at 7 %, 29 of 100 at 29 %, 63 of 90 at 70 %:
    // regression, the bar was a double just above or below).
    const std::tuple<QChar, const char*, const char*, double, bool> cases[] = {
        {u'P', "81", "100", 0.8, true},      {u'P', "80", "100", 0.8, true},   {u'P', "79", "100", 0.8, false},
        {u'U', "79", "100", 0.8, true},      {u'U', "80", "100", 0.8, true},   {u'U', "81", "100", 0.8, false},
        {u'P', "-81", "-100", 0.8, true},    {u'U', "-81", "100", 0.8, false}, {u'P', "7", "100", 0.07, true},
        {u'U', "7", "100", 0.07, true},      {u'P', "29", "100", 0.29, true},  {u'U', "29", "100", 0.29, true},
        {u'P', "63", "90", 0.7, true},       {u'U', "63", "90", 0.7, true},    {u'P', "62.9999", "90", 0.7, false},
        {u'U', "63.0001", "90", 0.7, false},
    };
    // Quantities are parsed from text into Decimal, which keeps the bar exact. In doubles 0.29 *
    // 100 is slightly below 29, and a goods exactly on the bar would drop out of one report. The
    // sign of the percentage is ignored: -81 of 100 counts as 81, too much for a slow seller at
    // 80.
    for (const auto& [mode, sold, base, percent, kept] : cases)
        EXPECT_EQ(statistics::keepsSeller(mode, *Decimal::parse(QString::fromLatin1(sold)), *Decimal::parse(QString::fromLatin1(base)),
                                          statistics::percentOf(percent)),
                  kept)
            << mode.toLatin1() << " " << sold << " " << base << " " << percent;
    // With nothing stored the rule falls back to E.
    EXPECT_EQ(statistics::storedBase(QString()), u'E');
    // E measures against the stock plus the purchases, so both parts get a column beside the base
    // and the percentage. Z compares the quantity alone and gets by with four columns.
    EXPECT_EQ(statistics::hotSlowColumns(u'E').shown,
              QStringList({QStringLiteral("行号;FIX"), QStringLiteral("商品编号"), QStringLiteral("商品全名"),
                           QStringLiteral("数量3;上期库存"), QStringLiteral("进货数量"), QStringLiteral("数量1;销售基数"),
                           QStringLiteral("销售数量"), QStringLiteral("折扣;销售%")}));
    EXPECT_EQ(statistics::hotSlowColumns(u'Z').shown.size(), 4);
    EXPECT_TRUE(statistics::hotSlowColumns(u'C').computed.isEmpty());
    // The spin box holds whole per cents from 0 to 100, so 1.5 is cut to 100 and -0.1 raised to 0.
    // The value must be rounded, not truncated: 0.57 * 100 is slightly below 57 as a double and
    // would turn into 56.
    for (const auto& [percent, spin] :
         {std::pair{1.5, 100}, std::pair{-0.1, 0}, std::pair{0.29, 29}, std::pair{0.8, 80}, std::pair{0.07, 7}, std::pair{0.57, 57}})
        EXPECT_EQ(statistics::percentSpinValue(percent), spin) << percent;
    // The rule in force before the dialog. Whatever the chosen kind of rule does not set can be
    // taken from here.
    const statistics::HotSlowRule current{u'E', 0.5, 20};
    // The flag true selects the quantity rule, which gives base Z whatever radio index is passed
    // with it.
    const statistics::HotSlowRule byQty = statistics::dialogRule(u'U', current, true, 0, 30, QStringLiteral("  "));
    EXPECT_EQ(byQty.base, u'Z');
    EXPECT_EQ(byQty.quantity, 0) << "an empty quantity counts 0";
    // With the flag false the radio index picks the base, 1 being N, and the 70 of the spin box
    // becomes 0.7. The text 5 is ignored, so the quantity stays 20.
    const statistics::HotSlowRule byPercent = statistics::dialogRule(u'P', current, false, 1, 70, QStringLiteral("5"));
    EXPECT_EQ(byPercent.base, u'N');
    EXPECT_DOUBLE_EQ(byPercent.percent, 0.7);
    EXPECT_EQ(byPercent.quantity, 20) << "the percentage rule keeps the quantity";
}

// The tests overwrite the stored rules of both reports. The fixture saves these values first and
// puts them back, so no test leaves its rule to the next.
class HotSlowSellersWindow : public test::StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // Without the demonstration business there is no database to read from, so the rest of the
        // setup is skipped.
        if (!demo)
            return;
        // Two values per report, four in all, read before a test can change them.
        for (QChar mode : {u'P', u'U'})
            for (const QString& name : {statistics::ruleBaseValueName(mode), statistics::rulePercentValueName(mode)})
                m_kept.append({name, dm().ReadSysValue(name)});
        // Only goods without children that are not deleted can be traded. The order by number
        // makes each run pick the same three.
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT dataid FROM gtion WHERE child = 0 AND deled <> 1 ORDER BY dataid"));
        q.exec();
        while (q.next() && goods.size() < 3)
            goods.append(q.text(0));
    }
    void TearDown() override
    {
        // Done before the base class tears down, and only if SetUp got as far as saving something.
        if (demo)
            for (const auto& [name, value] : m_kept)
                dm().WriteSysValue(name, value);
        StatisticsTest::TearDown();
    }
    // Maps the goods number to its data row. The rows belong to one query result, so the map has
    // to be built again after each query.
    static QMap<QString, int> rowsById(const controls::GeneralGridModel& m)
    {
        QMap<QString, int> out;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            out[m.GetDataCell(kId, r).trimmed()] = r;
        return out;
    }
    QStringList goods;

private:
    QList<std::pair<QString, QString>> m_kept;
};

TEST_P(HotSlowSellersWindow, EightyPerCentOfTheirPurchasesMakesHotAndSlowSellers)
{
    // Stops before goods[i] is read if the database offers fewer than three goods.
    ASSERT_EQ(goods.size(), 3);
    const QString day = QStringLiteral("2042-04-10");
    // One above, one on and one below the bar of 80 per cent of 100.
    const double sold[] = {81, 80, 79};
    for (int i = 0; i < 3; ++i) {
        // Purchases and sales fall on the one day that is queried, so each goods has exactly 100
        // bought in the range.
        postPurchase(day, QStringLiteral("0000000002"), goods[i], 100, 2, 2, 2);
        postGoodsSale(day, QStringLiteral("0000000001"), goods[i], sold[i], sold[i] * 3);
    }
    for (QChar mode : {u'P', u'U'}) {
        // Stored before the window is built, because the window takes its rule from these values
        // when it is constructed.
        dm().WriteSysValue(statistics::ruleBaseValueName(mode), QStringLiteral("B"));
        dm().WriteSysValue(statistics::rulePercentValueName(mode), QStringLiteral("0.8"));
        statistics::TfrmWareSaleStat window(dm(), mode);
        EXPECT_EQ(window.rule().base, u'B');
        EXPECT_DOUBLE_EQ(window.rule().percent, 0.8);
        window.Conditions.set(btDateBegin, day);
        window.Conditions.set(btDateEnd, day);
        ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
        const auto rows = rowsById(window.GrdMain->Model());
        // In the order of sold: 81 stays only with the hot sellers, 80 in both reports, 79 only
        // with the slow sellers.
        const bool kept[] = {mode == u'P', true, mode == u'U'};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows.contains(goods[i]), kept[i]) << mode.toLatin1() << " sold " << sold[i];
            if (rows.contains(goods[i])) {
                const auto& m = window.GrdMain->Model();
                EXPECT_NEAR(m.GetDataCell(kSold, rows[goods[i]]).toDouble(), sold[i], 1e-6);
                // Under rule B the base is the quantity purchased, so kBase and kBought agree.
                EXPECT_NEAR(m.GetDataCell(kBase, rows[goods[i]]).toDouble(), 100, 1e-6);
                EXPECT_NEAR(m.GetDataCell(kBought, rows[goods[i]]).toDouble(), 100, 1e-6);
            }
        }
    }
}

TEST_P(HotSlowSellersWindow, TheStockAndQuantityRulesAndTheStoredRule)
{
    ASSERT_EQ(goods.size(), 3);
    const QString day = QStringLiteral("2042-05-10");
    postPurchase(day, QStringLiteral("0000000002"), goods[0], 40, 2, 2, 2);
    postGoodsSale(day, QStringLiteral("0000000001"), goods[0], 7, 21);
    postGoodsSale(day, QStringLiteral("0000000001"), goods[1], 2, 6);
    // Clears the stored base so that the window has to fall back to the default.
    dm().WriteSysValue(statistics::ruleBaseValueName(u'U'), QString());
    statistics::TfrmWareSaleStat window(dm(), u'U');
    EXPECT_EQ(window.rule().base, u'E') << "an empty stored rule";
    EXPECT_TRUE(window.chkZero->isHidden());
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    // The slow sellers by quantity: at most 5 sold.
    window.AskRule = [](statistics::HotSlowRule& r) {
        // Takes the place of the dialog: it fills in the rule and returns true, as if confirmed.
        // Configure then stores the rule and runs the query again, so the rows below are current
        // without a call to Query.
        r = {u'Z', 0.3, 5};
        return true;
    };
    ASSERT_TRUE(window.Configure()) << messages.all().toStdString();
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("UNSALENAME")), QStringLiteral("Z"));
    EXPECT_DOUBLE_EQ(dm().ReadSysValue(QStringLiteral("UNSALEPERCENT")).toDouble(), 0.3);
    // The box for zero rows is offered under the quantity rule only; going back to E hides it
    // again.
    EXPECT_FALSE(window.chkZero->isHidden());
    auto rows = rowsById(window.GrdMain->Model());
    EXPECT_FALSE(rows.contains(goods[0])) << "sold 7";
    EXPECT_TRUE(rows.contains(goods[1])) << "sold 2";
    // The stock before the range plus the purchases: what was there before
    // the purchase of the day is the current stock less the day's moves.
    const double stockNow =
        sqlValue(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid NOT LIKE '99999%'"), {goods[0]})
            .toLongLong()
        / 1e8;
    // Quantities are whole numbers scaled by 1e8. The day's purchase and sale contribute 40 - 7 =
    // 33 here; taking the moves off the current stock leaves the stock before the range. Both
    // queries leave out the same warehouses, otherwise the difference would be wrong.
    const double movedSince =
        sqlValue(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM kc_mx WHERE scid = :p1 AND Date >= :p2 AND ccid NOT LIKE '99999%'"),
                 {goods[0], day})
            .toLongLong()
        / 1e8;
    window.AskRule = [](statistics::HotSlowRule& r) {
        // At 100 per cent a slow seller may sell as much as its whole base, so goods[0] with 7
        // sold is back in the list.
        r = {u'E', 1, 20};
        return true;
    };
    ASSERT_TRUE(window.Configure());
    EXPECT_TRUE(window.chkZero->isHidden());
    rows = rowsById(window.GrdMain->Model());
    ASSERT_TRUE(rows.contains(goods[0]));
    const auto& m = window.GrdMain->Model();
    EXPECT_NEAR(m.GetDataCell(kStock, rows[goods[0]]).toDouble(), stockNow - movedSince, 1e-6);
    // The base of E is the opening stock plus the 40 purchased; the 7 sold are not taken off.
    EXPECT_NEAR(m.GetDataCell(kBase, rows[goods[0]]).toDouble(), stockNow - movedSince + 40, 1e-6);
    // A cancelled dialog changes nothing.
    window.AskRule = [](statistics::HotSlowRule&) { return false; };
    // Returning false stands for a cancelled dialog. Configure reports it and the value stored by
    // the previous call stays.
    EXPECT_FALSE(window.Configure());
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("UNSALENAME")), QStringLiteral("E"));
    // Before the books were opened.
    const QString opened = dm().ReadSysValueCW(QStringLiteral("inidate")).trimmed();
    ASSERT_FALSE(opened.isEmpty());
    // One day before the opening date is enough to be refused, even though the end of the range is
    // still valid.
    window.Conditions.set(btDateBegin, QDate::fromString(opened, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
    EXPECT_EQ(window.Query(), forms::kNotRun);
    EXPECT_EQ(messages.last(), QStringLiteral("开始或结束时间不能在开账前!"));
}

TEST_P(HotSlowSellersWindow, TheRuleDialogSwitchesBetweenQuantityAndPercentage)
{
    // Starts from a percentage above the limit to show that the dialog cuts 1.5 to 100.
    statistics::TfrmuWareSaleStatConfig dialog(dm(), u'U', {u'E', 1.5, 20});
    EXPECT_EQ(dialog.SpinEdit1->value(), 100);
    EXPECT_TRUE(dialog.RadioButton5->isChecked());
    // The third radio button belongs to E, the base passed in.
    EXPECT_TRUE(dialog.baseRadios[2]->isChecked());
    // Only the input of the chosen kind of rule is enabled; the click below swaps the two.
    EXPECT_FALSE(dialog.edtqty->isEnabled());
    // The slow sellers keep what sold at most the quantity, and the caption says so.
    EXPECT_TRUE(dialog.rbtnqty->text().endsWith(QStringLiteral("(小于等于)")));
    // A real click, so that the dialog's reaction runs as it does for a user.
    dialog.rbtnqty->click();
    EXPECT_FALSE(dialog.SpinEdit1->isEnabled());
    EXPECT_TRUE(dialog.edtqty->isEnabled());
    dialog.edtqty->setText(QStringLiteral("12"));
    EXPECT_EQ(dialog.chosen().base, u'Z');
    EXPECT_EQ(dialog.chosen().quantity, 12);
    dialog.RadioButton5->click();
    // Back on the percentage rule, the fourth button gives base O. The buttons exclude one
    // another, so E is released.
    dialog.baseRadios[3]->click();
    EXPECT_EQ(dialog.chosen().base, u'O');
    EXPECT_FALSE(dialog.baseRadios[2]->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Engines, HotSlowSellersWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
