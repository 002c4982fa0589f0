#pragma once

#include "common/data/DataPacket.h"
#include "session/ClientDataSet.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::desktop {

// The export file of the system log: "系统日志导出", the column names and one
// line per event, in code page 936 (lines after the first end with an
// extra carriage return, as the file always had).
QByteArray eventLogExportText(const DataPacket& rows);

// The system-log window's work without the window: the listed range, the
// export to a text file and the clearing of exactly what was exported.
class SysEventLog {
public:
    explicit SysEventLog(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    QString beginDate; // "yyyy-mm-dd", empty for no bound
    QString endDate;
    QString eventText; // after an export: server message 8005

    // Lists the range; the server's return code. The log grows without
    // bound: the server keeps the listing and it is read a page at a time.
    int query();
    const client::ClientDataSet& rows() const { return m_rows; }
    qsizetype rowCount() const;
    // A cell of a listed row (the page that holds it is read when needed).
    QVariant cell(qsizetype row, QStringView field) const;

    // Writes the listed rows to the file (replaced when it exists) and logs
    // the export. False when there is nothing listed or the file cannot be
    // written (`error` says why).
    bool exportTo(const QString& path, QString* error = nullptr);
    // The file of an export that precedes a clearing: the data folder,
    // the system value "Versionno" and the time.
    QString clearingFileName(const QDateTime& now);
    // Exports the listed rows to clearingFileName, then clears the events
    // of the listed range up to the last exported one. The message to
    // show ("日志已清空，导出文件为" and the file), empty when the export failed
    // (error says why); the list is read again.
    QString exportAndClear(const QDateTime& now, QString* error = nullptr);

    const QString& exportFile() const { return m_exportFile; }

private:
    client::TdmClient& m_dm;
    client::ClientDataSet m_rows;
    QString m_exportFile;
    qint64 m_lastExportedId = -1;
};

} // namespace ledra::desktop
