#include "SessionYear.h"

#include "db/engine/SqlQuery.h"

#include <QtCore/QDate>
#include <QtCore/QSet>

#include <algorithm>
#include <chrono>
#include <utility>

namespace ledra::year {

namespace {

void addCounts(YearCounts& into, const YearCounts& from)
{
    into.bills += from.bills;
    into.calls += from.calls;
    into.changes += from.changes;
    into.deletes += from.deletes;
    into.reversals += from.reversals;
    into.settlements += from.settlements;
    into.batchBills += from.batchBills;
    for (const auto& [billstyle, n] : from.byType)
        into.byType[billstyle] += n;
}

} // namespace

SessionThreads::SessionThreads(std::vector<std::unique_ptr<ServerConnection>>& connections,
                               std::function<std::unique_ptr<ServerConnection>()> open)
    : m_connections(connections)
    , m_open(std::move(open))
{
    for (int k = 0; k < int(m_connections.size()); ++k)
        m_threads.emplace_back([this, k] { serve(k); });
    // Every session logged in before the first work (and its time).
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done == int(m_threads.size()); });
}

SessionThreads::~SessionThreads()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void SessionThreads::runOnAll(const Work& work)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_work = &work;
    m_done = 0;
    ++m_round;
    m_wake.notify_all();
    m_finished.wait(lock, [this] { return m_done == int(m_threads.size()); });
    m_work = nullptr;
}

QStringList SessionThreads::takeFaults()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_faults, {});
}

void SessionThreads::serve(int session)
{
    std::unique_ptr<ServerConnection>& connection = m_connections[std::size_t(session)];
    try {
        const std::lock_guard<std::mutex> lock(m_logins);
        connection = m_open();
    } catch (const std::exception& e) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_faults.append(QStringLiteral("session %1: log-in failed: %2").arg(session).arg(QString::fromUtf8(e.what())));
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_done;
    }
    m_finished.notify_all();
    int seen = 0;
    for (;;) {
        const Work* work = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
            if (m_stop)
                break;
            seen = m_round;
            work = m_work;
        }
        if (connection)
            (*work)(session);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_done;
        }
        m_finished.notify_all();
    }
    connection.reset();
}

void YearScenario::postBySessions(int clerks, int sessions)
{
    m_sessions = std::make_unique<ClerkSessions>();
    m_sessions->connections.resize(std::size_t(sessions));
    const int goodsEach = kGoods / clerks;
    for (int k = 0; k < clerks; ++k) {
        auto desk = std::make_unique<ClerkSessions::Desk>();
        desk->clerk = std::make_unique<Clerk>(m_sessions->connections[std::size_t(k % sessions)], desk->replay, desk->counts, desk->faults,
                                              m_options.seed + unsigned(k) + 1, k * goodsEach, goodsEach);
        m_sessions->desks.push_back(std::move(desk));
    }
    m_sessions->threads = std::make_unique<SessionThreads>(m_sessions->connections, [this] { return managerSession(); });
}

double YearScenario::businessSeconds() const
{
    return m_sessions ? m_sessions->businessSeconds : 0;
}

int YearScenario::businessBills() const
{
    return m_sessions ? m_sessions->businessBills : 0;
}

// The month's bills, each clerk its share dated through the month, the
// sessions at once (a session of several clerks takes their bills in
// turn); then the scenario's replay made again from the clerks' replays
// and the books' lines posted so far.
void YearScenario::sessionsBusiness(int year, int month)
{
    ClerkSessions& s = *m_sessions;
    const int clerks = int(s.desks.size());
    const int sessions = int(s.connections.size());
    const int share = std::max(1, (billsThisMonth() + clerks / 2) / clerks);
    const int days = QDate(year, month, 1).daysInMonth();
    for (const auto& desk : s.desks)
        desk->counts = YearCounts{};
    const auto start = std::chrono::steady_clock::now();
    s.threads->runOnAll([&](int session) {
        for (int i = 0; i < share; ++i) {
            const QString date = QDate(year, month, 1 + i * days / share).toString(Qt::ISODate);
            for (int k = session; k < clerks; k += sessions) {
                ClerkSessions::Desk& desk = *s.desks[std::size_t(k)];
                try {
                    desk.clerk->business(date);
                } catch (const std::exception& e) {
                    desk.faults.append(QStringLiteral("clerk %1 on %2: %3").arg(k).arg(date, QString::fromUtf8(e.what())));
                }
            }
        }
    });
    m_faults.append(s.threads->takeFaults());
    s.businessSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    YearReplay books;
    books.takeBooksOf(m_replay);
    YearReplay combined;
    for (const auto& desk : s.desks) {
        combined.merge(desk->replay);
        addCounts(m_counts, desk->counts);
        s.businessBills += desk->counts.bills;
        m_faults.append(desk->faults);
        desk->faults.clear();
    }
    combined.merge(books);
    m_replay = std::move(combined);
}

