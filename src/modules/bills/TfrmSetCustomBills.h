#pragma once

#include "forms/base/TfrmDialogParent.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace ledra::bills {

// 自定义单据权限设置: the operators in a tree of departments and, for the
// chosen one, the custom bill types he may use; each change stored at once.
class TfrmSetCustomBills : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmSetCustomBills(client::TdmClient& dm, QWidget* parent = nullptr);

    // Selects the operator's node (false when the tree has none).
    bool ChooseOperator(const QString& operatorId);
    // A double-click on the row (1-based): marks and grants, or clears and withdraws.
    void ToggleRow(int row);
    void MarkAll();
    void ClearAll();
    bool marked(int row) const;

    QString OperatorId;
    QTreeWidget* tvLeft = nullptr;
    QTableWidget* GrdMain = nullptr;
    QLabel* llEtype = nullptr;
    QPushButton *btnSelect = nullptr, *btnClearAll = nullptr, *GBitbtn5 = nullptr;

private:
    void buildTree();
    void loadMarks();
    void setMark(int row, bool on);
};

bool OpenCustomBillRights(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::bills
