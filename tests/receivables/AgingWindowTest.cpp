// The receivables aging: the buckets' titles and days from their widths
// and the total and share rows (windowless), the eight buckets stored in
// one transaction under the aging's right, and a customer's three open
// sales in three buckets offscreen against a real server holding the
// demonstration business, on both engines.
#include "receivables/ReceivablesFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/receivables/TfrmAccountYearAnalysisQuery.h"
#include "receivables/ClerkSession.h"

using namespace ledra;
using namespace ledra::receivables;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

TEST(AgeBucketsRules, TitlesAndDaysComeFromTheWidthsAndAWidthBelowOneKeepsTheStoredOne)
{
    AgeBuckets stored;
    for (AgeBucket& b : stored)
        b.width = 7;
    const AgeBuckets b = retitledBuckets({30, 30, 30, 90, 185, 365, 365, 0}, stored, QStringLiteral("%d-%d天"), QStringLiteral("%d天以上"));
    QStringList titles;
    QList<int> last;
    for (const AgeBucket& x : b) {
        titles << x.title;
        last << x.last;
    }
    EXPECT_EQ(titles, (QStringList{"30天以内", "31-60天", "61-90天", "91-180天", "181-365天", "366-730天", "731-1095天", "1096天以上"}));
    EXPECT_EQ(last, (QList<int>{30, 60, 90, 180, 365, 730, 1095, 0}));
    EXPECT_EQ(b[7].width, 7) << "the stored width replaces 0";
    EXPECT_EQ(b[2].first, 61);
}

TEST(AgeBucketsRules, TheTotalRowAddsTheBucketsAndAZeroTotalSharesAHundredEach)
{
    AgingRow a, c;
    a.amounts = {10, 30, 0, 0, 0, 0, 0, 0};
    a.total = 40;
    c.amounts = {0, 0, 60, 0, 0, 0, 0, 0};
    c.total = 60;
    const AgingRow t = totalRow({a, c}, QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(t.total, 100);
    EXPECT_DOUBLE_EQ(t.amounts[2], 60);
    EXPECT_DOUBLE_EQ(shareRow(t).amounts[1], 30);
    const AgingRow none = totalRow({AgingRow{}}, QStringLiteral("合计"));
    for (double s : shareRow(none).amounts)
        EXPECT_DOUBLE_EQ(s, 100);
    // Regression: buckets of 0.1, 0.2 and -0.3 sum to 5.55e-17 as doubles, which is no total to share.
    AgingRow cancelled;
    cancelled.amounts = {0.1, 0.2, -0.3, 0, 0, 0, 0, 0};
    for (double s : shareRow(totalRow({cancelled}, QStringLiteral("合计"))).amounts)
        EXPECT_DOUBLE_EQ(s, 100);
}

class AgingWindow : public ReceivablesTest {
protected:
    AgeBuckets twoDayBuckets()
    {
        std::array<int, kAgeBuckets> w;
        w.fill(2);
        return retitledBuckets(w, AgeBuckets{}, dm().GetLibString(3344), dm().GetLibString(3346));
    }
};

TEST_P(AgingWindow, ThreeOpenSalesFallIntoTheirBucketsAndTheBucketsAreStoredInOneTransaction)
{
    const QDate today = dm().login().LoginDate;
    ASSERT_GE(today.day(), 5) << "the fixture's log-in day leaves four days of its month before it";
    const AgeBuckets original = loadBuckets(dm());
    ASSERT_EQ(original[0].title, QStringLiteral("30天以内"));

    // A refused bucket (a width of 0) leaves the stored ones as they were.
    AgeBuckets broken = twoDayBuckets();
    broken[5].width = 0;
    EXPECT_FALSE(saveBuckets(dm(), broken));
    EXPECT_EQ(loadBuckets(dm())[1].title, original[1].title);
    // Another operator may read them but not write them without the aging's right.
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    const QList<std::pair<QString, QVariant>> wipe{{QStringLiteral("@cMode"), QStringLiteral("D")},
                                                   {QStringLiteral("@szStrings"), QString()},
                                                   {QStringLiteral("@zdy1"), 0},
                                                   {QStringLiteral("@zdy2"), 0},
                                                   {QStringLiteral("@zdy3"), 0}};
    EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_HQ_ZlfxGrid;1"), wipe).first.isEmpty());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Ysyf_Zlfx")).toInt(), 8);

    const AgeBuckets buckets = twoDayBuckets();
    ASSERT_TRUE(saveBuckets(dm(), buckets)) << messages.all().toStdString();
    const AgeBuckets stored = loadBuckets(dm());
    EXPECT_EQ(stored[1].title, QStringLiteral("3-4天"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT LastDay FROM Ysyf_Zlfx WHERE Ord = 3")).toInt(), 6);

    // Sales of today (1 day old), two days back (3) and four back (5); 25.00
    // received of the second; a fourth sale received in full is in no bucket.
    const QString customer = newCustomer(QStringLiteral("账龄测试客户"), 1000);
    const int fresh = postSale(customer, 100, today);
    const int middle = postSale(customer, 50, today.addDays(-2));
    const int old = postSale(customer, 70, today.addDays(-4));
    const int paid = postSale(customer, 20, today.addDays(-4));
    ASSERT_GT(fresh, 0);
    ASSERT_GT(middle, 0);
    ASSERT_GT(old, 0);
    ASSERT_GT(paid, 0);
    ASSERT_GT(postReceipt(customer, today, {{middle, 25}, {paid, 20}}), 0);

    AgingConditions asked;
    asked.endDate = day(today);
    asked.ids = {customer};
    asked.names = {QStringLiteral("账龄测试客户")};
    asked.codes = {QStringLiteral("T")};
    for (const AgeBucket& b : stored)
        asked.titles << b.title;
    TfrmAccountYearAnalysisQuery w(dm());
    ASSERT_TRUE(w.RunAnalysis(asked)) << messages.all().toStdString();
    ASSERT_EQ(w.rows().size(), 3);
    const AgingRow& row = w.rows()[0];
    EXPECT_EQ((QList<double>{row.amounts[0], row.amounts[1], row.amounts[2], row.amounts[3]}), (QList<double>{100, 25, 70, 0}));
    EXPECT_DOUBLE_EQ(row.total, 195);
    EXPECT_EQ(row.limit, QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(w.rows()[2].amounts[1], 25.0 / 195 * 100);
    // The grid shows the bucket titles as its column heads and the amounts under them.
    const auto& m = w.GrdMain->Model();
    EXPECT_TRUE(w.GrdMain->FieldListAll().contains(QStringLiteral("金额2;3-4天")));
    EXPECT_NEAR(m.GetDataCell(420, 1).toDouble(), 70, 1e-6);
    EXPECT_NEAR(m.GetDataCell(385, 2).toDouble(), 195, 1e-6);

    // No such customer: message 2106 and no rows.
    asked.ids = {QStringLiteral("9999999999")};
    messages.shown.clear();
    EXPECT_FALSE(w.RunAnalysis(asked));
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2106));
    EXPECT_EQ(m.DataRowCount(), 0);

    ASSERT_TRUE(saveBuckets(dm(), original));
}

INSTANTIATE_TEST_SUITE_P(Engines, AgingWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
