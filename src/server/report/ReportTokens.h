#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace ledra::server {

// The one-time log-in tokens of the report program: a logged-in session
// issues one for its account set and operator, the report program's session
// redeems it once, before log-in, within the time-out. Only a digest of each
// token is kept, in memory; the tokens die with the server.
class ReportTokens {
public:
    struct Grant {
        QString database;
        QString operatorId;
        bool isManager = false;
    };
    static constexpr int kLifetimeSeconds = 60;

    // now: the clock (tests pass their own).
    explicit ReportTokens(std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc);

    QString issue(const Grant& grant);
    // The grant, when the token is known, unused, not expired and for this
    // database; the token is used up either way once it is found.
    std::optional<Grant> redeem(const QString& token, const QString& database);

    static ReportTokens& instance();

private:
    struct Entry {
        Grant grant;
        QDateTime expires;
    };
    static QByteArray digest(const QString& token);
    void dropExpired(const QDateTime& now);

    std::function<QDateTime()> m_now;
    QMutex m_lock;
    QHash<QByteArray, Entry> m_entries;
};

} // namespace ledra::server
