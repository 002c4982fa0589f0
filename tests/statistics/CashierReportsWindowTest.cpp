// The cashier daily report and the round-off statistics offscreen against
// a real server, on both engines: the report's columns come from the
// result's fields and its last column sums the amounts; the log-in day
// only at first; the round-off list holds only the bills with something
// dropped, their amount the received plus the dropped.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/CashierColumns.h"
#include "modules/statistics/TfrmCashierReports.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// The amount kinds change meaning with the report. The cashier report uses the first three for its
// amounts in order; the round-off list puts the received amount in the first, the dropped one in
// the second and the whole in kAmount.
constexpr int kId = 78, kAmount1 = 418, kAmount2 = 419, kAmount3 = 420, kAmount = 385;

TEST(CashierColumns, FieldsTakeTheirCaptionsAndTheLastSumsTheAmounts)
{
    // The first three fields get fixed captions and the rest numbered ones, whatever their names:
    // a, b and total become amounts 1 to 3.
    const forms::QueryColumns c = statistics::cashierColumns({QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("name"),
                                                              QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("total")});
    EXPECT_EQ(c.bindings,
              (QStringList{QStringLiteral("ID号;id"), QStringLiteral("职员编号;code"), QStringLiteral("职员全名;name"),
                           QStringLiteral("金额1;a"), QStringLiteral("金额2;b"), QStringLiteral("金额3;total")}));
    // The id is bound but not shown, and the row number is put in front. Six fields therefore
    // still give six shown columns.
    EXPECT_EQ(c.shown,
              (QStringList{QStringLiteral("行号;FIX"), QStringLiteral("职员编号"), QStringLiteral("职员全名"), QStringLiteral("金额1;a"),
                           QStringLiteral("金额2;b"), QStringLiteral("金额3;total")}));
    EXPECT_EQ(c.computed, QStringList{QStringLiteral("金额3;金额1+金额2")});
    // Thirty fields go past the limit, so the shown list stops at 24.
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many.append(QStringLiteral("f%1").arg(i));
    const forms::QueryColumns wide = statistics::cashierColumns(many);
    EXPECT_EQ(wide.shown.size(), 24) << "fields beyond the 24th get no column";
    EXPECT_TRUE(wide.computed.value(0).startsWith(QStringLiteral("受托金额;金额1+金额2")));
    // The last column is the target of the sum and must not appear among its own terms.
    EXPECT_FALSE(wide.computed.value(0).contains(QStringLiteral("+受托金额")));
}

class CashierReportsWindow : public test::StatisticsTest {};

TEST_P(CashierReportsWindow, TheCashierReportSumsItsAmountsIntoTheLastColumn)
{
    const QString cashier = employee(QStringLiteral("0000000940"), QStringLiteral("收银员甲"));
    // The window gets no dates in this test and starts on the log-in day, so the bills to be
    // counted need that date.
    const QString today = dm().login().LoginDateText;
    // The first bill gives 100 - 0.3 = 99.7. The second, of type 13, counts against the cashier as
    // -20, which makes 79.7 in the last column. The 500 of another day must not appear.
    post({12, today, QString(), QString(), QString(), 100, 60, 0, cashier, 0.3});
    post({13, today, QString(), QString(), QString(), 20, 12, 0, cashier});
    post({12, QStringLiteral("2036-01-01"), QString(), QString(), QString(), 500, 300, 0, cashier});
    statistics::TfrmEmpleeDateCash window(dm(), QStringLiteral("0"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    int row = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kId, r).trimmed() == cashier)
            row = r;
    // Row 0 means the cashier was not found; stopping here keeps the reads below on a real row.
    ASSERT_GT(row, 0);
    EXPECT_NEAR(m.GetDataCell(kAmount1, row).toDouble(), 99.7, 1e-6) << "the log-in day only, after the round-off";
    EXPECT_NEAR(m.GetDataCell(kAmount2, row).toDouble(), -20, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount3, row).toDouble(), 79.7, 1e-6);
}

TEST_P(CashierReportsWindow, OnlyRoundedOffBillsWithTheirWholeAmount)
{
    const QString date = QStringLiteral("2036-02-02");
    // Of 99.5 in all 0.5 is dropped, which leaves 99 received. The second bill drops nothing and
    // must be missing, hence the single row expected.
    const qint64 dropped = post({11, date, QStringLiteral("0000000001"), QString(), QString(), 99.5, 60, 0, QString(), 0.5});
    post({11, date, QStringLiteral("0000000001"), QString(), QString(), 80, 60});
    statistics::TfrmSaleZeroStat window(dm());
    window.Conditions.set(btDateBegin, date);
    window.Conditions.set(btDateEnd, date);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 1);
    // The cell of kind 97 holds the number that post() returned, which shows that the row is the
    // rounded bill.
    EXPECT_EQ(m.GetDataCell(97, 1).toLongLong(), dropped);
    EXPECT_NEAR(m.GetDataCell(kAmount1, 1).toDouble(), 99, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount2, 1).toDouble(), 0.5, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount, 1).toDouble(), 99.5, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Engines, CashierReportsWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
