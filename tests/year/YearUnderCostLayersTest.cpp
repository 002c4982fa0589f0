// The year of business of a second company, its goods costed by layers
// taken first in, first out: the same mix of bills, month ends, year close
// and January, checked after every month against the replay on layers of
// its own (every layer in the server's order, the stock, pools, positions,
// partners and accounts) and the balance check.
#include "KindsOfTheYear.h"
#include "MonthCheck.h"
#include "PricedTransfersOfTheYear.h"
#include "scenario/YearScenario.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

using namespace ledra;
using namespace ledra::test;

namespace {

// The engine and the cost method: 1 first in, first out, 2 last in, first
// out, 3 specific identification (every row out of a store naming its layer).
class YearOfBusinessUnderLayers : public testing::TestWithParam<std::tuple<TestEngine, int>> {};

double sizeFactor()
{
    bool ok = false;
    const double size = qEnvironmentVariable("LEDRA_YEAR_SIZE").toDouble(&ok);
    return ok && size > 0 ? size : 0.1;
}

// Stores where one goods holds stock at more than one unit cost: issues
// there take the oldest layer first and go on to the next.
int storesOfSeveralLayers(const year::LayerReplay& layers)
{
    std::map<std::pair<QString, QString>, int> live;
    for (const year::ReplayLayer& l : layers.layers())
        if (l.qty > 0 && l.partner.isEmpty())
            ++live[{l.goods, l.store}];
    return int(std::count_if(live.begin(), live.end(), [](const auto& e) { return e.second > 1; }));
}

} // namespace

