#pragma once

#include <QtCore/QLockFile>
#include <QtCore/QString>

#include <memory>

namespace ledra::server {

// Only one server runs on a server folder: the first copy holds the lock
// file "Vorn_server.lock" in the folder for as long as it runs. A lock left
// behind by a copy that died is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another copy holds the folder (or the lock file cannot be
    // made: error() says which).
    bool tryLock();
    bool anotherCopyRuns() const { return m_anotherCopy; }
    QString error() const { return m_error; }
    QString fileName() const { return m_fileName; }

    // The text the second copy shows before it ends, and its caption.
    static QString alreadyRunningMessage();
    static QString alreadyRunningCaption();

private:
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    bool m_anotherCopy = false;
    QString m_error;
};

} // namespace ledra::server
