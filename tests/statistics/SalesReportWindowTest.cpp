// The sales year/month/day report offscreen against a real server, on both
// engines: the collections, sales, cost, profit, expenses and payments of a
// day seen in its month of the year, in its day of the month and by bill
// on the day; the mode of a leap year and the date texts of the options.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/SalesReportOptions.h"
#include "modules/statistics/TfrmPSellStatRep.h"
#include "modules/statistics/TfrmPSellStatRepConfig.h"

#include "controls/edits/Buttons.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Column arguments for GetDataCell in the tests below; its second argument is the data row,
// counted from 1.
constexpr int kCollected = 385, kSold = 401, kCost = 391, kProfit = 393, kExpenses = 418, kPaid = 419, kNumber = 99;

TEST(SalesReportOptions, LeapYearsAndTheZeroFlagMakeTheModeAndTheDatesArePadded)
{
    // Each entry is year, zero flag, expected mode. The mode is the flag plus 2 in a leap year:
    // 2024 with flag 1 gives 3, 2025 with flag 1 gives 1. The century years pin the Gregorian
    // rule, since 1900 is not a leap year and 2000 is.
    const std::tuple<int, int, int> modes[] = {{2024, 1, 3}, {2024, 0, 2}, {2025, 1, 1}, {2025, 0, 0}, {1900, 1, 1}, {2000, 0, 2}};
    for (const auto& [year, flag, mode] : modes)
        EXPECT_EQ(statistics::reportMode(year, flag), mode) << year << " " << flag;
    // The type decides how much of the date is used: the year's text ignores month 3 and day 5,
    // and only the shorter texts leave parts out, so padding shows from the month on.
    EXPECT_EQ(statistics::reportDateText(u'Y', 2026, 3, 5), QStringLiteral("2026"));
    EXPECT_EQ(statistics::reportDateText(u'M', 2026, 3, 5), QStringLiteral("2026-03"));
    EXPECT_EQ(statistics::reportDateText(u'D', 2026, 3, 5), QStringLiteral("2026-03-05"));
}

TEST(SalesReportOptions, TheDialogsRecordBecomesTheReportsOptions)
{
    // Mode 3 is leap year 2040 with flag 1, the state the report is in before the dialog's answer
    // is applied.
    const statistics::SalesReportOptions opened{u'Y', QStringLiteral("2040"), QStringLiteral("2"), 3};
    // chosen type, zero flag, month, date -> type, date text, month text, mode
    struct Case {
        statistics::TGetCfgParams chosen;
        QChar type;
        QString date, month;
        int mode;
    };
    // A month's report keeps only the year in its date and carries the month separately, so
    // 2040-03 becomes 2040 and 3, while a day's report keeps the full date. The mode is worked out
    // again from the chosen year and flag: 2040 with flag 0 gives 2, 2041 with flag 0 gives 0.
    const Case cases[] = {
        {{u'M', 0, QStringLiteral("3"), QStringLiteral("2040-03")}, u'M', QStringLiteral("2040"), QStringLiteral("3"), 2},
        {{u'M', 1, QStringLiteral("3"), QStringLiteral("2040-03")}, u'M', QStringLiteral("2040"), QStringLiteral("3"), 3},
        {{u'D', 0, QStringLiteral("3"), QStringLiteral("2041-03-05")}, u'D', QStringLiteral("2041-03-05"), QStringLiteral("3"), 0},
        {{u'Y', 3, QString(), QStringLiteral("2041")}, u'Y', QStringLiteral("2041"), QStringLiteral("7"), 3}, // flag untouched: mode kept
    };
    for (const Case& c : cases) {
        // The last argument, 7, is the month used when the dialog returns none, as in the year
        // case above.
        const statistics::SalesReportOptions o = statistics::optionsAfter(opened, c.chosen, 7);
        EXPECT_EQ(o.type, c.type) << c.chosen.date.toStdString();
        EXPECT_EQ(o.date, c.date) << c.chosen.date.toStdString();
        EXPECT_EQ(o.month, c.month) << c.chosen.date.toStdString();
        EXPECT_EQ(o.mode, c.mode) << c.chosen.date.toStdString();
    }
    // On the way into the dialog zeroFlag carries the whole mode, not just 0 or 1. Zero rows are
    // filtered when the mode is even, so 3 shows them and 2 hides them.
    const statistics::TGetCfgParams back = statistics::configOf(opened);
    EXPECT_EQ(back.zeroFlag, 3) << "the dialog gets the report's mode";
    EXPECT_FALSE(statistics::filtersZeroRows(back.zeroFlag));
    EXPECT_TRUE(statistics::filtersZeroRows(2));
}

