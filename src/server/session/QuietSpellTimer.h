#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>

namespace ledra::server {

// Fires once `ms` have passed without a touch(). A session touches its
// time-outs on every call: a touch reads the clock instead of taking the
// timer out of the event loop and putting it back. The timer, once armed,
// runs on; when it fires for a spell that a touch cut short, it arms itself
// for the rest.
class QuietSpellTimer {
public:
    QuietSpellTimer(QObject* owner, int ms, std::function<void()> onQuiet)
        : m_timer(new QTimer(owner))
        , m_ms(ms)
        , m_onQuiet(std::move(onQuiet))
    {
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, owner, [this] { expired(); });
    }

    void touch()
    {
        m_since.start();
        if (!m_timer->isActive())
            m_timer->start(m_ms);
    }
    void stop()
    {
        if (m_timer->isActive())
            m_timer->stop();
    }
    bool isActive() const { return m_timer->isActive(); }

private:
    void expired()
    {
        const qint64 quiet = m_since.isValid() ? m_since.elapsed() : m_ms;
        if (quiet < m_ms) {
            m_timer->start(int(m_ms - quiet));
            return;
        }
        m_onQuiet();
    }

    QTimer* m_timer;
    int m_ms;
    std::function<void()> m_onQuiet;
    QElapsedTimer m_since;
};

} // namespace ledra::server
