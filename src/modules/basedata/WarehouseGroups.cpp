/*
 * Keeps the groups of one set, the warehouses and their check marks, and passes changes to one
 * stored procedure whose mode letter picks the operation. The marks belong to the group in
 * m_current: loadMembers sets them from the server and saveMembers writes them back and clears
 * them. Switching groups therefore means saving first, then changing m_current, then loading.
 * listGroups has to run before listWarehouses, which loads the members of the group chosen there.
 */
#include "modules/basedata/WarehouseGroups.h"

#include "session/ClientDataSet.h"
#include "common/format/NumberRead.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/messages/Messages.h"
#include "modules/basedata/RowFields.h"

namespace ledra::basedata {
namespace {

const QString kProcedure = QStringLiteral("Suc_Zu11");

// The names must keep the order of the value lists passed with them. The member read spells the
// group parameter with a capital Z, the other calls with a small one.
QStringList names(bool memberRead)
{
    return {QStringLiteral("@cMode"),
            QStringLiteral("@lMode"),
            QStringLiteral("@szwh_mc"),
            QStringLiteral("@szdataid"),
            memberRead ? QStringLiteral("@Zu_ID") : QStringLiteral("@zu_ID"),
            QStringLiteral("@Oper_ID")};
}

int groupNumber(const QString& id)
{
    // Unreadable or empty text becomes 0, which loadMembers takes as no group. The sign is kept,
    // so "-2" gives -2.
    return StrToIntSigned(id.trimmed()).valueOr(0);
}

} // namespace

WarehouseGroups::WarehouseGroups(forms::FrameworkServices& services, QChar setCode, bool mayBeSkipped)
    : m_services(services)
    , m_set(setCode)
    , m_mayBeSkipped(mayBeSkipped)
{
}

QString WarehouseGroups::defaultGroupId(QChar setCode)
{
    if (setCode == u'A')
        return QStringLiteral("-2");
    if (setCode == u'G')
        return QStringLiteral("-1");
    return QStringLiteral("-3");
}

QString WarehouseGroups::warehouseItemText(int index, const QString& name)
{
    const int position = index + 1;
    // One-digit positions get a blank before the colon to line up: index 0 gives "1 :" and index 9
    // gives "10:" before the name.
    return QString::number(position) + (position < 10 ? QStringLiteral(" :") : QStringLiteral(":")) + name;
}

int WarehouseGroups::exec(QChar mode, const QString& name, const QString& warehouse, const QString& group)
{
    // How to read the result depends on the mode: addGroup takes a value above 0 as success, while
    // member writes and the delete take 0.
    return m_services.ServerExecuteProc(kProcedure, names(false),
                                        {QString(mode), QString(m_set), name, warehouse, groupNumber(group),
                                         m_services.dataModule().login().LoginOperatorId},
                                        nullptr);
}

bool WarehouseGroups::listGroups()
{
    client::ClientDataSet rows(QStringLiteral("cdsGroups"));
    const int code = m_services.ServerOpenProc(kProcedure, names(false),
                                               {QStringLiteral("M"), QString(m_set), QString(), QString(), 0,
                                                m_services.dataModule().login().LoginOperatorId},
                                               rows);
    // Leaves before anything is changed, so the groups and the current id stay as they were.
    if (code == 2 && m_mayBeSkipped)
        return false;
    m_groups.clear();
    for (rows.first(); !rows.eof(); rows.next())
        m_groups.append({fieldText(rows, u"zu_name").trimmed(), fieldText(rows, u"zu_ID").trimmed()});
    if (m_groups.isEmpty()) {
        m_selected = -1;
        setCurrentGroupId(defaultGroupId(m_set));
    } else {
        // Of 3 groups, itemIndex 2 selects the last one; 0, -1 or 3 falls back to the first.
        m_selected = itemIndex > 0 && itemIndex < m_groups.size() ? itemIndex : 0;
        setCurrentGroupId(m_groups[m_selected].id);
    }
    return true;
}

void WarehouseGroups::listWarehouses()
{
    client::ClientDataSet rows(QStringLiteral("cdsWarehouses"));
    m_services.ServerOpenProc(kProcedure, names(false),
                              {QStringLiteral("N"), QString(m_set), QString(), QString(), QStringLiteral("0"),
                               m_services.dataModule().login().LoginOperatorId},
                              rows);
    m_warehouses.clear();
    for (rows.first(); !rows.eof(); rows.next())
        m_warehouses.append({fieldText(rows, u"wh_mc").trimmed(), fieldText(rows, u"dataid").trimmed(), false});
    // The new entries start unchecked, so the members of the current group are marked again.
    loadMembers();
}

int WarehouseGroups::checkedCount() const
{
    int n = 0;
    for (const Warehouse& w : m_warehouses)
        n += w.checked ? 1 : 0;
    return n;
}

void WarehouseGroups::setCurrentGroupId(const QString& id)
{
    m_current = id;
    // loadMembers sets marks and clears none. Whoever changes the group must have cleared the old
    // marks before, as saveMembers and deleteGroup do.
    loadMembers();
}

void WarehouseGroups::loadMembers()
{
    // The negative default ids pass this test and are asked for like a stored group; blank,
    // unreadable and 0 are not.
    if (m_current.trimmed().isEmpty() || groupNumber(m_current) == 0 || m_warehouses.isEmpty())
        return;
    client::ClientDataSet rows(QStringLiteral("cdsMembers"));
    m_services.ServerOpenProc(kProcedure, names(true),
                              {QStringLiteral("R"), QString(m_set), QString(), QString(), groupNumber(m_current),
                               m_services.dataModule().login().LoginOperatorId},
                              rows);
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString member = fieldText(rows, u"dataid").trimmed();
        for (Warehouse& w : m_warehouses)
            if (w.id == member)
                w.checked = true;
    }
}