class SalesReportWindow : public test::StatisticsTest {};

TEST_P(SalesReportWindow, TheOptionsDialogPadsTheDateKeepsTheMonthAsTypedAndRefusesADayThatDoesNotExist)
{
    // Opened with mode 3 the filter box starts unchecked, and a year's report has no use for month
    // or day, so both fields are hidden.
    statistics::TfrmPSellStatRepConfig dialog(dm(), {u'Y', 3, QString(), QStringLiteral("2040")});
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("报表选项"));
    EXPECT_EQ(dialog.rapRepType->Items(), QStringList({QStringLiteral("年报表"), QStringLiteral("月报表"), QStringLiteral("日报表")}));
    EXPECT_EQ(dialog.lblYear->text(), QStringLiteral("2040"));
    EXPECT_TRUE(dialog.lblYear->isReadOnly());
    EXPECT_FALSE(dialog.chkFilterZero->isChecked());
    EXPECT_TRUE(dialog.lblMonth->isHidden());
    EXPECT_TRUE(dialog.lblDay->isHidden());
    // Choosing the third item, the day's report, must by itself update the record, reveal the
    // fields and fill the empty ones.
    dialog.rapRepType->SetItemIndex(2);
    EXPECT_EQ(dialog.params().type, u'D');
    EXPECT_FALSE(dialog.lblDay->isHidden());
    EXPECT_EQ(dialog.lblMonth->text(), QString::number(dm().GetAccPeriod())) << "an empty month: the current period";
    EXPECT_EQ(dialog.lblDay->text(), QString::number(QDate::currentDate().day())) << "an empty day: today's";
    // 2040 is a leap year, but February still ends at 29, so the 30th is refused and the dialog
    // stays usable for a corrected date.
    dialog.lblMonth->setText(QStringLiteral("2"));
    dialog.lblDay->setText(QStringLiteral("30"));
    EXPECT_FALSE(dialog.Confirm());
    EXPECT_EQ(messages.last(), QStringLiteral("日期不正确，请重新输入！"));
    dialog.lblMonth->setText(QStringLiteral("3"));
    dialog.lblDay->setText(QStringLiteral("5"));
    // Checking the box replaces the mode 3 with the plain flag 0; unchecking it further down gives
    // 1.
    dialog.chkFilterZero->click();
    EXPECT_EQ(dialog.params().zeroFlag, 0);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.params().date, QStringLiteral("2040-03-05"));
    EXPECT_EQ(dialog.params().month, QStringLiteral("3"));
    dialog.chkFilterZero->click();
    EXPECT_EQ(dialog.params().zeroFlag, 1);
}

