#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace ledra {

// Fingerprints of the servers a client has met, one "host:port sha256-hex"
// line each, as ssh keeps known hosts: the first contact is remembered, a
// later change is refused.
class KnownHosts {
public:
    explicit KnownHosts(QString path)
        : m_path(std::move(path))
    {
    }

    // Unreadable: the file is there but cannot be read, so whether the
    // server is known cannot be told (never taken for a first contact).
    enum class Verdict { Known, New, Changed, Unreadable };
    Verdict check(const QString& hostPort, const QByteArray& fingerprint) const;
    bool remember(const QString& hostPort, const QByteArray& fingerprint);
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

} // namespace ledra
