#include "YearScenario.h"

#include "BillBooks.h"
#include "MoveComparison.h"

#include "OtherGoodsBills.h"
#include "OpeningIssues.h"

#include "LayerComparison.h"
#include "AreaKills.h"
#include "BooksBeside.h"
#include "SessionYear.h"

#include "LedgerFixture.h"
#include "PartnerGoods.h"
#include "WarehouseBills.h"
#include "MoneyBills.h"
#include "RetailBills.h"
#include "TradeAccounts.h"

#include "support/BalanceCheck.h"

#include "db/engine/SqlQuery.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <csignal>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>
#include <cmath>

namespace ledra::year {

using test::BillLine;

namespace {

constexpr int kSalesTax = 13; // per cent
const QString kExpense = QStringLiteral("0000600004");
const QString kProfit = QStringLiteral("0000400001");

QString monthEnd(int year, int month)
{
    return QDate(year, month, 1).addMonths(1).addDays(-1).toString(Qt::ISODate);
}

// The accounts the books keep per partner (receivables per customer,
// payables per supplier) and the auxiliary books' analysis code of each.
struct PartnerAccount {
    const QString& account;
    const char* flag;
    const char* analysis;
};
const PartnerAccount kPartnerAccounts[] = {{test::trade::kReceivable, "JC_KH", "CAFX"}, {test::trade::kPayable, "JC_DW", "SAFX"}};

} // namespace

YearScenario::YearScenario(YearOptions options)
    : m_options(std::move(options))
    , m_random(m_options.seed)
{
}

YearScenario::~YearScenario() = default;

Clerk::Clerk(std::unique_ptr<ServerConnection>& connection, YearReplay& replay, YearCounts& counts, QStringList& faults, unsigned seed,
             int firstGoods, int goodsCount)
    : m_c(connection)
    , m_replay(replay)
    , m_counts(counts)
    , m_faults(faults)
    , m_random(seed)
    , m_partnerRandom(seed + 105)
    , m_productionRandom(seed + 106)
    , m_warehouseRandom(seed + 107)
    , m_otherGoodsRandom(seed + 131)
    , m_moneyRandom(seed + 132)
    , m_retailRandom(seed + 123)
    , m_firstGoods(firstGoods)
    , m_goodsCount(goodsCount)
    , m_pricedRandom(seed + 114)
{
    m_openingIssueRandom.seed(seed + 113);
    std::mt19937 prices(seed);
    for (int i = 0; i < YearScenario::kGoods + YearScenario::kCommonGoods; ++i)
        m_basePrice.push_back(std::uniform_int_distribution<std::int64_t>(100, 50000)(prices) * 100); // 1.00 .. 500.00
}

bool Clerk::isBatchGoods(int i)
{
    return i % 20 == 19;
}

// Goods without batches: the batch goods have bills of their own.
int Clerk::anyGoods()
{
    for (int attempt = 0;; ++attempt) {
        const int i = m_firstGoods + std::uniform_int_distribution<int>(0, m_goodsCount - 1)(m_random);
        if ((!isBatchGoods(i) && !keepsSerials(i, m_replay)) || attempt == 40)
            return i;
    }
}

// One of the clerk's batch goods, -1 when it has none.
int Clerk::anyBatchGoods()
{
    std::vector<int> batchGoods;
    for (int i = m_firstGoods; i < m_firstGoods + m_goodsCount; ++i)
        if (isBatchGoods(i))
            batchGoods.push_back(i);
    if (batchGoods.empty())
        return -1;
    return batchGoods[std::size_t(std::uniform_int_distribution<std::size_t>(0, batchGoods.size() - 1)(m_random))];
}

void Clerk::business(const QString& date)
{
    // The sessions' common goods: a bill of theirs for 12 in 100 of the bills.
    if (m_common && std::uniform_int_distribution<int>(0, 99)(m_commonRandom) < 12) {
        commonBill(date);
        return;
    }
    // The warehouse's own stock: a warehouse bill beside 4 in 100 of the
    // bills, an edit of one beside 2 in 100, so that the mix keeps its draws.
    if (const int drawn = std::uniform_int_distribution<int>(0, 99)(m_warehouseRandom); drawn < 6)
        m_warehouseKinds.draw(drawn, m_counts.bills, [&](int kind) { warehouseBill(date, kind); });
    // Gifts, other receipts and issues, stock price adjustments, estimate
    // receipts: 1 in 100 each, beside the bill of the mix (whose draws they
    // leave as they were).
    if (const int drawn = std::uniform_int_distribution<int>(0, 99)(m_otherGoodsRandom); drawn < 6)
        m_otherGoodsKinds.draw(drawn, m_counts.bills, [&](int kind) { otherGoods(date, kind); });
    // The opening production issues, kept and never posted: 2 in 100 beside the bill of the mix.
    if (std::uniform_int_distribution<int>(0, 99)(m_openingIssueRandom) < 2)
        openingIssue(date);
    // Transfers at price: 4 in 100 beside the bill of the mix, from a stream of their own.
    if (const int drawn = std::uniform_int_distribution<int>(0, 99)(m_pricedRandom); drawn < 4)
        pricedTransfer(date, drawn);
    // A receipt's, payment's or bill of account rows' change beside every
    // fiftieth bill, without a draw (MoneyBills.cpp).
    if (++m_businessCalls % 50 == 0)
        edit(date, false, false, false, false, true);
    // Retail sales and returns and their edits: beside 5 in 100 of the
    // bills, from a stream of their own.
    if (const int drawn = std::uniform_int_distribution<int>(0, 99)(m_retailRandom); drawn < 5)
        retail(date, drawn);
    if (std::uniform_int_distribution<int>(0, 99)(m_random) < 5) {
        edit(date);
        return;
    }
    // The goods tracked by batch and serial: bills of their own.
    if (keepsTrackedGoods() && std::uniform_int_distribution<int>(0, 99)(m_random) < 10) {
        trackedGoods(date);
        return;
    }
    // The goods from partners and the fees of purchases: 9 in 100 of the
    // bills, and one in 100 an edit of a fee bill.
    if (const int drawn = std::uniform_int_distribution<int>(0, 99)(m_partnerRandom); drawn < 10) {
        partnerGoods(date, drawn);
        return;
    }
    // Production: 4 in 100 of the bills.
    if (const int drawn = std::uniform_int_distribution<int>(0, 99)(m_productionRandom); drawn < 4) {
        production(date, drawn);
        return;
    }
    // The bills of account rows and the adjustments: 1 in 100 of the bills each.
    if (const int drawn = std::uniform_int_distribution<int>(0, 99)(m_moneyRandom); drawn < 10) {
        m_moneyKinds.draw(drawn, m_counts.bills, [&](int kind) { accountBill(date, kind); });
        return;
    }
    const int kind = std::uniform_int_distribution<int>(0, 99)(m_random);
    if (kind < 24)
        purchase(date);
    else if (kind < 26)
        purchase(date, true);
    else if (kind < 57)
        sale(date);
    else if (kind < 59)
        batchSale(date);
    else if (kind < 62)
        shipment(date);
    else if (kind < 64)
        shipmentSettlement(date);
    else if (kind < 65)
        shipmentReturn(date);
    else if (kind < 68)
        assembly(date);
    else if (kind < 74)
        transfer(date);
    else if (kind < 76)
        stockCount(date);
    else if (kind < 80)
        purchaseReturn(date);
    else if (kind < 85)
        salesReturn(date);
    else
        moneyBill(kind < 93 ? 4 : 66, date);
}

const QString Clerk::kShippedStore = QStringLiteral("9999900001");
const QString Clerk::kConsignedOutStore = QStringLiteral("9999900002");

QString Clerk::goods(int i)
{
    return QStringLiteral("0000100001%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}
QString Clerk::store(int i)
{
    return QStringLiteral("00001%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}
QString Clerk::supplier(int i)
{
    return QStringLiteral("00001%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}
QString Clerk::customer(int i)
{
    return QStringLiteral("00001%1").arg(YearScenario::kSuppliers + i + 1, 5, 10, QLatin1Char('0'));
}

void YearScenario::setUp()
{
    if (!m_options.server)
        m_server = test::startServer(m_options.engine);
    m_db = std::make_unique<test::AccountSetDb>(server(), m_options.engine);
    // Base data straight into the account set, as the base-data windows
    // would have left it (their own tests cover those windows).
    m_db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, Name) VALUES ('0000100001', '00001', 2, 1, '商品')"));
    for (int i = 0; i < kGoods; ++i)
        m_db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name) VALUES (:p1, '0000100001', 3, :p2)"),
                   {Clerk::goods(i), QStringLiteral("商品%1").arg(i + 1)});
    for (int i = 0; i < kGoods; ++i)
        if (Clerk::isBatchGoods(i))
            m_db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = :p1"), {Clerk::goods(i)});
    // Serial goods, their serials kept in the book stock (option 64).
    for (int i = 0; i < kGoods; ++i)
        if (Clerk::isSerialGoods(i))
            m_db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 2 WHERE dataid = :p1"), {Clerk::goods(i)});
    m_db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 64"));
    // In the warehouse's own stock too, one serial a unit (option 65).
    m_db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 65"));
    for (int i = 0; i < kStores; ++i)
        m_db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, :p2)"),
                   {Clerk::store(i), QStringLiteral("仓库%1").arg(i + 1)});
    for (int i = 0; i < kSuppliers + kCustomers; ++i)
        m_db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, :p2)"),
                   {QStringLiteral("00001%1").arg(i + 1, 5, 10, QLatin1Char('0')), QStringLiteral("单位%1").arg(i + 1)});
    for (int i = 0; i < kEmployees; ++i)
        m_db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00000', 1, :p2, :p3)"),
                   {QStringLiteral("00000001%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("E%1").arg(i),
                    QStringLiteral("职员%1").arg(i)});
    test::trade::setUpTradeAccounts(*m_db);
    for (const PartnerAccount& a : kPartnerAccounts)
        m_db->exec(QStringLiteral("UPDATE ation_pz SET %1 = 1 WHERE dataid = :p1").arg(QLatin1StringView(a.flag)), {a.account});
    // Beside the trade accounts: an expense account and the year's profit.
    const QString insertAccount = QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                                 "VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p6, :p7)");
    m_db->exec(insertAccount,
               {kExpense, QStringLiteral("00006"), 2, 0, QStringLiteral("6601"), QStringLiteral("销售费用"), QStringLiteral("d")});
    m_db->exec(insertAccount,
               {QStringLiteral("00004"), QStringLiteral("00000"), 1, 1, QStringLiteral("4"), QStringLiteral("权益"), QStringLiteral("l")});
    m_db->exec(insertAccount,
               {kProfit, QStringLiteral("00004"), 2, 0, QStringLiteral("4103"), QStringLiteral("本年利润"), QStringLiteral("l")});
    m_db->exec(insertAccount,
               {kShippedGoods, QStringLiteral("00001"), 2, 0, QStringLiteral("1406"), QStringLiteral("发出商品"), QStringLiteral("d")});
    m_db->exec(insertAccount,
               {kConsignedOutGoods, QStringLiteral("00001"), 2, 0, QStringLiteral("1407"), QStringLiteral("委托代销商品"),
                QStringLiteral("d")});
    for (const auto& [no, acid] : {std::pair{1, kShippedGoods}, {4, kConsignedOutGoods}})
        m_db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = :p2"), {acid, no});
    partnergoods::setUpAccounts(*m_db);
    othergoods::setUpAccounts(*m_db);
    moneybills::setUpAccounts(*m_db);
    retail::setUp(*m_db);

    // The auditor: the maker may not audit his own vouchers.
    m_db->addOperator(test::acct::kOperatorB, QStringLiteral("B"), QStringLiteral("审核员"), test::acct::kPasswordB);
    for (int right : {3287, 3288, 3289, 3292, 3293, 3294, 3295, 3406, 3471})
        m_db->grant(test::acct::kOperatorB, right);
    m_c = managerSession();
    m_auditor = test::openSession(server(), test::acct::kOperatorB, test::acct::kPasswordB);
    m_clerk = std::make_unique<Clerk>(m_c, m_replay, m_counts, m_faults, m_options.seed, 0,
                                      m_options.goodsInUse > 0 ? std::min(m_options.goodsInUse, kGoods) : kGoods);
    if (m_options.kills > 0) {
        m_kills = std::make_unique<KillPlan>();
        m_kills->left = m_options.kills;
        m_kills->chance = m_options.killChance;
        m_kills->random.seed(m_options.seed + 7);
        m_kills->pid = [this] { return server().pid(); };
        m_kills->restart = [this] {
            server().kill();
            waitForKilledBackends();
            server().restart();
            m_c = managerSession();
            m_auditor = test::openSession(server(), test::acct::kOperatorB, test::acct::kPasswordB);
        };
        m_kills->findBill = [this](const QString& number) {
            return m_db->scalar(QStringLiteral("SELECT dcode FROM sd_lead WHERE Number = :p1 AND Draft = 2"), {number}).toInt();
        };
        m_kills->read = [this](const QString& sql, const QVariantList& values) { return m_db->scalar(sql, values); };
        m_kills->reserved = 2;  // the year close: during the call, and after its answer when that one was not done
        m_kills->reserved += 4; // the asset decrease of November, its voucher and the decrease
        m_kills->keptForFirstCalls = m_options.kills / 8;
        m_clerk->setKills(m_kills.get());
    }
    // The cost method of every goods, as the set-up writes it; a company
    // under layers is replayed on layers.
    const QByteArray costMode = QByteArray::number(m_options.costMode);
    m_db->exec(QStringLiteral("UPDATE gtion SET cbsf = :p1"), {m_options.costMode});
    if (m_options.costMode != 0)
        m_replay.useLayers(m_options.costMode == 2 ? LayerOrder::NewestFirst : LayerOrder::OldestFirst);
    // Under specific identification the cost method is set as the set-up window sets it, and every row names its layer.
    if (m_options.costMode == 3) {
        call(QStringLiteral("Jb_XG_cbsf"), {{QStringLiteral("@szOrder11"), QStringLiteral("3")}}, QStringLiteral("cost method"));
        m_clerk->setNamesEveryLayer(true);
    }
    m_clerk->setRowLookup([this](qint64 dcode, const QString& goods) {
        return m_db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"), {dcode, goods}).toLongLong();
    });
    // The books' values through the kill run too: a kill during the call
    // leaves the value written or not, and the value in the set tells which.
    AreaHands hands{m_c, *m_db, m_faults, m_counts, m_kills.get()};
    for (const auto& [name, value] : {std::pair{"CurrentYear", "2026"}, {"usesamecostmode", costMode.constData()}, {"iniover", "1"}})
        setUpValue(hands, QStringLiteral("X_SET_sysvalue1;1"), QString::fromLatin1(name), QString::fromLatin1(value));
    // The warehouse's own stock kept apart from the book stock, started
    // (empty) with the books: the warehouse bills 46-49 move it.
    if (const int started = call(QStringLiteral("xt_kzbegin"), {{QStringLiteral("@lMode"), -1}}, QStringLiteral("warehouse start"));
        started != 0)
        fault(QStringLiteral("warehouse start answered %1").arg(started));
    m_journal = std::make_unique<LedgerJournal>(m_options.journalPath);
    m_books = std::make_unique<BooksBeside>(m_c, *m_db, m_faults, m_counts, m_options.seed, m_kills.get());
    m_books->setUp(kProfit);
}