bool WarehouseGroups::setChecked(int index, bool checked)
{
    if (index < 0 || index >= m_warehouses.size())
        return false;
    m_warehouses[index].checked = checked;
    // The mark is set before counting: with 20 checked, one more makes 21 and is taken back.
    // Removing a mark is not limited.
    if (checked && checkedCount() > kMaxGroupMembers) {
        m_warehouses[index].checked = false;
        forms::ShowMsg(QStringLiteral("最多只能选20项,选择无效！"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    return true;
}

bool WarehouseGroups::saveMembers()
{
    if (m_current.trimmed().isEmpty())
        return false;
    bool ok = true;
    int members = 0;
    // The default ids of a set ("-1", "-2", "-3") name no stored group:
    // there are no members to write.
    if (groupNumber(m_current) > 0) {
        for (int i = int(m_warehouses.size()) - 1; i >= 0; --i) {
            const Warehouse& w = m_warehouses[i];
            if (w.checked && ++members > kMaxGroupMembers)
                break;
            if (exec(w.checked ? u'I' : u'T', QString(), w.id, m_current) != 0)
                ok = false;
        }
    }
    // Cleared even after a failure, because the marks of the next group are added to whatever
    // stands here.
    for (Warehouse& w : m_warehouses)
        w.checked = false;
    return ok;
}

void WarehouseGroups::clickGroup(int index)
{
    if (index < 0 || index >= m_groups.size() || m_groups[index].id == m_current)
        return;
    // Must come before m_current changes, as saveMembers writes to the group named there.
    saveMembers();
    m_selected = index;
    setCurrentGroupId(m_groups[index].id);
}

bool WarehouseGroups::addGroup(const QString& name)
{
    itemIndex = m_groups.isEmpty() ? -1 : m_selected;
    if (name.trimmed().isEmpty())
        return false;
    if (exec(u'A', name.trimmed(), QString(), QStringLiteral("0")) <= 0)
        return false;
    // The shown group's marks are saved before the lists are read again. itemIndex, set above,
    // keeps that group selected instead of the new one.
    saveMembers();
    listGroups();
    loadMembers();
    return true;
}

bool WarehouseGroups::deleteGroup()
{
    if (m_selected < 0 || m_selected >= m_groups.size())
        return false;
    const bool deleted = exec(u'D', QString(), QString(), m_current) == 0;
    if (deleted)
        m_groups.removeAt(m_selected);
    // Happens after a refused delete too: the marks go and the first group is shown, its members
    // loaded afresh.
    for (Warehouse& w : m_warehouses)
        w.checked = false;
    if (!m_groups.isEmpty()) {
        m_selected = 0;
        setCurrentGroupId(m_groups.first().id);
    } else {
        m_selected = -1;
        m_current = m_set == u'G' ? QStringLiteral("-2") : QStringLiteral("-1");
    }
    return deleted;
}

bool WarehouseGroups::choose()
{
    if (m_current.trimmed().isEmpty() || m_current.trimmed() == u"0")
        m_current = defaultGroupId(m_set);
    // With a default id saveMembers writes nothing and returns true, so the dialog can close when
    // there is no stored group.
    return saveMembers();
}

} // namespace ledra::basedata
