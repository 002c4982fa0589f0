/*
 * Lists the server's system log page by page, writes that listing to a code page 936 text file and
 * clears the exported events on the server. query() fills m_rows and forgets the earlier export;
 * exportTo() walks the pages and keeps the greatest ID it wrote in m_lastExportedId.
 * exportAndClear() hands that ID to the server as the clearing's limit, so the export has to
 * succeed before the clearing runs, and then it lists again.
 */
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

QString cellText(const DataPacket& rows, qsizetype row, const QString& field)
{
    // A column the server did not send becomes an empty cell, so the cells after it keep their
    // places in the line.
    const int i = rows.fieldIndex(field);
    return i < 0 ? QString() : rows.value(row, i).toString();
}

QString exportHead()
{
    return QStringLiteral("系统日志导出\r\n")
        + QStringLiteral("\t\t%1\t\t%2\t\t%3\t%4\t%5\t%6\r\r\n")
              .arg(kColumns[0], kColumns[1], kColumns[2], kColumns[3], kColumns[4], kColumns[5]);
}

// The export lines of the rows, numbered on from `ordinal`.
QString exportLines(const DataPacket& rows, qsizetype ordinal)
{
    QString text;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        // The ordinal stands before the ID cell; the head leaves its column blank with a second
        // tab.
        text += u'\t' + QString::number(ordinal + r);
        for (const QString& column : kColumns)
            text += u'\t' + cellText(rows, r, column);
        text += QStringLiteral("\r\r\n");
    }
    return text;
}

} // namespace

QByteArray eventLogExportText(const DataPacket& rows)
{
    return cp936::encode(exportHead() + exportLines(rows, 1));
}

int SysEventLog::query()
{
    m_rows.close();
    const int code = m_dm.OpenProcPages(kProcedure,
                                        {QStringLiteral("@cMode"), QStringLiteral("@zdy2"), QStringLiteral("@zdy3"),
                                         QStringLiteral("@szStrings")},
                                        {QStringLiteral("R"), beginDate, endDate, eventText}, m_rows);
    // A negative code is a failure. Closing the rows makes rowCount() 0, so nothing can be
    // exported from a failed listing.
    if (code < 0)
        m_rows.close();
    m_lastExportedId = -1; // a clearing covers what was exported of this listing only
    return code;
}

qsizetype SysEventLog::rowCount() const
{
    // Rows that are not paged count as none. cell() and exportTo() rely on this: they use pages()
    // only after a row count above 0.
    return m_rows.paged() ? m_rows.pages()->rowCount() : 0;
}

QVariant SysEventLog::cell(qsizetype row, QStringView field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const auto& pages = m_rows.pages();
    const int column = pages->fieldIndex(field);
    return column < 0 ? QVariant() : pages->value(row, column);
}

bool SysEventLog::exportTo(const QString& path, QString* error)
{
    if (rowCount() == 0) {
        if (error)
            *error = QStringLiteral("没有可以导出的日志。");
        return false;
    }
    // Written whole or not at all: a half-written export never stands for
    // the log. The listing is written a page at a time.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && file.write(cp936::encode(exportHead())) >= 0;
    qint64 lastId = 0;
    controls::PagedDataSet& pages = *m_rows.pages();
    // Rounds up so that a partly filled last page is written too: 250 rows at 100 a page give (250
    // + 99) / 100 = 3.
    const qsizetype pageCount = (pages.rowCount() + pages.pageRows() - 1) / pages.pageRows();
    for (qsizetype p = 0; written && p < pageCount; ++p) {
        const DataPacket& page = pages.page(p);
        // The greatest ID is sought over all rows, so the limit does not depend on the order the
        // server lists them in.
        for (qsizetype r = 0; r < page.rowCount(); ++r)
            lastId = std::max(lastId, cellText(page, r, QStringLiteral("ID")).toLongLong());
        // Numbering runs on across pages: with 100 rows a page, the page at p = 2 starts at 201.
        written = file.write(cp936::encode(exportLines(page, p * pages.pageRows() + 1))) >= 0;
    }
    // Without a commit QSaveFile drops its temporary file, and a file already at the path stays as
    // it was.
    if (!written || !file.commit()) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    // Set only after the commit, so a failed export never moves the clearing limit.
    m_exportFile = path;
    m_lastExportedId = lastId;
    eventText = m_dm.GetServerMessage(8005);
    client::SysEventLogWrite(m_dm, eventText);
    return true;
}

QString SysEventLog::clearingFileName(const QDateTime& now)
{
    // Dashes stand in the time because Windows allows no colon in a file name, as in
    // 2024-03-05@14-07-09.
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd@HH-mm-ss"));
    return QDir(m_dm.programFolder())
        .filePath(QStringLiteral("Data/") + (m_dm.ReadSysValue(QStringLiteral("Versionno")) + stamp).trimmed());
}

QString SysEventLog::exportAndClear(const QDateTime& now, QString* error)
{
    if (rowCount() > 0) {
        const QString path = clearingFileName(now);
        // QSaveFile does not create folders. If this fails, the open in exportTo() fails and
        // reports it.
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
            // The negated return code is the number of the server message: -5 fetches message 5.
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
