#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/BankReconciliation.h"
#include "session/DataModuleServices.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// The bank reconciliation "银行对账" over BankReconciliation: the bank
// journal above, the bank's statement below, the automatic matching under
// its conditions, the lines picked by a double click and checked by hand,
// the save on the check date and the cancellation of a range.
class TfrmBankCheck : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    QPushButton* btnHelp = nullptr;
    explicit TfrmBankCheck(client::TdmClient& dm, QWidget* parent = nullptr);
    bool chooseAccount(const QString& id, const QString& code, const QString& name);
    void btnConditionsClick();
    void btnAutoCheckClick();
    void btnHandCheckClick();
    void btnSaveClick();
    // Asks the range and, after the question, opens its reconciled lines again.
    void btnCancelCheckClick();
    void cancelRange(const QDate& from, const QDate& to);
    // A double click on a row of the journal (1) or the statement (2).
    void pickRow(int list, int row);
    void reload();
    bool modified() const { return m_modified; }

    unsigned conditions = kMatchAmount; // set each time the window opens
    QLineEdit* edtSubject = nullptr;
    QDateEdit* dtpCheckDate = nullptr;
    QCheckBox* chkHaveChecked = nullptr;
    // "正在对账": shown while the automatic matching runs, a step a journal line.
    QWidget* pnlProgress = nullptr;
    QProgressBar* prbCheck = nullptr;
    QTableWidget* DailyGrid = nullptr;
    QTableWidget* CheckGrid = nullptr;
    QPushButton *btnConditions = nullptr, *btnHandCheck = nullptr, *btnAutoCheck = nullptr, *btnCancelCheck = nullptr, *btnSave = nullptr,
                *btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillGrids();
    void pickAccount();

    client::TdmClient& m_dm;
    client::DataModuleServices m_services;
    BankReconciliation m_reconciliation;
    bool m_modified = false;
    QDate m_cancelFrom, m_cancelTo;
};

// The entry of "银行对账": refused with server message 2192 while the
// cashier is not started; the pending marks of an earlier opening return
// to open.
TfrmBankCheck* ShowBankCheck(client::TdmClient& dm);

} // namespace ledra::cashier
