/*
 * Keeps a second server off a folder with a QLockFile: the constructor makes the folder and the
 * lock object, tryLock() takes the lock, and destroying the object gives it up.
 */
#include "server/console/InstanceLock.h"

#include <QtCore/QDir>

namespace ledra::server {

InstanceLock::InstanceLock(const QString& folder)
    : m_fileName(QDir(folder).filePath(QStringLiteral("Vorn_server.lock")))
{
    // The lock file can only be created in a folder that exists, so this comes before any
    // tryLock().
    QDir().mkpath(folder);
    m_lock = std::make_unique<QLockFile>(m_fileName);
    // A lock is stale only when the process that holds it is gone, however
    // long the server has been running.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    // A repeated call by the holder answers true without trying the file again.
    if (m_lock->isLocked())
        return true;
    // Zero waiting time: a second copy gets its answer at once.
    if (m_lock->tryLock(0))
        return true;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        m_anotherCopy = true;
        m_error = alreadyRunningMessage();
        break;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("不能建立锁文件 %1：没有权限。").arg(QDir::toNativeSeparators(m_fileName));
        break;
    default:
        m_error = QStringLiteral("不能建立锁文件 %1。").arg(QDir::toNativeSeparators(m_fileName));
        break;
    }
    return false;
}

QString InstanceLock::alreadyRunningMessage()
{
    return QStringLiteral("岚桥通%1服务程序已经启动,\r\n不能在本机器上再次运行。").arg(QStringLiteral("泓商管理系统"));
}

QString InstanceLock::alreadyRunningCaption()
{
    return QStringLiteral("岚桥通服务器");
}

} // namespace ledra::server
