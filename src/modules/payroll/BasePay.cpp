/*
 * Keeps the employees' base pay in memory for editing and writes back the rows that differ. load
 * fills each employee with two equal copies, the enter and toggle methods change only `pending`,
 * and save sends the rows where `pending` and `loaded` differ. Rows are addressed by their index
 * in the loaded list, and an invalid index is ignored.
 */
#include "modules/payroll/BasePay.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::payroll {
namespace {

// Any text but "1" counts as off and becomes "1".
QString toggled(const QString& flag)
{
    return flag == u"1" ? QStringLiteral("0") : QStringLiteral("1");
}

void warn(const QString& message)
{
    forms::ShowMsg(message, QString(), forms::TMsgKind::mkWarning, forms::TMsgButton::mbtOK);
}

} // namespace

BasePay::BasePay(forms::FrameworkServices& services)
    : m_services(services)
{
}

void BasePay::load()
{
    // Cleared before the query, so a failed load leaves an empty list and no unsaved changes.
    m_employees.clear();
    m_changed = false;
    client::ClientDataSet rows(QStringLiteral("cdsEmployees"));
    if (!m_services.dataModule().OpenSQLData(QStringLiteral("BasePay.Employees"), rows))
        return;
    for (rows.first(); !rows.eof(); rows.next()) {
        Employee e;
        e.rec = rows.fieldByName(u"Rec").asInteger();
        e.code = rows.fieldByName(u"UserCode").asString();
        e.name = rows.fieldByName(u"FullName").asString();
        // The pay gets the same text form as in enterPay, so typing the old amount again compares
        // equal and save skips the row.
        e.loaded = {RoundTo4Str(rows.fieldByName(u"Pay").asFloat()), QString::number(rows.fieldByName(u"Incumbency").asInteger()),
                    QString::number(rows.fieldByName(u"ProduceType").asInteger()), rows.fieldByName(u"Account").asString()};
        e.pending = e.loaded;
        m_employees.append(e);
    }
}

QString BasePay::enterPay(int row, const QString& text)
{
    if (!valid(row))
        return {};
    // Cut to 15 characters before parsing; a blank entry becomes "0". The caller gets the stored
    // text back to show.
    const QString typed = text.trimmed().left(15);
    QString& pay = m_employees[row].pending.pay;
    pay = typed.isEmpty() ? QStringLiteral("0") : RoundTo4Str(StrToMoney(typed));
    m_changed = true;
    return pay;
}

void BasePay::enterAccount(int row, const QString& text)
{
    if (!valid(row))
        return;
    m_employees[row].pending.account = text;
    m_changed = true;
}

void BasePay::togglePaid(int row)
{
    if (!valid(row))
        return;
    m_employees[row].pending.paid = toggled(m_employees[row].pending.paid);
    m_changed = true;
}

void BasePay::toggleType(int row)
{
    if (!valid(row))
        return;
    m_employees[row].pending.type = toggled(m_employees[row].pending.type);
    m_changed = true;
}

bool BasePay::save()
{
    static const QStringList names{QStringLiteral("@lID"), QStringLiteral("@nPay"), QStringLiteral("@lIncumbency"),
                                   QStringLiteral("@ls_ProduceType"), QStringLiteral("@lAccount")};
    for (Employee& e : m_employees) {
        if (e.pending == e.loaded)
            continue;
        int code = -1;
        try {
            code = m_services.ServerExecuteProc(QStringLiteral("P_GZ_UpdatePay"), names,
                                                {e.rec, StrToMoney(e.pending.pay), e.pending.paid.toInt(), e.pending.type.toInt(),
                                                 e.pending.account},
                                                nullptr);
        } catch (const UserError& refusal) {
            warn(refusal.message()); // the server's own refusal (a right, a lost connection)
            return false;
        }
        if (code < 0) {
            warn(QStringLiteral("连接服务器出错。请检查网络"));
            return false;
        }
        // Marked row by row, so a retry sends only what is left: if the second of three changed
        // rows fails, the first stays saved and the next save starts at the second.
        e.loaded = e.pending;
    }
    // Reached only when no row failed; after a failure the changes still count as unsaved.
    m_changed = false;
    inform(QStringLiteral("基本工资数据保存成功"));
    return true;
}

// Only "1" prints as 否; other texts, an empty one included, print as 是.
QString BasePay::printedFlag(const QString& value)
{
    return value == u"1" ? QStringLiteral("否") : QStringLiteral("是");
}

} // namespace ledra::payroll
