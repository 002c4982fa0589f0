/*
 * Runs a loop steered by two flags under one mutex: m_suspended parks it on the condition, and
 * m_stopRequested ends it for good, as nothing clears that flag again.
 */
#include "modules/admin/TProgressThread.h"

#include <QtCore/QMutexLocker>

namespace ledra::admin {

TProgressThread::TProgressThread(QObject* parent)
    : QThread(parent)
{
}

TProgressThread::~TProgressThread()
{
    stop();
}

void TProgressThread::resume()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopRequested)
            return;
        m_suspended = false;
        m_wake.wakeAll();
    }
    if (!isRunning())
        start(QThread::NormalPriority);
}

void TProgressThread::suspend()
{
    QMutexLocker lock(&m_mutex);
    m_suspended = true;
}

bool TProgressThread::suspended() const
{
    QMutexLocker lock(&m_mutex);
    return m_suspended;
}

void TProgressThread::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopRequested = true;
        m_wake.wakeAll();
    }
    wait();
}

void TProgressThread::run()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stopRequested) {
        if (m_suspended) {
            m_wake.wait(&m_mutex);
            continue;
        }
        // Unlocked during the signal and the sleep, so suspend() and the flag setting in stop()
        // need not wait out a beat.
        lock.unlock();
        emit tick();
        msleep(kBeatMs);
        lock.relock();
    }
}

} // namespace ledra::admin
