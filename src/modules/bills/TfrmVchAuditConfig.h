#pragma once

#include "common/data/DataPacket.h"
#include "forms/base/TfrmDialogParent.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::bills {

// 业务流程控制设置: the bill types as a tree and, for the selected type, its
// audit order and levels; levels are added and changed in the level dialog
// and deleted here.
class TfrmVchAuditConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmVchAuditConfig(client::TdmClient& dm, QWidget* parent = nullptr);

    // Selects the node of the bill type (false when the tree has none).
    bool SelectBillType(int billstyle);
    void Reload();
    // 增加审核级数 / 修改: the level dialog, then the type read again.
    void NewLevel();
    void ModifyLevel();
    // 删除: the current level, after the question.
    void DeleteLevel();
    // How the buttons open the level dialog (replaceable for tests): mode,
    // type, level number, amount, name, order, level id.
    std::function<void(QChar, int, int, double, const QString&, int, int)> editLevel;

    int BillStyle = 0;
    int AuditOrder = 0;
    QTreeWidget* tvLeft = nullptr;
    QLabel* lbAuditOrder = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    QPushButton *BtnNew = nullptr, *BtnModify = nullptr, *BtnDelete = nullptr, *btnExit = nullptr, *btnHelp = nullptr;
    DataPacket Levels;

private:
    void buildTree();
    QVariant levelCell(QStringView field) const;
};

// OpenVchAuditConfig: the set-up window, modal, on the first type.
bool OpenVchAuditConfig(client::TdmClient& dm);

} // namespace ledra::bills
