#include "server/execution/LoginGuard.h"

#include <algorithm>

namespace ledra::server {

LoginGuard& LoginGuard::instance()
{
    static LoginGuard guard;
    return guard;
}

int LoginGuard::delayForFailures(int failures)
{
    if (failures < kFreeAttempts)
        return 0;
    const int steps = std::min(failures - kFreeAttempts, 5);
    return std::min(kFirstDelayMs << steps, kMaxDelayMs);
}

int LoginGuard::delayMs(const QString& peer, int sessionFailures)
{
    QMutexLocker lock(&m_mutex);
    int failures = sessionFailures;
    auto it = m_peers.find(peer);
    if (it != m_peers.end()) {
        if (it->forget.hasExpired())
            m_peers.erase(it);
        else
            failures = std::max(failures, it->failures);
    }
    return delayForFailures(failures);
}

void LoginGuard::failed(const QString& peer)
{
    QMutexLocker lock(&m_mutex);
    Entry& e = m_peers[peer];
    if (e.forget.hasExpired() && e.failures > 0)
        e.failures = 0;
    ++e.failures;
    e.forget.setRemainingTime(kForgetAfterMs);
    if (m_peers.size() > 100000) { // a flood of addresses: drop the forgotten ones
        for (auto it = m_peers.begin(); it != m_peers.end();)
            it = it->forget.hasExpired() ? m_peers.erase(it) : std::next(it);
    }
}

void LoginGuard::succeeded(const QString&)
{
    // A success proves only this session's password; the peer's failures
    // stay counted until they are forgotten, so a valid log-in cannot be
    // used to reset the count of guesses from that address.
}

} // namespace ledra::server
