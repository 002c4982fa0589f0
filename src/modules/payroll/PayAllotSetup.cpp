/*
 * Edits which account the pay cost of an employee, or of a department and personnel type, is
 * booked to, together with the mode that chooses between these. load() reads the stored mode,
 * builds a row per key for it and merges the stored accounts into those rows; chooseMode() repeats
 * this for another mode without storing it. save() compares m_mode with m_stored, checks that the
 * rows are complete and replaces the stored set-up in one transaction.
 */
#include "modules/payroll/PayAllotSetup.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::payroll {
namespace {

const QString kModeValue = QStringLiteral("PayAllotSetup");
// The modes are stored and compared as these texts. PayAllot tests the same setting for "0" and
// "2", so a changed value must be changed there too.
const QString kManual = QStringLiteral("0"), kByEmployee = QStringLiteral("1"), kByDepartment = QStringLiteral("2");
// The department key of the employees without one.
const QString kNoDepartment = QStringLiteral("99999");
const QString kSaved = QStringLiteral("费用分配数据保存成功。");

// A grid number read as an amount and stored at the scale of its column.
qint64 unitsOf(const QString& text, int scale)
{
    return Decimal::fromDouble(StrToMoney(text), 2).unitsAt(scale);
}

} // namespace

PayAllotSetup::PayAllotSetup(forms::FrameworkServices& services)
    : m_services(services)
{
}

// Drops unsaved edits: the mode and the rows come from the server again, and the changed mark is
// cleared last.
void PayAllotSetup::load()
{
    m_stored = m_services.ReadSysValue(kModeValue).trimmed();
    m_mode = m_stored;
    loadRows();
    m_changed = false;
}

// True in the two modes whose rows need an account; manual mode lists the employees too, but
// without accounts.
bool PayAllotSetup::listMode() const
{
    return m_mode == kByEmployee || m_mode == kByDepartment;
}

// A mode that is none of the three leaves the list empty.
void PayAllotSetup::loadRows()
{
    m_rows.clear();
    if (m_mode == kManual || m_mode == kByEmployee)
        loadEmployees();
    else if (m_mode == kByDepartment)
        loadDepartments();
}

// Two rows per undeleted leaf department and one pair for the employees
// without a department: production staff, then the others.
void PayAllotSetup::loadDepartments()
{
    client::ClientDataSet departments(QStringLiteral("cdsDepartments"));
    m_services.dataModule().OpenSQLData(QStringLiteral("PayAllotSetup.Departments"), departments);
    QList<std::pair<QString, QString>> keys;
    for (departments.first(); !departments.eof(); departments.next())
        keys.append({departments.fieldByName(u"dataid").asString().trimmed(), departments.fieldByName(u"wh_mc").asString().trimmed()});
    keys.append({kNoDepartment, QStringLiteral("无部门人员")});
    // Three departments give (3 + 1) x 2 = 8 rows, the last two for the people without a
    // department.
    for (const auto& [id, name] : std::as_const(keys))
        for (const char* type : {"0", "1"}) {
            Row row;
            // In this mode employeeId holds the department's id and department the label of the
            // personnel type. mergeStored() and save() rely on this when they match and write the
            // rows.
            row.employeeId = id;
            row.name = name;
            row.personnelType = QString::fromLatin1(type);
            row.department = row.personnelType == u"0" ? QStringLiteral("生产人员") : QStringLiteral("非生产人员");
            m_rows.append(row);
        }
    mergeStored(QStringLiteral("PayAllotSetup.DepartmentRows"), true);
}

// Serves both manual mode and the mode by employee. personnelType is not set here, which
// mergeStored() counts on when it compares it with an empty type.
void PayAllotSetup::loadEmployees()
{
    client::TdmClient& dm = m_services.dataModule();
    client::ClientDataSet employees(QStringLiteral("cdsEmployees"));
    dm.OpenSQLData(QStringLiteral("PayAllotSetup.Employees"), employees);
    for (employees.first(); !employees.eof(); employees.next()) {
        Row row;
        row.employeeId = employees.fieldByName(u"dataid").asString().trimmed();
        row.name = employees.fieldByName(u"wh_mc").asString().trimmed();
        row.department = employees.fieldByName(u"DepartName").asString().trimmed();
        if (row.department.isEmpty())
            row.department = QStringLiteral("其它");
        m_rows.append(row);
    }
    // In manual mode the stored accounts are not merged, so the rows show the employees alone.
    if (m_mode == kByEmployee)
        mergeStored(QStringLiteral("PayAllotSetup.EmployeeRows"), false);
}

// The stored rows into the rows of their key; stored rows of a key not
// listed are left out (the next save drops them).
void PayAllotSetup::mergeStored(const QString& statement, bool byDepartment)
{
    client::ClientDataSet stored(QStringLiteral("cdsStored"));
    m_services.dataModule().OpenSQLData(statement, stored);
    for (stored.first(); !stored.eof(); stored.next()) {
        // The key is the department id with the personnel type, or the employee id with an empty
        // type, so one comparison serves both lists.
        const QString id = stored.fieldByName(byDepartment ? u"DdataId" : u"zcId").asString().trimmed();
        const QString type = byDepartment ? stored.fieldByName(u"GC_LX").asString().trimmed() : QString();
        for (Row& row : m_rows) {
            if (row.employeeId != id || row.personnelType != type)
                continue;
            const auto text = [&](QStringView field) { return stored.fieldByName(field).asString().trimmed(); };
            row.accountId = text(u"AcId");
            row.accountName = text(u"AtionName");
            AllotItems& items = row.items;
            items.partnerId = text(u"dcID");
            items.employeeId = text(u"EType");
            items.departmentId = text(u"ProctID");
            items.projectId = text(u"McID");
            items.partnerName = text(u"bwh_mc");
            items.employeeName = text(u"ewh_mc");
            items.departmentName = text(u"dwh_mc");
            items.projectName = text(u"mwh_mc");
            items.drQty = RoundTo4Str(stored.fieldByName(u"JF_TQty").asFloat());
            items.crQty = RoundTo4Str(stored.fieldByName(u"DF_TQty").asFloat());
            row.total = RoundTo4Str(stored.fieldByName(u"Total").asFloat());
            // A key occurs once in the list, so the search ends at its row. If two stored rows
            // share a key, the later one overwrites the earlier.
            break;
        }
    }
}

