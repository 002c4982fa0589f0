#include "common/log/TLogError.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QMutexLocker>
#include <QtCore/QThread>

#include <cerrno>
#include <optional>

#include <sys/file.h>

namespace ledra {
namespace {

// How long a writer waits for another's entry before it writes anyway: an
// entry is one appended write, so it cannot tear even without the lock.
constexpr int kLockWaitMs = 2000;

// Locks the open log file against the other writers of the day's file, in
// this and in other processes; the lock ends with the file's descriptor, so
// a writer that dies leaves no lock behind. False after the time-out.
bool lockFile(int fd)
{
    QDeadlineTimer deadline(kLockWaitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::usleep(200);
    }
    return true;
}

QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString logFolder(const QString& dataFolder)
{
    return withSeparator(dataFolder) + QStringLiteral("LogError");
}

// The local date and time as the user's locale writes a short date, then
// the time with seconds.
QString timeStamp(const QDateTime& at)
{
    return QLocale().toString(at.date(), QLocale::ShortFormat) + u' ' + at.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TLogError::TLogError(const QString& dataFolder, const QString& suffix, bool shared, Clock clock)
    : m_shared(shared)
    , m_suffix(suffix)
    , m_folder(dataFolder)
    , m_clock(std::move(clock))
{
    const QString folder = logFolder(dataFolder);
    if (!QDir().mkpath(folder))
        throw LogFolderError(QStringLiteral("Cannot create directory:") + folder);
    openFile(now().date());
}

TLogError::~TLogError() = default;

QDateTime TLogError::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString TLogError::fileName(const QString& dataFolder, QDate date, const QString& suffix)
{
    // QDate::toString with a format always writes ASCII digits.
    return logFolder(dataFolder) + u'/' + date.toString(QStringLiteral("yyyyMMdd")) + suffix;
}

QString TLogError::currentFileName() const
{
    return fileName(m_folder, now().date(), m_suffix);
}

// Opens (or creates) the day's file for appending; an existing file is never
// replaced. When it cannot be opened, entries are dropped until it can.
void TLogError::openFile(QDate date)
{
    m_file.close();
    m_fileDate = date;
    m_file.setFileName(fileName(m_folder, date, m_suffix));
    (void)m_file.open(QIODevice::Append | QIODevice::Unbuffered);
}

void TLogError::WriteLine(const QString& message)
{
    std::optional<QMutexLocker<QMutex>> guard;
    if (m_shared)
        guard.emplace(&m_mutex);

    const QDateTime at = now();
    if (at.date() != m_fileDate || !m_file.isOpen())
        openFile(at.date());
    if (!m_file.isOpen())
        return;

    QString text = message;
    text.remove(QChar(u'\0'));
    QByteArray entry = QByteArrayLiteral("\r\n");
    entry += timeStamp(at).toUtf8();
    entry += "\r\n";
    entry += text.toUtf8();

    const int fd = m_file.handle();
    const bool locked = lockFile(fd);
    (void)m_file.write(entry);
    if (locked)
        ::flock(fd, LOCK_UN);
}

void TLogError::WriteLog(const char* message)
{
    WriteLine(message ? QString::fromUtf8(message) : QString());
}

} // namespace ledra