std::int64_t CommonGoods::seenStock(const QString& goods, const QString& store) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_seen.find({goods, store});
    return it == m_seen.end() ? 0 : it->second.bought - it->second.sold;
}

std::vector<std::int64_t> CommonGoods::saleSent(const std::vector<Row>& rows)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::int64_t> bought;
    for (const Row& r : rows) {
        Seen& seen = m_seen[{r.goods, r.store}];
        bought.push_back(seen.bought);
        seen.going += r.qty;
    }
    return bought;
}

bool CommonGoods::saleAnswered(const std::vector<Row>& rows, const std::vector<std::int64_t>& boughtWhenSent, bool posted)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    bool held = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Seen& seen = m_seen[{rows[i].goods, rows[i].store}];
        seen.going -= rows[i].qty;
        // Every other sale that the server may have posted before this one
        // is answered by now or still on its way.
        if (rows[i].qty > boughtWhenSent[i] - seen.sold - seen.going)
            held = false;
        if (posted)
            seen.sold += rows[i].qty;
    }
    return held;
}

void CommonGoods::purchaseAnswered(const std::vector<Row>& rows)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const Row& r : rows)
        m_seen[{r.goods, r.store}].bought += r.qty;
}

void CommonGoods::posted(Posted bill)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_posted.push_back(std::move(bill));
}

std::vector<CommonGoods::Posted> CommonGoods::takePosted()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_posted, {});
}

void Clerk::setCommonGoods(CommonGoods* common, int session)
{
    m_common = common;
    m_session = session;
    m_commonRandom.seed(unsigned(m_firstGoods) + 141);
}

// A purchase from a common supplier or a sale to a common customer of one
// to three of the common goods; a sale of what the sessions have seen in
// stock, which another session may be selling at the same time.
void Clerk::commonBill(const QString& date)
{
    std::mt19937& random = m_commonRandom;
    const bool sale = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    std::vector<CommonGoods::Row> rows;
    QList<test::BillLine> lines;
    std::vector<ReplayMove> moves;
    std::int64_t taxIncluded = 0;
    QSet<QString> used;
    const int count = std::uniform_int_distribution<int>(1, 3)(random);
    for (int r = 0; r < count; ++r) {
        const int i = std::uniform_int_distribution<int>(0, YearScenario::kCommonGoods - 1)(random);
        const QString g = CommonGoods::goods(i);
        const QString s = store(std::uniform_int_distribution<int>(0, CommonGoods::kStores - 1)(random));
        if (used.contains(g))
            continue;
        std::int64_t qty = 0, price = 0;
        if (sale) {
            const std::int64_t seen = m_common->seenStock(g, s);
            if (seen <= 0)
                continue;
            // One sale in three takes all of it: a sale at the same time is then short.
            qty = std::uniform_int_distribution<int>(0, 2)(random) == 0
                ? seen
                : std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(seen, 12))(random);
            price = salePrice(g);
        } else {
            qty = std::uniform_int_distribution<std::int64_t>(5, 30)(random);
            // Each clerk's own price of the goods: the pool's average moves with every purchase.
            price = m_basePrice[std::size_t(YearScenario::kGoods + i)] * std::uniform_int_distribution<int>(90, 110)(random) / 10000 * 100;
        }
        used.insert(g);
        const TaxedLine t = taxedLine(g, qty, price, s);
        lines.append(t.line);
        rows.push_back({g, s, qty});
        moves.push_back({sale ? ReplayMove::Kind::Out : ReplayMove::Kind::In, g, s, {}, qty, sale ? 0 : t.amount});
        taxIncluded += t.amount + t.tax;
    }
    if (rows.empty())
        return;
    const int billstyle = sale ? 11 : 34;
    const QString partner = sale ? customer(std::uniform_int_distribution<int>(0, CommonGoods::kPartners - 1)(random))
                                 : supplier(std::uniform_int_distribution<int>(0, CommonGoods::kPartners - 1)(random));
    const std::vector<std::int64_t> bought = sale ? m_common->saleSent(rows) : std::vector<std::int64_t>{};
    const auto sent = CommonGoods::Clock::now();
    const int dcode = postBill(billstyle, date, partner, lines, {}, {}, sale ? CommonGoods::kStockShort : 0);
    const auto answered = CommonGoods::Clock::now();
    if (sale && !m_common->saleAnswered(rows, bought, dcode > 0) && dcode == CommonGoods::kStockShort)
        ++m_counts.commonRefusals;
    else if (dcode == CommonGoods::kStockShort)
        fault(QStringLiteral("common sale of %1 refused as short though every row held whatever the other sales").arg(date));
    if (dcode <= 0)
        return;
    if (!sale)
        m_common->purchaseAnswered(rows);
    ++m_counts.byType[billstyle];
    ++m_counts.commonBills;
    ReplayBill bill{dcode, std::move(moves), partner, sale ? taxIncluded : 0, sale ? 0 : taxIncluded};
    m_common->posted({described(std::move(bill), billstyle, date, lines), m_session, sent, answered});
}

