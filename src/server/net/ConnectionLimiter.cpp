/*
 * Keeps the count of served connections right through paired admit and release calls, and turns
 * the process's open-file limit into a bound on that count. Each admitted connection needs exactly
 * one release with the same address string; a refused one needs none. The result of raiseFileLimit
 * suits connectionsWithinFileLimit, where 0 means no bound.
 */
#include "server/net/ConnectionLimiter.h"

#include <algorithm>
#include <limits>

#include <sys/resource.h>

namespace ledra::server {

ConnectionLimiter::ConnectionLimiter(int maxConnections, int maxPerAddress)
    : m_max(std::max(1, maxConnections))
    , m_maxPerAddress(std::max(1, std::min(maxPerAddress, maxConnections)))
{
}

ConnectionLimiter::Verdict ConnectionLimiter::admit(const QString& address)
{
    if (m_total >= m_max)
        return Verdict::ServerFull;
    // The lookup inserts a zero entry for a new address, but the bound is at least 1, so that
    // entry is counted at once and a refusal leaves none behind.
    int& fromAddress = m_perAddress[address];
    if (fromAddress >= m_maxPerAddress)
        return Verdict::AddressFull;
    ++fromAddress;
    ++m_total;
    return Verdict::Admitted;
}

void ConnectionLimiter::release(const QString& address)
{
    auto it = m_perAddress.find(address);
    if (it == m_perAddress.end())
        return;
    --m_total;
    if (--*it <= 0)
        m_perAddress.erase(it);
}

long raiseFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return long(std::min<rlim_t>(limit.rlim_cur, rlim_t(1) << 30));
}

int connectionsWithinFileLimit(long fileLimit)
{
    if (fileLimit <= 0)
        return std::numeric_limits<int>::max();
    // A limit of 1024 gives (1024 - 64) / 8 = 120; one of 50 gives a negative quotient, raised to
    // 1.
    return int(std::max<long>(1, (fileLimit - kFilesReservedForServer) / kFilesPerConnection));
}

} // namespace ledra::server
