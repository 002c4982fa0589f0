#pragma once

// A year of a small trading company driven through a real server over
// loopback, the way the client drives it: base data, then month by month
// the goods bills, the vouchers from the bills' queue and by hand, the cost
// carried forward and each month closed, the year closed and January of
// the next year. Every step is recorded in the independent replay
// (YearReplay), and compare() lists every figure where the server's books
// and the replay differ.
//
// Built so far: purchases, sales (with money received on them), retail
// sales and their returns (RetailBills), purchase and sales returns, transfers, assemblies, stock counts (losses and gains),
// shipments and consignment out with their settlements and returns,
// consignment in with its settlements and returns, price adjustments of
// the partners' positions, receipts and payments, changes,
// deletes and red reversals of posted bills; vouchers from the
// queue, the cost carry-forward, hand vouchers (expenses), the monthly
// carry of the profit-and-loss accounts by the books' carry-forward; the
// cashier's journals, payroll and fixed assets beside the goods
// (BooksBeside).
#include "KillRecovery.h"
#include "KindsInTurn.h"
#include "LedgerJournal.h"
#include "YearReplay.h"

#include "BillPackets.h"
#include "ServerSession.h"
#include "support/LedgerBooks.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace ledra::year {

// The year's money in the server's units: 10,000 to the yuan; `yuan` the
// amount a packet carries.
inline constexpr std::int64_t kYuan = 10000;
inline double yuan(std::int64_t units)
{
    return double(units) / double(kYuan);
}

struct YearOptions {
    test::TestEngine engine = test::TestEngine::Sqlite;
    // 1 is the full year (about 10,000 goods bills); 0.1 a tenth of its bills.
    double size = 0.1;
    unsigned seed = 20261;
    QString journalPath; // where the journal for `ledger` is written
    // The kill run: the server killed (SIGKILL) this many times, each
    // bill with killChance of a kill at a random moment of its call.
    int kills = 0;
    double killChance = 0.05;
    // A server started elsewhere (with its account set fresh from the
    // schema) to drive instead of one of the scenario's own.
    test::ServerProcess* server = nullptr;
    // The manager's password on that server (empty: the test servers' own).
    QString managerPassword;
    // The goods the bills use, the first of the base data (0: all of them);
    // few goods give a small year every kind of bill.
    int goodsInUse = 0;
    // The account set's cost method ("usesamecostmode"): 0 the moving
    // average, 1 cost layers taken first in, first out.
    // 2 last in, first out; 3 specific identification (every row going
    // out of a store names its layer).
    int costMode = 0;
};

// The kill run's plan and the scenario's hands for it.
struct KillPlan {
    int left = 0;
    int done = 0;
    int monthEnd = 0; // of them in the month-end calls
    double chance = 0;
    int maxDelayUs = 20000;
    std::mt19937 random;
    std::function<qint64()> pid;
    std::function<void()> restart;                      // reaps, restarts, logs every session in again
    std::function<int(const QString& number)> findBill; // the posted bill of a number, 0 none
    // Kills kept for the calls of the year's end (the year close), the
    // kills that fell per kind of call, and a read of the account set
    // (SQL with :p1, :p2 ...) that tells whether a killed call took effect.
    int reserved = 0;
    std::map<QString, int> byKind, keptByKind; // kills, and of them those whose call had taken effect
    // How long an answered call of each kind takes (microseconds, a moving
    // mean): a kill falls at a random moment of a call as long, so also in
    // its commit.
    std::map<QString, int> typicalUs;
    std::function<QVariant(const QString& sql, const QVariantList& values)> read;
    // Kills the kills by chance leave for the first call of each kind (the
    // last kinds come in June), until the year close.
    int keptForFirstCalls = 0;
};

