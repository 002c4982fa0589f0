#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/CashierStart.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::cashier {

// The bank openings ("银行存款期初录入") of one bank account: the journal's
// and the statement's opening, the opening items on each side (entered in
// the opening items' journal behind "企业未达账" and "银行未达账") and the
// two adjusted balances; editable until the cashier is started.
class TfrmIniBankAdjust : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    QPushButton* btnHelp = nullptr;
    explicit TfrmIniBankAdjust(client::TdmClient& dm, QWidget* parent = nullptr);
    // Takes a bank account and loads it; false after the class message.
    bool chooseAccount(const QString& id, const QString& code, const QString& name);
    // An opening typed: that side's adjusted balance follows.
    void openingEdited();
    bool saveOpening();
    void btnSaveClick();
    // The opening items of the statement (kind 2, "企业未达账") or of the
    // journal (kind 1, "银行未达账"); the typed openings survive it.
    void showOpeningItems(int kind);
    bool modified() const { return m_modified; }

    QLineEdit* edtSubject = nullptr;
    QLineEdit* edtBankTotal00 = nullptr;  // the journal's opening
    QLineEdit* edtCheckTotal00 = nullptr; // the statement's opening
    QLineEdit *edtBankIn = nullptr, *edtBankOut = nullptr, *edtBankAdjustTotal = nullptr;
    QLineEdit *edtCoIn = nullptr, *edtCoOut = nullptr, *edtCheckAdjustTotal = nullptr;
    QLabel* lblPrompt = nullptr;
    QPushButton* btnCompanyItems = nullptr;
    QPushButton* btnBankItems = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void show(const BankOpening& o);
    void setAccountControls(bool enabled);
    void pickAccount();

    client::TdmClient& m_dm;
    bool m_editable = true;
    bool m_modified = false;
    QString m_accountId, m_accountCode, m_accountName;
    BankOpening m_opening;
};

// The entry of "银行期初录入": refused with server message 2158 while the
// books are not opened.
TfrmIniBankAdjust* ShowBankOpening(client::TdmClient& dm);

} // namespace ledra::cashier