// Rebuilds the rows from the stored set-up, so accounts chosen but not saved are lost, even when
// the same mode is chosen again. m_stored stays as it was, since save() needs it to see whether
// the mode has changed.
void PayAllotSetup::chooseMode(const QString& mode)
{
    m_mode = mode;
    m_changed = true;
    loadRows();
}

// Takes the items as a whole, quantities included, and leaves the row's total alone. An index out
// of range or a mode without accounts changes nothing.
void PayAllotSetup::setAccount(int row, const QString& accountId, const QString& accountName, const AllotItems& items)
{
    if (row < 0 || row >= m_rows.size() || !listMode())
        return;
    Row& r = m_rows[row];
    r.accountId = accountId;
    r.accountName = accountName;
    r.items = items;
    m_changed = true;
}

bool PayAllotSetup::save()
{
    // The check runs before anything is written, so one missing account leaves the stored set-up
    // as it was. An empty list passes.
    if (listMode())
        for (const Row& row : std::as_const(m_rows))
            if (row.accountId.isEmpty()) {
                inform(m_mode == kByEmployee ? QStringLiteral("在按员工分配的情况下，需要为每个员工分配会计科目。")
                                             : QStringLiteral("在按部门分配的情况下，需要为每个部门的不同人员类型分配会计科目。"));
                return false;
            }
    client::TdmClient& dm = m_services.dataModule();
    if (m_mode == kManual) {
        // Manual mode has no rows to save, so storing it a second time would change nothing; the
        // user is told so and the answer is false.
        if (m_stored == kManual) {
            inform(QStringLiteral("没有改变设置。"));
            return false;
        }
        // The accounts by employee stay for a later return to that mode.
        dm.WriteSysValue(kModeValue, m_mode);
        m_stored = m_mode;
        m_changed = false;
        inform(kSaved);
        return true;
    }
    // The mode and the set-up are written as a whole or not at all.
    dm.ServerBeginTrans();
    // The transaction is begun outside the try, so the handler rolls back only one that was begun.
    try {
        if (m_mode != m_stored)
            dm.WriteSysValue(kModeValue, m_mode);
        const bool byDepartment = m_mode == kByDepartment;
        // Rows are replaced, not updated: the list of the chosen mode is emptied and written anew
        // below. The list of the other mode is not touched.
        dm.RunSQL(byDepartment ? QStringLiteral("PayAllotSetup.ClearDepartments") : QStringLiteral("PayAllotSetup.ClearEmployees"));
        for (const Row& row : std::as_const(m_rows)) {
            client::StatementValues values = {{QStringLiteral("id"), row.employeeId},
                                              {QStringLiteral("acid"), row.accountId},
                                              {QStringLiteral("name"), row.accountName},
                                              {QStringLiteral("dcid"), row.items.partnerId},
                                              {QStringLiteral("etype"), row.items.employeeId},
                                              {QStringLiteral("proctid"), row.items.departmentId},
                                              {QStringLiteral("mcid"), row.items.projectId},
                                              {QStringLiteral("drqty"), unitsOf(row.items.drQty, Decimal::kQuantityScale)},
                                              {QStringLiteral("crqty"), unitsOf(row.items.crQty, Decimal::kQuantityScale)},
                                              {QStringLiteral("total"), unitsOf(row.total, Decimal::kMoneyScale)}};
            // Just the department statement takes a type, since a department has one row per
            // personnel type.
            if (byDepartment)
                values.append({QStringLiteral("type"), row.personnelType});
            const int written = dm.RunSQL(byDepartment ? QStringLiteral("PayAllotSetup.AddDepartment")
                                                       : QStringLiteral("PayAllotSetup.AddEmployee"),
                                          values);
            // A statement that does not write exactly one row means the account was not accepted.
            // The throw takes back the whole save, including the new mode, the clearing and the
            // rows written before this one.
            if (written != 1)
                throw UserError(byDepartment ? QStringLiteral("部门%1(%2)的会计科目不能使用，请重新选择。").arg(row.name, row.department)
                                             : QStringLiteral("职员%1的会计科目不能使用，请重新选择。").arg(row.name));
        }
        dm.ServerCommitTrans();
        // Set only after the commit, so after a failure the next save() still sees the mode as
        // changed and writes it again.
        m_stored = m_mode;
    } catch (const UserError& e) {
        // The rows, the chosen mode and the changed mark stay as entered, so the user can correct
        // the named row and save again.
        dm.ServerRollbackTrans();
        inform(e.message());
        return false;
    }
    m_changed = false;
    inform(kSaved);
    return true;
}

} // namespace ledra::payroll