struct YearCounts {
    int bills = 0;
    int vouchers = 0;
    int vouchersFromBills = 0; // of them, vouchers the replay booked itself (of bills, by hand)
    int reads = 0;             // checked reads of the soak
    int calls = 0;
    int changes = 0, deletes = 0, reversals = 0; // of posted bills
    int settlements = 0;                         // bills settled by receipts and payments
    int numbers = 0;                             // bill numbers drawn
    std::map<int, int> byType;                   // bills posted by the clerks, per bill type
    int batchBills = 0;                          // of them with batch lines
    std::map<int, int> reversedByType;           // red reversals per bill type
    // The fee bills (160, 165) changed (allocated again), deleted and reversed.
    int feeChanges = 0, feeDeletes = 0, feeReversals = 0;
    int feeChangesOfFewerTargets = 0; // of the changes, those that left a target row out
    int feeChangesToOtherRows = 0;    // of the changes, those that moved the fee onto another bill's rows
    int serialProducts = 0;           // assemblies into serial goods
    // Under cost layers: returns naming the row they return, issue rows
    // naming a layer's unit cost, settlements naming their delivery row.
    int returnsOfRows = 0, rowsOfUnitCost = 0, settlementsOfRows = 0;
    int adjustmentsOfRows = 0;                    // price adjustments naming the row of their layer (under cost layers)
    int consignmentSettlementsOfRows = 0;         // of the settlements naming their delivery row, the 26s (of a 25's row)
    std::map<int, int> batchByType, serialByType; // bills of batch goods and of serial goods, per bill type
    int trackedChanges = 0;                       // changes of bills of batch or serial goods
    int batchChangesOnLayers = 0;                 // of them, changes of batch purchases and sales under cost layers
    // Reversals of shipments and consignments out 23 / 25, their
    // settlements 24 / 26 and returns 29 / 30 of batch or serial goods.
    std::map<int, int> trackedReversedByType;
    // The books beside the goods.
    int cashierLines = 0;                 // lines entered, changed or deleted in the cashier's journals
    int reconciliations = 0;              // months the bank journals were reconciled with the statement
    int payrollMonths = 0;                // months paid
    int payrollUndone = 0;                // accruals undone and made again
    int assets = 0, depreciationRuns = 0; // fixed assets bought; months depreciated
    int assetDecreases = 0;               // assets scrapped
    int profitCarries = 0;                // months carried to profit by the books' carry-forward
    // The assets' events beside their runs.
    int assetChanges = 0, assetImpairments = 0; // changes of value and life; impairments
    int assetWorkloads = 0;                     // months' work entered for the workload method
    int decreasesCancelled = 0, runsReversed = 0;
    // The cashier's events.
    int reconciliationsUndone = 0;
    int linesOfVouchers = 0;                       // cashier lines tied to the voucher that moved their money
    int allocationsByHand = 0;                     // months the payroll's cost was allocated by hand
    int templateRecords = 0;                       // piece-work records entered from the template
    int allocationsByDepartment = 0;               // months the payroll's cost was allocated by department
    int chequeCalls = 0, bankBillCalls = 0;        // cheques bought, used, written off, voided, deleted; bank bills' changes
    int estimatesDeleted = 0, estimatesTurned = 0; // estimate receipts 161 deleted, turned into purchases
    // The opening production issues 170 / 171: kept (per type), stored
    // again under their code, deleted, and reversals asked and refused.
    std::map<int, int> openingIssuesByType;
    int openingIssuesStoredAgain = 0, openingIssuesDeleted = 0, openingIssueReversalsRefused = 0;
    int estimatesTurnedLater = 0;  // estimate receipts turned in a later month, after their voucher
    int otherIssuesOfUnitCost = 0; // gifts given and other issues naming their receipt's layer by its unit cost
    // Transfers at price (21): under cost layers those whose price was above
    // and below the cost that left; the 21s changed (of them of batch or
    // serial goods) and deleted (their reversals are in reversedByType).
    int pricedAbove = 0, pricedBelow = 0, pricedChanges = 0, pricedTrackedChanges = 0, pricedDeletes = 0;
    // Receipts, payments, adjustments and bills of account rows changed in place, per bill type.
    std::map<int, int> moneyChangesByType;
    std::map<int, int> settlementsByType; // adjustments 98 / 99 that settled bills
    int settledAgain = 0;                 // of the changed ones, those whose settlement was stored again
    int settlingUndone = 0;               // settling receipts, payments and adjustments deleted or reversed
    int creditItemsSettled = 0;           // credit items (returns, account rows on the side) settled in full first
    int feeChangesTakingRowsBack = 0;     // fee changes that took back in rows of their source they had left out
    // The warehouse bills 46-49 changed, deleted and reversed; posted with batch goods, with serial goods.
    int warehouseChanges = 0, warehouseDeletes = 0, warehouseReversals = 0;
    std::map<int, int> warehouseBatchByType, warehouseSerialByType;
    std::map<int, int> warehouseFromSourcesByType; // 46 / 47 taking rows of purchases and sales (option 98)
    // The retail sales 12 and returns 13: sales with an oddment row, returns
    // naming the retail row they take back, and the retail bills' edits.
    int retailOddments = 0, retailReturnsOfRows = 0;
    int retailChanges = 0, retailDeletes = 0, retailReversals = 0;
    // The sessions' common goods (SessionYear.h): their bills posted, the
    // sales the server refused as the stock ran short in a race, the bills
    // that followed another session's on a goods in the posting order, and
    // the pairs of them whose swap changes the figures.
    int commonBills = 0, commonRefusals = 0, commonMeetings = 0, commonOrderSensitive = 0;
};

// What the server process holds: resident memory and open files.
struct ServerUse {
    double seconds = 0; // since the load began
    qint64 residentKb = 0;
    int openFiles = 0;
};

// The load run's figures: every call's wall-clock time by kind (micro-
// seconds), and the server's memory and files sampled as it went.
struct LoadFigures {
    YearCounts counts;
    std::map<QString, std::vector<double>> micros;
    ServerUse before;              // logged in, no call yet
    std::vector<ServerUse> during; // every few seconds
    ServerUse after;               // every session logged out again
    ServerUse afterSecondWave;     // and after as many sessions logged in again at once
};

// Reads the server's resident memory and open files from /proc.
ServerUse serverUse(qint64 pid);

class Clerk;
class BooksBeside;
class CommonGoods;
struct ClerkSessions;

class YearScenario {
public:
    static constexpr int kGoods = 300;
    static constexpr int kCommonGoods = 8; // after the clerks' goods, for the sessions at once (SessionYear.h)
    static constexpr int kStores = 5;
    static constexpr int kSuppliers = 20;
    static constexpr int kCustomers = 40;
    static constexpr int kEmployees = 10;

    explicit YearScenario(YearOptions options);
    ~YearScenario();

