// The sales year/month/day report offscreen against a real server, on both
// engines: the collections, sales, cost, profit, expenses and payments of a
// day seen in its month of the year, in its day of the month and by bill
// on the day; the mode of a leap year and the date texts of the options.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/SalesReportOptions.h"
#include "modules/statistics/TfrmPSellStatRep.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kCollected = 385, kSold = 401, kCost = 391, kProfit = 393, kExpenses = 418, kPaid = 419, kNumber = 99;

TEST(SalesReportOptions, LeapYearsAndTheZeroFlagMakeTheModeAndTheDatesArePadded)
{
    const std::tuple<int, int, int> modes[] = {{2024, 1, 3}, {2024, 0, 2}, {2025, 1, 1}, {2025, 0, 0}, {1900, 1, 1}, {2000, 0, 2}};
    for (const auto& [year, flag, mode] : modes)
        EXPECT_EQ(statistics::reportMode(year, flag), mode) << year << " " << flag;
    EXPECT_EQ(statistics::reportDateText(u'Y', 2026, 3, 5), QStringLiteral("2026"));
    EXPECT_EQ(statistics::reportDateText(u'M', 2026, 3, 5), QStringLiteral("2026-03"));
    EXPECT_EQ(statistics::reportDateText(u'D', 2026, 3, 5), QStringLiteral("2026-03-05"));
}

class SalesReportWindow : public test::StatisticsTest {};

TEST_P(SalesReportWindow, ADayInItsYearItsMonthAndByBill)
{
    const QString day = QStringLiteral("2040-02-29"), customer = QStringLiteral("0000000001");
    post({11, day, customer, QString(), QString(), 100, 60});
    post({4, day, customer, QString(), QString(), 200});
    post({35, day, customer, QString(), QString(), 50});
    post({66, day, customer, QString(), QString(), 30});
    statistics::TfrmPSellStatRep window(dm(), u'Y');
    ASSERT_GE(window.SetOptions({u'Y', QStringLiteral("2040"), QStringLiteral("2"), statistics::reportMode(2040, 1)}), 0)
        << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 12);
    auto expectRow = [&m](int r, double collected, double sold, double cost, double expenses, double paid) {
        EXPECT_NEAR(m.GetDataCell(kCollected, r).toDouble(), collected, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kSold, r).toDouble(), sold, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kCost, r).toDouble(), cost, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kProfit, r).toDouble(), sold - cost, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kExpenses, r).toDouble(), expenses, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kPaid, r).toDouble(), paid, 1e-6) << r;
    };
    expectRow(2, 200, 100, 60, 50, 30);
    expectRow(3, 0, 0, 0, 0, 0);
    ASSERT_GE(window.SetOptions({u'M', QStringLiteral("2040"), QStringLiteral("2"), statistics::reportMode(2040, 1)}), 0);
    ASSERT_EQ(m.DataRowCount(), 29) << "February of a leap year";
    expectRow(29, 200, 100, 60, 50, 30);
    ASSERT_GE(window.SetOptions({u'D', day, QString(), statistics::reportMode(2040, 0)}), 0);
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kNumber, 1), QStringLiteral("TJ-TEST"));
    expectRow(1, 0, 100, 60, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SalesReportWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
