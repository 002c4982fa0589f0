#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/accounts/AccountEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ledra::accounts {

// The account edit dialog ("会计科目"): its controls mirror the editor's
// entry; the buttons run the editor.
class TfrmACinfoNew : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmACinfoNew(client::TdmClient& dm, AccountEditor& editor, QWidget* parent = nullptr);

    // Controls from the editor and back.
    void showEntry();
    void readEntry();
    void setEditable(bool on);
    // The save button: view state switches to edit, edit state stores.
    void saveClicked();

    QLineEdit *edtName = nullptr, *edtCode = nullptr, *edtMnemonic = nullptr, *edtNotes = nullptr, *edtShortName = nullptr,
              *edtUnit = nullptr;
    QComboBox *cbDirection = nullptr, *cbProject = nullptr, *cbCurrency = nullptr;
    QCheckBox *chkSealed = nullptr, *chkDepartment = nullptr, *chkEmployee = nullptr, *chkClient = nullptr, *chkSupplier = nullptr,
              *chkCashFlow = nullptr, *chkQuantity = nullptr, *chkProject = nullptr, *chkCurrency = nullptr, *chkSettlement = nullptr;
    QPushButton *btnSave = nullptr, *btnCancel = nullptr, *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void navigate(int recNo);
    void updateNavigation();
    void dependants();

    AccountEditor& m_editor;
};

// The base list's account dialog: mode 'A' (a new account below the id),
// 'M' or 'V' on the account; true when anything was stored.
bool EditAccountRecord(client::TdmClient& dm, QChar mode, const QString& accountId, QWidget* parent = nullptr);

} // namespace ledra::accounts
