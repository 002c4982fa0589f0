/*
 * Decides whether a log-in attempt may be checked now and bounds how many password hashes run
 * together. An attempt goes through begin(), then acquireHashSlot() and releaseHashSlot() around
 * the hash, then finish() with the outcome. begin() and finish() share two tables, by address and
 * by operator, under one mutex; the hash slots are a separate semaphore. Times come from the
 * injected clock and are in milliseconds.
 */
#include "server/execution/LoginGuard.h"

#include <algorithm>
#include <chrono>

namespace ledra::server {

qint64 LoginGuard::steadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LoginGuard::LoginGuard(Clock clock, int hashesAtOnce, int queueTimeoutMs)
    : m_clock(std::move(clock))
    , m_hashSlots(std::max(1, hashesAtOnce))
    , m_hashesAtOnce(std::max(1, hashesAtOnce))
    , m_queueTimeoutMs(std::max(0, queueTimeoutMs))
{
}

LoginGuard& LoginGuard::instance()
{
    static LoginGuard guard;
    return guard;
}

void LoginGuard::configure(int hashesAtOnce, int queueTimeoutMs)
{
    QMutexLocker lock(&m_mutex);
    const int wanted = std::max(1, hashesAtOnce);
    // The semaphore cannot be resized, so the difference is released or taken for good: from 2 to
    // 8 adds six slots, from 2 to 1 takes one away.
    if (wanted > m_hashesAtOnce)
        m_hashSlots.release(wanted - m_hashesAtOnce);
    else if (wanted < m_hashesAtOnce)
        m_hashSlots.acquire(m_hashesAtOnce - wanted); // at start, before any log-in
    m_hashesAtOnce = wanted;
    m_queueTimeoutMs = std::max(0, queueTimeoutMs);
}

int LoginGuard::delayAfterAttempts(int attempts, int free)
{
    if (attempts < free)
        return 0;
    // With 3 free attempts, the third failure gives 1000 ms, the fourth 2000 and the seventh
    // 16000; the eighth would give 32000 and is cut to 30000. Capping the steps at 5 keeps the
    // shift from overflowing.
    const int steps = std::min(attempts - free, 5);
    return std::min(kFirstDelayMs << steps, kMaxDelayMs);
}

QString LoginGuard::tooEarlyMessage(qint64 waitMs)
{
    // Rounded up, so that the client is not told to come back too soon: 1001 ms becomes 2 seconds.
    const qint64 seconds = std::max<qint64>(1, (waitMs + 999) / 1000);
    return QStringLiteral("登录尝试过于频繁，请 %1 秒后再试。").arg(seconds);
}

QString LoginGuard::inFlightMessage()
{
    return QStringLiteral("来自同一地址的另一个登录正在校验，请稍后再试。");
}

QString LoginGuard::busyMessage()
{
    return QStringLiteral("服务器正忙于校验其他登录，请稍后再试。");
}

LoginGuard::Entry& LoginGuard::entry(QHash<QString, Entry>& table, const QString& key, qint64 now)
{
    Entry& e = table[key];
    // An entry in flight is kept however old, because finish() still has to lower its count.
    if (!e.inFlight && e.attempts > 0 && now - e.lastAttemptMs > kForgetAfterMs)
        e = Entry{};
    return e;
}

void LoginGuard::countFailure(Entry& e, qint64 startedMs, int free)
{
    ++e.attempts;
    e.lastAttemptMs = std::max(e.lastAttemptMs, startedMs);
    // Attempts of one operator can finish out of order; the maximum keeps an earlier start from
    // shortening a wait already set.
    e.nextAllowedMs = std::max(e.nextAllowedMs, startedMs + delayAfterAttempts(e.attempts, free));
}

void LoginGuard::prune(QHash<QString, Entry>& table, qint64 now)
{
    if (table.size() <= 100000) // a flood of addresses or names: drop the forgotten ones
        return;
    for (auto it = table.begin(); it != table.end();)
        it = !it->inFlight && now - it->lastAttemptMs > kForgetAfterMs ? table.erase(it) : std::next(it);
}

QString LoginGuard::begin(const QString& peer, const QString& operatorKey)
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    prune(m_peers, now);
    prune(m_operators, now);
    Entry& p = entry(m_peers, peer, now);
    // The two references point into different tables, so an insertion here leaves `p` valid.
    Entry& o = entry(m_operators, operatorKey, now);
    if (p.inFlight)
        return inFlightMessage();
    const qint64 wait = std::max(p.nextAllowedMs, o.nextAllowedMs) - now;
    if (wait > 0)
        return tooEarlyMessage(wait);
    // Once a failure would make the operator wait, its attempts go one at a
    // time, so that guesses from many addresses cannot pass the wait together.
    const int delayIfFailed = delayAfterAttempts(o.attempts + 1, kFreeAttemptsPerOperator);
    // With 9 counted failures the next would be the tenth and cost 1000 ms, so from there a second
    // attempt is refused while one is in flight.
    if (o.inFlight > 0 && delayIfFailed > 0)
        return tooEarlyMessage(delayIfFailed);
    if (o.inFlight >= kParallelPerOperator)
        return busyMessage();
    p.inFlight = 1;
    p.startedMs = now;
    ++o.inFlight;
    return QString();
}

// Must follow each begin() that returned an empty string, with the same keys; otherwise the
// address stays in flight and is refused from then on. NotChecked only ends the flight.
void LoginGuard::finish(const QString& peer, const QString& operatorKey, Outcome outcome)
{
    QMutexLocker lock(&m_mutex);
    Entry& p = m_peers[peer];
    Entry& o = m_operators[operatorKey];
    p.inFlight = 0;
    o.inFlight = std::max(0, o.inFlight - 1);
    if (outcome == Outcome::Failed) {
        countFailure(p, p.startedMs, kFreeAttempts);
        // The start comes from the address's entry, which has a single attempt in flight, while
        // the operator may have several with different starts.
        countFailure(o, p.startedMs, kFreeAttemptsPerOperator);
    } else if (outcome == Outcome::Succeeded) {
        const int stillInFlight = o.inFlight; // other sessions of the operator
        o = Entry{};
        o.inFlight = stillInFlight;
    }
}

bool LoginGuard::acquireHashSlot()
{
    // Waits without holding m_mutex, so other sessions can pass begin() and finish() meanwhile.
    return m_hashSlots.tryAcquire(1, m_queueTimeoutMs);
}

void LoginGuard::releaseHashSlot()
{
    m_hashSlots.release();
}

} // namespace ledra::server
