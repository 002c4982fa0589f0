#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

namespace ledra::server {

// Counts failed log-ins per peer address for the whole server (every
// session shares it) and tells how long the next attempt has to wait.
// The first kFreeAttempts failures cost nothing (the log-in wizard allows
// three); each further one doubles the wait, up to kMaxDelayMs. A peer's
// count is forgotten kForgetAfterMs after its last failure; a success
// clears the count of the session, not of the peer.
class LoginGuard {
public:
    static constexpr int kFreeAttempts = 3;
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kMaxDelayMs = 30000;
    static constexpr qint64 kForgetAfterMs = 15 * 60 * 1000;

    static LoginGuard& instance();

    // The wait before the next attempt from peer, given the session's own
    // count of failures (the larger of the two counts decides).
    int delayMs(const QString& peer, int sessionFailures);
    void failed(const QString& peer);
    void succeeded(const QString& peer);

    static int delayForFailures(int failures);

private:
    struct Entry {
        int failures = 0;
        QDeadlineTimer forget;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_peers;
};

} // namespace ledra::server