    // Starts the server, writes the base data and the chart, opens the books.
    void setUp();
    // One month of business up to its vouchers posted (the month stays open):
    // businessOfMonth, then bookMonth with the cost carried forward.
    void runMonth(int year, int month);
    // The month's bills and hand expense vouchers.
    void businessOfMonth(int year, int month);
    // The month into the books: the cost carried forward (unless the trade
    // close did it), the bills' vouchers taken, every voucher audited and
    // posted, the profit and loss carried to the year's profit and posted.
    void bookMonth(int year, int month, bool carryCost);
    // The year was closed by someone else (the year-close window): the
    // replay carries its figures into the new year's openings.
    void yearClosedElsewhere();
    // Closes the month: the trade close and the accounting period moved on;
    // for December the year close.
    void closeMonth(int year, int month);

    // sessions clerks at once, each on its own session and goods, for
    // seconds (and at most maxCallsEach calls each): bills of the year's
    // mix dated date, and reads of the book stock checked against the
    // session's own replay. The sessions' replays are added to the
    // scenario's; their faults are the scenario's.
    YearCounts soak(int sessions, int seconds, const QString& date, int maxCallsEach = 20000);
    // The soak with reads of the books and the open bills beside the
    // checked stock reads, each call timed by kind, and the server's memory
    // and open files sampled before, during and after.
    LoadFigures load(int sessions, int seconds, const QString& date);
    // A second Vorn_server on the same PostgreSQL database: from then on
    // the soak's odd sessions go to it, and every session also draws bill
    // numbers ("Suc_HQ_djnumber" 3), which must never repeat.
    void startSecondServer();

    // From now on each month's bills are posted by `clerks` clerks of their
    // own goods on `sessions` sessions at once (1: one session posts them
    // all, clerk after clerk); the hand vouchers and the month end stay
    // with the scenario's own session.
    void postBySessions(int clerks, int sessions);
    // The size factor of the months run from now on (the options' at first).
    void setSize(double size) { m_options.size = size; }
    // The wall-clock time of the months' bills and how many were posted.
    double businessSeconds() const;
    int businessBills() const;

    // Every figure that differs between the server and the replay (empty
    // when they agree to the cent).
    QStringList compare();
    // The stock and partner figures only (the books untouched).
    QStringList compareStockAndPartners();
    // The accounts alone: every account per month and year to date, their
    // ties to the bills, and `ledger`'s sum of the replay's journal.
    QStringList compareAccounts();
    // What "P_SYS_RebuildBalances" mode 0 finds: how many, and a line each.
    int rebuildFindings();
    std::string rebuildReport();
    // The trial balance summed by `ledger` from the exported journal
    // against the server's.
    QStringList ledgerProgramDifferences();
    // Calls that failed or were refused, with their context.
    const QStringList& faults() const { return m_faults; }
    const YearCounts& counts() const { return m_counts; }
    const YearReplay& replay() const { return m_replay; }
    // The serving Vorn_server's process id (its CPU is read from /proc).
    qint64 serverPid() { return server().pid(); }
    QStringList booksBesideFigures() const; // the cashier's, payroll's and assets' own figures
    // The manager's session of the month ends and the account set: the
    // statements' check allots the cash flows and computes the reports
    // through them (the session is replaced when a kill run restarts).
    ServerConnection& session() { return *m_c; }
    test::AccountSetDb& accountSet() { return *m_db; }
    // What each month's profit carry-forward put on the accounts (debit
    // less credit), by (year, month), as the replay's balances made it.
    const std::map<std::pair<int, int>, std::map<QString, std::int64_t>>& profitCarried() const { return m_profitCarried; }
    int kills() const { return m_kills ? m_kills->done : 0; }
    int monthEndKills() const { return m_kills ? m_kills->monthEnd : 0; }
    // The kills that fell per kind of call (none without a kill plan).
    std::map<QString, int> killsByKind() const { return m_kills ? m_kills->byKind : std::map<QString, int>{}; }
    std::map<QString, int> keptKillsByKind() const { return m_kills ? m_kills->keptByKind : std::map<QString, int>{}; }

private:
    struct PostedLine;
    int billsThisMonth() const;
    void compareBooks(QStringList& out);
    void compareOpenItems(QStringList& out);
    void compareSettledDeliveries(QStringList& out);
    void expenseVoucher(const QString& date);
    // A hand voucher saved through the kill run: kept once, however often killed.
    void saveHandVoucher(const QString& date, const QList<test::TestLine>& lines, const QString& what);
    void carryProfitAndLoss();
    void carryCostForward(const QString& endDate);
    void takeQueue(const QString& endDate);
    void auditAndPost();
    void readPostedLines(int year);
    // The replay's own voucher of a bill, and the period of the bill's date.
    struct OwnVoucher {
        std::vector<FenLine> lines;
        int period = 0;
        QString partner; // a bill's partner, on each of its voucher's lines
    };
    std::optional<OwnVoucher> ownVoucher(qint64 dcode, int source, const QString& kind);
    // tieRounding: what the voucher's rounding puts on the accounts goes to
    // the account ties (not for the replay's own vouchers, which hold theirs).
    void compareMonths(QStringList& out);
    void comparePartnerBalances(QStringList& out);
    void checkVoucherInFen(qint64 dcode, int source, const QString& kind, const QList<JournalLine>& lines, bool tieRounding);
    YearCounts runSessions(int sessions, int seconds, const QString& date, int maxCallsEach, LoadFigures* load);
    // The common goods' bills of the sessions into `replay` in the
    // server's posting order, read back (SessionYear.cpp); what they
    // count goes to `counts` too.
    void postInServerOrder(CommonGoods& common, YearReplay& replay, YearCounts& counts);
    int call(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, const QString& context,
             ServerConnection* session = nullptr);
    int tryCall(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, ServerConnection& session, QString& error);
    int monthEndCall(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, const QString& context,
                     const std::function<bool()>& done, double chance, bool auditor = false);
    double monthEndChance(bool perItem) const;
    QString sysValue(const char* name);
    std::unique_ptr<ServerConnection> managerSession();
    test::ServerProcess& server() { return m_options.server ? *m_options.server : *m_server; }
    void fault(const QString& text) { m_faults.append(text); }

