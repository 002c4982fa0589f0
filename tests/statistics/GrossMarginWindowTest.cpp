// The gross margins offscreen against a real server holding the
// demonstration business, on both engines: per bill the amount less the
// rows' stored cost (summed here straight from the posted rows), the
// bill-type box, a bill's lines; the summary by customer and goods with its
// margin rate; the detail grouped by goods with 小计 and 合计.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmPSaleCosrQuery.h"
#include "modules/statistics/TfrmSaleMaoLi.h"

#include <QtWidgets/QComboBox>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Column kinds of the grids. GetDataCell reads a value by kind and data row, so no check depends
// on where a column stands. The bill list uses kSale, kCost and kProfit, while the summary has its
// own set: kIncome, kCost2, kMargin and kRate.
constexpr int kInnerNo = 97, kBillType = 98, kSale = 401, kCost = 391, kProfit = 393, kId = 78;
constexpr int kIncome = 418, kCost2 = 419, kMargin = 420, kRate = 171, kQty = 311;

// Compares what the windows show with sums read straight from the dly table, so an error in a
// window's own query cannot hide in the expected value.
class GrossMarginWindow : public test::StatisticsTest {
protected:
    // Amount and stored cost of a bill's goods rows, as sold.
    std::pair<double, double> billSums(qint64 dcode)
    {
        // The scid condition leaves only the rows that name a goods; other rows of the bill carry
        // no goods and would distort both sums.
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT SUM(agitotal), SUM(cbtotal) FROM dly WHERE dcode = :p1 AND scid <> ''"));
        q.bind(QStringLiteral("p1"), dcode).exec();
        q.next();
        // Amounts are whole numbers of ten-thousandths and goods sold are stored negative, hence
        // the division and the change of sign: -500000 becomes 50. A return is stored positive and
        // so comes out negative.
        return {-q.value(0).toLongLong() / 10000.0, -q.value(1).toLongLong() / 10000.0};
    }
};

// A sale without a stored cost shows a blank cost (not 0.00) and its whole
// amount as profit; a sale whose profit is 0 a blank profit.
TEST_P(GrossMarginWindow, ZeroAmountsShowBlank)
{
    // The last two values are amount and cost, here 50 and 0, which leaves a profit of 50.
    const qint64 free = post({11, dm().login().LoginDateText, QStringLiteral("0000000001"), QString(), QString(), 50, 0});
    // Amount and cost are both 30, so the profit is exactly 0 while neither of its parts is.
    const qint64 even = post({11, dm().login().LoginDateText, QStringLiteral("0000000001"), QString(), QString(), 30, 30});
    statistics::TfrmPSaleCosrQuery window(dm());
    // The range is wide enough for the demonstration bills and the two posted above. It has to be
    // set before Query, which runs with these conditions.
    window.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    // Counts the two bills as they are found. Without it the loop would pass even if neither of
    // them were listed.
    int seen = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        const qint64 dcode = m.GetDataCell(kInnerNo, r).toLongLong();
        if (dcode == free) {
            ++seen;
            // ViewText gives the text as displayed and takes a view column, so the kind is
            // translated first. GetDataCell would give the value behind it and could not tell a
            // blank from 0.00.
            EXPECT_EQ(m.ViewText(r, m.ViewColumnOfKind(kCost)), QString()) << "a zero cost is blank";
            EXPECT_EQ(m.ViewText(r, m.ViewColumnOfKind(kProfit)), m.ViewText(r, m.ViewColumnOfKind(kSale)));
            // Keeps the comparison above from passing because both texts are blank.
            EXPECT_FALSE(m.ViewText(r, m.ViewColumnOfKind(kSale)).isEmpty());
        }
        if (dcode == even) {
            ++seen;
            EXPECT_EQ(m.ViewText(r, m.ViewColumnOfKind(kProfit)), QString()) << "a zero profit is blank";
        }
    }
    EXPECT_EQ(seen, 2);
}