std::unique_ptr<ServerConnection> YearScenario::managerSession()
{
    return m_options.managerPassword.isEmpty() ? test::openSession(server(), test::kManager)
                                               : test::openSession(server(), test::kManager, m_options.managerPassword);
}

int YearScenario::call(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, const QString& context,
                       ServerConnection* session)
{
    QString error;
    const int answer = tryCall(procedure, inputs, session ? *session : *m_c, error);
    if (!error.isEmpty())
        fault(QStringLiteral("%1: %2 failed: %3").arg(context, procedure, error));
    return answer;
}

int YearScenario::tryCall(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, ServerConnection& session,
                          QString& error)
{
    QVariantList list;
    for (const auto& [n, v] : inputs)
        list.append(QVariant(QVariantList{n, v}));
    ++m_counts.calls;
    try {
        return test::execProc(session, procedure, list.isEmpty() ? QVariant() : QVariant(list)).result.toInt();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return -999999;
    }
}

// A month-end call that the kill run may interrupt (at most three times
// running): after a kill, `done` reads from the set whether the call took
// effect, and it is made again when not; its answer otherwise (a failure
// is a fault). `session` names the session after every restart.
int YearScenario::monthEndCall(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, const QString& context,
                               const std::function<bool()>& done, double chance, bool auditor)
{
    int answer = 0;
    QString error;
    const CallOutcome outcome = callThroughKills(
        m_kills.get(), procedure.section(u';', 0, 0), chance,
        [&] {
            error.clear();
            answer = tryCall(procedure, inputs, auditor ? *m_auditor : *m_c, error);
            return error.isEmpty() ? std::optional<bool>(true) : std::nullopt;
        },
        [&] {
            ++m_kills->monthEnd;
            return done();
        },
        procedure == u"X_NJC");
    switch (outcome) {
    case CallOutcome::KeptAfterKill:
        return 0;
    case CallOutcome::LostAfterKill:
        fault(QStringLiteral("%1: %2 answered %3, and after the restart the set does not hold it").arg(context, procedure).arg(answer));
        return -999999;
    default:
        if (!error.isEmpty())
            fault(QStringLiteral("%1: %2 failed: %3").arg(context, procedure, error));
        return answer;
    }
}

// The chance of a kill in a month-end call: the queue's and the audit's
// calls, one a bill or voucher, as the bills; the month's few others more
// often, so that a kill run interrupts each kind.
double YearScenario::monthEndChance(bool perItem) const
{
    if (!m_kills)
        return 0;
    return perItem ? m_kills->chance : fewCallsChance(m_kills.get());
}

QString YearScenario::sysValue(const char* name)
{
    return m_db
        ->scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = :p1 UNION ALL "
                                "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = :p2"),
                 {QString::fromLatin1(name).toLower(), QString::fromLatin1(name).toLower()})
        .toString();
}

// A bill's head with its own number, by which a bill whose answer was lost is found again.
QVariant Clerk::numberedHead(int billstyle, const QString& date, const QString& partner, const QString& store, const QString& store2,
                             const QString& number)
{
    QVariantList head = test::headPacket(billstyle, date, partner, store, store2).toList();
    QVariantList numberElement = head[2].toList();
    numberElement[1] = number;
    head[2] = numberElement;
    return head;
}

int Clerk::postBill(int billstyle, const QString& date, const QString& partner, const QList<BillLine>& lines, const QString& store2,
                    const QList<test::SecondLine>& second, int allowedRefusal)
{
    QVariantList rows;
    // Under specific identification the rows out of a store name their layers.
    const QList<BillLine> sent = nameTheirLayers(billstyle, lines);
    for (const BillLine& l : sent)
        rows.append(test::rowPacket(billstyle, date, partner, l));
    const int dcode = postRows(billstyle, date, partner, rows, lines.isEmpty() ? QString() : lines.first().store, store2, second,
                               allowedRefusal);
    if (!m_namedLayers.empty()) {
        m_namedLayersOf = dcode;
        m_namedLines = sent;
    }
    return dcode;
}

int Clerk::postRows(int billstyle, const QString& date, const QString& partner, const QVariantList& rows, const QString& headStore,
                    const QString& store2, const QList<test::SecondLine>& second, int allowedRefusal)
{
    const QString number = QStringLiteral("Y%1-%2").arg(m_firstGoods).arg(++m_billNumber);
    m_lastNumber = number;
    const QVariant owner = withSecondRows(test::ownerData(numberedHead(billstyle, date, partner, headStore, store2, number), rows),
                                          billstyle, partner, second);
    int dcode = 0, found = 0;
    QString error;
    const CallOutcome outcome = callThroughKills(
        m_kills, QStringLiteral("bill"), m_kills ? m_kills->chance : 0,
        [&] {
            ++m_counts.calls;
            dcode = 0;
            error.clear();
            try {
                dcode = m_c->call(u"ProcessBill", {test::pmSave, false, owner, QVariant()}).result.toInt();
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
                return std::optional<bool>();
            }
            return std::optional<bool>(dcode > 0);
        },
        // A bill whose answer was lost is found by its own number.
        [&] { return (found = m_kills->findBill(number)) > 0; });
    switch (outcome) {
    case CallOutcome::KeptAfterKill:
        if (dcode > 0 && found != dcode) {
            fault(QStringLiteral("bill %1 (%2) answered %3, after the restart found %4").arg(number).arg(billstyle).arg(dcode).arg(found));
            return -1;
        }
        ++m_counts.bills;
        return found;
    case CallOutcome::LostAfterKill:
        fault(QStringLiteral("bill %1 (%2) answered %3, after the restart not found").arg(number).arg(billstyle).arg(dcode));
        return -1;
    case CallOutcome::Failed:
        fault(QStringLiteral("bill %1 of %2 failed: %3").arg(billstyle).arg(date, error));
        return -1;
    case CallOutcome::Answered:
        break;
    }
    if (dcode <= 0 && (allowedRefusal == 0 || dcode != allowedRefusal))
        fault(QStringLiteral("bill %1 of %2 (%3 rows) refused: %4").arg(billstyle).arg(date).arg(rows.size()).arg(dcode));
    else if (dcode > 0)
        ++m_counts.bills;
    return dcode;
}

// A goods row of qty at a price in whole cents, with the sales tax on its amount.
Clerk::TaxedLine Clerk::taxedLine(const QString& goods, std::int64_t qty, std::int64_t price, const QString& store)
{
    TaxedLine t;
    t.amount = qty * price;
    t.tax = percentOf(t.amount / 100, kSalesTax) * 100;
    t.line = BillLine{goods, double(qty), yuan(price), yuan(t.amount), store};
    t.line.taxRate = kSalesTax;
    t.line.taxAmount = yuan(t.tax);
    return t;
}

// A money row on the cash account (what is received or paid).
BillLine Clerk::cashRow(std::int64_t amount)
{
    BillLine money{QString(), 0, 0, yuan(amount)};
    money.account = test::trade::kCashAccount;
    money.usedType = 2;
    return money;
}

// In chanceInTen of ten bills a part of the amount is received or paid on the bill itself.
std::int64_t Clerk::partOnTheBill(QList<BillLine>& lines, std::int64_t taxIncluded, int chanceInTen)
{
    if (std::uniform_int_distribution<int>(0, 9)(m_random) >= chanceInTen)
        return 0;
    const std::int64_t part = taxIncluded / 100 * std::uniform_int_distribution<int>(10, 100)(m_random) / 100 * 100;
    lines.append(cashRow(part));
    return part;
}

std::pair<QString, QString> Clerk::stockedRow()
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        const QString g = goods(anyGoods());
        const QString s = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
        if (m_replay.store(g, s).qty > 0)
            return {g, s};
    }
    return {};
}

int YearScenario::billsThisMonth() const
{
    return std::max(8, int(std::lround(10000.0 / 12.0 * m_options.size)));
}

void Clerk::purchase(const QString& date, bool batchGoods)
{
    const QString partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
    QList<BillLine> lines;
    QSet<int> used;
    std::int64_t taxIncluded = 0;
    struct In {
        QString goods, store;
        std::int64_t qty, amount;
        QString batch;
    };
    QList<In> ins;
    const int rows = std::uniform_int_distribution<int>(1, 5)(m_random);
    for (int r = 0; r < rows; ++r) {
        const int gi = batchGoods ? anyBatchGoods() : anyGoods();
        if (gi < 0 || used.contains(gi))
            continue;
        used.insert(gi);
        const std::int64_t qty = std::uniform_int_distribution<int>(5, 60)(m_random);
        const std::int64_t price = m_basePrice[size_t(gi)] * std::uniform_int_distribution<int>(90, 110)(m_random) / 10000
            * 100; // whole cents
        TaxedLine t = taxedLine(goods(gi), qty, price, store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random)));
        // Two batches a month, each a goods' own row in its store.
        if (batchGoods)
            t.line.batch = QStringLiteral("%1/%2").arg(date.left(7)).arg(std::uniform_int_distribution<int>(1, 2)(m_random));
        lines.append(t.line);
        ins.append({t.line.goods, t.line.store, qty, t.amount, t.line.batch});
        taxIncluded += t.amount + t.tax;
    }
    if (lines.isEmpty())
        return;
    const std::int64_t paid = partOnTheBill(lines, taxIncluded, 3);
    const int dcode = postBill(34, date, partner, lines);
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, {}, partner, 0, taxIncluded - paid};
    for (const In& in : ins)
        bill.moves.push_back({ReplayMove::Kind::In, in.goods, in.store, {}, in.qty, in.amount, in.batch});
    record(bill, 34, date, lines);
}

// A price at which the goods goes to a customer, in whole cents.
std::int64_t Clerk::salePrice(const QString& goods)
{
    return m_basePrice[size_t(goods.right(5).toInt() - 1)] * std::uniform_int_distribution<int>(120, 150)(m_random) / 10000 * 100;
}

// Up to maxRows rows of different goods out of stores that hold them, each
// at most maxQty at a sale's price: the bill's lines and its moves of kind.
Clerk::OutRows Clerk::outRows(int maxRows, std::int64_t maxQty, ReplayMove::Kind kind, const QString& to)
{
    OutRows out;
    QSet<QString> used;
    const int rows = std::uniform_int_distribution<int>(1, maxRows)(m_random);
    for (int r = 0; r < rows; ++r) {
        const auto [g, s] = stockedRow();
        if (g.isEmpty() || used.contains(g))
            continue;
        used.insert(g);
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(m_replay.store(g, s).qty, maxQty))(
            m_random);
        const TaxedLine t = taxedLine(g, qty, salePrice(g), s);
        out.lines.append(t.line);
        out.moves.push_back({kind, g, s, to, qty});
        out.taxIncluded += t.amount + t.tax;
    }
    return out;
}

void Clerk::sale(const QString& date)
{
    const QString partner = customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
    OutRows rows = outRows(5, 12, ReplayMove::Kind::Out, {});
    if (rows.lines.isEmpty())
        return;
    nameLayersByUnitCost(rows);
    const std::int64_t received = partOnTheBill(rows.lines, rows.taxIncluded, 4);
    const int dcode = postBill(11, date, partner, rows.lines);
    if (dcode <= 0)
        return;
    record(ReplayBill{dcode, std::move(rows.moves), partner, rows.taxIncluded - received, 0}, 11, date, rows.lines);
}