    YearOptions m_options;
    std::mt19937 m_random;
    std::unique_ptr<test::ServerProcess> m_server;
    std::unique_ptr<test::ServerProcess> m_second;
    std::unique_ptr<test::AccountSetDb> m_db;
    std::unique_ptr<ServerConnection> m_c;
    std::unique_ptr<ServerConnection> m_auditor;
    YearReplay m_replay;
    std::unique_ptr<LedgerJournal> m_journal;
    std::unique_ptr<Clerk> m_clerk;
    std::unique_ptr<KillPlan> m_kills;
    std::unique_ptr<BooksBeside> m_books; // the cashier, payroll and fixed assets
    // The clerks on sessions of their own (postBySessions).
    void sessionsBusiness(int year, int month);
    std::unique_ptr<ClerkSessions> m_sessions;
    // After a kill: the killed server's database connections ended.
    void waitForKilledBackends();
    QSet<qint64> m_seenVouchers;
    // The hand vouchers saved and the profit carry-forwards made, by code:
    // their lines as entered, as the replay's balances make them.
    std::map<qint64, OwnVoucher> m_handVouchers;
    std::map<std::pair<int, int>, std::map<QString, std::int64_t>> m_profitCarried;
    int m_bookingMonth = 0; // the month bookMonth books
    int m_bookYear = 2026;  // the books' current year
    YearCounts m_counts;
    QStringList m_faults;
};

// One session's goods bills: each posted bill goes into the replay the
// clerk is given. A clerk keeps to its goods (firstGoods, goodsCount), so
// that clerks on parallel sessions never issue one another's stock.
class Clerk {
public:
    Clerk(std::unique_ptr<ServerConnection>& connection, YearReplay& replay, YearCounts& counts, QStringList& faults, unsigned seed,
          int firstGoods, int goodsCount);
    void setKills(KillPlan* kills) { m_kills = kills; }
    // The id of a posted bill's row of a goods (the scenario reads it from
    // the account set): a return under cost layers names the row it returns.
    void setRowLookup(std::function<qint64(qint64 dcode, const QString& goods)> rowOf) { m_rowOf = std::move(rowOf); }
    // One bill of a kind drawn from the year's mix.
    void business(const QString& date);
    // From now on a bill of the sessions' common goods instead of some of
    // the bills of the mix, drawn from a stream of its own (SessionYear.cpp).
    void setCommonGoods(CommonGoods* common, int session);

    // A purchase 34; of batch goods with a batch on every row.
    void purchase(const QString& date, bool batchGoods = false);
    void batchSale(const QString& date);
    void sale(const QString& date);
    void purchaseReturn(const QString& date);
    void salesReturn(const QString& date);
    void transfer(const QString& date);
    void assembly(const QString& date);
    void stockCount(const QString& date);
    void moneyBill(int billstyle, const QString& date);
    // Goods shipped (23) or consigned out (25) to a customer, settled as
    // sold (24 / 26) and returned (29 / 30).
    void shipment(const QString& date);
    void shipmentSettlement(const QString& date);
    void shipmentReturn(const QString& date);
    // changeOfTrackedGoods: a change of the latest purchase or sale of
    // batch or serial goods (TrackedGoods.cpp) when it is of this month.
    // ofPricedTransfer: of the last bill in the list, a transfer at price
    // (PricedTransfers.cpp), its month's edits in turn.
    // changeOfMoneyBill: a change of the latest receipt, payment, adjustment
    // or bill of account rows of the month (MoneyBills.cpp); ofRetail: a change,
    // delete or reversal of the latest retail bill 12 / 13 (RetailBills.cpp).
    void edit(const QString& date, bool changeOfTrackedGoods = false, bool ofFee = false, bool reversalOfTrackedGoods = false,
              bool ofPricedTransfer = false, bool changeOfMoneyBill = false, bool ofRetail = false);