TEST_P(GrossMarginWindow, EachBillShowsItsAmountLessItsStoredCost)
{
    // A return of 40 at cost 25. Both count negative in the list, so its profit is -40 - (-25) =
    // -15.
    const qint64 back = post({45, dm().login().LoginDateText, QStringLiteral("0000000001"), QString(), QString(), 40, 25});
    statistics::TfrmPSaleCosrQuery window(dm());
    window.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    window.EndSetup();
    const auto& m = window.GrdMain->Model();
    // The expected number of rows is counted from the posted bills of the six listed types. The
    // equality shows that no bill is lost and none is doubled, for example by a join with its
    // rows.
    const int posted =
        sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND billstyle IN (11, 12, 13, 24, 26, 45)")).toInt();
    ASSERT_EQ(m.DataRowCount(), posted);
    bool returnSeen = false;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        const qint64 dcode = m.GetDataCell(kInnerNo, r).toLongLong();
        // Works for sales and returns alike, since billSums already carries the sign the list
        // uses.
        const auto [amount, cost] = billSums(dcode);
        EXPECT_NEAR(m.GetDataCell(kSale, r).toDouble(), amount, 1e-6) << dcode;
        EXPECT_NEAR(m.GetDataCell(kCost, r).toDouble(), cost, 1e-6) << dcode;
        EXPECT_NEAR(m.GetDataCell(kProfit, r).toDouble(), amount - cost, 1e-6) << dcode;
        // Remembers that the return was among the rows, so its negative sign has really been
        // checked by the loop.
        returnSeen = returnSeen || dcode == back;
    }
    EXPECT_TRUE(returnSeen);
    // The returns only: the one written here, as sold (negative), profit -15.
    window.SetBillTypeItem(2);
    // Item 2 of the box stands for bill type 45. The model reference m is still valid here and
    // shows the filtered rows, because the window refills the same model.
    EXPECT_EQ(window.billTypeFilter(), 45);
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_NEAR(m.GetDataCell(kSale, 1).toDouble(), -40, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kProfit, 1).toDouble(), -15, 1e-6);
    // A sale's lines: price less stored cost price times quantity.
    window.SetBillTypeItem(1);
    ASSERT_GT(m.DataRowCount(), 0);
    // CurrentCell reads from the current row, so one must be selected before the bill's number is
    // taken.
    window.GrdMain->SetCurrentRow(1);
    const qint64 dcode = window.CurrentCell(kInnerNo).toLongLong();
    // Type 11 matches the sales that item 1 has just left in the list; the number picks the bill
    // whose lines are shown.
    statistics::TfrmPSaleCostDetailQuery lines(dm(), QStringLiteral("00000"), 11, int(dcode));
    ASSERT_GE(lines.Query(), 0) << messages.all().toStdString();
    const auto& l = lines.GrdMain->Model();
    ASSERT_GT(l.DataRowCount(), 0);
    double profit = 0;
    for (int r = 1; r <= l.DataRowCount(); ++r) {
        // Kind 365 is the price, 364 the stored cost price and 312 the quantity, so a price of 3
        // at cost 2 for 10 pieces gives a profit of 10.
        const double expected = (l.GetDataCell(365, r).toDouble() - l.GetDataCell(364, r).toDouble()) * l.GetDataCell(312, r).toDouble();
        EXPECT_NEAR(l.GetDataCell(kProfit, r).toDouble(), expected, 1e-4);
        profit += expected;
    }
    const auto [amount, cost] = billSums(dcode);
    // The allowance grows by one cent per line: a bill of three lines may differ by 0.03.
    EXPECT_NEAR(profit, amount - cost, 0.01 * l.DataRowCount()) << "prices are rounded, amounts are not";
}

