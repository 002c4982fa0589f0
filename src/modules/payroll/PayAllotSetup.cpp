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
const QString kManual = QStringLiteral("0"), kByEmployee = QStringLiteral("1");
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

void PayAllotSetup::load()
{
    m_stored = m_services.ReadSysValue(kModeValue).trimmed();
    m_mode = m_stored;
    m_rows.clear();
    if (m_mode == kManual || m_mode == kByEmployee)
        loadEmployees();
    m_changed = false;
}

void PayAllotSetup::loadEmployees()
{
    m_rows.clear();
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
    if (m_mode != kByEmployee)
        return;
    client::ClientDataSet stored(QStringLiteral("cdsStored"));
    dm.OpenSQLData(QStringLiteral("PayAllotSetup.EmployeeRows"), stored);
    for (stored.first(); !stored.eof(); stored.next()) {
        const QString id = stored.fieldByName(u"zcId").asString().trimmed();
        for (Row& row : m_rows) {
            if (row.employeeId != id)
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
            break;
        }
    }
}

void PayAllotSetup::chooseMode(const QString& mode)
{
    m_mode = mode;
    m_changed = true;
    loadEmployees();
}

void PayAllotSetup::setAccount(int row, const QString& accountId, const QString& accountName, const AllotItems& items)
{
    if (row < 0 || row >= m_rows.size() || m_mode != kByEmployee)
        return;
    Row& r = m_rows[row];
    r.accountId = accountId;
    r.accountName = accountName;
    r.items = items;
    m_changed = true;
}

bool PayAllotSetup::save()
{
    if (m_mode == kByEmployee)
        for (const Row& row : std::as_const(m_rows))
            if (row.accountId.isEmpty()) {
                inform(QStringLiteral("在按员工分配的情况下，需要为每个员工分配会计科目。"));
                return false;
            }
    client::TdmClient& dm = m_services.dataModule();
    if (m_mode == kManual) {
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
    try {
        if (m_mode != m_stored)
            dm.WriteSysValue(kModeValue, m_mode);
        dm.RunSQL(QStringLiteral("PayAllotSetup.ClearEmployees"));
        for (const Row& row : std::as_const(m_rows)) {
            const int written = dm.RunSQL(QStringLiteral("PayAllotSetup.AddEmployee"),
                                          {{QStringLiteral("id"), row.employeeId},
                                           {QStringLiteral("acid"), row.accountId},
                                           {QStringLiteral("name"), row.accountName},
                                           {QStringLiteral("dcid"), row.items.partnerId},
                                           {QStringLiteral("etype"), row.items.employeeId},
                                           {QStringLiteral("proctid"), row.items.departmentId},
                                           {QStringLiteral("mcid"), row.items.projectId},
                                           {QStringLiteral("drqty"), unitsOf(row.items.drQty, Decimal::kQuantityScale)},
                                           {QStringLiteral("crqty"), unitsOf(row.items.crQty, Decimal::kQuantityScale)},
                                           {QStringLiteral("total"), unitsOf(row.total, Decimal::kMoneyScale)}});
            if (written != 1)
                throw UserError(QStringLiteral("职员%1的会计科目不能使用，请重新选择。").arg(row.name));
        }
        dm.ServerCommitTrans();
        m_stored = m_mode;
    } catch (const UserError& e) {
        dm.ServerRollbackTrans();
        inform(e.message());
        return false;
    }
    m_changed = false;
    inform(kSaved);
    return true;
}

} // namespace ledra::payroll