    // Goods tracked by batch and by serial number (TrackedGoods.cpp): one
    // bill of theirs drawn from their own mix, beside the batch purchases
    // and sales above.
    void trackedGoods(const QString& date);
    // Whether any of the clerk's goods keeps batches or serials.
    bool keepsTrackedGoods() const;
    void batchTransfer(const QString& date);
    void batchReturn(int billstyle, const QString& date); // 6 or 45
    void batchAssembly(const QString& date, bool serialPart = false);
    void batchStockCount(const QString& date);
    void batchShipment(const QString& date);
    void batchFromPosition(const QString& date, bool sold);
    // The goods tracked by batch under cost layers (TrackedOnLayers.cpp):
    // their kinds in turn, each batch row on the layers of its batch.
    void trackedGoodsOnLayers(const QString& date);
    // Under cost layers a change of the latest batch purchase or sale
    // (BatchChangesOnLayers.cpp): its old layers taken back, the new rows posted.
    void batchChangeOnLayers(const QString& date);
    bool m_changeOfBatchBill = false; // latestTrackedBill picks a batch bill under layers
    int m_batchChangeTurn = 0;        // the batch bill made for a change: a purchase, a sale
    // A bill 34, 11, 6, 45 or 17 of serial goods with a serial line a unit.
    void serialBill(int billstyle, const QString& date);
    // Every twentieth goods (from the fifteenth) keeps serials (hz_pz 2).
    static bool isSerialGoods(int i);
    // Serial goods keep serials under either cost method (under cost
    // layers the serials go beside the layers, which keep none).
    static bool keepsSerials(int i, const YearReplay&) { return isSerialGoods(i); }
    // Goods from partners (PartnerGoods.cpp): goods consigned in by a
    // supplier (27), settled as sold (28) and returned (31), and price
    // adjustments of a position consigned out (50), consigned in (51) or
    // shipped (52); `partnerGoods` draws one of them (kind 0 to 5), a
    // purchase's fee (6), an outsourced-processing receipt (7) or its fee (8),
    // or an edit of the latest fee bill (9).
    void consignmentIn(const QString& date);
    void consignmentInSettlement(const QString& date);
    void consignmentInReturn(const QString& date);
    void positionAdjustment(const QString& date);
    void partnerGoods(const QString& date, int kind);
    // A fee allocated over a recent purchase's goods (160), or over an
    // outsourced-processing receipt's (165), and such a receipt (163)
    // (PurchaseFees.cpp).
    void purchaseFee(const QString& date, bool outsourced);
    void outsourcedReceipt(const QString& date);
    // The bills of account rows and the adjustments 98, 99 (MoneyBills.cpp).
    void accountBill(const QString& date, int kind);
    static const QString kConsignedInStore;
    // Production (Production.cpp): receipts of products (162), issues to
    // production (166) and to outsourced processing (168), and returns of
    // those issues (167 / 169) at the unit cost the issue row went out at;
    // `production` draws one of them (kind 0 to 3).
    void production(const QString& date, int kind);
    void receiptAtGivenCost(int billstyle, const QString& date, const QString& partner);
    void productionIssue(const QString& date, int billstyle);
    // tracked: 0 a return of any issue row, 1 of a batch goods' row, 2 of a serial goods'.
    void issueReturn(const QString& date, int billstyle, int tracked = 0);
    void serialAssembly(const QString& date); // serial goods as an assembly's product
    // A receipt 162, an issue 166 / 168 or a return 167 / 169 of a batch
    // goods by batch or of a serial goods with its serials, in turn
    // (TrackedProduction.cpp).
    void trackedProduction(const QString& date);
    void trackedReceipt(int billstyle, const QString& date, const QString& partner, bool serial);
    // The warehouse's own stock (WarehouseBills.cpp): a warehouse-in 46,
    // warehouse-out 47, transfer 48 or assembly 49 (kind 0 to 3), moving
    // the stock kept apart from the book stock and nothing else, or an
    // edit of one of them (4, 5); drawn beside a bill of the mix from a
    // stream of their own.
    void warehouseBill(const QString& date, int kind);

    // Gifts received (126) and given (139), other receipts (140) and
    // issues (141), and stock price adjustments (57) (OtherGoodsBills.cpp);
    // `otherGoods` draws a receipt and its issue or an adjustment (kind 0
    // to 4), under the moving average.
    void otherGoods(const QString& date, int kind);
    std::tuple<QString, QString, std::int64_t, std::int64_t> otherIn(int billstyle, const QString& date);
    void otherOut(int billstyle, const QString& date, const QString& goods, const QString& store, std::int64_t qty,
                  std::int64_t unitCost = 0);
    void stockPriceAdjustment(const QString& date);
    void estimateReceipt(const QString& date);
    // An estimate receipt kept open for a later month (OtherGoodsBills.cpp).
    struct HeldEstimate {
        qint64 dcode = 0;
        QString date, partner;
        QList<test::BillLine> lines;
        std::vector<ReplayMove> moves;
        std::int64_t amount = 0;
    };
    void turnHeldEstimate(const QString& date);
    bool turnEstimate(const HeldEstimate& estimate, const QString& date);

    // The opening production issues 170 / 171, kept and never posted
    // (OpeningIssues.cpp): drawn beside the bills of the mix from a stream
    // of their own; new ones, stored again, deleted in turn, and once a
    // reversal asked (and refused).
    void openingIssue(const QString& date);

    // Retail sales 12 to the retail customer, paid in cash into the till on
    // the bill (sometimes less an oddment row), and retail returns 13 of part
    // of a retail row or at a cost price the clerk gives (RetailBills.cpp);
    // `retail` draws a sale, a return or an edit of the latest retail bill
    // (kind 0 to 4), beside a bill of the mix.
    void retail(const QString& date, int kind);
    void retailSale(const QString& date);
    void retailReturn(const QString& date);

