#pragma once

#include "modules/vouchers/CurrentBalance.h"
#include "modules/vouchers/LineAuxiliary.h"

#include "forms/base/TfrmDialogParent.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace ledra::client {
class TdmClient;
}

// The voucher window's small dialogs: the line auxiliary items
// (TfrmAsstAcnt), the exchange rate (TfrmModifyRate), the latest balance
// of an account (TfrmSubjectCurBalance) and the voucher asked for by type
// and number (TfrmGetVoucher). Each is made for one call.
namespace ledra::vouchers {

// The rate edit's rule after a change: from the point on (the whole text
// while there is none) at most 7 characters; a longer text loses its last.
QString acceptedRateText(const QString& text);

class TfrmAsstAcnt : public QDialog {
    Q_OBJECT
public:
    TfrmAsstAcnt(client::TdmClient& dm, const AccountFlags& flags, const AuxiliaryRows& rows, bool editable, const LineAuxiliary& rec,
                 QWidget* parent = nullptr);

    QLineEdit* edtDepartment = nullptr;
    QLineEdit* edtEmployee = nullptr;
    QLineEdit* edtCustomer = nullptr;
    QLineEdit* edtSupplier = nullptr;
    QLineEdit* edtMType = nullptr;
    QLineEdit* edtJType = nullptr;
    QLineEdit* edtBillNo = nullptr;
    QLineEdit* edtJDate = nullptr;
    QLineEdit* edtQty = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtTotal = nullptr;
    QRadioButton* rdbDebit = nullptr;
    QList<QLineEdit*> customEdits;

    // A base record picked for a row (the pickers' answer), by the row's letter.
    void takePicked(QChar letter, const QString& id, const QString& name);
    const LineAuxiliary& result() const { return m_result; }
    void btnOkClick();
    void done(int result) override;

private:
    void pick(QChar letter, QLineEdit* edit, bool search);
    // The custom item's text as its kind reads it; false (the focus back on
    // the edit) for a text that is no date.
    bool convertCustomItem(qsizetype index);

    client::TdmClient& m_dm;
    AccountFlags m_flags;
    AuxiliaryRows m_rows;
    LineAuxiliary m_working, m_result;
    QList<CustomItemKind> m_customKinds; // beside customEdits
};

// True when confirmed; then `rec` holds the edited values.
bool EditLineAuxiliary(client::TdmClient& dm, const QString& accountId, bool editable, bool withSettlement, LineAuxiliary& rec,
                       int onlyItem, int ignored, QWidget* parent = nullptr);

// The hints of the accounts the business modules keep (TfrmkcspSubjectHint,
// TfrmRARPSubjectHint): true for "是(&Y)". Ticking "以后不再提示" silences
// both at once ("PZSubjectRPHint" "0").
class TfrmAccountHint : public QDialog {
    Q_OBJECT
public:
    TfrmAccountHint(client::TdmClient& dm, const QString& text, QWidget* parent = nullptr);
    QCheckBox* cbNextShow = nullptr;
};
bool ConfirmStockAccountEntry(client::TdmClient& dm, QWidget* parent = nullptr);
bool ConfirmRPAccountEntry(client::TdmClient& dm, QWidget* parent = nullptr);

class TfrmModifyRate : public QDialog {
    Q_OBJECT
public:
    TfrmModifyRate(double rate, QWidget* parent = nullptr);
    QLineEdit* edtRate = nullptr;
};

// The rate typed, or `rate` when cancelled.
double AskLineExchangeRate(int left, int top, double rate, QWidget* parent = nullptr);

class TfrmSubjectCurBalance : public QDialog {
    Q_OBJECT
public:
    TfrmSubjectCurBalance(const CurrentBalance& balance, bool foreignColumn, QWidget* parent = nullptr);
    QTableWidget* MainGrid = nullptr;
    QLabel* lblAccount = nullptr;
};

// Always false (the dialog only shows).
bool ShowAccountCurrentBalance(client::TdmClient& dm, const QString& accountId, const VoucherDocument::Pending& pending,
                               QWidget* parent = nullptr);

// "凭证定位": a voucher type of the account set's group and a number from 1.
// Enter in the list or the number moves on; it does not answer.
class TfrmGetVoucher : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmGetVoucher(client::TdmClient& dm, QWidget* parent = nullptr);
    QComboBox* cbType = nullptr;
    QSpinBox* seNumber = nullptr;
    QPushButton *btnFind = nullptr, *btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// True after "查 找(&F)" with both set; false (both untouched) otherwise.
bool AskVoucherNumber(client::TdmClient& dm, int& typeId, int& number, QWidget* parent = nullptr);

} // namespace ledra::vouchers
