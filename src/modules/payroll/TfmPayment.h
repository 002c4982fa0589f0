#pragma once

#include "modules/payroll/WagePayment.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ledra::client {
class TdmClient;
}

namespace ledra::payroll {

// The dialog "支付工资": the pay month, the amount owed and to pay, the
// voucher date, the paying account and the handler; "凭证" writes the
// payment. The rules are WagePayment's and the server's.
class TfmPayment : public QDialog {
    Q_OBJECT
public:
    TfmPayment(client::TdmClient& dm, forms::FrameworkServices& services, QWidget* parent = nullptr);
    WagePayment& payment() { return m_payment; }
    void Action1Execute();
    void AEditButtonClick();
    void OpEditButtonClick();

    QSpinBox* udYear = nullptr;
    QComboBox* cbMonth = nullptr;
    QLineEdit *TotalEdit = nullptr, *AEdit = nullptr, *OpEdit = nullptr, *SubjectEdit = nullptr;
    QDateEdit* DatePicker = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn8 = nullptr;

private:
    void monthChanged();
    void showTotal();
    client::TdmClient& m_dm;
    WagePayment m_payment;
};

// "ShowPayment": the dialog, modally, once the books are opened.
void ShowPayment(client::TdmClient& dm);

} // namespace ledra::payroll
