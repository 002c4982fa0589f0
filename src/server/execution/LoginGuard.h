#pragma once

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtCore/QString>

#include <functional>

namespace ledra::server {

// The server-wide log-in rate: per peer address and per operator a count of
// failed attempts and the time the next attempt is allowed. Only a failed
// attempt counts (one in flight or refused unchecked costs nothing), so that
// many people logging in at once as one operator all get in. Only one
// attempt per address is checked at a time, and an attempt that comes too
// early is refused at once with the wait instead of being held on the
// session's thread. From an address the first kFreeAttempts failures cost
// nothing (the log-in wizard allows three); after that each failure doubles
// the wait before the next attempt, up to kMaxDelayMs, the wait running from
// the failed attempt's start. An operator gets more free failures
// (kFreeAttemptsPerOperator), so that a burst from one address, which that
// address's rate stops first, does not slow the operator's real log-in from
// another, while guesses spread over many addresses are slowed. While the
// operator's failures are below that, at most kParallelPerOperator of its
// attempts are checked at once (bounding the guesses of a spread-out guesser
// that land before their failures are known); beyond it only one at a time,
// so the waits hold for guesses from many addresses too. A count is forgotten
// kForgetAfterMs after its last failure. A success clears the operator's
// count but not the address's (a valid log-in cannot reset the guesses made
// from there).
//
// Apart from the rate, the number of password hashes computed at once is
// bounded (they are slow on purpose; the server sets the machine's cores): an
// attempt waits for a free slot at most the queue time-out and is then
// refused as not checked.
class LoginGuard {
public:
    static constexpr int kFreeAttempts = 3;
    static constexpr int kFreeAttemptsPerOperator = 10;
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kMaxDelayMs = 30000;
    static constexpr qint64 kForgetAfterMs = 15 * 60 * 1000;
    static constexpr int kParallelPerOperator = 32;

    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;
    static qint64 steadyNowMs();

    explicit LoginGuard(Clock clock = &steadyNowMs, int hashesAtOnce = 2, int queueTimeoutMs = 10000);
    // The server's guard (its hash bound set at start by configure()).
    static LoginGuard& instance();
    void configure(int hashesAtOnce, int queueTimeoutMs);

    // Empty when the attempt may go ahead (it is then in flight until
    // finish(), which counts it when it failed); otherwise the refusal for
    // the client.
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
        int attempts = 0; // failed ones
        qint64 nextAllowedMs = 0;
        qint64 lastAttemptMs = 0;
        int inFlight = 0;
        qint64 startedMs = 0; // of the address's attempt in flight
    };
    Entry& entry(QHash<QString, Entry>& table, const QString& key, qint64 now);
    static void countFailure(Entry& e, qint64 startedMs, int free);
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