// The batches of the clerk's goods with stock, in their stores.
std::vector<Clerk::HeldBatch> Clerk::heldBatches() const
{
    std::vector<HeldBatch> held;
    for (const auto& [key, f] : m_replay.batches())
        if (f.qty > 0)
            held.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), f.qty});
    return held;
}

// 1 to 3 rows of different goods, each from one of the held batches, at a sale's price.
Clerk::OutRows Clerk::batchRows(const std::vector<HeldBatch>& held)
{
    OutRows out;
    QSet<QString> used;
    const int rows = std::uniform_int_distribution<int>(1, 3)(m_random);
    for (int r = 0; r < rows; ++r) {
        const HeldBatch& h = held[std::size_t(std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(m_random))];
        if (used.contains(h.goods))
            continue;
        used.insert(h.goods);
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(h.qty, 8))(m_random);
        TaxedLine t = taxedLine(h.goods, qty, salePrice(h.goods), h.store);
        t.line.batch = h.batch;
        out.lines.append(t.line);
        out.moves.push_back({ReplayMove::Kind::Out, h.goods, h.store, {}, qty, 0, h.batch});
        out.taxIncluded += t.amount + t.tax;
    }
    return out;
}

// A sale 11 of batch goods: 1 to 3 rows, each from a batch with stock in
// its store, at the pool's average cost.
void Clerk::batchSale(const QString& date)
{
    const std::vector<HeldBatch> held = heldBatches();
    if (held.empty())
        return;
    const QString partner = customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
    OutRows rows = batchRows(held);
    const std::int64_t received = partOnTheBill(rows.lines, rows.taxIncluded, 4);
    const int dcode = postBill(11, date, partner, rows.lines);
    if (dcode <= 0)
        return;
    record(ReplayBill{dcode, std::move(rows.moves), partner, rows.taxIncluded - received, 0}, 11, date, rows.lines);
}

// A shipment 23 or a consignment out 25 to a customer: rows out of stock
// into the customer's position at the sale's prices.
void Clerk::shipment(const QString& date)
{
    // Under cost layers one in three ships a delivered goods to its customer again.
    if (m_replay.layers() && std::uniform_int_distribution<int>(0, 2)(m_random) == 0)
        return shipAgain(date);
    const bool consigned = std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
    const QString partner = customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
    OutRows rows = outRows(3, 10, ReplayMove::Kind::Ship, consigned ? kConsignedOutStore : kShippedStore);
    if (rows.lines.isEmpty())
        return;
    nameLayersByUnitCost(rows);
    const int billstyle = consigned ? 25 : 23;
    const int dcode = postBill(billstyle, date, partner, rows.lines);
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, std::move(rows.moves), partner};
    (consigned ? bill.consigned : bill.shipped) = rows.taxIncluded;
    record(bill, billstyle, date, rows.lines);
}

// A customer's position, shipped or consigned out, with goods in it.
namespace {
struct HeldPosition {
    QString goods, store, partner;
    std::int64_t qty = 0;
};
HeldPosition anyPosition(const YearReplay& replay, std::mt19937& random)
{
    std::vector<HeldPosition> held;
    for (const auto& [key, f] : replay.positions())
        // A batch or serial goods' positions have bills of their own (TrackedGoods.cpp), so have the suppliers'.
        if (const int i = std::get<0>(key).right(5).toInt() - 1;
            f.qty > 0 && !Clerk::isBatchGoods(i) && !Clerk::keepsSerials(i, replay) && std::get<1>(key) != Clerk::kConsignedInStore)
            held.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), f.qty});
    if (held.empty())
        return {};
    return held[std::size_t(std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(random))];
}
} // namespace

// Some of a customer's position sold there (24 shipped, 26 consigned out:
// the receivable rises by the tax-included amount) or returned into a
// store (29, 30); the side at price falls by that amount.
void Clerk::fromPosition(const QString& date, bool sold)
{
    const HeldPosition p = anyPosition(m_replay, m_random);
    if (p.goods.isEmpty())
        return;
    // Under specific identification a settlement names its delivery row.
    if (sold && m_namesEveryLayer && settleNamingItsRow(date, p.goods, p.store, p.partner))
        return;
    const bool consigned = p.store == kConsignedOutStore;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, p.qty)(m_random);
    const std::int64_t price = salePrice(p.goods);
    const QString into = sold ? store(0) : store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const TaxedLine t = taxedLine(p.goods, qty, price, into);
    const QList<BillLine> lines{t.line};
    const int billstyle = sold ? (consigned ? 26 : 24) : (consigned ? 30 : 29);
    const int dcode = postBill(billstyle, date, p.partner, lines);
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode,
                    {{sold ? ReplayMove::Kind::Settle : ReplayMove::Kind::ShipBack, p.goods, into, p.store, qty}},
                    p.partner,
                    sold ? t.amount + t.tax : 0};
    (consigned ? bill.consigned : bill.shipped) = -(t.amount + t.tax);
    record(bill, billstyle, date, lines);
}

void Clerk::shipmentSettlement(const QString& date)
{
    // Under cost layers one in two settles a delivery row it names.
    if (m_replay.layers() && std::uniform_int_distribution<int>(0, 1)(m_random) == 0)
        return settleNamedDelivery(date);
    fromPosition(date, true);
}

void Clerk::shipmentReturn(const QString& date)
{
    fromPosition(date, false);
}

// An assembly 16: two or three goods out of their stores, one other goods in
// at the cost that went out.
void Clerk::assembly(const QString& date)
{
    QList<BillLine> lines;
    QSet<QString> used;
    struct Out {
        QString goods, store;
        std::int64_t qty;
    };
    QList<Out> outs;
    std::int64_t amounts = 0;
    const int parts = std::uniform_int_distribution<int>(2, 3)(m_random);
    for (int r = 0; r < parts; ++r) {
        const auto [g, s] = stockedRow();
        if (g.isEmpty() || used.contains(g))
            continue;
        used.insert(g);
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1,
                                                                             std::min<std::int64_t>(m_replay.store(g, s).qty, 4))(m_random);
        const std::int64_t price = m_basePrice[size_t(g.right(5).toInt() - 1)];
        lines.append({g, double(qty), yuan(price), yuan(qty * price), s, {}, 0, 1});
        outs.append({g, s, qty});
        amounts += qty * price;
    }
    QString product = goods(anyGoods());
    if (outs.size() < 2 || used.contains(product))
        return;
    const QString store = Clerk::store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<int>(1, 3)(m_random);
    lines.append({product, double(qty), yuan(amounts) / double(qty), yuan(amounts), store, {}, 0, 2});
    const int dcode = postBill(16, date, QString(), lines);
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode};
    for (const Out& o : outs)
        bill.moves.push_back({ReplayMove::Kind::Out, o.goods, o.store, {}, o.qty});
    bill.moves.push_back({ReplayMove::Kind::AssemblyIn, product, store, {}, qty});
    record(bill, 16, date, lines);
}

// The result of a stock count: a loss 9 out at the average, or a gain 14
// in at the average the goods already has.
void Clerk::stockCount(const QString& date)
{
    const auto [g, s] = stockedRow();
    if (g.isEmpty())
        return;
    if (std::uniform_int_distribution<int>(0, 1)(m_random) == 0) {
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1,
                                                                             std::min<std::int64_t>(m_replay.store(g, s).qty, 3))(m_random);
        const QList<BillLine> lines{{g, double(qty), 0, 0, s}};
        if (const int dcode = postBill(9, date, QString(), lines); dcode > 0)
            record({dcode, {{ReplayMove::Kind::Out, g, s, {}, qty}}}, 9, date, lines);
        return;
    }
    const std::int64_t unitCost = m_replay.averageUnitCost(g);
    if (unitCost <= 0)
        return;
    const std::int64_t qty = std::uniform_int_distribution<int>(1, 3)(m_random);
    BillLine l{g, double(qty), yuan(unitCost), yuan(qty * unitCost), s};
    l.cbPrice = yuan(unitCost);
    if (const int dcode = postBill(14, date, QString(), {l}); dcode > 0)
        record({dcode, {{ReplayMove::Kind::In, g, s, {}, qty, qty * unitCost}}}, 14, date, {l});
}

void Clerk::purchaseReturn(const QString& date)
{
    // Under cost layers one in two names the purchase row it returns.
    if (m_replay.layers() && std::uniform_int_distribution<int>(0, 1)(m_random) == 0)
        return returnOfRow(6, date);
    const auto [g, s] = stockedRow();
    if (g.isEmpty())
        return;
    const StockFigure pool = m_replay.pool(g);
    // Part of the pool only, at no more than its average: the pool keeps stock and value.
    const std::int64_t most = std::min(m_replay.store(g, s).qty, pool.qty - 1);
    if (most < 1)
        return;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(most, 5))(m_random);
    const std::int64_t price = m_replay.averageUnitCost(g) / 100 * 100;
    if (price <= 0)
        return;
    const QString partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
    const TaxedLine t = taxedLine(g, qty, price, s);
    const int dcode = postBill(6, date, partner, {t.line});
    if (dcode <= 0)
        return;
    record({dcode, {{ReplayMove::Kind::OutAt, g, s, {}, qty, t.amount}}, partner, 0, -(t.amount + t.tax)}, 6, date, {t.line});
}

void Clerk::salesReturn(const QString& date)
{
    // Under cost layers one in two names the sale row it takes back.
    if (m_replay.layers() && std::uniform_int_distribution<int>(0, 1)(m_random) == 0)
        return returnOfRow(45, date);
    const int gi = anyGoods();
    const QString g = goods(gi);
    const std::int64_t unitCost = m_replay.averageUnitCost(g);
    if (unitCost <= 0)
        return;
    const QString s = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<int>(1, 3)(m_random);
    const std::int64_t price = m_basePrice[size_t(gi)] * 130 / 10000 * 100;
    const QString partner = customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
    TaxedLine t = taxedLine(g, qty, price, s);
    t.line.cbPrice = yuan(unitCost); // the cost it comes back at
    const int dcode = postBill(45, date, partner, {t.line});
    if (dcode <= 0)
        return;
    record({dcode, {{ReplayMove::Kind::In, g, s, {}, qty, qty * unitCost}}, partner, -(t.amount + t.tax), 0}, 45, date, {t.line});
}

void Clerk::transfer(const QString& date)
{
    const auto [g, from] = stockedRow();
    if (g.isEmpty())
        return;
    QString to = from;
    while (to == from)
        to = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, m_replay.store(g, from).qty)(m_random);
    const QList<BillLine> lines{{g, double(qty), 0, 0, from, to}};
    if (const int dcode = postBill(17, date, QString(), lines, to); dcode > 0)
        record({dcode, {{ReplayMove::Kind::Transfer, g, from, to, qty}}}, 17, date, lines);
}

// A receipt (4) from a customer or a payment (66) to a supplier of part of what is open.
void Clerk::moneyBill(int billstyle, const QString& date)
{
    const bool receipt = billstyle == 4;
    const QString partner = receipt ? customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random))
                                    : supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
    const auto it = m_replay.partners().find(partner);
    const std::int64_t open = it == m_replay.partners().end() ? 0 : (receipt ? it->second.first : it->second.second);
    if (open < 100 * kYuan)
        return;
    const std::int64_t amount = open / 100 * std::uniform_int_distribution<int>(20, 90)(m_random) / 100 * 100;
    const int dcode = postBill(billstyle, date, partner, {cashRow(amount)});
    if (dcode <= 0)
        return;
    record({dcode, {}, partner, receipt ? -amount : 0, receipt ? 0 : -amount}, billstyle, date, {cashRow(amount)});
    // In seven of ten it settles the partner's open bills, oldest first, as
    // far as it goes, one row of its settlement grid a bill.
    if (std::uniform_int_distribution<int>(0, 9)(m_random) >= 7)
        return;
    settleOpenBills(partner, dcode, receipt, amount);
}

// The bill into the replay, and kept for a change, delete or reversal later.
ReplayBill Clerk::described(ReplayBill bill, int billstyle, const QString& date, const QList<BillLine>& lines) const
{
    // (The bills of account rows come with theirs.)
    bill.side = billstyle == 11 || billstyle == 45 || billstyle == 24 || billstyle == 26               ? 'R'
        : billstyle == 34 || billstyle == 6 || billstyle == 28 || billstyle == 160 || billstyle == 165 ? 'P'
                                                                                                       : bill.side;
    bill.billstyle = billstyle;
    bill.period = QDate::fromString(date, Qt::ISODate).month();
    bill.rows = bookRows(lines);
    return bill;
}

