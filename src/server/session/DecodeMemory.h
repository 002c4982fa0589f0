#pragma once

#include <QtCore/QSemaphore>

#include <algorithm>

namespace ledra::server {

// The one bound on the memory of all requests being decoded at once, in
// KiB of their decode budgets (SessionLimits::decodeMemoryMiB, the same for
// every session of the server). A session takes its request's share before
// decoding and gives it back after; it waits at most waitMs for it.
class DecodeMemoryShare {
public:
    DecodeMemoryShare(qint64 budgetBytes, int totalMiB, int waitMs)
        : m_pool(pool(totalMiB))
        , m_units(int(std::clamp<qint64>((budgetBytes + 1023) / 1024, 1, qint64(totalMiB) * 1024)))
    {
        m_taken = m_pool.tryAcquire(m_units, waitMs);
    }
    ~DecodeMemoryShare()
    {
        if (m_taken)
            m_pool.release(m_units);
    }
    DecodeMemoryShare(const DecodeMemoryShare&) = delete;
    DecodeMemoryShare& operator=(const DecodeMemoryShare&) = delete;
    bool taken() const { return m_taken; }

private:
    static QSemaphore& pool(int totalMiB)
    {
        static QSemaphore units(std::max(1, totalMiB) * 1024);
        return units;
    }
    QSemaphore& m_pool;
    int m_units;
    bool m_taken = false;
};

} // namespace ledra::server
