/*
 * Keeps the salary items as the server last returned them and loads them again after each
 * successful change, so numbering and contents follow the server. add(), update() and move() share
 * save(), differing in mode letter and order number, while remove() uses a procedure of its own.
 * Row arguments are indexes into the loaded list, so load() has to come first and an index may be
 * out of date after a change. Certain items are protected by name, and the text helpers turn
 * types, states and name faults into what the user reads.
 */
#include "modules/payroll/SalaryItemList.h"

#include "common/payroll/SalaryItems.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

namespace ledra::payroll {
namespace {

// save() passes its values by position, so their order must follow this list exactly. The list is
// built once, on the first call.
const QStringList& saveNames()
{
    static const QStringList names = {QStringLiteral("@lId"),      QStringLiteral("@szName"), QStringLiteral("@cType"),
                                      QStringLiteral("@szState"),  QStringLiteral("@lUndel"), QStringLiteral("@cModal"),
                                      QStringLiteral("@lOrderid"), QStringLiteral("@szacID")};
    return names;
}

const QString kIncomplete = QStringLiteral("不能保存数据，请检查数据的完整性。");
const QString kSameName = QStringLiteral("数据库中已有相同的项目名称，不能保存，请重新录入。");

} // namespace

QString salaryTypeText(QChar type)
{
    return type == u'I' ? QStringLiteral("增项") : QStringLiteral("减项");
}

QString salaryStateText(bool enabled)
{
    return enabled ? QStringLiteral("正在使用") : QStringLiteral("暂停使用");
}

// An empty result means the name is accepted. The empty-name case leaves the switch and shares the
// final message, which also covers a fault without a case of its own.
QString salaryItemNameRefusal(const QString& name)
{
    switch (salaryItemNameFault(name)) {
    case SalaryItemNameFault::None:
        return {};
    case SalaryItemNameFault::BasicPay:
        return QStringLiteral("不能增加名称叫“基本工资”的工资项目！");
    case SalaryItemNameFault::IncomeTax:
        return QStringLiteral("不能增加名称叫“个人所得税”的工资项目！");
    case SalaryItemNameFault::PieceWork:
        return QStringLiteral("不能增加名称叫“计件工资”的工资项目！");
    case SalaryItemNameFault::Comma:
        return QStringLiteral("工资项目不能有符号【 , 】！");
    case SalaryItemNameFault::Semicolon:
        return QStringLiteral("工资项目不能有符号【 ; 】！");
    case SalaryItemNameFault::Quote:
        return QStringLiteral("工资项目不能有符号【 ' 】！");
    case SalaryItemNameFault::FullStop:
        return QStringLiteral("工资项目不能有符号【 . 】！");
    case SalaryItemNameFault::LeadingDigit:
        return QStringLiteral("工资项目的第一个字符不能是数字！");
    case SalaryItemNameFault::Empty:
        break;
    }
    return QStringLiteral("请输入工资项目信息！");
}

// The accrued-wages account is looked up once per object, because save() puts its id on every
// income item. Without an id there is no name to ask for, and the second call is skipped.
SalaryItemList::SalaryItemList(forms::FrameworkServices& services)
    : m_services(services)
{
    client::TdmClient& dm = services.dataModule();
    m_accruedId = dm.GetProjectSubjectId(QStringLiteral("AccruedWages_ID"));
    if (!m_accruedId.isEmpty()) {
        client::DataModuleServices calls(dm);
        forms::GetOneRecordField(calls, u'A', m_accruedId, QStringLiteral("wh_mc"), m_accruedName);
    }
}

void SalaryItemList::load()
{
    m_items.clear();
    client::ClientDataSet rows(QStringLiteral("cdsItems"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_xm"), {}, {}, rows) == -100)
        return;
    for (rows.first(); !rows.eof(); rows.next()) {
        SalaryItem item;
        item.id = rows.fieldByName(u"id").asInteger();
        item.order = int(rows.fieldByName(u"orderid").asInteger());
        item.name = rows.fieldByName(u"name").asString().trimmed();
        // Type and state are reduced to two values each: a type other than exactly "I" counts as a
        // deduction, and a state other than "enabled" in upper or lower case becomes "UnEnabled".
        item.type = rows.fieldByName(u"type").asString().trimmed() == u"I" ? u'I' : u'D';
        item.state = rows.fieldByName(u"state").asString().trimmed().toUpper() == u"ENABLED" ? QStringLiteral("Enabled")
                                                                                             : QStringLiteral("UnEnabled");
        item.accountName = rows.fieldByName(u"ationname").asString().trimmed();
        item.accountId = rows.fieldByName(u"acid").asString().trimmed();
        m_items.append(item);
    }
}

// With 19 items the grid has 20 rows and one more can be added; with 20 items it would need 21,
// and adding stops.
bool SalaryItemList::canAdd() const
{
    // The grid holds max(13, items + 1) rows; adding stops at 20 of them.
    return std::max<qsizetype>(13, m_items.size() + 1) <= kMaxSalaryItems;
}

// Counts on from the last loaded item, not from the highest number: a last order of 7 gives 8. The
// list must therefore be loaded and in order.
int SalaryItemList::nextOrder() const
{
    return m_items.isEmpty() ? 1 : m_items.last().order + 1;
}

// For an income item the accrued-wages account replaces whatever account the item carries. An add
// sends id 0, and the result code goes back untouched for the caller to interpret.
int SalaryItemList::save(const SalaryItem& item, QChar mode, int order)
{
    const QString account = item.income() ? m_accruedId : item.accountId;
    return m_services.ServerExecuteProc(QStringLiteral("Z_New_xmxx"), saveNames(),
                                        {mode == u'A' ? qint64(0) : item.id, item.name, QString(item.type), item.state, 0, QString(mode),
                                         order, account},
                                        nullptr);
}

bool SalaryItemList::add(SalaryItem item)
{
    const int code = save(item, u'A', nextOrder());
    if (code == -1 || code == -4 || code == -5) {
        inform(code == -1 ? kIncomplete : code == -4 ? kSameName : QStringLiteral("工资项目总数不能超过20个。"));
        return false;
    }
    load();
    return true;
}

// A row outside the list also gives an empty text, so update() checks the range itself. It tests
// the stored name, so a new name typed by the user does not lift the protection.
QString SalaryItemList::updateRefusal(int row) const
{
    if (row < 0 || row >= m_items.size())
        return {};
    if (m_items.at(row).name == kBasicPayItem)
        return QStringLiteral("不能修改基本工资项目！");
    if (m_items.at(row).name == kPieceWorkItem)
        return QStringLiteral("不能修改计件工资项目！");
    return {};
}

bool SalaryItemList::update(int row, SalaryItem item)
{
    if (row < 0 || row >= m_items.size() || !updateRefusal(row).isEmpty())
        return false;
    // Id and order come from the stored row, so an edit cannot redirect the save to another item
    // or change its place.
    item.id = m_items.at(row).id;
    const int code = save(item, u'U', m_items.at(row).order);
    if (code < 0) {
        inform(code == -4 ? kSameName : kIncomplete);
        return false;
    }
    load();
    return true;
}

// Protected items are refused before the question, items in use only after it. Of the server's
// negative codes, -100 has a message of its own, saying that the data is already used.
bool SalaryItemList::remove(int row)
{
    if (row < 0 || row >= m_items.size())
        return false;
    const SalaryItem item = m_items.at(row);
    if (item.name == kIncomeTaxItem || item.name == kBasicPayItem || item.name == kPieceWorkItem) {
        inform(item.name == kIncomeTaxItem      ? QStringLiteral("该记录涉及个人所得税计算,不能删除。")
                   : item.name == kBasicPayItem ? QStringLiteral("基本工资,不能删除。")
                                                : QStringLiteral("该记录涉及计件工资计算，不能删除。"));
        return false;
    }
    if (!confirmed(QStringLiteral("是否删除当前数据？"))) {
        load();
        return false;
    }
    if (item.enabled()) {
        inform(QStringLiteral("数据正在使用，不能删除！"));
        return false;
    }
    const int code = m_services.ServerExecuteProc(QStringLiteral("P_GZ_DelSalaryItem"), {QStringLiteral("@lId")}, {item.id}, nullptr);
    if (code < 0) {
        inform(code == -100 ? QStringLiteral("数据已经被使用，不能删除！") : QStringLiteral("删除数据出现错误，不能删除！"));
        return false;
    }
    load();
    return true;
}

// Swaps two neighbours with two saves and returns the moved item's new index. Moving row 2 up
// gives the item at index 1 order 3, then the moved item order 2.
int SalaryItemList::move(int row, bool up)
{
    const int other = up ? row - 1 : row + 1;
    if (row < 0 || row >= m_items.size() || other < 0 || other >= m_items.size())
        return -1;
    // The new orders are the grid's row numbers (1-based): the neighbour
    // takes the moved item's row first.
    if (save(m_items.at(other), u'U', row + 1) < 0 || save(m_items.at(row), u'U', other + 1) < 0) {
        // The first save may already be stored when the second fails, so the list is read again to
        // show the order the server now has.
        inform(QStringLiteral("前移数据错误！"));
        load();
        return -1;
    }
    load();
    return other;
}

} // namespace ledra::payroll
