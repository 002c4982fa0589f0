#pragma once

// The year's bills posted by several sessions at once. Each clerk keeps to
// goods of its own and to a replay of its own, so that every figure holds
// whatever the interleaving of the sessions; the scenario's replay is the
// clerks' replays added to the books' posted lines, made again after every
// month's business. The month end stays with the scenario's one session.
//
// Beside their own goods the soak's sessions buy and sell goods they have
// in common (CommonGoods), so that their postings meet in one pool and in
// one partner's balance; those bills are costed after the run, in the
// order the server posted them.
#include "YearScenario.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ledra::year {

// Threads of their own sessions for the whole year: a connection lives in
// the thread that opened it, and a log-in is too slow to make for every
// month. Each thread logs in once (one at a time: the server checks one
// log-in from an address at a time) and runs the work it is given.
class SessionThreads {
public:
    using Work = std::function<void(int session)>;
    SessionThreads(std::vector<std::unique_ptr<ServerConnection>>& connections, std::function<std::unique_ptr<ServerConnection>()> open);
    ~SessionThreads();
    // `work` on every session at once; back when all are done.
    void runOnAll(const Work& work);
    // The sessions that could not log in (their work is not done), once.
    QStringList takeFaults();

private:
    void serve(int session);

    std::vector<std::unique_ptr<ServerConnection>>& m_connections;
    std::function<std::unique_ptr<ServerConnection>()> m_open;
    std::mutex m_mutex, m_logins;
    std::condition_variable m_wake, m_finished;
    const Work* m_work = nullptr;
    int m_round = 0, m_done = 0;
    bool m_stop = false;
    QStringList m_faults;
    std::vector<std::thread> m_threads;
};

// The goods every session's clerk buys and sells beside its own: a few
// goods (YearScenario::kCommonGoods, after the clerks' goods) in two
// stores, bought from two suppliers and sold to two customers. A sale
// takes what the sessions have seen of the stock, so two sessions selling
// at once may ask more than there is: the server refuses the later one
// (stock short), and the refusal is checked to be possible. The clerks
// keep the posted bills with their moves uncosted; the scenario costs
// them in the server's posting order (YearScenario::postInServerOrder).
class CommonGoods {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kStores = 2;
    static constexpr int kPartners = 2; // suppliers and customers alike
    static constexpr int kStockShort = -2251;
    static QString goods(int i) { return Clerk::goods(YearScenario::kGoods + i); }

    struct Row {
        QString goods, store;
        std::int64_t qty = 0;
    };
    // What the sessions have seen answered of a goods in a store: bought
    // less sold (sales on their way left out).
    std::int64_t seenStock(const QString& goods, const QString& store) const;
    // A sale on its way: per row the stock bought as it leaves.
    std::vector<std::int64_t> saleSent(const std::vector<Row>& rows);
    // Its answer: whether every row held in any order the server could
    // have posted it in (the purchases answered before it left, less every
    // sale posted or still on its way now), which a refusal must not.
    bool saleAnswered(const std::vector<Row>& rows, const std::vector<std::int64_t>& boughtWhenSent, bool posted);
    void purchaseAnswered(const std::vector<Row>& rows);

    struct Posted {
        ReplayBill bill;
        int session = 0;
        Clock::time_point sent, answered;
    };
    void posted(Posted bill);
    std::vector<Posted> takePosted();

private:
    struct Seen {
        std::int64_t bought = 0, sold = 0, going = 0; // going: sales on their way
    };
    mutable std::mutex m_mutex;
    std::map<std::pair<QString, QString>, Seen> m_seen;
    std::vector<Posted> m_posted;
};

struct ClerkSessions {
    struct Desk {
        YearReplay replay;
        YearCounts counts; // of the month under way
        QStringList faults;
        std::unique_ptr<Clerk> clerk;
    };
    std::vector<std::unique_ptr<ServerConnection>> connections; // one a session, opened by its thread
    std::vector<std::unique_ptr<Desk>> desks;                   // desk k on session k % sessions
    double businessSeconds = 0;                                 // the months' business, wall-clock
    int businessBills = 0;
    std::unique_ptr<SessionThreads> threads; // last: its threads end before the rest goes
};

} // namespace ledra::year