    static QString goods(int i);
    static QString store(int i);
    static QString supplier(int i);
    static QString customer(int i);
    // Every twentieth goods keeps batches (hz_pz 1).
    static bool isBatchGoods(int i);
    // The virtual stores of the partners' positions.
    static const QString kShippedStore, kConsignedOutStore;

private:
    // allowedRefusal: an answer that is no fault (the caller judges it).
    int postBill(int billstyle, const QString& date, const QString& partner, const QList<test::BillLine>& lines, const QString& store2 = {},
                 const QList<test::SecondLine>& second = {}, int allowedRefusal = 0);
    int postRows(int billstyle, const QString& date, const QString& partner, const QVariantList& rows, const QString& headStore,
                 const QString& store2 = {}, const QList<test::SecondLine>& second = {}, int allowedRefusal = 0);
    static QVariant numberedHead(int billstyle, const QString& date, const QString& partner, const QString& store, const QString& store2,
                                 const QString& number);
    int anyGoods();
    void forSomeGoods(int most, const std::function<void(int)>& row);
    int anyBatchGoods();
    // A (goods, store) with stock, or an empty goods when none is found.
    std::pair<QString, QString> stockedRow();
    static test::BillLine cashRow(std::int64_t amount);
    struct TaxedLine {
        test::BillLine line;
        std::int64_t amount = 0; // before tax
        std::int64_t tax = 0;
    };
    static TaxedLine taxedLine(const QString& goods, std::int64_t qty, std::int64_t price, const QString& store);
    std::int64_t salePrice(const QString& goods);
    void fromPosition(const QString& date, bool sold);
    struct OutRows {
        QList<test::BillLine> lines;
        std::vector<ReplayMove> moves;
        std::int64_t taxIncluded = 0;
    };
    OutRows outRows(int maxRows, std::int64_t maxQty, ReplayMove::Kind kind, const QString& to);
    std::int64_t partOnTheBill(QList<test::BillLine>& lines, std::int64_t taxIncluded, int chanceInTen);
    void fault(const QString& text) { m_faults.append(text); }
    void record(ReplayBill bill, int billstyle, const QString& date, const QList<test::BillLine>& lines);
    // The bill with its type, period, side and rows for its voucher, as record() posts it.
    ReplayBill described(ReplayBill bill, int billstyle, const QString& date, const QList<test::BillLine>& lines) const;
    // A purchase or sale of the common goods (SessionYear.cpp).
    void commonBill(const QString& date);
    CommonGoods* m_common = nullptr;
    int m_session = 0;
    std::mt19937 m_commonRandom;

    // A posted bill as the clerk sent it, for a change, delete or reversal.
    struct PostedBill {
        qint64 dcode = 0;
        int billstyle = 0;
        QString date, number, partner;
        QList<test::BillLine> lines;
        QList<test::SecondLine> second; // its serial lines
    };
    bool accountBillMayGo(const PostedBill& p) const; // MoneyBills.cpp
    // A receipt, payment, adjustment or bill of account rows changed in
    // place, `send` asking the server (MoneyBills.cpp); its kinds in turn.
    bool changeMoneyBill(const PostedBill& p, YearReplay& trial, const std::function<bool(const QVariant& owner)>& send);
    int m_moneyChangeTurn = 0;
    // The settlement grid of a receipt, payment or adjustment (what it
    // settled), what each settled (settling bill -> (settled bill, part)),
    // the replay's settlements of a bill that goes or changes taken back,
    // and a changed bill's settlement stored again (MoneyBills.cpp).
    std::int64_t settleOpenBills(const QString& partner, qint64 dcode, bool receivable, std::int64_t amount);
    std::map<qint64, std::vector<std::pair<qint64, std::int64_t>>> m_settlementsOf;
    void releaseSettlements(YearReplay& replay, qint64 dcode) const;
    void settleAgain(const PostedBill& p);
    // Settled by other bills (or the source of a fee): left unedited; a bill that only settled others may be edited.
    bool settledByOthers(qint64 dcode) const { return m_settled.contains(dcode) && !m_settlementsOf.count(dcode); }
    std::size_t latestMoneyBill(const QString& date) const; // in m_posted, its size when none
    int m_businessCalls = 0;                                // every 50th bill of the mix has a money bill's change beside it
    // The retail bills (RetailBills.cpp): the latest one of the clerk's that
    // may be edited (in m_posted, its size when none), and a retail bill
    // again with its first row one less, its money and oddment following.
    std::size_t latestRetailBill() const;
    struct SourceRow;
    SourceRow retailRowToReturn(const QString& date);
    struct RetailAgain {
        QVariant owner;
        std::vector<ReplayMove> moves;
        std::int64_t till = 0; // what it takes into the till (a return: what it pays out, negative)
        QList<test::BillLine> lines;
    };
    RetailAgain retailAgain(const PostedBill& p) const;

    std::unique_ptr<ServerConnection>& m_c;
    KillPlan* m_kills = nullptr;
    int m_billNumber = 0;
    QString m_lastNumber;
    std::vector<PostedBill> m_posted;
    QSet<qint64> m_settled; // bills settled by receipts and payments, and those that settled them
                            // (and purchases a fee was allocated to): left unedited
    YearReplay& m_replay;
    YearCounts& m_counts;
    QStringList& m_faults;
    std::mt19937 m_random;
    // The goods from partners and the fees draw from a stream of their own,
    // so that the rest of the mix keeps its draws.
    std::mt19937 m_partnerRandom;
    std::mt19937 m_productionRandom; // the production bills' own stream
    std::mt19937 m_warehouseRandom;  // the warehouse bills' own stream
    // A goods, store and batch of the clerk's goods (of a kind, when given) with warehouse stock, or an empty goods.
    WarehouseReplay::Key warehouseStocked(bool (*of)(int) = nullptr);
    // A warehouse bill changed, deleted or reversed.
    void warehouseEdit(const QString& date);
    // Option 98: a warehouse-in 46 (kind 0) or -out 47 (1) taking rows of a purchase or sale.
    bool warehouseTakesRows(const QString& date);