void Clerk::record(ReplayBill bill, int billstyle, const QString& date, const QList<BillLine>& posted)
{
    // Under specific identification the rows as sent, naming their layers.
    followNamedLayers(bill);
    const QList<BillLine>& lines = bill.key == m_namedLayersOf && !m_namedLayers.empty() ? m_namedLines : posted;
    bill = described(std::move(bill), billstyle, date, lines);
    if (!m_replay.post(bill)) {
        fault(QStringLiteral("bill %1 (%2) of %3: the replay finds the stock short").arg(bill.key).arg(billstyle).arg(date));
        return;
    }
    ++m_counts.byType[billstyle];
    if (std::any_of(lines.begin(), lines.end(), [](const BillLine& l) { return !l.batch.isEmpty(); })) {
        ++m_counts.batchBills;
        ++m_counts.batchByType[billstyle];
    }
    m_posted.push_back({bill.key, billstyle, date, m_lastNumber, bill.partner, lines});
}

// A change, delete or red reversal of one of the clerk's recent bills
// (purchases, sales, receipts and payments): changed or deleted only in
// its own month (a bill of a month before is in a voucher), reversed in
// the same year; each at most once. The replay tries it first and the
// server is asked only when the stock would hold it, so every refusal is
// a fault.
void Clerk::edit(const QString& date, bool changeOfTrackedGoods, bool ofFee, bool reversalOfTrackedGoods, bool ofPricedTransfer,
                 bool changeOfMoneyBill, bool ofRetail)
{
    const int recent = int(std::min<std::size_t>(m_posted.size(), 60));
    if (recent == 0)
        return;
    const std::size_t at = ofFee ? latestFeeBill()
        : changeOfTrackedGoods   ? latestTrackedBill()
        : reversalOfTrackedGoods ? latestTrackedPositionBill()
        : ofPricedTransfer       ? m_posted.size() - 1
        : changeOfMoneyBill      ? latestMoneyBill(date)
        : ofRetail               ? latestRetailBill()
                                 : m_posted.size() - 1 - std::size_t(std::uniform_int_distribution<int>(0, recent - 1)(m_random));
    if (at >= m_posted.size())
        return;
    const PostedBill p = m_posted[at];
    // The bills of account rows go as receipts and payments do (deleted in place of a change),
    // as far as the money they brought is still there.
    const bool money = p.billstyle == 4 || p.billstyle == 66 || accountBillMayGo(p);
    const bool fee = p.billstyle == 160 || p.billstyle == 165;
    // The goods with and from partners are reversed only: once posted they
    // are neither changed nor deleted (-8112).
    const bool reverseOnly = (p.billstyle >= 23 && p.billstyle <= 31) || (p.billstyle >= 50 && p.billstyle <= 52);
    // The retail bills are changed, deleted and reversed as sales are.
    const bool retailBill = p.billstyle == 12 || p.billstyle == 13;
    // A bill settled by others, or that settled others, stays as it is.
    if ((p.billstyle != 34 && p.billstyle != 11 && p.billstyle != 21 && !money && !reverseOnly && !fee && !retailBill)
        || p.date.left(4) != date.left(4) || settledByOthers(p.dcode))
        return;
    enum { Change, Delete, Reverse } what = Reverse;
    if (p.date.left(7) == date.left(7) && !reverseOnly)
        what = changeOfTrackedGoods || changeOfMoneyBill
            ? Change
            : std::array{Change, Delete, Reverse}[std::size_t(std::uniform_int_distribution<int>(0, 2)(m_random))];
    // The fee bills' edits of their month in turn, so that a small year has each.
    // Changes first while the year has not changed a fee both ways (onto
    // another bill's rows, taking rows back) and a few changes allow, then a
    // delete if none yet: so a small year has each whatever its seed.
    if (ofFee && p.date.left(7) == date.left(7)) {
        what = std::array{Change, Delete, Reverse}[std::size_t(m_feeEditTurn++ % 3)];
        if ((m_counts.feeChangesToOtherRows == 0 || m_counts.feeChangesTakingRowsBack == 0) && m_counts.feeChanges < 6)
            what = Change;
        else if (m_counts.feeDeletes == 0)
            what = Delete;
    }
    if (ofPricedTransfer && p.date.left(7) == date.left(7))
        what = std::array{Change, Delete, Reverse}[std::size_t(m_pricedEditTurn++ % 3)];
    // A money bill that settled others is undone once before it is changed,
    // so a small year has a settlement given back whatever its seed.
    if (changeOfMoneyBill && what == Change && m_counts.settlingUndone == 0 && m_settlementsOf.count(p.dcode))
        what = Delete;
    // So do the edits of the latest retail bill.
    if (ofRetail && p.date.left(7) == date.left(7))
        what = std::array{Change, Delete, Reverse}[std::size_t(m_retailEditTurn++ % 3)];
    // Under cost layers a bill of batch goods is deleted instead of changed,
    // unless the change of a batch bill is asked for (batchChangeOnLayers)
    // or it is a transfer at price.
    const bool batches = std::any_of(p.lines.begin(), p.lines.end(), [](const BillLine& l) { return !l.batch.isEmpty(); });
    if (what == Change && batches && m_replay.layers() && !m_changeOfBatchBill && !ofPricedTransfer)
        what = Delete;
    YearReplay trial = m_replay;
    ++m_counts.calls;
    // The server's answer to the edit: the bill's code (a reversal: its
    // own, > 0), else a fault. Through a kill, `kept` reads the code the
    // set shows for the edit done (0 not done).
    auto answered = [&](const char* method, int mode, const QVariant& owner, const char* what, const std::function<int()>& kept) {
        const bool reversal = what == std::string_view("reversal");
        int r = 0;
        QString error;
        const CallOutcome outcome = callThroughKills(
            m_kills, QString::fromLatin1(what), fewCallsChance(m_kills),
            [&] {
                error.clear();
                try {
                    r = m_c->call(QString::fromLatin1(method), {mode, false, owner, QVariant()}).result.toInt();
                } catch (const std::exception& e) {
                    error = QString::fromUtf8(e.what());
                    return std::optional<bool>();
                }
                return std::optional<bool>(reversal ? r > 0 : r == p.dcode);
            },
            [&] { return (r = kept()) > 0; });
        if (outcome == CallOutcome::Failed)
            throw std::runtime_error(error.toStdString());
        const bool ok = outcome != CallOutcome::LostAfterKill && (reversal ? r > 0 : r == p.dcode);
        if (!ok)
            fault(QStringLiteral("the %1 of bill %2 (%3) on %4 answered %5%6")
                      .arg(QLatin1StringView(what))
                      .arg(p.dcode)
                      .arg(p.billstyle)
                      .arg(date)
                      .arg(r)
                      .arg(outcome == CallOutcome::LostAfterKill ? QStringLiteral(", and after the restart the set does not hold it")
                                                                 : QString()));
        return ok ? r : 0;
    };
    // What shows each edit done: the red bill of the original, the bill
    // gone, its lock counter moved on by the change.
    const auto read = [this](const char* sql, const QVariantList& values) {
        return m_kills->read(QString::fromLatin1(sql), values).toLongLong();
    };
    const auto redBill = [&] {
        return int(read("SELECT dcode FROM sd_lead WHERE Sourcedcode = :p1 AND Red_Z = 'T' AND Draft = 2", {p.dcode}));
    };
    const auto gone = [&] { return read("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1", {p.dcode}) == 0 ? int(p.dcode) : 0; };
    const qint64 lockBefore = m_kills ? read("SELECT GXZT FROM sd_lead WHERE dcode = :p1", {p.dcode}) : 0;
    const auto changed = [&] { return read("SELECT GXZT FROM sd_lead WHERE dcode = :p1", {p.dcode}) != lockBefore ? int(p.dcode) : 0; };
    try {
        if (what == Reverse) {
            if (!trial.reverse(p.dcode, -1))
                return;
            const int red = answered("ProcessBill", test::pmRed,
                                     test::ownerData(QVariant(), {}, QVariantList{p.dcode, 0, test::kManager, date}), "reversal", redBill);
            if (red <= 0 || !m_replay.reverse(p.dcode, red, QDate::fromString(date, Qt::ISODate).month()))
                return;
            releaseSettlements(m_replay, p.dcode); // the reversal releases what it settled
            m_counts.settlingUndone += m_settlementsOf.count(p.dcode) ? 1 : 0;
            ++m_counts.reversals;
            ++m_counts.reversedByType[p.billstyle];
            trackedReversed(p);
            m_counts.feeReversals += fee ? 1 : 0;
            m_counts.retailReversals += retailBill ? 1 : 0;
        } else if (what == Delete) {
            if (!trial.remove(p.dcode))
                return;
            releaseSettlements(trial, p.dcode); // what it settled goes with it
            if (!answered("ModifyBill", test::pmDelete,
                          test::ownerData(QVariant(), {}, QVariantList{p.dcode, p.billstyle, test::kManager, date}), "delete", gone))
                return;
            m_replay = std::move(trial);
            ++m_counts.deletes;
            m_counts.settlingUndone += m_settlementsOf.count(p.dcode) ? 1 : 0;
            m_counts.feeDeletes += fee ? 1 : 0;
            m_counts.retailDeletes += retailBill ? 1 : 0;
        } else if (fee) {
            // The fee raised and allocated again over its rows' targets.
            // Every other change of a fee leaves its last target row out.
            // Every other change (the first too) moves the fee onto another bill's rows, when one holds stock.
            // The others take back the rows of its source it left out, if any
            // (PurchaseFees.cpp). While the year has made only one of the two
            // kinds, the other goes first, so a small year has each.
            qint64 moved = 0;
            bool otherTurn = m_feeChangeTurn++ % 2 == 0;
            if ((m_counts.feeChangesToOtherRows > 0) != (m_counts.feeChangesTakingRowsBack > 0))
                otherTurn = m_counts.feeChangesToOtherRows == 0;
            const std::optional<FeeAgain> other = otherTurn ? feeOnOtherRows(p, moved) : std::nullopt;
            const std::optional<FeeAgain> back = other ? std::nullopt : feeTakingRowsBack(p);
            const FeeAgain again = other ? *other : back ? *back : feeAgain(p, (m_feeEditTurn / 3) % 2 == 0);
            if (!trial.change(p.dcode, again.moves, 0, again.payable))
                return;
            if (p.billstyle == 165)
                trial.setBooked(p.dcode, partnergoods::kOutsourcing, again.fee);
            trial.setRows(p.dcode, bookRows(again.lines));
            test::SecondLine item{QString(), 0};
            item.total = double(again.fee) / double(kYuan);
            item.feeItem = 1;
            const QVariant owner = withSecondRows(test::ownerData(numberedHead(p.billstyle, p.date, p.partner, p.lines.first().store, {},
                                                                               p.number),
                                                                  again.rows, QVariantList{p.dcode, p.billstyle, test::kManager, p.date}),
                                                  p.billstyle, p.partner, {item});
            if (!answered("ProcessBill", test::pmUpdate, owner, "change", changed))
                return;
            m_replay = std::move(trial);
            ++m_counts.changes;
            ++m_counts.feeChanges;
            m_counts.feeChangesOfFewerTargets += again.fewerTargets ? 1 : 0;
            m_counts.feeChangesTakingRowsBack += back ? 1 : 0;
            if (other) { // its new source is left unedited as the first was
                m_settled.insert(moved);
                ++m_counts.feeChangesToOtherRows;
            }
        } else if (money) {
            // Its amount, rows or accounts anew (MoneyBills.cpp).
            if (!changeMoneyBill(p, trial, [&](const QVariant& owner) {
                    return answered("ModifyBill", test::pmUpdate, owner, "change", changed) > 0;
                }))
                return;
            m_replay = std::move(trial);
            ++m_counts.changes;
            settleAgain(p);
        } else if (retailBill) {
            // Its first row one less, the money and the oddment following (RetailBills.cpp).
            const RetailAgain again = retailAgain(p);
            if (!trial.change(p.dcode, again.moves, 0, 0))
                return;
            trial.setBooked(p.dcode, retail::kTill, again.till);
            trial.setRows(p.dcode, bookRows(again.lines));
            if (!answered("ProcessBill", test::pmUpdate, again.owner, "change", changed))
                return;
            m_replay = std::move(trial);
            ++m_counts.changes;
            ++m_counts.retailChanges;
        } else {
            // A sale's first row one less, a purchase's first row dearer
            // by a twentieth; the money on the bill stays.
            QList<BillLine> lines;
            std::vector<ReplayMove> moves;
            std::int64_t taxIncluded = 0, onTheBill = 0;
            QList<test::SecondLine> second;
            for (const BillLine& l : p.lines) {
                if (l.goods.isEmpty()) {
                    lines.append(l);
                    onTheBill += std::llround(l.total * double(kYuan));
                    continue;
                }
                if (p.billstyle == 21) {
                    pricedRowAgain(p, l, lines, moves, second);
                    continue;
                }
                std::int64_t qty = std::llround(l.qty), price = std::llround(l.price * double(kYuan));
                if (lines.size() == 0 && p.billstyle == 11)
                    qty = std::max<std::int64_t>(1, qty - 1);
                if (lines.size() == 0 && p.billstyle == 34)
                    price = price * 105 / 10000 * 100;
                TaxedLine t = taxedLine(l.goods, qty, price, l.store);
                t.line.batch = l.batch; // the rows are sent again with their batches and serials
                moves.push_back(p.billstyle == 34 ? ReplayMove{ReplayMove::Kind::In, l.goods, l.store, {}, qty, t.amount, l.batch}
                                                  : ReplayMove{ReplayMove::Kind::Out, l.goods, l.store, {}, qty, 0, l.batch});
                keepNamedLayer(p.billstyle, l, t.line, moves.back());
                lines.append(t.line);
                taxIncluded += t.amount + t.tax;
                keepSerials(p.second, moves.back(), second);
            }
            const bool sale = p.billstyle == 11;
            // The money on the bill stays within its new amount (the server
            // refuses a change that leaves more settled on the bill, -8179).
            if (onTheBill > taxIncluded)
                return;
            if (!trial.change(p.dcode, moves, sale ? taxIncluded - onTheBill : 0, sale ? 0 : taxIncluded - onTheBill))
                return;
            QVariantList rows;
            for (const BillLine& l : lines)
                rows.append(test::rowPacket(p.billstyle, p.date, p.partner, l));
            const QVariant owner = withSecondRows(test::ownerData(numberedHead(p.billstyle, p.date, p.partner, lines.first().store, {},
                                                                               p.number),
                                                                  rows, QVariantList{p.dcode, p.billstyle, test::kManager, p.date}),
                                                  p.billstyle, p.partner, second);
            trial.setRows(p.dcode, bookRows(lines));
            if (!answered("ProcessBill", test::pmUpdate, owner, "change", changed))
                return;
            m_replay = std::move(trial);
            ++m_counts.changes;
            if (!second.isEmpty() || std::any_of(lines.begin(), lines.end(), [](const BillLine& l) { return !l.batch.isEmpty(); }))
                ++m_counts.trackedChanges;
        }
    } catch (const std::exception& e) {
        fault(QStringLiteral("the edit of bill %1 (%2) on %3 failed: %4")
                  .arg(p.dcode)
                  .arg(p.billstyle)
                  .arg(date, QString::fromUtf8(e.what())));
        return;
    }
    m_posted.erase(m_posted.begin() + std::ptrdiff_t(at));
}