TEST_P(SalesReportWindow, TheOptionsChangeTheReportAndACancelKeepsIt)
{
    const QString day = QStringLiteral("2040-03-05"), customer = QStringLiteral("0000000001");
    post({11, day, customer, QString(), QString(), 80, 50});
    statistics::TfrmPSellStatRep window(dm(), u'Y');
    ASSERT_GE(window.SetOptions({u'Y', QStringLiteral("2040"), QStringLiteral("2"), statistics::reportMode(2040, 1)}), 0)
        << messages.all().toStdString();
    statistics::TGetCfgParams seen;
    // Takes the place of the modal dialog: it records what the report hands over, writes the
    // user's choice into the same record and returns true for a confirmed dialog.
    window.AskOptions = [&seen](statistics::TGetCfgParams& p) {
        seen = p;
        p = {u'M', 1, QStringLiteral("3"), QStringLiteral("2040-03")};
        return true;
    };
    ASSERT_TRUE(window.ChangeOptions());
    EXPECT_EQ(seen.zeroFlag, 3);
    EXPECT_EQ(seen.date, QStringLiteral("2040"));
    EXPECT_EQ(window.options().date, QStringLiteral("2040")) << "the month's report sends the year";
    EXPECT_EQ(window.options().month, QStringLiteral("3"));
    EXPECT_EQ(window.lblDate->text(), QStringLiteral("2040-03"));
    EXPECT_EQ(window.GetTitle(), QStringLiteral("销售月报表"));
    const auto& m = window.GrdMain->Model();
    // Flag 1 keeps the days without figures, so March has all 31 rows and row 5 is the 5th, the
    // day of the sale.
    ASSERT_EQ(m.DataRowCount(), 31);
    EXPECT_NEAR(m.GetDataCell(kSold, 5).toDouble(), 80, 1e-6);
    window.AskOptions = [](statistics::TGetCfgParams& p) {
        p = {u'D', 0, QStringLiteral("3"), QStringLiteral("2040-03-05")};
        return true;
    };
    ASSERT_TRUE(window.ChangeOptions());
    // Leap year 2040 with flag 0: 2 + 0.
    EXPECT_EQ(window.options().mode, 2);
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_NEAR(m.GetDataCell(kCost, 1).toDouble(), 50, 1e-6);
    // Returning false is a cancel: the day's report chosen before must keep both its options and
    // its row.
    window.AskOptions = [](statistics::TGetCfgParams&) { return false; };
    EXPECT_FALSE(window.ChangeOptions());
    EXPECT_EQ(window.options().type, u'D');
    EXPECT_EQ(m.DataRowCount(), 1);
}

TEST_P(SalesReportWindow, ADayInItsYearItsMonthAndByBill)
{
    const QString day = QStringLiteral("2040-02-29"), customer = QStringLiteral("0000000001");
    // One posting per figure, all on the leap day: a sale of 100 at cost 60, a collection of 200,
    // an expense of 50 and a payment of 30.
    post({11, day, customer, QString(), QString(), 100, 60});
    post({4, day, customer, QString(), QString(), 200});
    post({35, day, customer, QString(), QString(), 50});
    post({66, day, customer, QString(), QString(), 30});
    statistics::TfrmPSellStatRep window(dm(), u'Y');
    ASSERT_GE(window.SetOptions({u'Y', QStringLiteral("2040"), QStringLiteral("2"), statistics::reportMode(2040, 1)}), 0)
        << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 12);
    // Profit is not passed in but checked as sold less cost, 40 for the sale above. The model is
    // held by reference, so the same helper serves after each SetOptions.
    auto expectRow = [&m](int r, double collected, double sold, double cost, double expenses, double paid) {
        EXPECT_NEAR(m.GetDataCell(kCollected, r).toDouble(), collected, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kSold, r).toDouble(), sold, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kCost, r).toDouble(), cost, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kProfit, r).toDouble(), sold - cost, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kExpenses, r).toDouble(), expenses, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kPaid, r).toDouble(), paid, 1e-6) << r;
    };
    // Rows of the year's report are its months: row 2 is February with everything posted, and
    // March stays listed with zeros because flag 1 does not filter.
    expectRow(2, 200, 100, 60, 50, 30);
    expectRow(3, 0, 0, 0, 0, 0);
    ASSERT_GE(window.SetOptions({u'M', QStringLiteral("2040"), QStringLiteral("2"), statistics::reportMode(2040, 1)}), 0);
    ASSERT_EQ(m.DataRowCount(), 29) << "February of a leap year";
    expectRow(29, 200, 100, 60, 50, 30);
    // By bill, with zero rows filtered, a single row is left, the sale's: the collection, expense
    // and payment of the same day do not appear in it.
    ASSERT_GE(window.SetOptions({u'D', day, QString(), statistics::reportMode(2040, 0)}), 0);
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kNumber, 1), QStringLiteral("TJ-TEST"));
    expectRow(1, 0, 100, 60, 0, 0);
}

// Runs each TEST_P above once per engine; the plain TEST cases call free functions only and run
// once.
INSTANTIATE_TEST_SUITE_P(Engines, SalesReportWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
