#pragma once

#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace ledra {
class DATABASEFILE;
}

// The small questions every module asks the server the same way, the
// system-log row of entering and leaving a module, and the client's local
// dBASE tables with the grids' column widths kept in one of them.
namespace ledra::forms {

class DataModuleCalls;

// One event of the system log ("X_HQ_XTRZ"): the server's time and the
// session's operator are what it stores; true when the code is 0 or more.
bool WriteSysLog(DataModuleCalls& dm, const QString& event);
// The event text of entering or leaving a module: "进入" / "退出" + name + "!".
QString moduleEventText(bool entering, const QString& moduleName);

// The system value "period" as a whole number, held to 0..12 (0 when it is none).
int GetPeriodNo(DataModuleCalls& dm);
// True while the books (system value "INIOVER") or the receivables and
// payables ("RPInitOver") have not been opened: the value is "0" or empty.
bool IniOverUnset(DataModuleCalls& dm);
bool RPInitOverUnset(DataModuleCalls& dm);
// The dates of the current period; with period 0 both become the log-in
// date as "yyyy/mm/dd" and the answer is false. A server error while
// reading the dates answers false.
bool GetCurPeriodRange(DataModuleCalls& dm, QString& begin, QString& end);
// The year of the begin date of period 7; -1 when the dates cannot be read.
int GetFiscalYear(DataModuleCalls& dm);

// The name of an account set's backup made before a risky step: the system
// value "dbVersion" followed by the time as "yyyy/mm/dd@hh/mm/ss", each
// "/" the user's date separator (a separator that would make the name a
// path is written as "-"), trimmed. Two backups in one second share it.
QString datedBackupName(DataModuleCalls& dm, const QDateTime& now);

// The base-data tables GetNameById reads (their "wh_mc" by "dataid").
const QStringList& nameTables();
// The name of a record of one of nameTables(); `name` is left as it was when
// there is no such record. A table outside the list is refused (UserError):
// the table name never comes from outside the program.
void GetNameById(DataModuleCalls& dm, const QString& table, const QString& id, QString& name);
// The names ('N') or the class flags ('S': "1" for a record with children,
// else "0") of five base records at once, written over the ids: account,
// product, partner, employee, warehouse ("X_HQ_Basic_mc"). An empty id asks
// for nothing (it travels as "%%").
void GetBasicNames(DataModuleCalls& dm, QString& accountId, QString& productId, QString& partnerId, QString& employeeId,
                   QString& warehouseId, QChar mode);
// A field of one base record by the letter of its kind ("J_HQ_onejl");
// `value` is left as it was when the record is not there or the code fails
// (its message shown).
void GetOneRecordField(DataModuleCalls& dm, QChar mode, const QString& id, const QString& field, QString& value);
// True when the account carries an auxiliary item (department, employee,
// client, supplier, quantity, project, settlement method).
bool AccountHasAssist(DataModuleCalls& dm, const QString& accountId);
// The first value of a catalogue statement (by its name, with its values);
// always 1, as the callers expect. `value` is null when there is no row.
int GetSQLValue(DataModuleCalls& dm, const QString& statement, const QList<QPair<QString, QVariant>>& values, QVariant& value);
// The test of IsDateStrInvalid.
bool IsInvalidDateText(QStringView text);

// ---- local tables --------------------------------------------------------------

// The file of a kind letter ("+" table_b1.dbf, "-" table_m1.dbf, "C"
// comment.dbf, "H" history.dbf, "I" vchtype.dbf, "S" sysdata.dbf, "a"
// autocol.dbf, "n" change.dbf, "r" remote.dbf); empty for other letters.
QString localTableFile(QChar letter);
// Opens the table of the letter in the data folder for reading and writing;
// true when it cannot be opened, after its message ("文件…不存在！", or
// "系统忙，请稍后重试！" when it stays locked for `retryMs`). `busy` is
// told when the retries start (true) and end (false), for the wait cursor.
bool OpenLocalTable(DATABASEFILE& table, QChar letter, int retryMs = 10000, const std::function<void(bool)>& busy = {});

// The column widths of a grid, as StoreGridColWidths reads and writes them.
struct GridColumnWidths {
    std::function<int()> lastColumn;
    std::function<int(int column)> width;
    std::function<void(int column, int width)> setWidth;
};
// Record `recordNumber` of "autocol.dbf" keeps the widths of columns 1 to
// the last ("COL1".., "USED" 1 once written): mode "W" writes them, "R"
// applies them (either case). Missing records are appended with all of
// their first 30 fields 30. Failures change nothing and show nothing but
// a missing or busy table's message.
void StoreGridColWidths(const GridColumnWidths& grid, int recordNumber, QStringView mode);
// The same where this workstation keeps the store: a window on one without
// it keeps its default widths, without a message on every opening.
void StoreGridColWidthsWhereKept(const GridColumnWidths& grid, int recordNumber, QStringView mode);

} // namespace ledra::forms