TEST_P(GrossMarginWindow, SummaryByCustomerAndGoodsAndTheDetailGroupedByGoods)
{
    // A day apart from the other bills, so the sums below hold nothing but the two sales posted
    // here.
    const QString date = QStringLiteral("2033-06-06");
    const QString customer = QStringLiteral("0000000005");
    // Income 1200 at cost 900 (two goods), and a sale of no cost.
    post({11, date, customer, QString(), QString(), 1200, 900});
    const qint64 other = post({11, date, customer, QString(), QString(), 3, 2});
    // Both sales are posted with the same goods. Moving the second one in the table gives the
    // grouping by goods two groups to keep apart.
    sql(QStringLiteral("UPDATE dly SET scid = '000000000100002' WHERE dcode = %1").arg(other));
    statistics::TfrmSaleMaoLiHZ window(dm());
    window.Conditions.set(btDateBegin, date);
    window.Conditions.set(btDateEnd, date);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    // Data rows count from 1, so 0 means not found and the assertion after the loop stops before a
    // wrong row is read.
    int row = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kId, r).trimmed() == customer)
            row = r;
    ASSERT_GT(row, 0);
    // The two sales add up: 1200 + 3 = 1203 income, 900 + 2 = 902 cost, and 1203 - 902 = 301
    // margin.
    EXPECT_NEAR(m.GetDataCell(kIncome, row).toDouble(), 1203, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kCost2, row).toDouble(), 902, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kMargin, row).toDouble(), 301, 1e-6);
    // The rate is the margin in per cent of the income, 301 / 1203 = 25.0208, and not of the cost,
    // which would give 33.37. Comparing text also fixes the four decimals.
    EXPECT_EQ(m.GetDataCell(kRate, row), QStringLiteral("25.0208"));
    // At the top level there is nothing to climb back to.
    EXPECT_FALSE(window.tbtReturn->isEnabled());
    // By goods: the class of both goods, then into it.
    window.SetModeItem(1);
    EXPECT_EQ(window.mode(), QChar(u'P'));
    // The rows now stand for goods classes instead of customers, so the row found earlier means
    // nothing any more.
    row = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kId, r).trimmed() == u"0000000001")
            row = r;
    ASSERT_GT(row, 0);
    // DrillDown enters the class in the current row, so the row must be selected first.
    window.GrdMain->SetCurrentRow(row);
    window.DrillDown();
    // The class entered is kept under the letter of its mode and becomes the parent of the rows
    // now listed.
    EXPECT_EQ(window.parentOf(u'P'), QStringLiteral("0000000001"));
    EXPECT_TRUE(window.tbtReturn->isEnabled());
    // Income and margin by goods number. A goods missing from the list reads as 0 and 0 through
    // operator[], which fails the checks below instead of passing unnoticed.
    std::map<QString, std::pair<double, double>> goods;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        goods[m.GetDataCell(kId, r).trimmed()] = {m.GetDataCell(kIncome, r).toDouble(), m.GetDataCell(kMargin, r).toDouble()};
    EXPECT_NEAR(goods[QStringLiteral("000000000100001")].first, 1200, 1e-6);
    // Sold for 3 at cost 2, which leaves 1; the rate is then 1 / 3 = 33.3333.
    EXPECT_NEAR(goods[QStringLiteral("000000000100002")].second, 1, 1e-6);
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kId, r).trimmed() == u"000000000100002")
            EXPECT_EQ(m.GetDataCell(kRate, r), QStringLiteral("33.3333"));
    // One step up leads back to the top level, so the button is disabled again.
    window.Climb();
    EXPECT_FALSE(window.tbtReturn->isEnabled());
    // The detail of the customer: per goods its lines and 小计, then 合计.
    statistics::TfrmSaleMaoLiDetail detail(dm());
    detail.Conditions.set(btCType, customer);
    detail.Conditions.set(btDateBegin, date);
    detail.Conditions.set(btDateEnd, date);
    ASSERT_GE(detail.Query(), 0) << messages.all().toStdString();
    const auto& d = detail.GrdMain->Model();
    QStringList labels;
    QList<double> incomes;
    for (int r = 1; r <= d.DataRowCount(); ++r) {
        labels.append(d.GetDataCell(83, r).trimmed());
        incomes.append(d.GetDataCell(kIncome, r).toDouble());
    }
    // Each goods gives four rows: its name, one line per bill labelled with the date, the subtotal
    // and a blank row. The grand total closes the list, so two goods with one bill each make 2 * 4
    // + 1 = 9 rows.
    const QStringList expected{QStringLiteral("A4复印纸"), date,      QStringLiteral("小计"), QString(), QStringLiteral("中性笔"), date,
                               QStringLiteral("小计"),     QString(), QStringLiteral("合计")};
    EXPECT_EQ(labels, expected);
    // Must hold before the fixed positions are read: 2 and 6 are the subtotals, 8 the total. A
    // shorter list would be indexed past its end.
    ASSERT_EQ(incomes.size(), 9);
    EXPECT_NEAR(incomes[2], 1200, 1e-6);
    EXPECT_NEAR(incomes[6], 3, 1e-6);
    EXPECT_NEAR(incomes[8], 1203, 1e-6);
    // The heading and blank rows are hidden with the zero rows.
    EXPECT_EQ(d.RowCount(), 1 + 5);
}

TEST_P(GrossMarginWindow, CostAndMarginAreMaskedWithoutTheCostRight)
{
    // In force for both windows below: the cost right is taken away and the sale right kept, so a
    // mask can only come from the missing cost right.
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    statistics::TfrmPSaleCosrQuery list(dm());
    list.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    list.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(list.Query(), 0) << messages.all().toStdString();
    const auto& m = list.GrdMain->Model();
    ASSERT_GT(m.DataRowCount(), 0);
    // The profit is masked with the cost because the cost follows from it: an amount of 50 with a
    // profit of 20 gives away a cost of 30.
    for (int kind : {kCost, kProfit})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    // The amount stays readable, which shows that the mask is applied per column and not to the
    // whole row.
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(kSale)), QStringLiteral("****"));
    statistics::TfrmSaleMaoLiHZ summary(dm());
    summary.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    summary.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(summary.Query(), 0) << messages.all().toStdString();
    const auto& s = summary.GrdMain->Model();
    ASSERT_GT(s.DataRowCount(), 0);
    // The summary uses other column kinds for cost and margin, so its masking needs a check of its
    // own.
    for (int kind : {kCost2, kMargin})
        EXPECT_EQ(s.ViewText(1, s.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_NE(s.ViewText(1, s.ViewColumnOfKind(kIncome)), QStringLiteral("****"));
}

// Runs each test of the class once per engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, GrossMarginWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
