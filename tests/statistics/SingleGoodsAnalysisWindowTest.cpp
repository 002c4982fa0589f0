// The single-goods analysis offscreen against a real server, on both
// engines: a month's quantity, sales and margin of the goods, the margin
// rate and the share of all sales shown in per cent; refused without the
// cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/StatisticsRates.h"
#include "modules/statistics/TfrmOneGoodsAssay.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// The grid is read by column kind and by row, so this kind picks the May cells, and rows 1 to 5
// below it hold the five measures.
constexpr int kMay = 176; // 字符串5

// This needs no server, so it runs once as a plain TEST and not once for each engine.
TEST(RatioCells, FractionsInPerCentAndZerosKeptAsTheyAre)
{
    // A fraction is multiplied by 100 and given a percent sign, but 0.0004 comes back as it went
    // in, just like 0. The case -0.25 guards the sign: a cut-off that compared without taking the
    // magnitude would leave it unscaled.
    const std::pair<const char*, const char*> cases[] = {{"0.1234", "12.34%"},
                                                         {"0.0004", "0.0004"},
                                                         {"0", "0"},
                                                         {"1", "100%"},
                                                         {"-0.25", "-25%"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(statistics::ratioCellText(QString::fromLatin1(in)), QString::fromUtf8(out)) << in;
}

class SingleGoodsAnalysisWindow : public test::StatisticsTest {};

TEST_P(SingleGoodsAnalysisWindow, AMonthOfTheGoodsWithItsRatiosInPerCent)
{
    const QString goods = QStringLiteral("000000000100001");
    post({11, QStringLiteral("2038-05-03"), QStringLiteral("0000000001"), QString(), QString(), 200, 150});
    post({11, QStringLiteral("2038-05-20"), QStringLiteral("0000000001"), QString(), QString(), 100, 50});
    // The third sale is posted only to enlarge the sales of all goods: 300 of the picked goods
    // plus 100 makes 400. post() writes one fixed goods code, so the UPDATE below has to move this
    // row to another goods.
    const qint64 other = post({11, QStringLiteral("2038-05-21"), QStringLiteral("0000000001"), QString(), QString(), 100, 90});
    sql(QStringLiteral("UPDATE dly SET scid = '000000000100002' WHERE dcode = %1").arg(other));
    // Characters 6 and 7 of the date are the month, so this counts the sales of May in any year. A
    // May sale from elsewhere in the database could change the share checked below, so the test
    // stops unless just its own three are there.
    const int mayRows = sqlValue(QStringLiteral("SELECT COUNT(*) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE h.Draft = 2 AND "
                                                "d.billstyle IN (11, 12, 13, 24, 26, 45) AND substr(h.Date, 6, 2) = '05'"))
                            .toInt();
    ASSERT_EQ(mayRows, 3) << "no other sale in a May";
    statistics::TfrmOneGoodsAssay window(dm());
    // The callback takes the place of the user's choice: it fills both references and returns true
    // to accept.
    window.PickGoods = [&](QString& id, QString& name) {
        id = goods;
        name = QStringLiteral("A4复印纸");
        return true;
    };
    ASSERT_TRUE(window.ChooseGoods());
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 5);
    // Each post() stores a quantity of one, so two sales give 2. The amounts are 200 + 100 = 300,
    // the costs 150 + 50 = 200, which leaves a margin of 100. Then 100 / 300 is 33.3333% and 300 /
    // 400 is 75%.
    EXPECT_EQ(m.GetDataCell(kMay, 1).toDouble(), 2);
    EXPECT_EQ(m.GetDataCell(kMay, 2).toDouble(), 300);
    EXPECT_EQ(m.GetDataCell(kMay, 3).toDouble(), 100);
    EXPECT_EQ(m.GetDataCell(kMay, 4), QStringLiteral("33.3333%"));
    EXPECT_EQ(m.GetDataCell(kMay, 5), QStringLiteral("75%"));
    // A cancelled pick keeps the table.
    window.PickGoods = [](QString&, QString&) { return false; };
    EXPECT_FALSE(window.ChooseGoods());
    EXPECT_EQ(m.GetDataCell(kMay, 2).toDouble(), 300);
}

TEST_P(SingleGoodsAnalysisWindow, RefusedWithoutTheCostRight)
{
    // Only the cost right is withdrawn, so the refusal can't come from a missing sale right. The
    // rights go in before the window is asked for.
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    EXPECT_EQ(statistics::ShowSingleGoodsAnalysis(dm()), nullptr);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("你没有成本查看权限"))) << messages.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, SingleGoodsAnalysisWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
