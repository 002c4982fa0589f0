/*
 * Puts common questions to the server through DataModuleCalls and keeps grid column widths in a
 * local dBASE table. Look-ups that write into a reference parameter mostly leave it alone when no
 * row comes back, so callers can preset a default. The local-table half works through
 * OpenLocalTable, whose true means failure; StoreGridColWidths depends on that and closes the
 * table itself.
 */
#include "session/services/SharedLookups.h"

#include "common/dbase/DATABASEFILE.h"
#include "common/error/UserError.h"
#include "common/format/DateText.h"
#include "common/format/FileRoutines.h"
#include "common/format/NumberRead.h"
#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"
#include "session/services/ResultCodes.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QLocale>

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <algorithm>

namespace ledra::forms {

bool WriteSysLog(DataModuleCalls& dm, const QString& event)
{
    // Names and values are matched by position, so both lists must keep the same order and length.
    // The time comes from this computer's clock, formatted before the call.
    const QStringList names{QStringLiteral("@Mode"),    QStringLiteral("@Date"),  QStringLiteral("@HostName"),
                            QStringLiteral("@etionID"), QStringLiteral("@etion"), QStringLiteral("@Event")};
    const QVariantList values{QStringLiteral("I"),    QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                              GetComputerNameStr(),   dm.LoginOperatorId(),
                              dm.LoginOperatorName(), event};
    return dm.ExecProc(QStringLiteral("X_HQ_XTRZ"), names, values) >= 0;
}

QString moduleEventText(bool entering, const QString& moduleName)
{
    return (entering ? QStringLiteral("进入") : QStringLiteral("退出")) + moduleName + u'!';
}

int GetPeriodNo(DataModuleCalls& dm)
{
    // The clamp keeps the result usable as a period number whatever the server holds: "13" becomes
    // 12 and "-3" becomes 0. GetCurPeriodRange treats 0 as having no period.
    return std::clamp(int(StrToIntOrZero(dm.ReadSysValue(QStringLiteral("period")).trimmed())), 0, 12);
}

namespace {

bool unsetValue(const QString& value)
{
    // Compares text, not a number: " 0 " counts as unset after trimming, but "00" counts as set.
    const QString v = value.trimmed();
    return v.isEmpty() || v == u"0";
}

// The date separator of the user's short date format.
QChar systemDateSeparator()
{
    // The first character of the format that is not a letter is taken, so "dd.MM.yyyy" gives a
    // dot. The hyphen below serves a format made of letters alone.
    for (QChar c : QLocale().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter())
            return c;
    return u'-';
}

} // namespace

QString datedBackupName(DataModuleCalls& dm, const QDateTime& now)
{
    QChar sep = systemDateSeparator();
    // Both slashes are path separators, and the result is used as a name, so they give way to a
    // hyphen.
    if (sep == u'/' || sep == u'\\')
        sep = u'-';
    const QString stamp = now.toString(QStringLiteral("yyyy/MM/dd@hh/mm/ss")).replace(u'/', sep);
    return (dm.ReadSysValue(QStringLiteral("dbVersion")) + stamp).trimmed();
}

bool IniOverUnset(DataModuleCalls& dm)
{
    return unsetValue(dm.ReadSysValue(QStringLiteral("INIOVER")));
}

bool RPInitOverUnset(DataModuleCalls& dm)
{
    return unsetValue(dm.ReadSysValue(QStringLiteral("RPInitOver")));
}

bool GetCurPeriodRange(DataModuleCalls& dm, QString& begin, QString& end)
{
    // Read outside the try block, so a ServerError from reading the period itself still reaches
    // the caller; only one from reading the dates is turned into false.
    const int period = GetPeriodNo(dm);
    if (period <= 0) {
        // Both ends are filled in although the answer is false, so the caller still has a one-day
        // range to work with.
        begin = end = dm.LoginDate().toString(QStringLiteral("yyyy/MM/dd"));
        return false;
    }
    try {
        return dm.GetPeriodDates(period, begin, end);
    } catch (const ServerError&) {
        // The one look-up whose server refusal is an answer: no dates.
        return false;
    }
}

int GetFiscalYear(DataModuleCalls& dm)
{
    QString begin;
    QString end;
    // There is no catch here, unlike in GetCurPeriodRange: a ServerError goes on to the caller,
    // and -1 stands for missing dates or an unreadable year.
    if (!dm.GetPeriodDates(7, begin, end))
        return -1;
    bool ok = false;
    // Takes the first four characters as the year, so a begin date of "2024-07-01" gives 2024;
    // text that is not a number there gives -1.
    const int year = begin.left(4).toInt(&ok);
    return ok ? year : -1;
}

const QStringList& nameTables()
{
    static const QStringList tables{QStringLiteral("ation_pz"), QStringLiteral("ction"), QStringLiteral("etion"),
                                    QStringLiteral("stion"),    QStringLiteral("gtion"), QStringLiteral("department"),
                                    QStringLiteral("Q_PP"),     QStringLiteral("DQ_LX"), QStringLiteral("FKC_lx"),
                                    QStringLiteral("jtion"),    QStringLiteral("Mtion"), QStringLiteral("xb_sp_pro")};
    return tables;
}

void GetNameById(DataModuleCalls& dm, const QString& table, const QString& id, QString& name)
{
    // The caller's spelling is only used for matching, trimmed and without regard to case. The
    // statement name below is built from the list's own entry, so " CTION" asks for
    // "GetNameById.ction" and no outside text enters it.
    const auto it = std::find_if(nameTables().begin(), nameTables().end(),
                                 [&](const QString& t) { return t.compare(table.trimmed(), Qt::CaseInsensitive) == 0; });
    if (it == nameTables().end())
        throw UserError(QStringLiteral("不能按编号读取表 %1 的名称。").arg(table));
    const QVariant v = dm.SQLFirstValue(QStringLiteral("GetNameById.") + *it, {{QStringLiteral("id"), id}});
    if (!v.isNull())
        name = v.toString();
}

void GetBasicNames(DataModuleCalls& dm, QString& accountId, QString& productId, QString& partnerId, QString& employeeId,
                   QString& warehouseId, QChar mode)
{
    // The order of these pointers ties three things together: the parameter names of the
    // procedure, the values sent and the column prefixes below. Adding or moving one means
    // changing all of them, and the loop count of 5.
    QString* ids[] = {&accountId, &productId, &partnerId, &employeeId, &warehouseId};
    QVariantList values;
    for (const QString* id : ids)
        values.append(id->trimmed().isEmpty() ? QStringLiteral("%%") : *id);
    DataPacket rows;
    dm.OpenProcData(QStringLiteral("X_HQ_Basic_mc"),
                    {QStringLiteral("@szAcId"), QStringLiteral("@szscId"), QStringLiteral("@szdcId"), QStringLiteral("@szzcId"),
                     QStringLiteral("@szccId")},
                    values, rows);
    // Without a row the five arguments keep the ids they came with.
    if (rows.rowCount() == 0)
        return;
    // Only "N" in either case selects names; every other letter selects the flags. For the first
    // id the column is "Awh_mc" or "Achild".
    const bool names = mode.toUpper() == u'N';
    const char* const columns[] = {"A", "P", "B", "E", "K"};
    for (int i = 0; i < 5; ++i) {
        const QString field = QString::fromLatin1(columns[i]) + (names ? QStringLiteral("wh_mc") : QStringLiteral("child"));
        const int col = rows.fieldIndex(field);
        // A column absent from the result leaves its id unchanged and the others are still filled.
        if (col < 0)
            continue;
        *ids[i] = names ? rows.value(0, col).toString() : QString::number(rows.value(0, col).toInt());
    }
}

void GetOneRecordField(DataModuleCalls& dm, QChar mode, const QString& id, const QString& field, QString& value)
{
    DataPacket rows;
    const int code = dm.OpenProcData(QStringLiteral("J_HQ_onejl"), {QStringLiteral("@cMode"), QStringLiteral("@szPubId")},
                                     {QString(mode), id}, rows);
    // The code is checked first, so a failing one shows its message through CheckResultCode; a
    // successful call without rows returns quietly.
    if (!CheckResultCode(code, dm) || rows.rowCount() == 0)
        return;
    const int col = rows.fieldIndex(field);
    if (col >= 0)
        value = rows.value(0, col).toString();
}

bool AccountHasAssist(DataModuleCalls& dm, const QString& accountId)
{
    // Only the presence of a value counts: a 0 or an empty, non-null text also answers true.
    return !dm.SQLFirstValue(QStringLiteral("AccountHasAssist"), {{QStringLiteral("id"), accountId}}).isNull();
}

int GetSQLValue(DataModuleCalls& dm, const QString& statement, const QList<QPair<QString, QVariant>>& values, QVariant& value)
{
    value = dm.SQLFirstValue(statement, values);
    return 1;
}

bool IsInvalidDateText(QStringView text)
{
    return IsDateStrInvalid(text);
}

// ---- local tables --------------------------------------------------------------

QString localTableFile(QChar letter)
{
    // The letters are case-sensitive: "C" has a file, while "c" falls to the default and gives an
    // empty name.
    switch (letter.unicode()) {
    case u'+':
        return QStringLiteral("table_b1.dbf");
    case u'-':
        return QStringLiteral("table_m1.dbf");
    case u'C':
        return QStringLiteral("comment.dbf");
    case u'H':
        return QStringLiteral("history.dbf");
    case u'I':
        return QStringLiteral("vchtype.dbf");
    case u'S':
        return QStringLiteral("sysdata.dbf");
    case u'a':
        return QStringLiteral("autocol.dbf");
    case u'n':
        return QStringLiteral("change.dbf");
    case u'r':
        return QStringLiteral("remote.dbf");
    default:
        return {};
    }
}

bool OpenLocalTable(DATABASEFILE& table, QChar letter, int retryMs, const std::function<void(bool)>& busy)
{
    const QString file = localTableFile(letter);
    const QString folder = GetDataDir();
    const QString error = QStringLiteral("错误");
    const TMsgButtons ok = msgButtonsFromNumber(16);
    int result = table.f_open(folder, file, QStringLiteral("readwrite"));
    // Mind the sense: false means the table is open and the caller must close it; true means it is
    // not, and the user has been told.
    if (result == 0)
        return false;
    // A missing file is reported at once, as waiting is meant for a table held elsewhere. Any
    // other non-zero result goes on to the retries.
    if (result == -2) {
        ShowMsg(QStringLiteral("文件") + file + QStringLiteral("不存在！"), error, msgKindFromNumber(1), ok);
        return true;
    }
    // Another window (or program) holds the table: try again for a while.
    if (busy)
        busy(true);
    QElapsedTimer since;
    since.start();
    // Tries again every 20 ms on the calling thread, which is blocked meanwhile. With retryMs at 0
    // the loop is skipped and the first result decides.
    while (result != 0 && since.elapsed() < retryMs) {
        QThread::msleep(20);
        result = table.f_open(folder, file, QStringLiteral("readwrite"));
    }
    // Ends the busy state before the message appears, on success and failure alike, so each true
    // is followed by a false.
    if (busy)
        busy(false);
    if (result == 0)
        return false;
    ShowMsg(QStringLiteral("系统忙，请稍后重试！"), error, msgKindFromNumber(1), ok);
    return true;
}

void StoreGridColWidthsWhereKept(const GridColumnWidths& grid, int recordNumber, QStringView mode)
{
    // Looks for the file first because OpenLocalTable would answer a missing one with a message.
    if (QFileInfo::exists(GetDataDir() + QStringLiteral("/autocol.dbf")))
        StoreGridColWidths(grid, recordNumber, mode);
}

void StoreGridColWidths(const GridColumnWidths& grid, int recordNumber, QStringView mode)
{
    const bool write = mode.compare(u"W", Qt::CaseInsensitive) == 0;
    const bool read = mode.compare(u"R", Qt::CaseInsensitive) == 0;
    DATABASEFILE table; // its errors are swallowed: the widths are a convenience
    if (OpenLocalTable(table, u'a'))
        return;
    constexpr int kFilledFields = 30;
    // Grows the table until the wanted record exists, in read mode too: with 3 records and
    // recordNumber 5, two are appended. The break stops the loop when an append fails, which would
    // otherwise never end.
    while (table.RecCount() < recordNumber) {
        if (table.f_appendblank() != 1)
            break;
        table.gotobottom();
        // Field numbers start at 1, and the smaller bound keeps the loop inside a table with fewer
        // than 30 fields.
        for (int f = 1; f <= std::min(kFilledFields, table.fieldCount()); ++f)
            table.ReplaceNoLongint(f, 30);
    }
    // Checked again because the loop above may have stopped early, and a recordNumber below 1
    // skips it altogether.
    if (recordNumber >= 1 && recordNumber <= table.RecCount() && table.f_go(recordNumber)) {
        const int last = grid.lastColumn ? grid.lastColumn() : 0;
        if (write && grid.width) {
            // Marks the record as holding real widths. Reading requires exactly 1 here, so a
            // record that was never written leaves the grid as it is.
            table.ReplaceLongint(QStringLiteral("USED"), 1);
            for (int c = 1; c <= last; ++c)
                table.ReplaceLongint(QStringLiteral("COL%1").arg(c), grid.width(c));
        } else if (read && grid.setWidth && table.FieldLongint(QStringLiteral("USED")) == 1) {
            for (int c = 1; c <= last; ++c)
                grid.setWidth(c, table.FieldLongint(QStringLiteral("COL%1").arg(c)));
        }
    }
    table.f_Close();
}

} // namespace ledra::forms
