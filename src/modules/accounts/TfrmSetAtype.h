#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/accounts/AccountAttributes.h"

class QButtonGroup;
class QListWidget;
class QPushButton;

namespace ledra::accounts {

// The attribute window ("指定科目科目设置"): the classes as radio items,
// the available and the assigned accounts, the move buttons and the save.
class TfrmSetAtype : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmSetAtype(client::TdmClient& dm, QWidget* parent = nullptr);

    AccountAttributes& attributes() { return m_attributes; }
    void fillLists();

    QButtonGroup* rgTypes = nullptr;
    QListWidget* lbAvailable = nullptr;
    QListWidget* lbAssigned = nullptr;
    QPushButton *btnAssign = nullptr, *btnUnassign = nullptr, *btnAssignAll = nullptr, *btnUnassignAll = nullptr, *btnSave = nullptr,
                *btnCancel = nullptr;

private:
    QList<int> recsOf(QListWidget* list, bool selectedOnly) const;
    AccountAttributes m_attributes;
};

// Opens the attribute window modally.
void ShowAccountAttributes(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::accounts
