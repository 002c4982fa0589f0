#pragma once

#include "common/error/UserError.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <functional>

namespace ledra {

// The "LogError" folder could not be created; text() is the message
// "Cannot create directory:" followed by the folder.
class LogFolderError : public UserError {
public:
    using UserError::UserError;
};

// The error log: time-stamped entries appended to one UTF-8 file a day,
// <data folder>/LogError/<yyyyMMdd><suffix>. Each entry is CR LF, the local
// date and time, CR LF and the message. Several objects, threads and
// processes may write the same day's file: every entry is appended in one
// write while the writer holds an inter-process lock on the file, and with
// Shared set the writes of one object are also serialised between its
// threads (without it the caller keeps the object to one thread).
class TLogError {
public:
    using Clock = std::function<QDateTime()>;

    // dataFolder: the program's data folder. Creates its "LogError" folder
    // when missing (LogFolderError when that fails) and opens the day's file.
    // clock: the source of the current time (local), for tests.
    TLogError(const QString& dataFolder, const QString& suffix, bool shared, Clock clock = {});
    ~TLogError();
    TLogError(const TLogError&) = delete;
    TLogError& operator=(const TLogError&) = delete;

    // Writes one entry; an entry that cannot be written is dropped silently.
    // Zero characters in the message are left out: the log stays a text file.
    void WriteLine(const QString& message);
    // The same for a zero-terminated UTF-8 text (nullptr writes an empty entry).
    void WriteLog(const char* message);

    // The file of a day: folder, "LogError", the date as "yyyyMMdd" and the suffix.
    static QString fileName(const QString& dataFolder, QDate date, const QString& suffix);
    // The file that the next entry of today goes to.
    QString currentFileName() const;

private:
    QDateTime now() const;
    void openFile(QDate date);

    QFile m_file;
    bool m_shared;
    QMutex m_mutex;
    QDate m_fileDate;
    QString m_suffix;
    QString m_folder;
    Clock m_clock;
};

} // namespace ledra
