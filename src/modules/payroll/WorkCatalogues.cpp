/*
 * Keeps the two piece-work lists, work kinds and work orders, in step with the server. Both
 * classes follow one path: load() replaces the whole list, and a successful save() or remove()
 * loads again, so the list holds what the server returned and not the edited record. The refusal
 * functions check typed fields and are not called by save(), so a caller has to ask them first.
 */
#include "modules/payroll/WorkCatalogues.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"

namespace ledra::payroll {
namespace {

const QString kDeleteQuestion = QStringLiteral("是否删除当前数据？");
const QString kInUse = QStringLiteral("数据已使用，不能删除！");

// The delete of a row's record: the question, then the call; -100 told as
// in use. True when the list is to be read again.
bool removeRecord(forms::FrameworkServices& services, const QString& procedure, qint64 id)
{
    // Nothing is sent before the user agrees; a no ends as false, like code -1, and the list stays
    // as it is.
    if (!confirmed(kDeleteQuestion))
        return false;
    const int code = services.ServerExecuteProc(procedure, {QStringLiteral("@lId")}, {id}, nullptr);
    if (code == -1)
        return false;
    // Falls through to true, so the list is read again after this message as well.
    if (code == -100)
        inform(kInUse);
    return true;
}

} // namespace

// Reports the first missing field, code before name; blanks count as missing and an empty memo
// passes.
QString workKindRefusal(const WorkKind& kind)
{
    if (kind.code.trimmed().isEmpty())
        return QStringLiteral("请输入工种编号！");
    if (kind.name.trimmed().isEmpty())
        return QStringLiteral("请输入工种信息！");
    return {};
}

QString workOrderRefusal(const WorkOrder& order)
{
    if (order.code.trimmed().isEmpty())
        return QStringLiteral("请输入工序编号");
    if (order.name.trimmed().isEmpty() || order.cost.trimmed().isEmpty())
        return QStringLiteral("请输入工序信息或工序单价");
    return {};
}

// An empty box stays empty instead of turning into 0, so workOrderRefusal() can still see that the
// price is missing.
QString workOrderCostText(const QString& typed)
{
    return typed.trimmed().isEmpty() ? QString() : RoundTo4Str(StrToFloat4B(typed));
}

WorkKindList::WorkKindList(forms::FrameworkServices& services)
    : m_services(services)
{
}

// Clears before asking, so a -100 leaves an empty list and not the old one.
void WorkKindList::load()
{
    m_kinds.clear();
    client::ClientDataSet rows(QStringLiteral("cdsKinds"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_gzgz"), {}, {}, rows) == -100)
        return;
    // Filled by position: the order must follow the members of WorkKind.
    for (rows.first(); !rows.eof(); rows.next())
        m_kinds.append({rows.fieldByName(u"id").asInteger(), rows.fieldByName(u"dataid").asString().trimmed(),
                        rows.fieldByName(u"name").asString().trimmed(), rows.fieldByName(u"memo").asString().trimmed()});
}

// A new record goes with id 0, a change with the record's own id. -1 and -3 are refusals that
// leave the list alone; other codes count as saved.
bool WorkKindList::save(QChar mode, const WorkKind& kind)
{
    const bool add = mode == u'A';
    const int code = m_services.ServerExecuteProc(QStringLiteral("Z_new_gx1"),
                                                  {QStringLiteral("@lId"), QStringLiteral("@szdataId"), QStringLiteral("@szName"),
                                                   QStringLiteral("@szMemo"), QStringLiteral("@lUnDel"), QStringLiteral("@cModal")},
                                                  {add ? qint64(0) : kind.id, kind.code.trimmed(), kind.name.trimmed(), kind.memo.trimmed(),
                                                   0, QString(mode)},
                                                  nullptr);
    if (code == -1 || code == -3) {
        inform(code == -1 ? (add ? QStringLiteral("添加数据错误！") : QStringLiteral("修改数据错误！"))
                   : add  ? QStringLiteral("数据库中已有相同的工种编号或名称，请重新添加。")
                          : QStringLiteral("数据库中已有相同的工种编号或名称，请重新修改。"));
        return false;
    }
    load();
    return true;
}

// The row test comes first, so at(row) gets a valid index and a bad row raises no question. True
// also follows the in-use message. Row numbers taken before the call may no longer fit the list.
bool WorkKindList::remove(int row)
{
    if (row < 0 || row >= m_kinds.size() || !removeRecord(m_services, QStringLiteral("Z_dele_gxone"), m_kinds.at(row).id))
        return false;
    load();
    return true;
}

WorkOrderList::WorkOrderList(forms::FrameworkServices& services)
    : m_services(services)
{
}

void WorkOrderList::load()
{
    m_orders.clear();
    client::ClientDataSet rows(QStringLiteral("cdsOrders"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_gxxx"), {}, {}, rows) == -100)
        return;
    // Again by position: gzid goes to kindId, gx to name, gz to kindName and GZdataID to kindCode.
    for (rows.first(); !rows.eof(); rows.next())
        m_orders.append({rows.fieldByName(u"id").asInteger(), rows.fieldByName(u"gzid").asInteger(),
                         rows.fieldByName(u"dataid").asString().trimmed(), rows.fieldByName(u"gx").asString().trimmed(),
                         rows.fieldByName(u"gz").asString().trimmed(), rows.fieldByName(u"GZdataID").asString().trimmed(),
                         RoundTo4Str(rows.fieldByName(u"cost").asFloat())});
}

// Works like the save of a kind, with one more refusal: -2, two orders of the same name within one
// kind. The kind is sent by its name; kindId is not passed. The price text is parsed and sent with
// four decimals.
bool WorkOrderList::save(QChar mode, const WorkOrder& order)
{
    const bool add = mode == u'A';
    const int code = m_services.ServerExecuteProc(QStringLiteral("Z_new_gzone1"),
                                                  {QStringLiteral("@lId"), QStringLiteral("@szdataId"), QStringLiteral("@szWorkKinds"),
                                                   QStringLiteral("@szName"), QStringLiteral("@dCost"), QStringLiteral("@lUnDel"),
                                                   QStringLiteral("@cModal")},
                                                  {add ? qint64(0) : order.id, order.code.trimmed(), order.kindName.trimmed(),
                                                   order.name.trimmed(), Decimal::fromDouble(StrToFloat4B(order.cost), 4).toString(), 0,
                                                   QString(mode)},
                                                  nullptr);
    if (code == -1 || code == -2 || code == -3) {
        inform(code == -1       ? (add ? QStringLiteral("添加数据错误！") : QStringLiteral("修改数据错误！"))
                   : code == -2 ? QStringLiteral("同一工种内不能有相同名字的两个工序,请修改。")
                   : add        ? QStringLiteral("数据库中已有相同的工序编号，请重新添加。")
                                : QStringLiteral("数据库中已有相同的工序编号，请重新修改。"));
        return false;
    }
    load();
    return true;
}

// The id is taken from the old list before load() replaces it.
bool WorkOrderList::remove(int row)
{
    if (row < 0 || row >= m_orders.size() || !removeRecord(m_services, QStringLiteral("Z_dele_gzonexx"), m_orders.at(row).id))
        return false;
    load();
    return true;
}

} // namespace ledra::payroll
