// A year of business at a tenth of its size (LEDRA_YEAR_SIZE sets another
// factor), checked after every month against the independent replay (its
// own books of the bills, every account per month, every bill's moves and
// row costs), the balance check and the `ledger` program's sum of the
// replay's journal.
#include "KindsOfTheYear.h"
#include "MonthCheck.h"
#include "PricedTransfersOfTheYear.h"
#include "StatementCheck.h"
#include "scenario/YearScenario.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

using namespace ledra;
using namespace ledra::test;
using ledra::year::expectMonthAgrees;

namespace {

double sizeFactor()
{
    bool ok = false;
    const double size = qEnvironmentVariable("LEDRA_YEAR_SIZE").toDouble(&ok);
    return ok && size > 0 ? size : 0.1;
}

class YearOfBusiness : public testing::TestWithParam<TestEngine> {};

} // namespace

TEST_P(YearOfBusiness, EveryMonthAgreesToTheCentWithTheReplay)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    TempDir dir;
    year::YearScenario s({GetParam(), sizeFactor(), 20261, dir.path() + QStringLiteral("/year.ledger")});
    s.setUp();
    // The balance sheet, income statement and cash-flow statement of every month end.
    year::StatementCheck statements(s);
    statements.prepare();
    const auto expectStatementsAgree = [&](int y, int month) {
        const QStringList differences = statements.monthEnd(y, month);
        EXPECT_TRUE(differences.isEmpty()) << y << "-" << month << ": " << differences.size() << " statement figures differ:\n"
                                           << differences.mid(0, 30).join(u'\n').toStdString();
    };
    for (int month = 1; month <= 12; ++month) {
        s.runMonth(2026, month);
        const QString name = QStringLiteral("2026-%1").arg(month);
        expectMonthAgrees(s, name);
        expectStatementsAgree(2026, month);
        if (HasFailure())
            return; // the first month that differs is the one to read
        s.closeMonth(2026, month);
    }
    EXPECT_TRUE(s.faults().isEmpty()) << s.faults().join(u'\n').toStdString();
    // January of the next year on the carried openings.
    s.runMonth(2027, 1);
    expectMonthAgrees(s, QStringLiteral("2027-1"));
    expectStatementsAgree(2027, 1);
    s.closeMonth(2027, 1);
    RecordProperty("statement lines that held nothing", statements.vacuousLines().join(u"; ").toStdString());
    RecordProperty("accounts outside the statements' lines", statements.accountsOutsideTheLines().join(u"; ").toStdString());
    EXPECT_TRUE(s.faults().isEmpty()) << s.faults().join(u'\n').toStdString();
    EXPECT_GT(s.counts().bills, 0);
    // Posted bills were changed, deleted and reversed in the year, the replay following.
    EXPECT_GT(s.counts().changes, 0);
    EXPECT_GT(s.counts().deletes, 0);
    EXPECT_GT(s.counts().reversals, 0);
    EXPECT_GT(s.counts().settlements, 0) << "receipts and payments settled bills";
    // Goods went out on shipment and consignment, were sold there and came back.
    for (int billstyle : {23, 24, 29, 25, 26, 30})
        EXPECT_GT(s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0, 0) << "bill type " << billstyle;
    EXPECT_GT(s.counts().batchBills, 0) << "batch goods were bought and sold by batch";
    // The bills of account rows and the adjustments of the receivable and payable.
    for (int billstyle : {3, 35, 36, 77, 93, 100, 101, 164, 98, 99})
        EXPECT_GT(s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0, 0) << "bill type " << billstyle;
    EXPECT_GT(year::billsOfTypes(s.counts().reversedByType, {3, 35, 36, 77, 93, 100, 101, 164, 98, 99}), 0)
        << "bills of account rows or adjustments reversed";
    // Receipts, payments, bills of account rows and adjustments changed in place.
    EXPECT_GT(year::billsOfTypes(s.counts().moneyChangesByType, {4, 66}), 0) << "receipts or payments changed in place";
    EXPECT_GT(year::billsOfTypes(s.counts().moneyChangesByType, {3, 35, 36, 77, 93, 100, 101, 164, 98, 99}), 0)
        << "bills of account rows or adjustments changed in place";
    for (const auto& [billstyle, count] : s.counts().moneyChangesByType)
        RecordProperty("changed in place bill type " + std::to_string(billstyle), count);
    // Adjustments settled open bills; settling bills changed (their settlement stored again), deleted and reversed.
    EXPECT_GT(year::billsOfTypes(s.counts().settlementsByType, {98, 99}), 0) << "adjustments settled open bills";
    EXPECT_GT(s.counts().settledAgain, 0) << "changed settling bills settled again";
    EXPECT_GT(s.counts().settlingUndone, 0) << "settling bills deleted or reversed, what they settled open again";
    RecordProperty("settling adjustments", year::billsOfTypes(s.counts().settlementsByType, {98, 99}));
    RecordProperty("settled again", s.counts().settledAgain);
    RecordProperty("settling bills undone", s.counts().settlingUndone);
    EXPECT_GT(s.counts().creditItemsSettled, 0) << "credit items settled in full before the open bills";
    RecordProperty("credit items settled", s.counts().creditItemsSettled);
    // Batch goods went through every kind of bill by batch, serial goods with their serials.
    year::expectTrackedGoodsKinds(s.counts());
    // Shipments and consignments out of batch or serial goods reversed.
    EXPECT_GT(year::billsOfTypes(s.counts().trackedReversedByType, {23, 25}), 0) << "shipments of batch or serial goods reversed";
    for (const auto& [billstyle, count] : s.counts().trackedReversedByType)
        RecordProperty("reversed tracked bill type " + std::to_string(billstyle), count);
    // The books beside the goods.
    EXPECT_GT(s.counts().cashierLines, 0) << "the cashier's journals had lines";
    EXPECT_EQ(s.counts().reconciliations, 13) << "the bank journals were reconciled every month";
    EXPECT_EQ(s.counts().payrollMonths, 13) << "the employees were paid every month";
    EXPECT_EQ(s.counts().payrollUndone, 1) << "June's accrual was undone and made again";
    EXPECT_EQ(s.counts().assets, 5) << "fixed assets were bought";
    EXPECT_EQ(s.counts().depreciationRuns, 12) << "and depreciated every month after the first";
    EXPECT_EQ(s.counts().assetDecreases, 1) << "one was scrapped";
    // The assets' events beside their runs.
    EXPECT_EQ(s.counts().assetChanges, 1) << "an asset's value and life were changed";
    EXPECT_EQ(s.counts().assetImpairments, 1) << "an asset was impaired";
    EXPECT_EQ(s.counts().assetWorkloads, 10) << "the packing machine's work was entered every month from May, June's twice";
    EXPECT_EQ(s.counts().decreasesCancelled, 1) << "a decrease was cancelled";
    EXPECT_EQ(s.counts().runsReversed, 1) << "a month's run was reversed and made again";
    // The cashier's events.
    EXPECT_EQ(s.counts().reconciliationsUndone, 1) << "April's reconciliation was undone and made again with May's";
    EXPECT_EQ(s.counts().allocationsByHand, 1) << "March's pay was allocated by hand";
    EXPECT_EQ(s.counts().allocationsByDepartment, 1) << "April's pay was allocated by department";
    EXPECT_EQ(s.counts().templateRecords, 3 + 3 + 3 + 9 * 2) << "piece-work was entered from the template on the 20th from February";
    EXPECT_EQ(s.counts().linesOfVouchers, 13 + 5 + 1) << "the wages paid, the assets bought and the upgrade were tied to their vouchers";
    EXPECT_GT(s.counts().chequeCalls, 0) << "cheques were bought, used, written off, voided and deleted";
    EXPECT_EQ(s.counts().bankBillCalls, 9) << "bank bills were received, changed, completed and one deleted";
    EXPECT_EQ(s.counts().profitCarries, 13) << "the books carried every month's income and expense to profit";
    // Goods came in on consignment, were settled and returned, positions
    // were repriced, and fees raised the cost of purchases.
    for (int billstyle : {27, 28, 31, 50, 51, 52, 160, 163, 165})
        EXPECT_GT(s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0, 0) << "bill type " << billstyle;
    year::expectProductionAndFeeEdits(s.counts());
    // The warehouse's own stock moved in, out, between stores and into assemblies.
    for (int billstyle : {46, 47, 48, 49}) {
        EXPECT_GT(s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0, 0) << "bill type " << billstyle;
        RecordProperty("bill type " + std::to_string(billstyle), s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0);
    }
    // Warehouse bills were changed, deleted and reversed, and moved batch goods and serial goods;
    // from October under option 98 they took rows of purchases and sales.
    const auto fromSources = [&](int billstyle) {
        const auto& byType = s.counts().warehouseFromSourcesByType;
        return byType.count(billstyle) ? byType.at(billstyle) : 0;
    };
    for (const auto& [what, n] : {std::pair{"warehouse changes", s.counts().warehouseChanges},
                                  {"warehouse deletes", s.counts().warehouseDeletes},
                                  {"warehouse reversals", s.counts().warehouseReversals},
                                  {"warehouse-in bills from purchases", fromSources(46)},
                                  {"warehouse-out bills from sales", fromSources(47)}}) {
        EXPECT_GT(n, 0) << what;
        RecordProperty(what, n);
    }
    for (int billstyle : {46, 47, 48, 49})
        for (const auto& [what, byType] :
             {std::pair{"batch", &s.counts().warehouseBatchByType}, {"serial", &s.counts().warehouseSerialByType}}) {
            const int n = byType->count(billstyle) ? byType->at(billstyle) : 0;
            EXPECT_GT(n, 0) << "bill type " << billstyle << " of " << what << " goods";
            RecordProperty(std::string("bill type ") + std::to_string(billstyle) + " of " + what + " goods", n);
        }
    // Gifts came in and went out, other receipts and issues, stock repriced.
    for (int billstyle : {126, 139, 140, 141, 57})
        EXPECT_GT(s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0, 0) << "bill type " << billstyle;
    EXPECT_GT(s.counts().estimatesDeleted, 0) << "estimate receipts were deleted";
    EXPECT_GT(s.counts().estimatesTurned, 0) << "estimate receipts were turned into purchases";
    // The opening production issues were kept, stored again and deleted, and the reversal asked of one refused.
    for (int billstyle : {170, 171}) {
        EXPECT_GT(year::billsOfTypes(s.counts().openingIssuesByType, {billstyle}), 0) << "opening issues " << billstyle << " kept";
        RecordProperty("opening issues " + std::to_string(billstyle), year::billsOfTypes(s.counts().openingIssuesByType, {billstyle}));
    }
    EXPECT_GT(s.counts().openingIssuesStoredAgain, 0) << "opening issues were stored again";
    EXPECT_GT(s.counts().openingIssuesDeleted, 0) << "opening issues were deleted";
    EXPECT_EQ(s.counts().openingIssueReversalsRefused, 1) << "the reversal of an opening issue was refused";
    RecordProperty("opening issues stored again", s.counts().openingIssuesStoredAgain);
    RecordProperty("opening issues deleted", s.counts().openingIssuesDeleted);
    EXPECT_GT(s.counts().estimatesTurnedLater, 0) << "estimate receipts were turned in a later month, after their voucher";
    // Transfers at price of every kind of goods, changed, deleted and reversed.
    year::expectPricedTransfers(s.counts(), false);
    year::expectRetailKinds(s.counts());
    RecordProperty("bills", s.counts().bills);
    RecordProperty("vouchers", s.counts().vouchers);
    // The vouchers of the bills and by hand are booked by the replay itself, not read from the server.
    EXPECT_GT(s.counts().vouchersFromBills, 0) << "vouchers of bills booked by the replay itself";
    RecordProperty("vouchers booked from the bills", s.counts().vouchersFromBills);
    RecordProperty("calls", s.counts().calls);
    RecordProperty("changes", s.counts().changes);
    RecordProperty("deletes", s.counts().deletes);
    RecordProperty("reversals", s.counts().reversals);
    RecordProperty("settlements", s.counts().settlements);
    int shipments = 0;
    for (int billstyle : {23, 24, 29, 25, 26, 30})
        shipments += s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0;
    RecordProperty("shipments", shipments);
    RecordProperty("batch bills", s.counts().batchBills);
    int serialBills = 0;
    for (const auto& [billstyle, n] : s.counts().serialByType)
        serialBills += n;
    RecordProperty("serial bills", serialBills);
    RecordProperty("changes of tracked goods", s.counts().trackedChanges);
    RecordProperty("cashier lines", s.counts().cashierLines);
    // The goods with and from partners were reversed too.
    int partnerGoodsReversed = 0;
    for (const auto& [billstyle, count] : s.counts().reversedByType)
        if ((billstyle >= 23 && billstyle <= 31) || (billstyle >= 50 && billstyle <= 52)) {
            partnerGoodsReversed += count;
            RecordProperty("reversed bill type " + std::to_string(billstyle), count);
        }
    EXPECT_GT(partnerGoodsReversed, 0) << "goods with and from partners reversed";
    for (int billstyle : {27, 28, 31, 50, 51, 52, 160, 163, 165})
        RecordProperty("bill type " + std::to_string(billstyle), s.counts().byType.count(billstyle) ? s.counts().byType.at(billstyle) : 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, YearOfBusiness, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

namespace {

int soakSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("LEDRA_SOAK_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 60;
}

// After a soak: no call failed, every read was right, the stock and
// partners equal all the sessions' replays and the balance check is clean.
void expectSoakLostNothing(year::YearScenario& s, const year::YearCounts& counts)
{
    EXPECT_TRUE(s.faults().isEmpty()) << s.faults().size() << " faults:\n" << s.faults().mid(0, 30).join(u'\n').toStdString();
    const QStringList differences = s.compareStockAndPartners();
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " figures differ:\n" << differences.mid(0, 30).join(u'\n').toStdString();
    EXPECT_EQ(s.rebuildFindings(), 0) << s.rebuildReport();
    // The month booked after the sessions (the cost carried forward, the
    // queue taken, the vouchers posted): the accounts agree with the replay's own books.
    s.bookMonth(2026, 1, true);
    EXPECT_TRUE(s.faults().isEmpty()) << s.faults().size() << " faults:\n" << s.faults().mid(0, 30).join(u'\n').toStdString();
    const QStringList accounts = s.compareAccounts();
    EXPECT_TRUE(accounts.isEmpty()) << accounts.size() << " figures differ:\n" << accounts.mid(0, 30).join(u'\n').toStdString();
    EXPECT_GT(s.counts().vouchersFromBills, 0);
    EXPECT_GT(counts.bills, 20);
    testing::Test::RecordProperty("bills", counts.bills);
    testing::Test::RecordProperty("reads", counts.reads);
    testing::Test::RecordProperty("calls", counts.calls);
}

} // namespace

// Two Vorn_server processes serving one PostgreSQL database, ten sessions
// on each for half the soak's time, the same mix and checks as the soak:
// the posting order, the bills' numbers, the locks of the postings and the
// balances hold across the two servers.
TEST_P(YearOfBusiness, TwoServersOnOneDatabaseLoseNothing)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    if (GetParam() != TestEngine::Postgres)
        GTEST_SKIP() << "an SQLite account set is its server's own file";
    TempDir dir;
    year::YearScenario s({GetParam(), sizeFactor(), 20263, dir.path() + QStringLiteral("/two.ledger")});
    s.setUp();
    s.startSecondServer();
    const year::YearCounts counts = s.soak(20, std::max(10, soakSeconds() / 2), QStringLiteral("2026-01-15"));
    expectSoakLostNothing(s, counts);
    EXPECT_GT(counts.numbers, 20);
    RecordProperty("numbers", counts.numbers);
}

