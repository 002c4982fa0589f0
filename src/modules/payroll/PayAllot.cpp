/*
 * Shows what a month's pay allocation would book and has the server write, look up or undo its
 * voucher. chooseMonth() comes first, as it sets the month, the allocated flag and the lists that
 * the other calls rely on. allot() then either finds the voucher of an allocated month or writes a
 * new one, staging the manual lines beforehand in mode "0"; reallocate() clears the flag so that
 * allot() can write again. A server code below 0 means failure throughout.
 */
#include "modules/payroll/PayAllot.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "controls/dataset/QueryDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::payroll {
namespace {

// The lists of "Z_GZ_AllotRows".
enum AllotRowsKind { kByEmployee = 1, kByAccount, kCreditSide, kByDepartment, kBySetupRow };

} // namespace

// The mode is read once here, so a later change of the setting does not reach this object.
PayAllot::PayAllot(forms::FrameworkServices& services)
    : m_services(services)
{
    voucherDate = services.GetLoginDate();
    m_mode = services.dataModule().ReadSysValueCW(QStringLiteral("PayAllotSetup")).trimmed();
}

// A failed open answers an empty list without a message from here, so it looks the same to the
// caller as a month without rows. The kind decides which fields are read; the credit side has just
// the account and the amount.
QList<PayAllot::Row> PayAllot::rowsOf(int kind) const
{
    QList<Row> rows;
    client::ClientDataSet data(QStringLiteral("cdsAllot"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_GZ_AllotRows"), {QStringLiteral("@nPeriod"), QStringLiteral("@nKind")}, {m_month, kind},
                                  data)
        < 0)
        return rows;
    const auto text = [&](QStringView field) { return data.fieldByName(field).asString().trimmed(); };
    for (data.first(); !data.eof(); data.next()) {
        Row row;
        row.amount = RoundTo4Str(data.fieldByName(u"total").asFloat());
        // These rows carry no account, so they are finished before the account fields are read.
        if (kind == kByDepartment) {
            row.code = text(u"ACode");
            row.name = text(u"wh_mc");
            rows.append(row);
            continue;
        }
        row.accountId = text(u"AcId");
        row.accountName = text(u"AtionName");
        if (kind == kByEmployee) {
            row.name = text(u"wh_mc");
        } else if (kind == kBySetupRow) {
            row.name = text(u"DepartName");
            row.type = text(u"TypeName");
        } else if (kind == kByAccount) {
            row.items.partnerName = text(u"bwh_mc");
            row.items.employeeName = text(u"ewh_mc");
            row.items.departmentName = text(u"dwh_mc");
            row.items.projectName = text(u"mwh_mc");
        }
        rows.append(row);
    }
    return rows;
}

// Replaces everything kept for the previous month. The manual lines, the voucher date and the
// handler are left as they are.
void PayAllot::chooseMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    PayMonth dates;
    // payMonthOf() must stand first, because it fills the dates that the next statement uses. With
    // current period 5, month 4 is closed while 5 and 6 are open.
    m_monthOpen = payMonthOf(m_services, month, dates) && month >= m_services.GetAccPeriod();
    // Without a start date there is nothing to ask the server, and the month counts as not
    // allocated.
    m_allocated = !dates.first.isEmpty()
        && m_services.dataModule()
                .SQLFirstValue(QStringLiteral("SalaryData.Locked"), {{QStringLiteral("b"), dates.first}, {QStringLiteral("e"), dates.last}})
                .toInt()
            > 0;
    m_employees = rowsOf(kByEmployee);
    m_accounts = rowsOf(kByAccount);
    m_credits = rowsOf(kCreditSide);
    m_departments = rowsOf(kByDepartment);
    // In the other modes the list is emptied, so no rows of an earlier choice remain.
    m_setupRows = m_mode == u"2" ? rowsOf(kBySetupRow) : QList<Row>{};
}

QString PayAllot::monthCaption() const
{
    return QStringLiteral("工资年月:%1年%2月").arg(m_year).arg(m_month);
}

// Callers must tell 0 from -1: 0 is a written voucher without a number yet, -1 a failure.
qint64 PayAllot::allot()
{
    if (m_allocated) {
        inform(QStringLiteral("本月工资已经分配，只能查看费用分配凭证。"));
        return voucherOfMonth();
    }
    // Staging has to precede the voucher call, which takes up the staged lines. If a line is
    // refused, no voucher is asked for.
    if (manual() && !stageManualLines())
        return -1;
    controls::TParams outputs;
    // The 0 and the empty text only hold the places of the two outputs, which are read from
    // outputs afterwards.
    const int code = m_services.ServerExecuteProc(QStringLiteral("Z_GZ_AllotVoucher"),
                                                  {QStringLiteral("@nPeriod"), QStringLiteral("@szDate"), QStringLiteral("@szHandler"),
                                                   QStringLiteral("@nVoucher"), QStringLiteral("@ErrorMessage")},
                                                  {m_month, voucherDate.toString(Qt::ISODate), handlerId, 0, QString()}, &outputs);
    if (code < 0) {
        // A refusal of the books has been told by the data module already.
        const controls::TParam* why = outputs.FindParam(u"@ErrorMessage");
        if (why && !why->AsString().isEmpty())
            inform(why->AsString());
        return -1;
    }
    // Set at once so that a second call looks up this voucher instead of writing another.
    m_allocated = true;
    const controls::TParam* voucher = outputs.FindParam(u"@nVoucher");
    return voucher ? voucher->AsInteger() : 0;
}

