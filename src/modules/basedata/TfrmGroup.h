#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/basedata/WarehouseGroups.h"

#include <functional>

class QListWidget;

namespace ledra::controls {
class TGBitbtn;
}

// The warehouse groups dialog ("仓库分组"): the groups of one set with
// 新增 and 删除, the warehouses to check, 选中 and 取消.
namespace ledra::basedata {

class TfrmGroup : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmGroup(client::TdmClient& dm, QChar setCode, bool mayBeSkipped, QWidget* parent = nullptr);

    WarehouseGroups& groups() { return m_groups; }
    // Lists the groups; false when the dialog is skipped.
    bool prepare();
    void refreshLists();
    void addClicked();
    void deleteClicked();
    void chooseClicked();

    // Asks the new group's name; false when cancelled.
    std::function<bool(QString& name)> askGroupName;

    QListWidget* lbGroups = nullptr;
    QListWidget* clbWarehouses = nullptr;
    controls::TGBitbtn *btnAdd = nullptr, *btnDelete = nullptr, *btnChoose = nullptr, *btnCancel = nullptr;

private:
    WarehouseGroups m_groups;
    bool m_filling = false;
};

// The group the user picks in a group set: true with its id after 选中,
// true with "0" when the set is empty and may be skipped, false after 取消.
bool SelectWarehouseGroup(client::TdmClient& dm, QString& groupId, bool mayBeSkipped, QChar setCode, QWidget* parent = nullptr);

} // namespace ledra::basedata
