/*
 * Reads piece-work templates through server procedures into two lists, the heads and the lines of
 * one head, and writes changes back one record at a time. The mode given at construction goes with
 * both reads, while the mode letter of a save belongs to that call alone. Saves leave the lists
 * untouched, so a stored change shows only after loading again or editing the lines directly.
 * Entering consumes the line list from the front, so the lines must be loaded first and are gone
 * once it succeeds.
 */
#include "modules/payroll/PieceWorkTemplates.h"

#include "common/error/UserError.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"

namespace ledra::payroll {

PieceWorkTemplates::PieceWorkTemplates(forms::FrameworkServices& services, QChar mode)
    : m_services(services)
    , m_mode(mode)
{
}

// The old heads are dropped before the call, so a negative answer and an empty result both leave
// an empty list and return false.
bool PieceWorkTemplates::loadHeads()
{
    m_heads.clear();
    client::ClientDataSet rows(QStringLiteral("cdsHeads"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_cx_gxlead"), {QStringLiteral("@sMode")}, {QString(m_mode)}, rows) < 0)
        return false;
    for (rows.first(); !rows.eof(); rows.next())
        m_heads.append({rows.fieldByName(u"ID").asInteger(), rows.fieldByName(u"aCode").asString(), rows.fieldByName(u"Name").asString(),
                        rows.fieldByName(u"Use").asInteger() != 0});
    return !m_heads.isEmpty();
}

// A negative answer ends silently with an empty list, which enter() later reports as having no
// data. Edits made through lines() but not saved are lost here.
void PieceWorkTemplates::loadLines(qint64 head)
{
    m_lines.clear();
    client::ClientDataSet rows(QStringLiteral("cdsLines"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_cx_gxmx1"), {QStringLiteral("@nID"), QStringLiteral("@sMode")}, {head, QString(m_mode)},
                                  rows)
        < 0)
        return;
    for (rows.first(); !rows.eof(); rows.next()) {
        TemplateLine l;
        l.rec = rows.fieldByName(u"Rec").asInteger();
        l.head = rows.fieldByName(u"ID").asInteger();
        l.kindId = rows.fieldByName(u"KID").asInteger();
        l.orderId = rows.fieldByName(u"OID").asInteger();
        l.employeeId = rows.fieldByName(u"zcID").asString();
        l.employeeCode = rows.fieldByName(u"EaCode").asString();
        l.employeeName = rows.fieldByName(u"EName").asString();
        l.kindName = rows.fieldByName(u"KName").asString();
        l.orderName = rows.fieldByName(u"OName").asString();
        l.cost = rows.fieldByName(u"cost").asFloat();
        l.quantity = rows.fieldByName(u"Qty").asFloat();
        l.inUse = rows.fieldByName(u"Use").asInteger() != 0;
        m_lines.append(l);
    }
}

// A refusal arrives either as a UserError, whose own text is shown, or as a negative code, which
// gets the general message. Both become -1, so the caller has nothing more to tell the user.
qint64 PieceWorkTemplates::saveHead(QChar mode, const TemplateHead& head)
{
    // A delete is identified by the id alone: name and code go out empty and the use flag as 1,
    // whatever the head holds. An add sends id 0 in place of head.id.
    const bool deleting = mode == u'D';
    int code = -1;
    try {
        code = m_services.ServerExecuteProc(QStringLiteral("Z_XG_gxlead"),
                                            {QStringLiteral("@nID"), QStringLiteral("@sName"), QStringLiteral("@saCode"),
                                             QStringLiteral("@nUse"), QStringLiteral("@sBZ"), QStringLiteral("@sMode")},
                                            {mode == u'A' ? qint64(0) : head.id, deleting ? QString() : head.name,
                                             deleting ? QString() : head.code, deleting || head.inUse ? 1 : 0, QString(), QString(mode)},
                                            nullptr);
    } catch (const UserError& refusal) {
        inform(refusal.message());
        return -1;
    }
    if (code < 0) {
        inform(QStringLiteral("数据保存失败，请重新操作。"));
        return -1;
    }
    return code;
}

// Works as saveHead() does, with the line's rec as the key. Cost, kind and the names in the line
// are not sent, so editing them here changes only the list.
qint64 PieceWorkTemplates::saveLine(QChar mode, const TemplateLine& line)
{
    const bool deleting = mode == u'D';
    int code = -1;
    try {
        code = m_services.ServerExecuteProc(QStringLiteral("Z_XG_gxmx"),
                                            {QStringLiteral("@nRec"), QStringLiteral("@nID"), QStringLiteral("@szcID"),
                                             QStringLiteral("@nOId"), QStringLiteral("@dQty"), QStringLiteral("@nUse"),
                                             QStringLiteral("@sMode")},
                                            {mode == u'A' ? qint64(0) : line.rec, deleting ? qint64(0) : line.head,
                                             deleting ? QString() : line.employeeId, deleting ? qint64(0) : line.orderId,
                                             deleting ? 0.0 : line.quantity, deleting || line.inUse ? 1 : 0, QString(mode)},
                                            nullptr);
    } catch (const UserError& refusal) {
        inform(refusal.message());
        return -1;
    }
    if (code < 0) {
        inform(QStringLiteral("数据保存失败，请重新操作。"));
        return -1;
    }
    return code;
}

// Employee and work order must both match; kind, cost and quantity play no part. Pass the line's
// own index as self so that it does not match itself, or -1 to compare against the whole list.
int PieceWorkTemplates::twinOf(const TemplateLine& line, int self) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (i != self && m_lines.at(i).employeeId == line.employeeId && m_lines.at(i).orderId == line.orderId)
            return i;
    return -1;
}

bool PieceWorkTemplates::enter(const QString& date, const QString& first, const QString& last)
{
    if (m_lines.isEmpty()) {
        inform(QStringLiteral("没有计件数据，请重新选择。"));
        return false;
    }
    // The dates are compared as text, so all three need the same zero-padded, year-first form:
    // "2024-3-5" would sort after "2024-03-31". Both ends of the period are accepted.
    if (date > last || date < first) {
        inform(QStringLiteral("生产日期应该在本会计周期内,起始时间为从[%1]到[%2]").arg(first, last));
        return false;
    }
    while (!m_lines.isEmpty()) {
        const TemplateLine& l = m_lines.first();
        // A line of quantity 0 is dropped without a server call. With quantities 5, 0 and 3, two
        // calls are made, and if the second fails only the line of 3 is left.
        if (l.quantity != 0) {
            int code = -1;
            try {
                code = m_services.ServerExecuteProc(QStringLiteral("Z_new_jjgzone"),
                                                    {QStringLiteral("@lId"), QStringLiteral("@szzcId"), QStringLiteral("@szDate"),
                                                     QStringLiteral("@lWorkOId"), QStringLiteral("@dQty"), QStringLiteral("@dTotal"),
                                                     QStringLiteral("@cModal")},
                                                    {0, l.employeeId, date, l.orderId, l.quantity, l.amount(), QStringLiteral("A")},
                                                    nullptr);
            } catch (const UserError&) {
                // Joins the path of a failed code, so the general message is shown here and not
                // the text of the refusal.
                code = -1;
            }
            if (code == -1) {
                inform(QStringLiteral("数据保存出错，请检查数据是否完整。"));
                return false;
            }
        }
        m_lines.removeFirst(); // saved: a second try starts after it
    }
    return true;
}

} // namespace ledra::payroll
