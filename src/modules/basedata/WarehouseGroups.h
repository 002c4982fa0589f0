#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The warehouse groups of one group set (a one-letter code): listing,
// adding and deleting groups and choosing up to 20 member warehouses, all
// through "Suc_Zu11". Qt Core only; TfrmGroup is the window on top.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::basedata {

inline constexpr int kMaxGroupMembers = 20;

class WarehouseGroups {
public:
    struct Group {
        QString name;
        QString id;
    };
    struct Warehouse {
        QString name;
        QString id;
        bool checked = false;
    };

    WarehouseGroups(forms::FrameworkServices& services, QChar setCode, bool mayBeSkipped);

    // The id used when no group is shown: 'A' "-2", 'G' "-1", others "-3".
    static QString defaultGroupId(QChar setCode);
    // The check list's text of a warehouse at a 0-based position.
    static QString warehouseItemText(int index, const QString& name);

    // Lists the groups; false when the set is empty and may be skipped
    // (the dialog is then not shown and the chosen id is "0").
    bool listGroups();
    void listWarehouses();

    const QList<Group>& groups() const { return m_groups; }
    const QList<Warehouse>& warehouses() const { return m_warehouses; }
    int checkedCount() const;
    const QString& currentGroupId() const { return m_current; }
    // Shows a group: its members are checked (nothing for an empty id or 0).
    void setCurrentGroupId(const QString& id);
    int itemIndex = 0; // the group position to select when the groups are listed again
    int selectedGroup() const { return m_selected; }

    // A check of the warehouse at a position; false (and unchecked again,
    // with the message) for a 21st member.
    bool setChecked(int index, bool checked);
    // Writes the members of the shown group; false when one write failed
    // or no group is shown. Every check is cleared afterwards.
    bool saveMembers();
    // The user clicks a group.
    void clickGroup(int index);
    // A new group of the name (blank: nothing); true when added.
    bool addGroup(const QString& name);
    // Deletes the shown group; true when the server deleted it.
    bool deleteGroup();
    // 选中: true when the dialog may close with the group chosen.
    bool choose();

private:
    int exec(QChar mode, const QString& name, const QString& warehouse, const QString& group);
    void loadMembers();

    forms::FrameworkServices& m_services;
    QChar m_set;
    bool m_mayBeSkipped;
    QList<Group> m_groups;
    QList<Warehouse> m_warehouses;
    QString m_current;
    int m_selected = -1;
};

} // namespace ledra::basedata
