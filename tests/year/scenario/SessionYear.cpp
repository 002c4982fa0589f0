#include "SessionYear.h"

#include <QtCore/QDate>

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

} // namespace ledra::year
