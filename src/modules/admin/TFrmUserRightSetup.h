#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/admin/DataRightsSetup.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace ledra::admin {

// "基本信息权限": the operator tree, the kind choice and the level grid
// with its marks, thin over DataRightsSetup.
class TFrmUserRightSetup : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFrmUserRightSetup(client::TdmClient& dm, QWidget* parent = nullptr);
    DataRightsSetup& logic() { return m_logic; }
    QTreeWidget* operatorTree() const { return m_tree; }
    QComboBox* kindBox() const { return m_kinds; }
    QComboBox* viewBox() const { return m_views; }
    QLabel* listNote() const { return m_listNote; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* copyButton() const { return m_copy; }
    // The operator picker of "复制"; replaced by tests.
    std::function<QString()> pickOperator;
    void fillGrid();
    void gridDoubleClick(int row);

private:
    DataRightsSetup m_logic;
    QTreeWidget* m_tree = nullptr;
    QComboBox* m_kinds = nullptr;
    QComboBox* m_views = nullptr;
    QLabel* m_listNote = nullptr;
    QLabel* m_operatorLabel = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_copy = nullptr;
};

void ShowDataRights(client::TdmClient& dm, QWidget* parent);

} // namespace ledra::admin