void YearScenario::expenseVoucher(const QString& date)
{
    const std::int64_t amount = std::uniform_int_distribution<int>(100, 5000)(m_random) * kYuan;
    saveHandVoucher(date, {{kExpense, amount, 0}, {test::trade::kCashAccount, 0, amount}}, QStringLiteral("expense voucher"));
}

// Staged and saved on the session (its staging is the session's own, so a
// kill loses all of it); through a kill the voucher is there when the
// set holds one more.
void YearScenario::saveHandVoucher(const QString& date, const QList<test::TestLine>& lines, const QString& what)
{
    const auto vouchers = [this] { return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")).toLongLong(); };
    const qint64 before = m_kills ? vouchers() : 0;
    test::SaveAnswer a;
    QString error;
    const CallOutcome outcome = callThroughKills(
        m_kills.get(), QStringLiteral("hand voucher"), fewCallsChance(m_kills.get()),
        [&] {
            ++m_counts.calls;
            error.clear();
            try {
                a = test::saveVoucher(*m_c, date, lines);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
                return std::optional<bool>();
            }
            return std::optional<bool>(a.code >= 0);
        },
        [&] { return vouchers() > before; });
    if (outcome == CallOutcome::Failed)
        fault(QStringLiteral("%1 of %2 failed: %3").arg(what, date, error));
    else if (outcome == CallOutcome::LostAfterKill)
        fault(QStringLiteral("%1 of %2 answered %3, and after the restart the set does not hold it").arg(what, date).arg(a.code));
    else if (outcome == CallOutcome::Answered && a.code < 0)
        fault(QStringLiteral("%1 of %2 refused: %3 %4").arg(what, date).arg(a.code).arg(a.message));
    else {
        // Its lines into the replay's books as entered, under the code the
        // save answered (through a kill: the newest saved voucher, no other
        // call saving vouchers meanwhile).
        OwnVoucher own{{}, QDate::fromString(date, Qt::ISODate).month()};
        for (const test::TestLine& l : lines)
            own.lines.push_back({l.acid, l.dr, l.cr});
        const qint64 dcode = outcome == CallOutcome::Answered && a.code > 0
            ? a.code
            : m_db->scalar(QStringLiteral("SELECT MAX(dcode) FROM Pz_sd_lead WHERE Draft = 2")).toLongLong();
        m_handVouchers[dcode] = std::move(own);
    }
}

// The month's income, cost and expense carried to the year's profit by the
// books' own carry-forward, checked against the posted balances the replay holds.
void YearScenario::carryProfitAndLoss()
{
    // Its lines as the replay's balances make them go into the replay's books.
    const auto [voucher, sides] = m_books->carryProfitAndLoss(m_replay.accounts());
    if (voucher <= 0)
        return;
    OwnVoucher own{{}, m_bookingMonth};
    auto& carried = m_profitCarried[{m_bookYear, m_bookingMonth}];
    for (const auto& [account, side] : sides) {
        own.lines.push_back({account, side.first, side.second});
        carried[account] += side.first - side.second;
    }
    m_handVouchers[voucher] = std::move(own);
}

void YearScenario::carryCostForward(const QString& endDate)
{
    // Carried forward: the trade period's end state is "in".
    const int r = monthEndCall(
        QStringLiteral("Pz_pzcbjz;1"),
        {{QStringLiteral("@szEndDate"), endDate}, {QStringLiteral("@MS_zt"), 1}, {QStringLiteral("@szOperator"), test::kManager}},
        QStringLiteral("cost carry-forward of %1").arg(endDate), [this] { return sysValue("EndState").toLower() == u"in"; },
        monthEndChance(false));
    if (r != 0)
        fault(QStringLiteral("cost carry-forward of %1 answered %2").arg(endDate).arg(r));
}

void YearScenario::takeQueue(const QString& endDate)
{
    QList<std::pair<qint64, int>> waiting;
    db::SqlQuery q(m_db->c(), QStringLiteral("SELECT dcode, billstyle FROM sd_lead WHERE VchState = 1 AND Draft = 2 ORDER BY dcode"));
    q.exec();
    while (q.next())
        waiting.append({q.value(0).toLongLong(), q.value(1).toInt()});
    for (const auto& [dcode, billstyle] : waiting) {
        const qint64 bill = dcode;
        const int r = monthEndCall(
            QStringLiteral("Pz_Qc_MergVoucher001;1"),
            {{QStringLiteral("@zdy1"), QStringLiteral("0")},
             {QStringLiteral("@szEndDate"), endDate},
             {QStringLiteral("@MS_zt"), 1},
             {QStringLiteral("@dcode"), dcode},
             {QStringLiteral("@billstyle"), billstyle},
             {QStringLiteral("@zdy2"), 0},
             {QStringLiteral("@szOperator"), test::kManager},
             {QStringLiteral("@zdy3"), 0}},
            QStringLiteral("voucher of bill %1").arg(dcode),
            [this, bill] { return m_db->scalar(QStringLiteral("SELECT VchState FROM sd_lead WHERE dcode = :p1"), {bill}).toInt() != 1; },
            monthEndChance(true));
        if (r != 0)
            fault(QStringLiteral("the queue entry of bill %1 (%2) was not taken: %3").arg(dcode).arg(billstyle).arg(r));
    }
}

void YearScenario::auditAndPost()
{
    QList<qint64> unaudited;
    db::SqlQuery q(m_db->c(), QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE Draft = 2 AND CHECKE = '' ORDER BY dcode"));
    q.exec();
    while (q.next())
        unaudited.append(q.value(0).toLongLong());
    for (qint64 dcode : unaudited) {
        const int r = monthEndCall(
            QStringLiteral("Pz_HQ_JC;1"),
            {{QStringLiteral("@cMode"), QStringLiteral("O")},
             {QStringLiteral("@ldcode"), dcode},
             {QStringLiteral("@StartDate"), QString()},
             {QStringLiteral("@endDate"), QString()},
             {QStringLiteral("@Op_ID"), test::acct::kOperatorB},
             {QStringLiteral("@IF_DJSH"), QString()}},
            QStringLiteral("audit of voucher %1").arg(dcode),
            [this, dcode] {
                return !m_db->scalar(QStringLiteral("SELECT CHECKE FROM Pz_sd_lead WHERE dcode = :p1"), {dcode})
                            .toString()
                            .trimmed()
                            .isEmpty();
            },
            monthEndChance(true), true);
        if (r < 0)
            fault(QStringLiteral("audit of voucher %1 answered %2").arg(dcode).arg(r));
    }
    const auto allPosted = [this] {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2 AND accte = ''")).toLongLong() == 0;
    };
    const int r = monthEndCall(QStringLiteral("Pz_Keep_Accounts;1"),
                               {{QStringLiteral("@Prm_Mode"), 1},
                                {QStringLiteral("@Prm_StartDate"), QString()},
                                {QStringLiteral("@Prm_EndDate"), QString()},
                                {QStringLiteral("@Prm_SNumber"), 0},
                                {QStringLiteral("@Prm_ENumber"), 0},
                                {QStringLiteral("@Prm_TS_Type"), 0},
                                {QStringLiteral("@Prm_VchRow"), 0},
                                {QStringLiteral("@Prm_AppCode"), 0},
                                {QStringLiteral("@prm_ErrorMsg"), QString()}},
                               QStringLiteral("posting"), allPosted, monthEndChance(false));
    if (r < 0)
        fault(QStringLiteral("posting answered %1").arg(r));
    const qint64 left = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2 AND accte = ''")).toLongLong();
    if (left != 0)
        fault(QStringLiteral("%1 vouchers left unposted").arg(left));
}

// The posted voucher lines not seen before: into the replay and the journal.
// The year's posted headers are read every time (a voucher may be posted
// after later ones), the lines of the unseen ones only.
void YearScenario::readPostedLines(int year)
{
    struct Head {
        qint64 dcode = 0;
        QString date;
        int source = 0;
        QString kind;
    };
    QList<Head> unseen;
    {
        db::SqlQuery q(m_db->c(),
                       QStringLiteral("SELECT dcode, Date, MS_zt, SrcKind FROM Pz_sd_lead WHERE Year = :p1 AND Draft = 2 "
                                      "AND accte <> '' ORDER BY dcode"));
        q.bind(QStringLiteral("p1"), year);
        q.exec();
        while (q.next())
            if (!m_seenVouchers.contains(q.value(0).toLongLong()))
                unseen.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString().trimmed()});
    }
    for (const Head& h : unseen) {
        QList<JournalLine> lines;
        db::SqlQuery q(m_db->c(), QStringLiteral("SELECT acid, JF_TTotal, DF_TTotal, dcid FROM Pz_sd WHERE dcode = :p1 ORDER BY LineNo"));
        q.bind(QStringLiteral("p1"), h.dcode);
        q.exec();
        while (q.next())
            lines.append({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toString()});
        if (lines.isEmpty())
            continue;
        // A bill's voucher the replay books itself from the bill: its
        // lines, in the bill's own period, go into the books and the
        // journal in place of the server's.
        int period = QDate::fromString(h.date, Qt::ISODate).month();
        QList<JournalLine> booked = lines;
        const std::optional<OwnVoucher> own = ownVoucher(h.dcode, h.source, h.kind);
        if (own) {
            period = own->period;
            booked.clear();
            for (const FenLine& l : inFen(own->lines))
                booked.append({l.account, l.debit, l.credit, own->partner});
            std::map<QString, std::int64_t> rounding;
            for (const JournalLine& l : booked)
                rounding[l.account] += l.debit - l.credit;
            for (const FenLine& l : own->lines)
                rounding[l.account] -= l.debit - l.credit;
            for (const auto& [account, amount] : rounding)
                m_replay.addRounding(account, amount);
            ++m_counts.vouchersFromBills;
        }
        for (const JournalLine& l : booked)
            m_replay.postLine(l.account, l.debit, l.credit, period, l.partner);
        checkVoucherInFen(h.dcode, h.source, h.kind, lines, !own);
        m_journal->addVoucher(h.date, h.dcode, booked);
        m_seenVouchers.insert(h.dcode);
        ++m_counts.vouchers;
    }
}

