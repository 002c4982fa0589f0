/*
 * Issues random one-time tokens and exchanges each for the grant it was issued with. The map is
 * keyed by the token's SHA-256 digest, so redeem() hashes what it is given and looks that up. One
 * mutex guards the map, and both operations clear out expired entries first, so no timer is
 * needed.
 */
#include "server/report/ReportTokens.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>

namespace ledra::server {

ReportTokens::ReportTokens(std::function<QDateTime()> now)
    : m_now(std::move(now))
{
}

ReportTokens& ReportTokens::instance()
{
    static ReportTokens tokens;
    return tokens;
}

QByteArray ReportTokens::digest(const QString& token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

// The caller must hold m_lock. The limit is exclusive: a token issued at 12:00:00 is gone at
// 12:01:00.
void ReportTokens::dropExpired(const QDateTime& now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->expires <= now ? m_entries.erase(it) : std::next(it);
}

QString ReportTokens::issue(const Grant& grant)
{
    QByteArray random(32, '\0');
    // Fills the 32 bytes as eight 32-bit values; in hex they make a token of 64 characters.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(random.data()),
                                         reinterpret_cast<quint32*>(random.data() + random.size()));
    const QString token = QString::fromLatin1(random.toHex());
    const QDateTime now = m_now();
    QMutexLocker locker(&m_lock);
    dropExpired(now);
    m_entries.insert(digest(token), Entry{grant, now.addSecs(kLifetimeSeconds)});
    return token;
}

std::optional<ReportTokens::Grant> ReportTokens::redeem(const QString& token, const QString& database)
{
    const QDateTime now = m_now();
    QMutexLocker locker(&m_lock);
    dropExpired(now);
    const auto it = m_entries.find(digest(token.trimmed()));
    if (it == m_entries.end())
        return std::nullopt;
    // Copied because erase() invalidates the iterator. Erasing before the database check means
    // that a wrong database also uses up the token.
    const Entry entry = it.value();
    m_entries.erase(it);
    if (entry.grant.database.compare(database, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return entry.grant;
}

} // namespace ledra::server