// Twenty sessions at once for a minute, each posting the year's mix of
// bills on goods of its own and reading their book stock back: no call
// fails, every read equals the session's own replay, the stock and
// partners at the end equal all the sessions' replays together, and the
// month booked after them agrees account by account with the replay's books.
TEST_P(YearOfBusiness, TwentySessionsForAMinuteLoseNothing)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    TempDir dir;
    year::YearScenario s({GetParam(), sizeFactor(), 20262, dir.path() + QStringLiteral("/soak.ledger")});
    s.setUp();
    const year::YearCounts counts = s.soak(20, soakSeconds(), QStringLiteral("2026-01-15"));
    expectSoakLostNothing(s, counts);
    EXPECT_GT(counts.reads, 20);
}

// The kill run (LEDRA_YEAR_KILLS=200 and a size): the server killed at
// random moments of the bills' calls and started again, the scenario going
// on from the last answered call (a bill whose answer was lost is looked up
// by its number, and posted again when the server did not keep it). Every
// month agrees with the replay, and the final figures equal those of the
// same year run without a kill.
TEST_P(YearOfBusiness, KilledAtRandomPointsEndsWithTheSameFigures)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    const int kills = qEnvironmentVariableIntValue("LEDRA_YEAR_KILLS");
    if (kills <= 0)
        GTEST_SKIP() << "the kill run is long: LEDRA_YEAR_KILLS sets its number of kills";
    TempDir dir;
    auto runYear = [&](int killCount, const QString& journal) {
        year::YearOptions options{GetParam(), sizeFactor(), 20261, dir.path() + journal};
        options.kills = killCount;
        options.costMode = qEnvironmentVariableIntValue("LEDRA_YEAR_COST_MODE"); // 1: the company under cost layers
        // About the kills asked spread over the year's calls that change
        // the books (some four a bill: the bill, its queue entry, its
        // voucher's audit, the settlements, edits and the month ends).
        options.killChance = std::min(1.0, killCount / (4.0 * 10000.0 * sizeFactor()));
        auto s = std::make_unique<year::YearScenario>(options);
        s->setUp();
        for (int month = 1; month <= 12 && !HasFailure(); ++month) {
            s->runMonth(2026, month);
            expectMonthAgrees(*s, QStringLiteral("2026-%1 (%2 kills so far)").arg(month).arg(s->kills()));
            s->closeMonth(2026, month);
        }
        // January of the next year on the openings the (killed) year close carried.
        if (!HasFailure()) {
            s->runMonth(2027, 1);
            expectMonthAgrees(*s, QStringLiteral("2027-1 (%1 kills so far)").arg(s->kills()));
        }
        return s;
    };
    const auto killed = runYear(kills, QStringLiteral("/killed.ledger"));
    ASSERT_FALSE(HasFailure());
    const auto whole = runYear(0, QStringLiteral("/whole.ledger"));
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(killed->kills(), 0);
    EXPECT_GT(killed->monthEndKills(), 0);
    EXPECT_TRUE(killed->replay().stores() == whole->replay().stores());
    EXPECT_TRUE(killed->replay().pools() == whole->replay().pools());
    EXPECT_TRUE(killed->replay().partners() == whole->replay().partners());
    EXPECT_TRUE(killed->replay().accounts() == whole->replay().accounts());
    if (killed->replay().layers()) {
        EXPECT_TRUE(killed->replay().layers()->layers() == whole->replay().layers()->layers());
    }
    // The books beside the goods: the cashier's journals, the payroll and the assets.
    EXPECT_EQ(killed->booksBesideFigures(), whole->booksBesideFigures());
    RecordProperty("kills", killed->kills());
    RecordProperty("month-end kills", killed->monthEndKills());
    // The kills fell in every kind of changing call of the year (the first
    // of each kind is killed, the year close has a kill kept for it).
    QStringList where;
    for (const auto& [kind, count] : killed->killsByKind())
        where.append(QStringLiteral("%1 %2 (%3 kept)").arg(kind).arg(count).arg(killed->keptKillsByKind()[kind]));
    RecordProperty("kills by call", where.join(u", ").toStdString());
    std::cout << "kills by call: " << where.join(u", ").toStdString() << '\n';
    if (kills >= 20) {
        for (const char* kind : {"set-up value", "bill", "change", "delete", "reversal", "settlement", "hand voucher",
                                 "Pz_Qc_MergVoucher001", "Pz_HQ_JC", "Pz_Keep_Accounts", "Pz_pzcbjz", "Jb_Jxcjz", "Pz_JC_out", "X_NJC"})
            EXPECT_GT(killed->killsByKind().count(QString::fromLatin1(kind)), 0U)
                << "no kill fell in " << kind << ": " << where.join(u", ").toStdString();
        // The books beside the goods.
        for (const char* kind : {"cashier opening", "cashier line", "bank mark", "reconciliation", "cashier day close", "salary item",
                                 "taxable flag", "salary save", "piece-work", "Z_GZ_AllotVoucher", "Z_GZ_PayVoucher", "Z_rapay",
                                 "asset voucher A", "asset card", "asset voucher Z", "carry-forward pair", "profit carry-forward"})
            EXPECT_GT(killed->killsByKind().count(QString::fromLatin1(kind)), 0U)
                << "no kill fell in " << kind << ": " << where.join(u", ").toStdString();
        // The assets' events beside their runs.
        for (const char* kind : {"asset workload", "asset voucher C", "asset change C", "asset voucher V", "asset change D",
                                 "asset decrease cancelled", "asset run reversal", "reconciliation undone", "cheque bought", "cheque used",
                                 "cheque deleted", "bank bill I", "bank bill U", "bank bill F", "bank bill D", "allocation mode"})
            EXPECT_GT(killed->killsByKind().count(QString::fromLatin1(kind)), 0U)
                << "no kill fell in " << kind << ": " << where.join(u", ").toStdString();
        // The set-up lists of the payroll and the assets; the opening production issues.
        for (const char* kind : {"work kind", "work order", "asset base record", "opening issue", "opening issue again",
                                 "opening issue delete", "opening issue reversal"})
            EXPECT_GT(killed->killsByKind().count(QString::fromLatin1(kind)), 0U)
                << "no kill fell in " << kind << ": " << where.join(u", ").toStdString();
        // An asset is scrapped only in a year long enough (it takes kills kept for it).
        if (killed->counts().assetDecreases > 0) {
            for (const char* kind : {"asset voucher D", "asset decrease"})
                EXPECT_GT(killed->killsByKind().count(QString::fromLatin1(kind)), 0U) << "no kill fell in " << kind;
        }
    }
    RecordProperty("bills", killed->counts().bills);
}