    std::mt19937 m_otherGoodsRandom;            // the gifts', other receipts' and issues' and stock price adjustments' own stream
    int m_estimateTurn = 0;                     // the estimate receipts deleted and turned into purchases in turn
    std::optional<HeldEstimate> m_heldEstimate; // the estimate receipt held open for a later month
    std::mt19937 m_moneyRandom;                 // the bills of account rows' own stream
    int m_retailEditTurn = 0;                   // the latest retail bill's edits of its month in turn
    int m_retailTurn = 0;        // of four retail sales of a clerk with tracked goods, one of serial goods, one of batch goods
    int m_retailReturnTurn = 0;  // the retail returns of a row in turn: of batch goods, of serial goods, any
    std::mt19937 m_retailRandom; // the retail bills' own stream
    int m_firstGoods, m_goodsCount;
    std::vector<std::int64_t> m_basePrice; // per goods, money units

    // Under cost layers (ClerkOnLayers.cpp): returns of a named purchase
    // row, and issues that name a layer by its unit cost.
    // A return 6 or 45 naming the purchase or sale row it returns.
    void returnOfRow(int billstyle, const QString& date);
    void nameLayersByUnitCost(OutRows& rows);
    struct SourceRow {
        qint64 bill = 0;
        std::size_t move = 0;
    };
    // A settlement 24 of part of a delivery row it names, whose layer in the
    // customer's position is not the oldest there.
    void settleNamedDelivery(const QString& date);
    // A shipment 23 of a goods a delivery row of the year shipped, from its
    // store to its customer: the position gains a layer of the store's
    // unit cost now.
    void shipAgain(const QString& date);
    // A goods row of a posted bill of the year as posted, of a type, partner
    // ('' any) and goods ('' any) without batches; none when there is none.
    SourceRow anyPostedRow(int billstyle, const QString& partner, const QString& goods, const QString& date);
    // The goods from partners and the fees under cost layers: the layer a
    // price adjustment moves (half of them name the row of 23, 25 or 27
    // that brought a live layer into the position, the rest move its oldest
    // layer; on the moving average the position's `value`, no row), whether
    // a fee's target row still has stock where the share goes (the first
    // layer the row brought in; on the moving average the store), and the
    // share's move naming that row.
    struct AdjustedLayer {
        std::int64_t value = 0;
        qint64 bill = 0, row = 0;
        std::size_t move = 0;
    };
    AdjustedLayer adjustedLayer(const QString& goods, const QString& store, const QString& partner, std::int64_t value,
                                const QString& date);
    bool feeTargetHolds(qint64 bill, const QString& goods, const QString& store, const QString& batch = {}) const;
    ReplayMove feeShare(qint64 bill, const QString& goods, const QString& store, std::int64_t share, const QString& batch = {}) const;
    int m_feeTargetTurn = 0; // the fees' purchases in turn: any, of batch goods, of serial goods
    std::function<qint64(qint64, const QString&)> m_rowOf;
    std::map<std::pair<qint64, std::size_t>, std::int64_t> m_returned; // of each purchase's or sale's move, by (bill, move)
    // Tracked goods (TrackedGoods.cpp): a batch with stock of the clerk's
    // goods, and the serials sold, which customers may bring back.
    struct HeldBatch {
        QString goods, store, batch;
        std::int64_t qty = 0;
        QStringList serials; // a serial goods' in the store
    };
    HeldBatch anyHeldBatch();
    // The batches with stock, and a sale's rows out of some of them.
    std::vector<HeldBatch> heldBatches() const;
    OutRows batchRows(const std::vector<HeldBatch>& held);
    HeldBatch anyHeldSerials(std::int64_t minStock = 1);
    std::size_t latestTrackedBill() const; // in m_posted, its size when none
    // The fee bills' edits (PurchaseFees.cpp): the latest fee bill (in
    // m_posted, its size when none), and a fee's rows with the fee raised
    // by a twentieth, allocated again over the same targets.
    std::size_t latestFeeBill() const;
    struct FeeAgain {
        QVariantList rows;
        QList<test::BillLine> lines; // the rows as sent
        std::vector<ReplayMove> moves;
        std::int64_t fee = 0, payable = 0;
        bool fewerTargets = false; // the last target row left out
    };
    FeeAgain feeAgain(const PostedBill& p, bool fewerTargets = false) const;
    // A fee's target rows: a source bill's goods row whose stock still holds
    // the goods, and its basis (amount or quantity).
    struct FeeTarget {
        QString goods, store, batch;
        qint64 row = 0;
        std::int64_t basis = 0;
    };
    static test::BillLine feeLine(const FeeTarget& t, std::int64_t share); // a share's row with its tax
    std::optional<std::vector<FeeTarget>> feeTargets(const PostedBill& source, bool outsourced, bool byQuantity, std::int64_t& amount);
    // A fee's change onto the rows of another purchase or outsourced-processing
    // receipt of the year posted before it (its source in `moved`); none when no other holds stock.
    std::optional<FeeAgain> feeOnOtherRows(const PostedBill& p, qint64& moved);
    // A fee's change over every row of its own source that holds stock,
    // taking back the rows it left out when posted (two of three fees of
    // two rows or more leave their last row out); none when none is left out.
    std::optional<FeeAgain> feeTakingRowsBack(const PostedBill& p);
    FeeAgain feeOver(const PostedBill& p, qint64 source, const std::vector<FeeTarget>& targets, std::int64_t fee) const;
    std::map<qint64, qint64> m_feeSource; // fee bill -> the purchase or receipt it was allocated over
    int m_feeLeaveOutTurn = 0;
    int m_feeChangeTurn = 0; // the fee changes in turn: the same rows (or fewer), another bill's rows
    int m_trackedTurn = 0;
    int m_trackedProductionTurn = 0; // the tracked goods' production bills in turn
    int m_feeEditTurn = 0;           // the fee bills' edits of their month in turn
    int m_outsourcedTurn = 0;        // the outsourced receipts in turn: any goods, a batch goods, a serial goods
    int anyOf(bool (*kind)(int));
    bool recordSerials(int dcode, const QList<test::SecondLine>& second);
    // A serial line of the row's goods and store a serial.
    static QList<test::SecondLine> serialLines(const QString& goods, const QString& store, const QStringList& serials);
    // The packet with its second rows (the serial lines).
    static QVariant withSecondRows(const QVariant& owner, int billstyle, const QString& partner, const QList<test::SecondLine>& second);
    // A changed row keeps as many of the bill's serials of its goods as it has units.
    static void keepSerials(const QList<test::SecondLine>& posted, ReplayMove& move, QList<test::SecondLine>& kept);
    // A reversed bill of batch or serial goods with a customer's position:
    // counted, and its serials back where the reversal takes them.
    void trackedReversed(const PostedBill& p);
    // The latest bill of batch or serial goods with a customer's position
    // (23-26, 29, 30) that the replay could reverse, else none.
    std::size_t latestTrackedPositionBill() const;
    void serialBillOf(int billstyle, const QString& date, const QString& goods, const QString& from, const QString& to,
                      const QStringList& serials, QString partner = {}, std::int64_t unitCostBack = 0);
    struct SoldSerial {
        QString goods, serial;
        std::int64_t unitCost = 0; // the average it went out at, at which it comes back
    };
    std::vector<SoldSerial> m_soldSerials;
    // The serials in the customers' positions: (goods, virtual store, partner) -> serials.
    std::map<std::tuple<QString, QString, QString>, QStringList> m_shippedSerials;

