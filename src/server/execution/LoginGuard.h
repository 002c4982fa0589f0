#pragma once

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtCore/QString>

#include <functional>

namespace ledra::server {

// The server-wide log-in rate: per peer address and per operator a count of
// attempts and the time the next attempt is allowed. An attempt is counted
// when it starts (so parallel sessions cannot guess in parallel), only one
// attempt per address is checked at a time, and an attempt that comes too
// early is refused at once with the wait instead of being held on the
// session's thread. From an address the first kFreeAttempts cost nothing
// (the log-in wizard allows three); after that each attempt doubles the
// wait before the next, up to kMaxDelayMs. An operator gets more free
// attempts (kFreeAttemptsPerOperator), so that a burst from one address,
// which that address's rate stops first, does not slow the operator's real
// log-in from another, while guesses spread over many addresses are slowed. A count is forgotten kForgetAfterMs after its last
// attempt. A success proves only that password: it takes back its own count
// from the address (so a valid log-in cannot reset the guesses made from
// there) and clears the operator's count.
//
// Apart from the rate, the number of password hashes computed at once is
// bounded (they are slow on purpose): an attempt waits for a free slot at
// most the queue time-out and is then refused as not checked.
class LoginGuard {
public:
    static constexpr int kFreeAttempts = 3;
    static constexpr int kFreeAttemptsPerOperator = 10;
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kMaxDelayMs = 30000;
    static constexpr qint64 kForgetAfterMs = 15 * 60 * 1000;

    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;
    static qint64 steadyNowMs();

    explicit LoginGuard(Clock clock = &steadyNowMs, int hashesAtOnce = 2, int queueTimeoutMs = 10000);
    // The server's guard (its hash bound set at start by configure()).
    static LoginGuard& instance();
    void configure(int hashesAtOnce, int queueTimeoutMs);

    // Empty when the attempt may go ahead (it is then counted and in
    // flight until finish()); otherwise the refusal for the client.
    QString begin(const QString& peer, const QString& operatorKey);
    enum class Outcome { Succeeded, Failed, NotChecked };
    void finish(const QString& peer, const QString& operatorKey, Outcome outcome);

    // A slot for one password hash, waited for at most the queue time-out.
    bool acquireHashSlot();
    void releaseHashSlot();

    // The wait before the next attempt once `attempts` attempts were made,
    // the first `free` of them without any.
    static int delayAfterAttempts(int attempts, int free = kFreeAttempts);

    static QString tooEarlyMessage(qint64 waitMs);
    static QString inFlightMessage();
    static QString busyMessage();

private:
    struct Entry {
        int attempts = 0;
        qint64 nextAllowedMs = 0;
        qint64 lastAttemptMs = 0;
        bool inFlight = false;
    };
    Entry& entry(QHash<QString, Entry>& table, const QString& key, qint64 now);
    static void countAttempt(Entry& e, qint64 now, int free);
    void prune(QHash<QString, Entry>& table, qint64 now);

    Clock m_clock;
    QMutex m_mutex;
    QHash<QString, Entry> m_peers;
    QHash<QString, Entry> m_operators;
    QSemaphore m_hashSlots;
    int m_hashesAtOnce;
    int m_queueTimeoutMs;
};

} // namespace ledra::server
