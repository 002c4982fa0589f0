#pragma once

#include "forms/base/TfrmDialogParent.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::desktop {

// The warning list ("报警簿"): the goods whose stock lies beyond their limits
// (kind 0, "库存报警") and the receivables past their due date (kind 1,
// "超期应收款").
class TfrmWarnList : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmWarnList(client::TdmClient& dm, QWidget* parent = nullptr);

    int kind() const { return m_kind; }
    // Lists the current kind: its columns, slots and procedure, then the rows.
    void LoadList();
    // What the tree's node of that index lists.
    void selectKind(int kind);

    QTreeWidget* trvList = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExit = nullptr;
    QCheckBox* chbSet = nullptr;

private:
    void chbSetClicked(bool ticked);

    client::TdmClient& m_dm;
    int m_kind = 0;
};

// False without showing anything while the account set is not opened.
bool ShowWarnList(client::TdmClient& dm, QWidget* parent);

} // namespace ledra::desktop