// The books make their vouchers in whole fen from figures of four places
// (inFen): every voucher but one entered by hand must be so. A bill's
// voucher must be its queue entry's lines by that rule, and what the rule
// put on each account is the rounding the account ties allow for; the
// cost carry-forward's figures are the books' own, so its lines may lie
// from them by the rule's bound (half a fen a line of the voucher).
// The voucher of a bill whose type the replay books itself: the bill it
// was made of (the one thing read from the server) and the replay's lines
// for it. A bill of such a type the replay cannot book is a fault.
std::optional<YearScenario::OwnVoucher> YearScenario::ownVoucher(qint64 dcode, int source, const QString& kind)
{
    if (const auto hand = m_handVouchers.find(dcode); hand != m_handVouchers.end())
        return hand->second;
    // The payroll's and the assets' vouchers as their replays make them.
    if (const std::optional<AreaVoucher> area = m_books->voucher(dcode)) {
        OwnVoucher own{{}, area->period};
        for (const auto& [account, sides] : area->sides)
            own.lines.push_back({account, sides.first, sides.second});
        return own;
    }
    // The cost carry-forward of the month (under the moving average; under
    // layers the costs are on the bills' own vouchers).
    // It is the replay's when every bill of the period it carries is one the
    // replay holds (a test that posts bills of its own beside the year's
    // leaves it the server's).
    if (source == 1 && kind == u"K" && m_options.costMode == 0) {
        const int period = m_db->scalar(QStringLiteral("SELECT Period FROM Pz_sd_lead WHERE dcode = :p1"), {dcode}).toInt();
        db::SqlQuery q(m_db->c(),
                       QStringLiteral("SELECT dcode FROM sd_lead WHERE Draft = 2 AND Period = :p1 AND billstyle IN "
                                      "(9, 11, 12, 13, 16, 25, 26, 30, 45, 57, 141)"));
        q.bind(QStringLiteral("p1"), period);
        q.exec();
        while (q.next())
            if (!m_replay.bill(q.value(0).toLongLong()))
                return std::nullopt;
        return OwnVoucher{costCarryVoucher(m_replay, period), period};
    }
    if (source != 1 || kind == u"K")
        return std::nullopt;
    const qint64 key =
        m_db->scalar(QStringLiteral("SELECT Origindcode FROM pz_qsd_lead WHERE Fdcode = :p1 AND Fdcode <> 0"), {dcode}).toLongLong();
    const ReplayBill* b = m_replay.bill(key);
    // An estimate's reversal as it turns into a purchase: the turn answers
    // no code for it, so the replay keys it by its estimate's, turned over.
    if (!b)
        if (const qint64 estimate =
                m_db->scalar(QStringLiteral("SELECT Sourcedcode FROM sd_lead WHERE dcode = :p1 AND Red_Z = 'T'"), {key}).toLongLong();
            estimate > 0)
            b = m_replay.bill(-estimate);
    if (!b)
        return std::nullopt;
    const ReplayBill* original = b->reverses != 0 ? m_replay.bill(b->reverses) : nullptr;
    if (!booksItself(b->billstyle))
        return std::nullopt;
    std::optional<std::vector<FenLine>> lines = billVoucher(*b, original, m_options.costMode == 0);
    if (!lines) {
        fault(QStringLiteral("the replay cannot book bill %1 (%2) of voucher %3").arg(key).arg(b->billstyle).arg(dcode));
        return std::nullopt;
    }
    return OwnVoucher{std::move(*lines), b->period, b->partner};
}

void YearScenario::checkVoucherInFen(qint64 dcode, int source, const QString& kind, const QList<JournalLine>& lines, bool tieRounding)
{
    constexpr int kEntered = 5;
    if (source == kEntered || source == 0)
        return;
    std::int64_t debit = 0, credit = 0;
    for (const JournalLine& l : lines) {
        debit += l.debit;
        credit += l.credit;
        if (l.debit % 100 != 0 || l.credit % 100 != 0)
            fault(QStringLiteral("voucher %1 (source %2 %3): a line on %4 of %5 / %6 is not in whole fen")
                      .arg(dcode)
                      .arg(source)
                      .arg(kind, l.account, moneyUnitsText(l.debit), moneyUnitsText(l.credit)));
    }
    if (debit != credit)
        fault(QStringLiteral("voucher %1 does not balance: %2 / %3").arg(dcode).arg(moneyUnitsText(debit), moneyUnitsText(credit)));
    if (source == 1 && kind == u"K") {
        for (const JournalLine& l : lines)
            m_replay.allowRounding(l.account, 50 * std::int64_t(lines.size()));
        return;
    }
    if (source != 1)
        return;
    db::SqlQuery q(m_db->c(),
                   QStringLiteral("SELECT q.acid, q.JF_Ttotal, q.DF_Ttotal FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode "
                                  "WHERE e.Fdcode = :p1 AND e.Fdcode <> 0 ORDER BY e.qdcode, q.LineNo"));
    q.bind(QStringLiteral("p1"), dcode);
    q.exec();
    // Each entry line on the side of its net (a reversal's negative lines turn over).
    std::vector<FenLine> entry;
    while (q.next())
        if (const std::int64_t net = q.value(1).toLongLong() - q.value(2).toLongLong(); net != 0)
            entry.push_back({q.value(0).toString(), std::max<std::int64_t>(net, 0), std::max<std::int64_t>(-net, 0)});
    std::vector<FenLine> made;
    for (const JournalLine& l : lines)
        made.push_back({l.account, l.debit, l.credit});
    if (inFen(entry) != made) {
        fault(QStringLiteral("the voucher %1 of a bill is not its queue entry's lines in fen").arg(dcode));
        return;
    }
    std::map<QString, std::int64_t> rounding;
    for (const FenLine& l : made)
        rounding[l.account] += l.debit - l.credit;
    for (const FenLine& l : entry)
        rounding[l.account] -= l.debit - l.credit;
    if (!tieRounding)
        return;
    for (const auto& [account, amount] : rounding)
        m_replay.addRounding(account, amount);
}

void YearScenario::runMonth(int year, int month)
{
    businessOfMonth(year, month);
    bookMonth(year, month, true);
}

void YearScenario::businessOfMonth(int year, int month)
{
    const int bills = billsThisMonth();
    const int days = QDate(year, month, 1).daysInMonth();
    if (m_sessions)
        sessionsBusiness(year, month);
    else
        for (int i = 0; i < bills; ++i)
            m_clerk->business(QDate(year, month, 1 + i * days / bills).toString(Qt::ISODate));
    m_books->month(year, month, bills);
    for (int i = 0; i < std::max(1, bills / 20); ++i)
        expenseVoucher(QDate(year, month, 1 + i % days).toString(Qt::ISODate));
}

void YearScenario::bookMonth(int year, int month, bool carryCost)
{
    m_bookingMonth = month;
    const QString end = monthEnd(year, month);
    if (carryCost)
        carryCostForward(end);
    takeQueue(end);
    auditAndPost();
    readPostedLines(year);
    carryProfitAndLoss();
    auditAndPost();
    readPostedLines(year);
}

void YearScenario::closeMonth(int year, int month)
{
    // The trade period first (its period 12 stays, carried forward), then
    // the accounting period, which waits for it.
    if (month < 12) {
        const QString trade = sysValue("JxcPeriod");
        const int r = monthEndCall(
            QStringLiteral("Jb_Jxcjz;1"), {}, QStringLiteral("trade close"), [this, trade] { return sysValue("JxcPeriod") != trade; },
            monthEndChance(false));
        if (r != 0)
            fault(QStringLiteral("trade close of %1-%2 answered %3").arg(year).arg(month).arg(r));
    }
    const QString period = sysValue("Period"), checkOut12 = sysValue("CheckOut12");
    const int closed = monthEndCall(
        QStringLiteral("Pz_JC_out;1"), {{QStringLiteral("@cMode"), QStringLiteral("C")}}, QStringLiteral("accounting close"),
        [this, period, checkOut12] { return sysValue("Period") != period || sysValue("CheckOut12") != checkOut12; }, monthEndChance(false));
    if (closed != 0)
        fault(QStringLiteral("accounting close of %1-%2 answered %3").arg(year).arg(month).arg(closed));
    if (month < 12)
        return;
    // Closed: the books' current year moved on (a kill kept for it falls in the year close).
    const QString currentYear = sysValue("CurrentYear");
    const int r = monthEndCall(
        QStringLiteral("X_NJC"), {{QStringLiteral("@lMode"), 0}}, QStringLiteral("year close"),
        [this, currentYear] { return sysValue("CurrentYear") != currentYear; }, fewCallsChance(m_kills.get()));
    if (r != 0)
        fault(QStringLiteral("year close of %1 answered %2").arg(year).arg(r));
    if (m_kills)
        m_kills->keptForFirstCalls = 0; // every kind has come
    yearClosedElsewhere();
}

void YearScenario::yearClosedElsewhere()
{
    m_seenVouchers.clear();
    m_replay.closeYear();
    if (m_sessions)
        for (const auto& desk : m_sessions->desks)
            desk->replay.closeYear();
    ++m_bookYear;
}

void YearScenario::startSecondServer()
{
    m_second = test::startSecondServer(server());
}

YearCounts YearScenario::soak(int sessions, int seconds, const QString& date, int maxCallsEach)
{
    return runSessions(sessions, seconds, date, maxCallsEach, nullptr);
}