qint64 PayAllot::voucherOfMonth() const
{
    PayMonth dates;
    payMonthOf(m_services, m_month, dates);
    controls::TParams outputs;
    const int code = m_services.ServerExecuteProc(QStringLiteral("Z_HQ_djmx"),
                                                  {QStringLiteral("@prm_Mode"), QStringLiteral("@prm_StartDate"),
                                                   QStringLiteral("@prm_EndDate"), QStringLiteral("@prm_dcode"),
                                                   QStringLiteral("@prm_AppCode"), QStringLiteral("@prm_ErrorMsg")},
                                                  {0, dates.first, dates.last, 0, 0, QString()}, &outputs);
    const controls::TParam* voucher = outputs.FindParam(u"@prm_dcode");
    // An answer without the voucher parameter counts as a failure too. The server's own message is
    // preferred, and the fixed text is used when it is absent or empty.
    if (code < 0 || !voucher) {
        const controls::TParam* why = outputs.FindParam(u"@prm_ErrorMsg");
        inform(why && !why->AsString().isEmpty() ? why->AsString() : QStringLiteral("本月工资已经分配，在调阅凭证时失败！"));
        return -1;
    }
    return voucher->AsInteger();
}

// The manual lines staged in the session for the voucher; a refused line is
// told and stops (the server has dropped what was staged).
bool PayAllot::stageManualLines() const
{
    for (const ManualLine& line : manualLines) {
        // The amount is fixed at two decimals before the test for 0, so a typed 0.004 becomes 0.00
        // and the line is passed over like one without an account. If no line is left, the method
        // still answers true.
        const Decimal amount = Decimal::fromDouble(StrToMoney(line.amount), 2);
        if (line.accountId.trimmed().isEmpty() || amount.isZero())
            continue;
        const AllotItems& items = line.items;
        const auto quantity = [](const QString& text) { return Decimal::fromDouble(StrToMoney(text), 2).toString(); };
        if (m_services.ServerExecuteProc(QStringLiteral("Z_GZ_AllotLine"),
                                         {QStringLiteral("@szAccount"), QStringLiteral("@szdcid"), QStringLiteral("@szzcid"),
                                          QStringLiteral("@szProctid"), QStringLiteral("@szmcid"), QStringLiteral("@dTotal"),
                                          QStringLiteral("@dDrQty"), QStringLiteral("@dCrQty")},
                                         {line.accountId.trimmed(), items.partnerId, items.employeeId, items.departmentId, items.projectId,
                                          amount.toString(), quantity(items.drQty), quantity(items.crQty)},
                                         nullptr)
            < 0) {
            inform(QStringLiteral("分配科目[%1]不能使用，请重新选择。").arg(line.accountName));
            return false;
        }
    }
    return true;
}

// Acts in manual mode only and ignores a negative line.
void PayAllot::setManualAccount(int line, const QString& accountId, const QString& accountName)
{
    if (!manual() || line < 0)
        return;
    // Choosing an account for index 3 when one line exists makes four; the empty ones between have
    // no account, so stageManualLines() skips them. The reference below is taken after the resize,
    // which may move the lines.
    if (manualLines.size() <= line)
        manualLines.resize(line + 1);
    ManualLine& l = manualLines[line];
    m_heldItems.projectId.clear();
    m_heldItems.projectName.clear();
    AllotItems chosen;
    if (chooseAllotItems(m_services, accountId, m_heldItems, chosen)) {
        l.items = chosen;
        // The joined ids are empty only when none of the four was chosen. Such a choice still
        // replaces the line's items but does not wipe the ones held for the next dialog.
        if (!(chosen.partnerId + chosen.employeeId + chosen.departmentId + chosen.projectId).isEmpty())
            m_heldItems = chosen;
    }
    l.accountId = accountId;
    l.accountName = accountName;
}

bool PayAllot::reallocate()
{
    // The period is read anew and compared as text with the month's number, so month 5 matches "5"
    // but not "05".
    if (m_services.dataModule().ReadSysValueCW(QStringLiteral("period")).trimmed() != QString::number(m_month)) {
        inform(QStringLiteral("只能重新分配本会计期间的工资费用"));
        return false;
    }
    if (!confirmed(QStringLiteral("重新分配会删除财务系统的工资分配和支付的凭证，并且需要重新做工资支付！请确认后继续。")))
        return false;
    PayMonth dates;
    payMonthOf(m_services, m_month, dates);
    controls::TParams outputs;
    const int code = m_services.ServerExecuteProc(QStringLiteral("Z_rapay"),
                                                  {QStringLiteral("@prm_StartDate"), QStringLiteral("@prm_EndDate"),
                                                   QStringLiteral("@prm_AppCode"), QStringLiteral("@prm_ErrorMsg")},
                                                  {dates.first, dates.last, 0, QString()}, &outputs);
    if (code < 0) {
        const controls::TParam* why = outputs.FindParam(u"@prm_ErrorMsg");
        inform(why && !why->AsString().isEmpty() ? why->AsString() : QStringLiteral("重新分配工资项目失败！"));
        return false;
    }
    inform(QStringLiteral("您现在可以重新分配本月工资！"));
    // Cleared only after the server has agreed; on a failure or a refusal by the user the month
    // stays allocated. The next allot() then writes a voucher instead of looking one up.
    m_allocated = false;
    return true;
}

} // namespace ledra::payroll
