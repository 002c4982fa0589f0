// The sales and purchase trends offscreen against a real server, on both
// engines: the rows read once and summed per period (always 12 rows), per
// day of a period and listed for a day, with the gross profit of each
// row; the levels walked down and back; cost masked without the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmYearMonthDay.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kLabel = 171, kIncome = 401, kCost = 385, kProfit = 418;

class TrendWindow : public test::StatisticsTest {};

TEST_P(TrendWindow, YearMonthAndDayOfTheSalesOfACustomer)
{
    // The bounds of period 1 are read from the database because post() marks its goods rows with
    // period 1, and their dates must fall inside it whatever year the data uses. A missing or
    // malformed date parses to an invalid QDate, which the assertion below catches.
    const QDate start = QDate::fromString(sqlValue(QStringLiteral("SELECT StartDate FROM B_Month_jc WHERE period = 1")).toString(),
                                          QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(sqlValue(QStringLiteral("SELECT EndDate FROM B_Month_jc WHERE period = 1")).toString(),
                                        QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(start.isValid() && end.isValid());
    const QString customer = QStringLiteral("0000000004");
    const QString first = start.toString(QStringLiteral("yyyy-MM-dd")), third = start.addDays(2).toString(QStringLiteral("yyyy-MM-dd"));
    // Two sales and a return give an income of 100 + 50 - 30 = 120, a cost of 60 + 20 - 18 = 62
    // and a profit of 58. The fixture stores sales negative and returns positive, so the window
    // has to turn the signs round.
    post({11, first, customer, QString(), QString(), 100, 60});
    post({11, third, customer, QString(), QString(), 50, 20});
    post({45, third, customer, QString(), QString(), 30, 18});
    statistics::TfrmYearMonthDay window(dm(), u'S');
    // The customer is set before Reload(), so that sales to others stay out of the exact totals.
    window.Conditions.set(btCType, customer);
    ASSERT_GE(window.Reload(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 12);
    EXPECT_EQ(m.GetDataCell(kLabel, 1), QStringLiteral("1"));
    EXPECT_NEAR(m.GetDataCell(kIncome, 1).toDouble(), 120, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kCost, 1).toDouble(), 62, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kProfit, 1).toDouble(), 58, 1e-6);
    // Periods without sales still have a row, with an income of 0.
    for (int r = 2; r <= 12; ++r)
        EXPECT_EQ(m.GetDataCell(kIncome, r).toDouble(), 0) << r;
    EXPECT_FALSE(window.btnReturn->isEnabled());
    // The period by day.
    window.GrdMain->SetCurrentRow(1);
    // Open() goes into the current row, so the row has to be selected first.
    window.Open();
    EXPECT_EQ(window.level(), QChar(u'M'));
    // daysTo() leaves out one end, hence the 1: a period from the 1st to the 31st gives 30 + 1 =
    // 31 rows. Days without sales are rows too, which is why the third day is row 3.
    ASSERT_EQ(m.DataRowCount(), start.daysTo(end) + 1);
    EXPECT_EQ(m.GetDataCell(kLabel, 1), first);
    EXPECT_NEAR(m.GetDataCell(kIncome, 1).toDouble(), 100, 1e-6);
    // The third day nets 50 - 30 = 20 of income against 20 - 18 = 2 of cost, so its profit is 18.
    EXPECT_NEAR(m.GetDataCell(kIncome, 3).toDouble(), 20, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kProfit, 3).toDouble(), 18, 1e-6);
    EXPECT_TRUE(window.btnReturn->isEnabled());
    // A new query is possible only from the year level; below it the way back is through Up().
    EXPECT_FALSE(window.btnQuery->isEnabled());
    // The day: its two rows, the return negative.
    window.GrdMain->SetCurrentRow(3);
    window.Open();
    EXPECT_EQ(window.level(), QChar(u'D'));
    ASSERT_EQ(m.DataRowCount(), 2);
    // At the day level the label column holds the bill number, here the one post() gives its
    // headers.
    EXPECT_EQ(m.GetDataCell(kLabel, 1), QStringLiteral("TJ-TEST"));
    // The two rows are added up, 50 - 30, so the check doesn't depend on their order.
    EXPECT_NEAR(m.GetDataCell(kIncome, 1).toDouble() + m.GetDataCell(kIncome, 2).toDouble(), 20, 1e-6);
    EXPECT_TRUE(window.btnLoadBill->isEnabled());
    window.Up();
    EXPECT_EQ(window.level(), QChar(u'M'));
    window.Up();
    EXPECT_EQ(window.level(), QChar(u'Y'));
    // The year's sums must be the same after the walk down and back.
    EXPECT_NEAR(m.GetDataCell(kIncome, 1).toDouble(), 120, 1e-6);
}

TEST_P(TrendWindow, CostAndProfitAreMaskedWithoutTheCostRight)
{
    // The rights are changed before the window is built, and the sale right stays so that income
    // can still be seen.
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    statistics::TfrmYearMonthDay window(dm(), u'S');
    ASSERT_GE(window.Reload(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 12);
    // The mask is looked for in the displayed text, which is addressed by view column, so the kind
    // is translated to a column first.
    for (int kind : {kCost, kProfit})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(kIncome)), QStringLiteral("****"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TrendWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
