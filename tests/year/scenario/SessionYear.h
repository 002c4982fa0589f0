#pragma once

// The year's bills posted by several sessions at once. Each clerk keeps to
// goods of its own and to a replay of its own, so that every figure holds
// whatever the interleaving of the sessions; the scenario's replay is the
// clerks' replays added to the books' posted lines, made again after every
// month's business. The month end stays with the scenario's one session.
#include "YearScenario.h"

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