TEST_P(YearOfBusinessUnderLayers, EveryMonthAgreesLayerByLayerWithTheReplay)
{
    LEDRA_SKIP_UNLESS_ENGINE(std::get<0>(GetParam()));
    TempDir dir;
    // A seed a cost method's tenth-size year has every bill type with.
    const int costMode = std::get<1>(GetParam());
    const unsigned seed = costMode == 2 ? 20271 : costMode == 3 ? 20270 : 20297;
    year::YearOptions options{std::get<0>(GetParam()), sizeFactor(), seed, dir.path() + QStringLiteral("/layers.ledger")};
    options.costMode = costMode;
    year::YearScenario s(options);
    s.setUp();
    ASSERT_NE(s.replay().layers(), nullptr);
    int severalLayers = 0;
    // Every month as the moving-average company is checked (the layers
    // among its figures), and whether issues met several layers.
    auto expectMonthAgrees = [&](const QString& month) {
        year::expectMonthAgrees(s, month);
        severalLayers = std::max(severalLayers, storesOfSeveralLayers(*s.replay().layers()));
    };
    for (int month = 1; month <= 12; ++month) {
        s.runMonth(2026, month);
        expectMonthAgrees(QStringLiteral("2026-%1").arg(month));
        if (HasFailure())
            return; // the first month that differs is the one to read
        s.closeMonth(2026, month);
    }
    EXPECT_TRUE(s.faults().isEmpty()) << s.faults().join(u'\n').toStdString();
    // January of the next year on the layers the year close carried.
    s.runMonth(2027, 1);
    expectMonthAgrees(QStringLiteral("2027-1"));
    s.closeMonth(2027, 1);
    EXPECT_TRUE(s.faults().isEmpty()) << s.faults().join(u'\n').toStdString();

    EXPECT_GT(severalLayers, 0) << "goods held stock at several unit costs in a store";
    EXPECT_GT(s.counts().changes, 0);
    EXPECT_GT(s.counts().deletes, 0);
    EXPECT_GT(s.counts().reversals, 0);
    EXPECT_GT(s.counts().settlements, 0);
    for (int billstyle : {6, 9, 14, 16, 17, 23, 24, 25, 26, 29, 30, 34, 45})
        EXPECT_GT(s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0, 0) << "bill type " << billstyle;
    // The goods from partners and the fees on layers.
    for (int billstyle : {27, 28, 31, 50, 51, 52, 160, 163, 165})
        EXPECT_GT(s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0, 0) << "bill type " << billstyle;
    // The gifts and the other receipts and issues on layers (57 and 161 are the moving average's alone).
    for (int billstyle : {126, 139, 140, 141}) {
        const int posted = s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0;
        EXPECT_GT(posted, 0) << "bill type " << billstyle;
        RecordProperty("bill type " + std::to_string(billstyle), posted);
    }
    if (costMode != 3)
        EXPECT_GT(s.counts().otherIssuesOfUnitCost, 0) << "gifts given or other issues named their receipt's layer";
    // The goods with and from partners were reversed on their layers.
    std::map<int, int> partnerGoodsReversed; // 1 shipped or consigned (23-31), 2 price adjustments (50-52)
    for (const auto& [billstyle, count] : s.counts().reversedByType)
        if ((billstyle >= 23 && billstyle <= 31) || (billstyle >= 50 && billstyle <= 52)) {
            partnerGoodsReversed[billstyle >= 50 ? 2 : 1] += count;
            RecordProperty("reversed bill type " + std::to_string(billstyle), count);
        }
    // A tenth-size year reverses a few of them (the full year each type).
    EXPECT_GT(partnerGoodsReversed[1] + partnerGoodsReversed[2], 0) << "goods with and from partners reversed";
    EXPECT_GT(s.counts().adjustmentsOfRows, 0) << "price adjustments named the row of their layer";
    year::expectRetailKinds(s.counts());
    EXPECT_GT(s.counts().batchBills, 0);
    // Batch goods through every kind of bill on the layers of their batches, serial goods with
    // their serials beside the layers; production and the fee bills' edits on the layers. The
    // tenth-size years of the other methods run them too, but with their seeds not each kind.
    if (costMode == 1) {
        year::expectTrackedGoodsKinds(s.counts());
        year::expectProductionAndFeeEdits(s.counts());
        EXPECT_GT(s.counts().batchChangesOnLayers, 0) << "batch purchases or sales changed on their layers";
        EXPECT_GT(s.counts().feeChangesTakingRowsBack, 0) << "fee changes took back rows of their source they had left out";
    }
    RecordProperty("changes of batch bills", s.counts().batchChangesOnLayers);
    // Transfers at price on the layers, above and below the cost that left.
    year::expectPricedTransfers(s.counts(), true);
    EXPECT_GT(s.counts().returnsOfRows, 0) << "purchase returns named the row they return";
    EXPECT_GT(s.counts().rowsOfUnitCost, 0) << "issue rows named a layer by its unit cost";
    EXPECT_GT(s.counts().settlementsOfRows, 0) << "settlements named their delivery row";
    EXPECT_GT(s.counts().consignmentSettlementsOfRows, 0) << "settlements 26 named the row of a consignment out";
    const year::YearCounts& c = s.counts();
    for (const auto& [name, value] : {std::pair{"bills", c.bills},
                                      {"vouchers", c.vouchers},
                                      {"vouchers booked from the bills", c.vouchersFromBills},
                                      {"calls", c.calls},
                                      {"changes", c.changes},
                                      {"deletes", c.deletes},
                                      {"reversals", c.reversals},
                                      {"returns of rows", c.returnsOfRows},
                                      {"rows of a unit cost", c.rowsOfUnitCost},
                                      {"settlements of rows", c.settlementsOfRows},
                                      {"settlements 26 of rows", c.consignmentSettlementsOfRows},
                                      {"adjustments of rows", c.adjustmentsOfRows},
                                      {"layers", int(s.replay().layers()->layers().size())}})
        RecordProperty(name, value);
    RecordProperty("stores of several layers", severalLayers);
}

INSTANTIATE_TEST_SUITE_P(Engines, YearOfBusinessUnderLayers,
                         testing::Combine(testing::Values(TestEngine::Sqlite, TestEngine::Postgres), testing::Values(1, 2, 3)),
                         [](const auto& info) {
                             const int costMode = std::get<1>(info.param);
                             return std::string(engineLabel(std::get<0>(info.param)))
                                 + (costMode == 2       ? "LastInFirstOut"
                                        : costMode == 3 ? "SpecificIdentification"
                                                        : "");
                         });