// The year with its bills posted by LEDRA_YEAR_SESSIONS sessions at once
// (twenty clerks of their own goods; the hand vouchers and the month ends
// by one session), checked after every month as the single-session year
// is, and then the same clerks' year on one session: the final figures
// are the same, and the bills' throughput of the two is compared.
TEST_P(YearOfBusiness, SessionsAtOncePostTheYearOfOneSession)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    const int sessions = qEnvironmentVariableIntValue("LEDRA_YEAR_SESSIONS");
    if (sessions <= 0)
        GTEST_SKIP() << "the year on several sessions is long: LEDRA_YEAR_SESSIONS sets their number";
    constexpr int kClerks = 20;
    TempDir dir;
    struct Run {
        std::unique_ptr<year::YearScenario> scenario;
        double seconds = 0;
    };
    auto runYear = [&](int sessionCount, const QString& journal) {
        Run run;
        run.scenario = std::make_unique<year::YearScenario>(year::YearOptions{GetParam(), sizeFactor(), 20264, dir.path() + journal});
        year::YearScenario& s = *run.scenario;
        s.setUp();
        s.postBySessions(kClerks, std::min(sessionCount, kClerks));
        const auto start = std::chrono::steady_clock::now();
        for (int month = 1; month <= 13 && !HasFailure(); ++month) {
            const int y = month <= 12 ? 2026 : 2027, m = month <= 12 ? month : 1;
            s.runMonth(y, m);
            expectMonthAgrees(s, QStringLiteral("%1-%2 on %3 sessions").arg(y).arg(m).arg(sessionCount));
            s.closeMonth(y, m);
        }
        EXPECT_TRUE(s.faults().isEmpty()) << s.faults().mid(0, 20).join(u'\n').toStdString();
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return run;
    };
    const Run many = runYear(sessions, QStringLiteral("/many.ledger"));
    ASSERT_FALSE(HasFailure());
    const Run one = runYear(1, QStringLiteral("/one.ledger"));
    ASSERT_FALSE(HasFailure());
    const year::YearReplay& a = many.scenario->replay();
    const year::YearReplay& b = one.scenario->replay();
    EXPECT_TRUE(a.stores() == b.stores());
    EXPECT_TRUE(a.pools() == b.pools());
    EXPECT_TRUE(a.batches() == b.batches());
    EXPECT_TRUE(a.positions() == b.positions());
    EXPECT_TRUE(a.partners() == b.partners());
    EXPECT_TRUE(a.accounts() == b.accounts());
    EXPECT_EQ(many.scenario->counts().bills, one.scenario->counts().bills);
    EXPECT_GT(many.scenario->counts().settlements, 0);
    const auto rate = [](const Run& r) { return r.scenario->businessBills() / std::max(1e-9, r.scenario->businessSeconds()); };
    const std::string figures = QStringLiteral("%1 bills; %2 sessions: bills %3 s (%4 bills/s), year %5 s; one session: bills %6 s "
                                               "(%7 bills/s), year %8 s; ratio %9")
                                    .arg(many.scenario->counts().bills)
                                    .arg(sessions)
                                    .arg(many.scenario->businessSeconds(), 0, 'f', 1)
                                    .arg(rate(many), 0, 'f', 1)
                                    .arg(many.seconds, 0, 'f', 1)
                                    .arg(one.scenario->businessSeconds(), 0, 'f', 1)
                                    .arg(rate(one), 0, 'f', 1)
                                    .arg(one.seconds, 0, 'f', 1)
                                    .arg(rate(many) / std::max(1e-9, rate(one)), 0, 'f', 2)
                                    .toStdString();
    RecordProperty("figures", figures);
    std::cout << figures << '\n';
}
