#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/accounts/AccountPicker.h"

#include <QtCore/QHash>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra::accounts {

// The account picker's window ("选择科目"): the tree of the picker, the
// filter boxes, the common-account and add buttons.
class TfrmAtypeSelect : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmAtypeSelect(client::TdmClient& dm, AccountPicker& picker, bool allowAdd, QWidget* parent = nullptr);

    // Fills the tree from the picker and selects its preselection.
    void showTree();
    AccountPicker::Node* selectedNode() const;
    // OK's rule: takes the selected node when the picker accepts it.
    bool tryAccept();
    const TAtypeBase& chosen() const { return m_chosen; }

    QTreeWidget* Tree_Atypecw = nullptr;
    QPushButton* BtnCom = nullptr;
    QPushButton* BitBtnAdd = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* BitBtnAddNext = nullptr;
    QGroupBox* pnlFiler = nullptr;
    QList<QCheckBox*> filterBoxes; // cbEType, cbBType, cbClient, cbDep, cbMType, cbQty, cbWaibi, cbleaf
    QPushButton* bbFiler = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addItems(QTreeWidgetItem* parentItem, AccountPicker::Node* node);
    void selectionChanged();
    void commonClicked();
    void addClicked(bool below);

    AccountPicker& m_picker;
    QHash<QTreeWidgetItem*, AccountPicker::Node*> m_nodes;
    TAtypeBase m_chosen;
};

// The account picker: the quick pick, else the window. True with the
// account filled when one was chosen.
bool SelectAccount(client::TdmClient& dm, const QString& parentId, const QString& searchText, TAtypeBase& account, int mode,
                   bool allowParent, bool allowAdd, const QString& filterMask, bool quickPick, QWidget* parent = nullptr);

} // namespace ledra::accounts