LoadFigures YearScenario::load(int sessions, int seconds, const QString& date)
{
    LoadFigures figures;
    figures.before = serverUse(server().pid());
    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        while (!done) {
            for (int i = 0; i < 50 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ServerUse use = serverUse(server().pid());
            use.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            figures.during.push_back(use);
        }
    });
    figures.counts = runSessions(sessions, seconds, date, std::numeric_limits<int>::max(), &figures);
    done = true;
    sampler.join();
    // The sessions' connections are closed; give the server a moment to
    // end their threads before the files are counted again.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    figures.after = serverUse(server().pid());
    // SQLite keeps the file of a closed connection open while other
    // connections of the process hold locks on it, for the next connection
    // to take again: a second wave of as many sessions, each logged in at
    // once and reading, must not leave more.
    {
        std::vector<std::unique_ptr<ServerConnection>> wave;
        for (int k = 0; k < sessions; ++k) {
            wave.push_back(test::openSession(server(), test::kManager));
            test::openProc(*wave.back(), QStringLiteral("Suc_HQ_DWWJS"),
                           test::pairs({{QStringLiteral("@szdcid"), Clerk::customer(k % kCustomers)}}));
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    figures.afterSecondWave = serverUse(server().pid());
    return figures;
}

ServerUse serverUse(qint64 pid)
{
    ServerUse use;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                use.residentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    use.openFiles = int(
        QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
    return use;
}

YearCounts YearScenario::runSessions(int sessions, int seconds, const QString& date, int maxCallsEach, LoadFigures* load)
{
    struct Session {
        YearReplay replay;
        YearCounts counts;
        QStringList faults;
        int reads = 0;
        QStringList numbers;
        std::map<QString, std::vector<double>> micros;
    };
    std::vector<Session> results(static_cast<size_t>(sessions));
    const int goodsEach = kGoods / sessions;
    // The goods bought and sold by every session beside its own, after the clerks' goods in the base data.
    CommonGoods common;
    for (int i = 0; i < kCommonGoods; ++i)
        if (m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE dataid = :p1"), {CommonGoods::goods(i)}).toInt() == 0)
            // As the first goods was set up (its class, its cost method).
            m_db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name, cbsf, GoodsProp) "
                                      "SELECT :p1, Pid, Lel, :p2, cbsf, GoodsProp FROM gtion WHERE dataid = :p3"),
                       {CommonGoods::goods(i), QStringLiteral("共用商品%1").arg(i + 1), Clerk::goods(0)});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    std::mutex logins;
    for (int k = 0; k < sessions; ++k) {
        threads.emplace_back([&, k] {
            Session& mine = results[size_t(k)];
            try {
                std::unique_ptr<ServerConnection> c;
                {
                    // The server checks one log-in from an address at a time.
                    const std::lock_guard<std::mutex> lock(logins);
                    c = test::openSession(m_second && k % 2 == 1 ? *m_second : server(), test::kManager);
                }
                Clerk clerk(c, mine.replay, mine.counts, mine.faults, m_options.seed + unsigned(k) + 1, k * goodsEach, goodsEach);
                clerk.setCommonGoods(&common, k);
                std::mt19937 random(m_options.seed + 1000 + unsigned(k));
                while (std::chrono::steady_clock::now() < deadline && mine.counts.calls < maxCallsEach) {
                    if (m_second && std::uniform_int_distribution<int>(0, 9)(random) == 0) {
                        // The next purchase number, counted by whichever server the session is on.
                        ++mine.counts.calls;
                        const CallResult r = test::execProc(*c, QStringLiteral("Suc_HQ_djnumber;1"),
                                                            test::pairs({{QStringLiteral("@nWork"), 3},
                                                                         {QStringLiteral("@nbillstyle"), 34},
                                                                         {QStringLiteral("@szDate"), date},
                                                                         {QStringLiteral("@szNumberIn"), QString()},
                                                                         {QStringLiteral("@szNumber"), QString()}}));
                        mine.numbers.append(test::packetValue(r.args.at(2), QStringLiteral("@szNumber")).toString());
                        continue;
                    }
                    // Times a call of a kind when the load asks for it.
                    const auto timed = [&](const QString& kind, const auto& work) {
                        const auto t0 = std::chrono::steady_clock::now();
                        work();
                        if (load)
                            mine.micros[kind].push_back(
                                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
                    };
                    if (std::uniform_int_distribution<int>(0, 9)(random) < 7) {
                        timed(QStringLiteral("bill"), [&] { clerk.business(date); });
                        continue;
                    }
                    if (const int read = std::uniform_int_distribution<int>(0, 3)(random); load && read >= 2) {
                        // The load's unchecked reads: the trial balance of the year so far, or a
                        // customer's open bills; each must answer.
                        ++mine.counts.calls;
                        try {
                            if (read == 2)
                                timed(QStringLiteral("trial balance"), [&] {
                                    test::openProc(*c, QStringLiteral("Pz_HQ_Balctable;1"),
                                                   test::pairs({{QStringLiteral("@prm_Op_ID"), QString()},
                                                                {QStringLiteral("@prm_SPeriod"), 1},
                                                                {QStringLiteral("@prm_EPeriod"), 1},
                                                                {QStringLiteral("@prm_Class"), 1},
                                                                {QStringLiteral("@prm_Account"), 1},
                                                                {QStringLiteral("@prm_Visible"), 1},
                                                                {QStringLiteral("@prm_AppCode"), 0},
                                                                {QStringLiteral("@prm_ErrorMsg"), QString()}}));
                                });
                            else
                                timed(QStringLiteral("open bills"), [&] {
                                    const QString customer = Clerk::customer(std::uniform_int_distribution<int>(0, kCustomers - 1)(random));
                                    test::openProc(*c, QStringLiteral("Suc_HQ_DWWJS"),
                                                   test::pairs({{QStringLiteral("@szdcid"), customer}}));
                                });
                        } catch (const std::exception& e) {
                            mine.faults.append(QStringLiteral("session %1: read failed: %2").arg(k).arg(QString::fromUtf8(e.what())));
                        }
                        continue;
                    }
                    // A read of the book stock of one of its goods in a store: only this session moves it.
                    const QString g = Clerk::goods(k * goodsEach + std::uniform_int_distribution<int>(0, goodsEach - 1)(random));
                    const QString s = Clerk::store(std::uniform_int_distribution<int>(0, kStores - 1)(random));
                    ++mine.counts.calls;
                    CallResult r;
                    timed(QStringLiteral("stock read"), [&] {
                        r = test::execProc(*c, QStringLiteral("Suc_HQ_Curtotal;1"),
                                           test::pairs({{QStringLiteral("@szselect"), QStringLiteral("gtion")},
                                                        {QStringLiteral("@szacid"), QString()},
                                                        {QStringLiteral("@szscid"), g},
                                                        {QStringLiteral("@szdcid"), QString()},
                                                        {QStringLiteral("@szzcid"), QString()},
                                                        {QStringLiteral("@szccid"), s},
                                                        {QStringLiteral("@szEndDate"), date},
                                                        {QStringLiteral("@dQty"), 0},
                                                        {QStringLiteral("@dTotal"), 0}}));
                    });
                    ++mine.reads;
                    const StockFigure expected = mine.replay.store(g, s);
                    const double qty = test::packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble();
                    const double total = test::packetValue(r.args.at(2), QStringLiteral("@dTotal")).toDouble();
                    if (r.result.toInt() < 0 || std::llround(qty) != expected.qty || std::llround(total * double(kYuan)) != expected.value)
                        mine.faults.append(QStringLiteral("session %1: stock of %2@%3 read (%4, %5) [%6], expected (%7, %8)")
                                               .arg(k)
                                               .arg(g, s)
                                               .arg(qty)
                                               .arg(total, 0, 'f', 4)
                                               .arg(r.result.toInt())
                                               .arg(expected.qty)
                                               .arg(moneyUnitsText(expected.value)));
                }
            } catch (const std::exception& e) {
                mine.faults.append(QStringLiteral("session %1 ended: %2").arg(k).arg(QString::fromUtf8(e.what())));
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    YearCounts total;
    // The common goods' bills costed in the server's posting order.
    YearReplay commonReplay;
    postInServerOrder(common, commonReplay, total);
    m_replay.merge(commonReplay);
    QSet<QString> numbers;
    for (const Session& mine : results) {
        m_replay.merge(mine.replay);
        m_faults.append(mine.faults);
        total.bills += mine.counts.bills;
        total.calls += mine.counts.calls;
        total.commonBills += mine.counts.commonBills;
        total.commonRefusals += mine.counts.commonRefusals;
        total.reads += mine.reads;
        total.numbers += int(mine.numbers.size());
        if (load)
            for (const auto& [kind, micros] : mine.micros)
                load->micros[kind].insert(load->micros[kind].end(), micros.begin(), micros.end());
        for (const QString& n : mine.numbers)
            if (n.isEmpty() || numbers.contains(n))
                fault(QStringLiteral("bill number '%1' drawn twice").arg(n));
            else
                numbers.insert(n);
    }
    m_counts.bills += total.bills;
    m_counts.calls += total.calls;
    m_counts.commonBills += total.commonBills;
    m_counts.commonRefusals += total.commonRefusals;
    return total;
}

int YearScenario::rebuildFindings()
{
    return call(QStringLiteral("P_SYS_RebuildBalances;1"), {{QStringLiteral("@lMode"), 0}}, QStringLiteral("balance check"));
}

std::string YearScenario::rebuildReport()
{
    return test::balanceCheckReport(m_db->c());
}

namespace {

// The server's posted balance per leaf: opening plus the posted rows of the current year.
std::map<QString, std::int64_t> serverBalances(test::AccountSetDb& db, int year)
{
    std::map<QString, std::int64_t> out;
    db::SqlQuery q(db.c(),
                   QStringLiteral("SELECT a.dataid, a.JF_PR00 - a.DF_PR00 + COALESCE((SELECT SUM(b.DrAmt - b.CrAmt) FROM Pz_AcBal b "
                                  "WHERE b.acid = a.dataid AND b.Layer = 'P' AND b.Year = :p1), 0) FROM ation_pz a WHERE a.child = 0"));
    q.bind(QStringLiteral("p1"), year);
    q.exec();
    while (q.next())
        if (q.value(1).toLongLong() != 0)
            out[q.value(0).toString()] = q.value(1).toLongLong();
    return out;
}

template <class Map> void compareMaps(const Map& expected, const Map& got, const QString& what, QStringList& out)
{
    auto text = [](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, StockFigure>)
            return QStringLiteral("(%1, %2)").arg(v.qty).arg(moneyUnitsText(v.value));
        else
            return moneyUnitsText(v);
    };
    using Value = typename Map::mapped_type;
    for (const auto& [key, value] : expected) {
        const auto it = got.find(key);
        const Value other = it == got.end() ? Value{} : it->second;
        if (!(other == value))
            out.append(QStringLiteral("%1 %2: expected %3, got %4").arg(what, key, text(value), text(other)));
    }
    for (const auto& [key, value] : got)
        if (!expected.count(key) && !(value == Value{}))
            out.append(QStringLiteral("%1 %2: expected nothing, got %3").arg(what, key, text(value)));
}

template <class Map> Map withoutZeros(const Map& in)
{
    Map out;
    for (const auto& [k, v] : in)
        if (!(v == typename Map::mapped_type{}))
            out[k] = v;
    return out;
}

} // namespace

QStringList YearScenario::compare()
{
    QStringList out = compareStockAndPartners();
    compareOpenItems(out);
    compareSettledDeliveries(out);
    compareBooks(out);
    m_books->compare(m_replay, out);
    compareWarehouseStock(*m_c, *m_db, m_replay, out);
    compareKeptIssues(*m_db, m_replay.keptIssues(), out);
    ++m_counts.calls;
    retail::compareCashierReport(*m_c, m_replay, m_bookYear, out);
    return out;
}

// No live delivery row (23, 25) is settled beyond what it delivered: the
// settled lines of live settlements naming it make up at most its quantity.
void YearScenario::compareSettledDeliveries(QStringList& out)
{
    db::SqlQuery q(m_db->c(),
                   QStringLiteral("SELECT d.dj_jlid, ABS(d.qty), SUM(l.Qty) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                  "JOIN J_Fhjs_dj l ON l.sdcode = d.dcode AND l.dj_jlid = d.dj_jlid JOIN sd_lead s ON s.dcode = l.jsdcode "
                                  "WHERE h.billstyle IN (23, 25) AND h.Draft = 2 AND h.Red_Z = 'F' AND h.RED_ndx = 'F' "
                                  "AND s.Draft = 2 AND s.Red_Z = 'F' AND s.RED_ndx = 'F' "
                                  "GROUP BY d.dj_jlid, d.qty HAVING SUM(l.Qty) > ABS(d.qty) ORDER BY d.dj_jlid"));
    q.exec();
    while (q.next())
        out.append(QStringLiteral("delivery row %1: %2 settled of %3 delivered")
                       .arg(q.value(0).toString(), Decimal(q.integer(2), Decimal::kQuantityScale).normalized().toString(),
                            Decimal(q.integer(1), Decimal::kQuantityScale).normalized().toString()));
}

// Every partner's open bills as the settlement window lists them
// ("Suc_HQ_DWWJS": what is still open of each) against the replay's.
void YearScenario::compareOpenItems(QStringList& out)
{
    for (const auto& [partner, sides] : m_replay.partners()) {
        if (partner.isEmpty())
            continue;
        std::map<QString, std::int64_t> server, expected;
        for (const auto& [key, open] : m_replay.openItems(partner))
            expected[QString::number(key)] = open;
        ++m_counts.calls;
        try {
            const DataPacket rows = test::openProc(*m_c, QStringLiteral("Suc_HQ_DWWJS"),
                                                   test::pairs({{QStringLiteral("@szdcid"), partner}}));
            const int open = rows.fieldIndex(QStringLiteral("BalanceTotal")), dcode = rows.fieldIndex(QStringLiteral("dcode"));
            for (qsizetype r = 0; r < rows.rowCount(); ++r)
                if (const std::int64_t units = rows.value(r, open).value<Decimal>().unitsAt(Decimal::kMoneyScale); units != 0)
                    server[rows.value(r, dcode).toString()] = units;
        } catch (const std::exception& e) {
            fault(QStringLiteral("open bills of %1 failed: %2").arg(partner, QString::fromUtf8(e.what())));
        }
        compareMaps(expected, server, QStringLiteral("open bill of %1:").arg(partner), out);
    }
}

QStringList YearScenario::compareStockAndPartners()
{
    QStringList out;
    // Stock per goods and store, and the pools.
    std::map<QString, StockFigure> stores, pools;
    for (const auto& [key, f] : m_replay.stores())
        if (!(f == StockFigure{}))
            stores[key.first + u'@' + key.second] = f;
    std::map<QString, StockFigure> serverStores, serverPools;
    {
        db::SqlQuery q(m_db->c(),
                       QStringLiteral("SELECT scid, ccid, SUM(qty), SUM(total) FROM sckgoods WHERE dcid = '' GROUP BY scid, ccid"));
        q.exec();
        while (q.next()) {
            const StockFigure f{q.value(2).toLongLong() / 100000000, q.value(3).toLongLong()};
            if (q.value(2).toLongLong() % 100000000 != 0)
                out.append(QStringLiteral("stock %1@%2: a quantity of a fraction %3")
                               .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()));
            if (!(f == StockFigure{}))
                serverStores[q.value(0).toString() + u'@' + q.value(1).toString()] = f;
        }
        db::SqlQuery p(m_db->c(), QStringLiteral("SELECT scid, qty, total FROM sckgoods_cb"));
        p.exec();
        while (p.next()) {
            const StockFigure f{p.value(1).toLongLong() / 100000000, p.value(2).toLongLong()};
            if (!(f == StockFigure{}))
                serverPools[p.value(0).toString()] = f;
        }
    }
    compareMaps(stores, serverStores, QStringLiteral("stock"), out);
    compareMaps(withoutZeros(m_replay.pools()), serverPools, QStringLiteral("pool"), out);

    // Stock rows keyed by three columns (the batch goods' batches, the
    // customers' positions) in the replay and in the server's rows.
    auto compareKeyed = [&](const std::map<std::tuple<QString, QString, QString>, StockFigure>& replay, const QString& select,
                            const QString& what) {
        std::map<QString, StockFigure> expected, server;
        for (const auto& [key, f] : replay)
            if (!(f == StockFigure{}))
                expected[std::get<0>(key) + u'@' + std::get<1>(key) + u'/' + std::get<2>(key)] = f;
        db::SqlQuery q(m_db->c(), select);
        q.exec();
        while (q.next()) {
            const StockFigure f{q.value(3).toLongLong() / 100000000, q.value(4).toLongLong()};
            if (!(f == StockFigure{}))
                server[q.value(0).toString() + u'@' + q.value(1).toString() + u'/' + q.value(2).toString()] = f;
        }
        compareMaps(expected, server, what, out);
    };
    compareKeyed(m_replay.batches(),
                 QStringLiteral("SELECT scid, ccid, KC_SP_BH, SUM(qty), SUM(total) FROM sckgoods WHERE dcid = '' AND KC_SP_BH <> '' "
                                "GROUP BY scid, ccid, KC_SP_BH"),
                 QStringLiteral("batch"));
    compareKeyed(m_replay.positions(),
                 QStringLiteral("SELECT scid, ccid, dcid, SUM(qty), SUM(total) FROM sckgoods WHERE dcid <> '' GROUP BY scid, ccid, dcid"),
                 QStringLiteral("position"));
    // The batch goods' positions per batch, and every serial where it is.
    compareKeyed(m_replay.batchPositions(),
                 QStringLiteral("SELECT scid, ccid, dcid || '/' || KC_SP_BH, SUM(qty), SUM(total) FROM sckgoods WHERE dcid <> '' "
                                "AND KC_SP_BH <> '' GROUP BY scid, ccid, dcid, KC_SP_BH"),
                 QStringLiteral("batch position"));
    compareKeyed(m_replay.serialStock(), QStringLiteral("SELECT scid, ccid, xlh_no, 100000000, 0 FROM xb_xlhno"), QStringLiteral("serial"));

    // Partners' receivables and payables.
    std::map<QString, std::int64_t> receivables, payables, serverReceivables, serverPayables;
    std::map<QString, std::int64_t> shipped, consigned, serverShipped, serverConsigned;
    for (const auto& [partner, sides] : m_replay.atPrice()) {
        if (sides.first != 0)
            shipped[partner] = sides.first;
        if (sides.second != 0)
            consigned[partner] = sides.second;
    }
    for (const auto& [partner, sides] : m_replay.partners()) {
        if (sides.first != 0)
            receivables[partner] = sides.first;
        if (sides.second != 0)
            payables[partner] = sides.second;
    }
    {
        db::SqlQuery q(m_db->c(), QStringLiteral("SELECT dataid, SKTOTAL, FKTOTAL, FC_SPJ, WTTOTAL FROM ction"));
        q.exec();
        while (q.next()) {
            if (q.value(1).toLongLong() != 0)
                serverReceivables[q.value(0).toString()] = q.value(1).toLongLong();
            if (q.value(2).toLongLong() != 0)
                serverPayables[q.value(0).toString()] = q.value(2).toLongLong();
            if (q.value(3).toLongLong() != 0)
                serverShipped[q.value(0).toString()] = q.value(3).toLongLong();
            if (q.value(4).toLongLong() != 0)
                serverConsigned[q.value(0).toString()] = q.value(4).toLongLong();
        }
    }
    compareMaps(receivables, serverReceivables, QStringLiteral("receivable of"), out);
    compareMaps(payables, serverPayables, QStringLiteral("payable of"), out);
    compareMaps(shipped, serverShipped, QStringLiteral("shipped at price of"), out);
    compareMaps(consigned, serverConsigned, QStringLiteral("consigned out at price of"), out);
    partnergoods::compareSides(*m_db, m_replay, out);
    // Under cost layers: every layer, in the server's order.
    if (const LayerReplay* layers = m_replay.layers())
        compareLayers(*m_db, *layers, out);
    // Every bill's moves, their quantities and costs.
    compareMoves(*m_db, m_replay, m_bookYear, m_replay.layers() != nullptr, out);
    compareRowCosts(*m_db, m_replay, m_bookYear, out);
    return out;
}

namespace {

// The server's posted movement per (account, period) of the year: debit less credit.
std::map<std::pair<QString, int>, std::int64_t> serverPeriodMoves(test::AccountSetDb& db, int year)
{
    std::map<std::pair<QString, int>, std::int64_t> out;
    db::SqlQuery q(db.c(), QStringLiteral("SELECT acid, Period, DrAmt - CrAmt FROM Pz_AcBal WHERE Layer = 'P' AND Year = :p1"));
    q.bind(QStringLiteral("p1"), year);
    q.exec();
    while (q.next())
        if (q.value(2).toLongLong() != 0)
            out[{q.value(0).toString(), q.value(1).toInt()}] = q.value(2).toLongLong();
    return out;
}

std::map<QString, std::int64_t> serverOpenings(test::AccountSetDb& db)
{
    std::map<QString, std::int64_t> out;
    db::SqlQuery q(db.c(), QStringLiteral("SELECT dataid, JF_PR00 - DF_PR00 FROM ation_pz WHERE child = 0"));
    q.exec();
    while (q.next())
        if (q.value(1).toLongLong() != 0)
            out[q.value(0).toString()] = q.value(1).toLongLong();
    return out;
}

// "account/period" keys, and each account's balance at the end of every
// period up to `last` from its opening and the periods' movements.
std::map<QString, std::int64_t> byPeriodKey(const std::map<std::pair<QString, int>, std::int64_t>& moves)
{
    std::map<QString, std::int64_t> out;
    for (const auto& [key, amount] : moves)
        if (amount != 0)
            out[QStringLiteral("%1/%2").arg(key.first).arg(key.second)] = amount;
    return out;
}
std::map<QString, std::int64_t> periodBalances(const std::map<QString, std::int64_t>& openings,
                                               const std::map<std::pair<QString, int>, std::int64_t>& moves, int last)
{
    std::map<QString, std::int64_t> running = openings;
    std::map<QString, std::int64_t> out;
    for (const auto& [key, amount] : moves)
        running.emplace(key.first, 0);
    for (int period = 1; period <= last; ++period)
        for (auto& [account, balance] : running) {
            const auto it = moves.find({account, period});
            balance += it == moves.end() ? 0 : it->second;
            if (balance != 0)
                out[QStringLiteral("%1/%2").arg(account).arg(period)] = balance;
        }
    return out;
}

} // namespace

// Every account per month: the period's movement and its balance at the
// period's end, the replay's books (its own vouchers of the bills) against
// the server's balances; the openings of the year too.
void YearScenario::compareMonths(QStringList& out)
{
    const auto server = serverPeriodMoves(*m_db, m_bookYear);
    const auto& replay = m_replay.periodMoves();
    int last = 0;
    for (const auto& [key, amount] : server)
        last = std::max(last, key.second);
    for (const auto& [key, amount] : replay)
        last = std::max(last, key.second);
    const auto openings = serverOpenings(*m_db);
    compareMaps(withoutZeros(m_replay.yearOpenings()), openings, QStringLiteral("opening of"), out);
    // The openings balance (after a year close: what the close carried).
    std::int64_t unbalanced = 0;
    for (const auto& [account, amount] : openings)
        unbalanced += amount;
    if (unbalanced != 0)
        out.append(QStringLiteral("the year's openings do not balance: debit less credit %1").arg(moneyUnitsText(unbalanced)));
    compareMaps(byPeriodKey(replay), byPeriodKey(server), QStringLiteral("movement of account/period"), out);
    compareMaps(periodBalances(m_replay.yearOpenings(), replay, last), periodBalances(openings, server, last),
                QStringLiteral("balance of account/period"), out);
}

// Every partner's balance on the accounts kept per partner, per month: the
// period's movement and the balance at its end, the replay's journal (its
// own vouchers' lines on their bill's partner, the server's lines on
// theirs) against the auxiliary books' analysis per item ("PZ_XAtypeFX"
// over each period: opening, debit, credit, closing), read through the
// server as the auxiliary books window reads it.
void YearScenario::comparePartnerBalances(QStringList& out)
{
    // The partners as the item table lists them, the leaves only (an item
    // takes in those under it); a list of items at a time.
    QStringList leaves;
    {
        db::SqlQuery q(m_db->c(), QStringLiteral("SELECT dataid FROM ction ORDER BY dataid"));
        q.exec();
        while (q.next()) {
            const QString id = q.value(0).toString().trimmed();
            if (id == u"00000")
                continue; // the root: every item
            if (!leaves.isEmpty() && id.startsWith(leaves.back()))
                leaves.removeLast();
            leaves.append(id);
        }
    }
    constexpr qsizetype kItemsACall = 200;
    int last = 0;
    for (const auto& [key, amount] : serverPeriodMoves(*m_db, m_bookYear))
        last = std::max(last, key.second);
    for (const auto& [key, amount] : m_replay.periodMoves())
        last = std::max(last, key.second);
    std::map<QString, std::int64_t> serverMoves, serverBalances, replayMoves, replayBalances;
    std::map<std::pair<QString, QString>, std::int64_t> running;
    for (const PartnerAccount& a : kPartnerAccounts)
        for (const auto& [key, amount] : m_replay.partnerYearOpenings())
            if (key.first == a.account)
                running[key] += amount;
    for (int period = 1; period <= last; ++period) {
        const QString from = QDate(m_bookYear, period, 1).toString(Qt::ISODate), to = monthEnd(m_bookYear, period);
        for (const PartnerAccount& a : kPartnerAccounts) {
            for (qsizetype first = 0; first < leaves.size(); first += kItemsACall) {
                QStringList quoted;
                for (const QString& id : leaves.mid(first, kItemsACall))
                    quoted.append(u'\'' + id + u'\'');
                ++m_counts.calls;
                try {
                    const DataPacket rows = test::openProc(*m_c, QStringLiteral("PZ_XAtypeFX"),
                                                           test::pairs({{QStringLiteral("@prm_Code"), QString::fromLatin1(a.analysis)},
                                                                        {QStringLiteral("@prm_Account"), 0},
                                                                        {QStringLiteral("@prm_Level"), int(a.account.size() / 5)},
                                                                        {QStringLiteral("@prm_SDate"), from},
                                                                        {QStringLiteral("@prm_EDate"), to},
                                                                        {QStringLiteral("@Prm_AtypeSQL"), quoted.join(u',')}}));
                    const int account = rows.fieldIndex(QStringLiteral("dataid")), item = rows.fieldIndex(QStringLiteral("itemid"));
                    auto units = [&](qsizetype r, const char* field) {
                        return rows.value(r, rows.fieldIndex(QString::fromLatin1(field))).value<Decimal>().unitsAt(Decimal::kMoneyScale);
                    };
                    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
                        if (rows.value(r, account).toString() != a.account)
                            continue;
                        const QString key = QStringLiteral("%1/%2/%3").arg(a.account, rows.value(r, item).toString()).arg(period);
                        if (const std::int64_t moved = units(r, "debit") - units(r, "credit"); moved != 0)
                            serverMoves[key] = moved;
                        if (const std::int64_t closing = units(r, "closing"); closing != 0)
                            serverBalances[key] = closing;
                    }
                } catch (const std::exception& e) {
                    fault(QStringLiteral("the auxiliary balances of %1 in period %2 failed: %3")
                              .arg(a.account)
                              .arg(period)
                              .arg(QString::fromUtf8(e.what())));
                }
            }
            for (const auto& [key, amount] : m_replay.partnerPeriodMoves())
                if (std::get<0>(key) == a.account && std::get<2>(key) == period) {
                    running[{std::get<0>(key), std::get<1>(key)}] += amount;
                    if (amount != 0)
                        replayMoves[QStringLiteral("%1/%2/%3").arg(a.account, std::get<1>(key)).arg(period)] = amount;
                }
        }
        for (const auto& [key, balance] : running)
            if (balance != 0)
                replayBalances[QStringLiteral("%1/%2/%3").arg(key.first, key.second).arg(period)] = balance;
    }
    compareMaps(replayMoves, serverMoves, QStringLiteral("movement of account/partner/period"), out);
    compareMaps(replayBalances, serverBalances, QStringLiteral("balance of account/partner/period"), out);
}

void YearScenario::compareBooks(QStringList& out)
{
    compareMonths(out);
    comparePartnerBalances(out);

    // The trial balance from the voucher stream against the server's.
    compareMaps(withoutZeros(m_replay.accounts()), serverBalances(*m_db, m_bookYear), QStringLiteral("account"), out);

    // The two streams tied together: the books' stock, receivable and
    // payable accounts hold what the bills say (less the vouchers' rounding
    // to the fen, YearReplay::ties).
    auto account = [&](const QString& acid) { return m_replay.tiedBalance(acid); };
    std::int64_t allReceivable = 0, allPayable = 0;
    for (const auto& [partner, sides] : m_replay.partners()) {
        allReceivable += sides.first;
        allPayable += sides.second;
    }
    // Less what the bills without voucher lines moved (PartnerGoods.h).
    if (!m_replay.ties(test::trade::kStock, m_replay.stockValue() - m_replay.offBooksValue({})))
        out.append(QStringLiteral("stock account: the bills hold %1 (%2 of it off the books), the books %3")
                       .arg(moneyUnitsText(m_replay.stockValue()), moneyUnitsText(m_replay.offBooksValue({})),
                            moneyUnitsText(account(test::trade::kStock))));
    for (const auto& [acid, virtualStore] :
         {std::pair{kShippedGoods, Clerk::kShippedStore}, {kConsignedOutGoods, Clerk::kConsignedOutStore}}) {
        if (!m_replay.ties(acid, m_replay.positionValue(virtualStore) - m_replay.offBooksValue(virtualStore)))
            out.append(QStringLiteral("account %1: the positions hold %2 (%3 of it off the books), the books %4")
                           .arg(acid, moneyUnitsText(m_replay.positionValue(virtualStore)),
                                moneyUnitsText(m_replay.offBooksValue(virtualStore)), moneyUnitsText(account(acid))));
    }
    partnergoods::tieAccounts(m_replay, out);
    moneybills::tieAccounts(m_replay, out);
    othergoods::tieAccounts(m_replay, out);
    retail::tieAccounts(m_replay, out);
    if (!m_replay.ties(test::trade::kReceivable, allReceivable))
        out.append(QStringLiteral("receivable account: the partners hold %1, the books %2")
                       .arg(moneyUnitsText(allReceivable), moneyUnitsText(account(test::trade::kReceivable))));
    if (!m_replay.ties(test::trade::kPayable, -allPayable))
        out.append(QStringLiteral("payable account: the partners hold %1, the books %2")
                       .arg(moneyUnitsText(allPayable), moneyUnitsText(-account(test::trade::kPayable))));
}

QStringList YearScenario::compareAccounts()
{
    QStringList out;
    compareBooks(out);
    out.append(ledgerProgramDifferences());
    return out;
}

QStringList YearScenario::ledgerProgramDifferences()
{
    QString error;
    const std::map<QString, std::int64_t> fromLedger = m_journal->balances(&error);
    if (!error.isEmpty())
        return {error};
    QStringList out;
    compareMaps(serverBalances(*m_db, m_bookYear), withoutZeros(fromLedger), QStringLiteral("ledger's balance of"), out);
    return out;
}

} // namespace ledra::year