    // Under specific identification (SpecificLayers.cpp): the rows out of a
    // store as sent, each naming a layer the batch picker lists, and the
    // replay's moves following them (a changed sale's rows name theirs again).
public:
    void setNamesEveryLayer(bool on) { m_namesEveryLayer = on; }

private:
    QList<test::BillLine> nameTheirLayers(int billstyle, const QList<test::BillLine>& lines);
    void followNamedLayers(ReplayBill& bill) const;
    void keepNamedLayer(int billstyle, const test::BillLine& posted, test::BillLine& sent, ReplayMove& move) const;
    // A settlement 24 / 26 of part of a position naming a delivery row of
    // the goods (23 / 25) to the customer; false when no row of the year
    // holds a layer there.
    bool settleNamingItsRow(const QString& date, const QString& goods, const QString& position, const QString& partner);
    struct NamedLayer {
        QString goods, store, batch;
        std::int64_t unitCost = 0;
    };
    bool m_namesEveryLayer = false;
    std::vector<NamedLayer> m_namedLayers; // of the bill m_namedLayersOf, sent as m_namedLines
    qint64 m_namedLayersOf = 0;
    QList<test::BillLine> m_namedLines;

    // The opening production issues (OpeningIssues.cpp): kept new (dcode
    // 0) or stored again under its code, deleted, a reversal asked.
    void keepOpeningIssue(int billstyle, const QString& date, qint64 dcode = 0);
    void deleteOpeningIssue(qint64 dcode, const QString& date);
    void askOpeningIssueReversal(qint64 dcode, const QString& date);
    std::mt19937 m_openingIssueRandom; // their own stream
    int m_openingIssueTurn = 0;
    bool m_openingReversalAsked = false;
    // The streams of their own each post every kind once early in the year
    // (KindsInTurn.h): the warehouse bills, the other goods bills (the
    // estimate receipts twice: deleted, turned) and the bills of account rows.
    KindsInTurn m_warehouseKinds{{0, 1, 2, 3}};
    KindsInTurn m_otherGoodsKinds{{0, 1, 2, 3, 4, 5, 5}};
    KindsInTurn m_moneyKinds{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    // Transfers at price (PricedTransfers.cpp): part of a store's stock into
    // another at a price the clerk gives, above or below its cost, of goods
    // without batches or serials, by batch, with their serials; kind 3 of
    // `pricedTransfer` edits the latest. They draw from a stream of their
    // own and stay out of the mix's list of bills to edit, so that the mix
    // keeps its draws.
public:
    void pricedTransfer(const QString& date, int kind);

private:
    void transferAtPrice(const QString& date, int tracked); // 0 plain goods, 1 batch goods, 2 serial goods
    void pricedTransferEdit(const QString& date);
    std::int64_t transferPrice(const QString& goods);
    // A row of a 21 changed: the price up by a twentieth, a plain goods' row one less.
    void pricedRowAgain(const PostedBill& p, const test::BillLine& posted, QList<test::BillLine>& lines, std::vector<ReplayMove>& moves,
                        QList<test::SecondLine>& second) const;
    // Under cost layers the bill's queue lines: its difference on the stock
    // against the cost account (none under the moving average).
    void checkDifferenceLines(qint64 dcode, int billstyle, const QString& date);
    std::mt19937 m_pricedRandom;
    std::vector<PostedBill> m_pricedTransfers;
    int m_pricedEditTurn = 0, m_pricedTrackedTurn = 0;
};

} // namespace ledra::year
