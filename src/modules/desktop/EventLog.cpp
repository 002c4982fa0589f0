#include "modules/desktop/EventLog.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "common/text/Cp936.h"
#include "session/messages/Messages.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace ledra::desktop {
namespace {

const QString kProcedure = QStringLiteral("Jb_HQ_RZ");
const QStringList kColumns = {QStringLiteral("ID"),    QStringLiteral("DATE"),  QStringLiteral("HOSTNAME"),
                              QStringLiteral("etion"), QStringLiteral("EVENT"), QStringLiteral("etionID")};

QString cell(const DataPacket& rows, qsizetype row, const QString& field)
{
    const int i = rows.fieldIndex(field);
    return i < 0 ? QString() : rows.value(row, i).toString();
}

} // namespace

QByteArray eventLogExportText(const DataPacket& rows)
{
    QString text = QStringLiteral("系统日志导出\r\n");
    text += QStringLiteral("\t\t%1\t\t%2\t\t%3\t%4\t%5\t%6\r\r\n")
                .arg(kColumns[0], kColumns[1], kColumns[2], kColumns[3], kColumns[4], kColumns[5]);
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        text += u'\t' + QString::number(r + 1);
        for (const QString& column : kColumns)
            text += u'\t' + cell(rows, r, column);
        text += QStringLiteral("\r\r\n");
    }
    return cp936::encode(text);
}

int SysEventLog::query()
{
    client::ClientDataSet set;
    const int code = m_dm.OpenProcData(kProcedure,
                                       {QStringLiteral("@cMode"), QStringLiteral("@zdy2"), QStringLiteral("@zdy3"),
                                        QStringLiteral("@szStrings")},
                                       {QStringLiteral("R"), beginDate, endDate, eventText}, set);
    m_rows = code >= 0 ? set.data() : DataPacket();
    m_lastExportedId = -1; // a clearing covers what was exported of this listing only
    return code;
}

bool SysEventLog::exportTo(const QString& path, QString* error)
{
    if (m_rows.rowCount() == 0) {
        if (error)
            *error = QStringLiteral("没有可以导出的日志。");
        return false;
    }
    // Written whole or not at all: a half-written export never stands for the log.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(eventLogExportText(m_rows)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    m_exportFile = path;
    m_lastExportedId = 0;
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r)
        m_lastExportedId = std::max(m_lastExportedId, cell(m_rows, r, QStringLiteral("ID")).toLongLong());
    eventText = m_dm.GetServerMessage(8005);
    client::SysEventLogWrite(m_dm, eventText);
    return true;
}

QString SysEventLog::clearingFileName(const QDateTime& now)
{
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd@HH-mm-ss"));
    return QDir(m_dm.programFolder())
        .filePath(QStringLiteral("Data/") + (m_dm.ReadSysValue(QStringLiteral("Versionno")) + stamp).trimmed());
}

QString SysEventLog::exportAndClear(const QDateTime& now, QString* error)
{
    if (m_rows.rowCount() > 0) {
        const QString path = clearingFileName(now);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!exportTo(path, error))
            return {};
    }
    // Nothing listed: nothing exported and nothing to clear.
    if (m_lastExportedId >= 0) {
        const int code = m_dm.ExecProc(kProcedure,
                                       {QStringLiteral("@cMode"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                                        QStringLiteral("@zdy3")},
                                       {QStringLiteral("C"), QString::number(m_lastExportedId), beginDate, endDate});
        if (code < 0) {
            if (error)
                *error = m_dm.GetServerMessage(-code);
            return {};
        }
    }
    const QString message = QStringLiteral("日志已清空，导出文件为") + m_exportFile;
    query();
    return message;
}

} // namespace ledra::desktop