// The common bills in the order of their PostSeq, which the server draws
// once the goods' pool rows are locked (per goods the cost order): the
// replay costs each sale from the pool as the bills before it left it. A
// bill answered before another was sent is posted before it; a bill the
// replay cannot hold in that order is a fault, and the order is shown to
// matter: bills of two sessions next to each other on a goods, swapped,
// give other figures.
void YearScenario::postInServerOrder(CommonGoods& common, YearReplay& replay, YearCounts& counts)
{
    std::vector<CommonGoods::Posted> posted = common.takePosted();
    if (posted.empty())
        return;
    std::map<qint64, qint64> postSeq;
    {
        db::SqlQuery q(m_db->c(), QStringLiteral("SELECT dcode, PostSeq FROM sd_lead WHERE Draft = 2 AND billstyle IN (11, 34)"));
        q.exec();
        while (q.next())
            postSeq[q.value(0).toLongLong()] = q.value(1).toLongLong();
    }
    const auto seqOf = [&](const CommonGoods::Posted& p) {
        const auto it = postSeq.find(p.bill.key);
        return it == postSeq.end() ? qint64(0) : it->second;
    };
    for (const CommonGoods::Posted& p : posted)
        if (seqOf(p) <= 0)
            fault(QStringLiteral("common bill %1: no posting order").arg(p.bill.key));
    std::sort(posted.begin(), posted.end(), [&](const auto& a, const auto& b) { return seqOf(a) < seqOf(b); });
    // Against the time the sessions saw: no bill posted after one that was sent only once it was answered.
    auto earliestAnswerAfter = CommonGoods::Clock::time_point::max();
    for (std::size_t i = posted.size(); i-- > 0;) {
        if (earliestAnswerAfter < posted[i].sent)
            fault(QStringLiteral("common bill %1 was posted before a bill answered before it was sent").arg(posted[i].bill.key));
        earliestAnswerAfter = std::min(earliestAnswerAfter, posted[i].answered);
    }
    const YearReplay before = replay;
    for (const CommonGoods::Posted& p : posted)
        if (!replay.post(p.bill))
            fault(QStringLiteral("common bill %1 (%2): the replay finds the stock short in the server's order")
                      .arg(p.bill.key)
                      .arg(p.bill.billstyle));
    // The bills that follow another session's on one of their goods, and
    // the first pairs next to each other of two sessions on a goods.
    const auto share = [](const ReplayBill& a, const ReplayBill& b) {
        return std::any_of(a.moves.begin(), a.moves.end(), [&](const ReplayMove& m) {
            return std::any_of(b.moves.begin(), b.moves.end(), [&](const ReplayMove& o) { return o.goods == m.goods; });
        });
    };
    std::map<QString, int> lastSession;
    int meetings = 0;
    std::vector<std::size_t> met; // i: bills i - 1 and i (a purchase and a sale)
    for (std::size_t i = 0; i < posted.size(); ++i) {
        bool meets = false;
        for (const ReplayMove& m : posted[i].bill.moves) {
            const auto it = lastSession.find(m.goods);
            meets = meets || (it != lastSession.end() && it->second != posted[i].session);
            lastSession[m.goods] = posted[i].session;
        }
        meetings += meets;
        if (i > 0 && met.size() < 10 && posted[i - 1].session != posted[i].session
            && posted[i - 1].bill.billstyle != posted[i].bill.billstyle && share(posted[i - 1].bill, posted[i].bill))
            met.push_back(i);
    }
    // Swapped, a pair gives other costs or pools (or cannot be posted).
    const auto costsOf = [](const YearReplay& r) {
        std::map<qint64, std::vector<std::int64_t>> out;
        for (const ReplayBill& b : r.bills())
            out[b.key] = b.costs;
        return out;
    };
    const auto right = costsOf(replay);
    int sensitive = 0;
    for (const std::size_t i : met) {
        YearReplay trial = before;
        bool held = true;
        for (std::size_t j = 0; j < posted.size(); ++j)
            held = trial.post(posted[j == i - 1 ? i : j == i ? i - 1 : j].bill) && held;
        sensitive += !held || costsOf(trial) != right || trial.pools() != replay.pools();
    }
    counts.commonMeetings += meetings;
    counts.commonOrderSensitive += sensitive;
    m_counts.commonMeetings += meetings;
    m_counts.commonOrderSensitive += sensitive;
}

} // namespace ledra::year
