/*
 * Runs a modal dialog that pays one month's wages and writes the voucher. The inputs are copied
 * into m_payment as they change; choosing a year or month makes m_payment work out its state
 * again, and showTotal brings the amount and the voucher button in line with it. Action1Execute
 * takes the amount once more, calls pay() and refreshes the dialog. ShowPayment checks that the
 * books are opened and keeps the services alive while the dialog runs.
 */
#include "modules/payroll/TfmPayment.h"

#include "forms/base/core/FrameworkServices.h"
#include "forms/help/Help.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {

// The help button's lambda holds services by reference, so services must outlive the dialog.
TfmPayment::TfmPayment(client::TdmClient& dm, forms::FrameworkServices& services, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_payment(services)
{
    setObjectName(QStringLiteral("fmPayment"));
    setWindowTitle(QStringLiteral("支付工资"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* month = new QHBoxLayout;
    udYear = new QSpinBox(this);
    udYear->setRange(1900, 9999);
    cbMonth = new QComboBox(this);
    // Months are added in order, so the combo index is the month minus 1; the code below and
    // monthChanged add the 1 back.
    for (int m = 1; m <= 12; ++m)
        cbMonth->addItem(QString::number(m));
    month->addWidget(udYear);
    month->addWidget(cbMonth);
    form->addRow(QStringLiteral("工资年月："), month);
    TotalEdit = new QLineEdit(this);
    form->addRow(QStringLiteral("金额："), TotalEdit);
    DatePicker = new QDateEdit(this);
    DatePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("制单日期："), DatePicker);
    AEdit = new QLineEdit(this);
    AEdit->setReadOnly(true);
    form->addRow(QStringLiteral("账户名称："), AEdit);
    OpEdit = new QLineEdit(this);
    OpEdit->setReadOnly(true);
    form->addRow(QStringLiteral("经办人："), OpEdit);
    SubjectEdit = new QLineEdit(QStringLiteral("应付工资"), this);
    SubjectEdit->setReadOnly(true);
    form->addRow(QStringLiteral("应付工资科目："), SubjectEdit);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("凭证(&A)"), this);
    BitBtn2 = new QPushButton(QStringLiteral("退出(&X)"), this);
    BitBtn8 = new QPushButton(QStringLiteral("帮助(&H)"), this);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn8})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // The starting values are set before the signals are connected. Otherwise setting the year
    // would already load a month while the combo still stood at its first entry.
    DatePicker->setDate(m_payment.voucherDate);
    udYear->setValue(services.GetLoginDate().year());
    // The clamp keeps the index within the twelve entries: period 0 selects index 0, period 7
    // index 6 and period 13 index 11.
    cbMonth->setCurrentIndex(std::clamp(services.GetAccPeriod(), 1, 12) - 1);
    m_payment.chooseMonth(udYear->value(), cbMonth->currentIndex() + 1);
    showTotal();

    connect(cbMonth, &QComboBox::currentIndexChanged, this, &TfmPayment::monthChanged);
    connect(udYear, &QSpinBox::valueChanged, this, &TfmPayment::monthChanged);
    // leaveAmount() may change m_payment.amount, so the edit is written back from it after the
    // user leaves the field.
    connect(TotalEdit, &QLineEdit::editingFinished, this, [this] {
        m_payment.amount = TotalEdit->text();
        m_payment.leaveAmount();
        TotalEdit->setText(m_payment.amount);
    });
    connect(DatePicker, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_payment.voucherDate = d; });
    // The pickers' buttons of the two edits (Enter in them picks as well).
    const QIcon pick = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    connect(AEdit->addAction(pick, QLineEdit::TrailingPosition), &QAction::triggered, this, &TfmPayment::AEditButtonClick);
    connect(OpEdit->addAction(pick, QLineEdit::TrailingPosition), &QAction::triggered, this, &TfmPayment::OpEditButtonClick);
    connect(AEdit, &QLineEdit::returnPressed, this, &TfmPayment::AEditButtonClick);
    connect(OpEdit, &QLineEdit::returnPressed, this, &TfmPayment::OpEditButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmPayment::Action1Execute);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn8, &QPushButton::clicked, this, [&services] { forms::ShowHelp(services.GetFunctionHelp(QStringLiteral("支付工资"))); });
}

// showTotal overwrites the amount field, so an amount typed for the previous month does not stay
// on screen.
void TfmPayment::monthChanged()
{
    m_payment.chooseMonth(udYear->value(), cbMonth->currentIndex() + 1);
    showTotal();
}

// Copies from m_payment to the widgets only; text still in the field has to be stored in m_payment
// first or it is lost.
void TfmPayment::showTotal()
{
    TotalEdit->setText(m_payment.amount);
    BitBtn1->setEnabled(m_payment.canPay());
}

void TfmPayment::AEditButtonClick()
{
    PickedRecord account;
    if (!pickRecord(m_dm, u'A', account, this))
        return;
    m_payment.accountId = account.id;
    // The code and name are joined for display, so code 1002 with name 银行 reads "1002 银行";
    // accountId is kept apart from this text.
    m_payment.accountText = account.code + u' ' + account.name;
    AEdit->setText(m_payment.accountText);
    // Focus leads from the account to the handler, and OpEditButtonClick leads on to the amount.
    OpEdit->setFocus();
}

void TfmPayment::OpEditButtonClick()
{
    PickedRecord handler;
    if (!pickRecord(m_dm, u'E', handler, this))
        return;
    m_payment.handlerId = handler.id;
    m_payment.handlerName = handler.name;
    OpEdit->setText(m_payment.handlerName);
    TotalEdit->setFocus();
}

void TfmPayment::Action1Execute()
{
    // The amount is read again because this method can be called while the field still has focus,
    // before editingFinished has stored the text.
    m_payment.amount = TotalEdit->text();
    m_payment.leaveAmount();
    const qint64 voucher = m_payment.pay();
    if (voucher >= 0)
        showWrittenVoucher(voucher, QStringLiteral("工资已支付成功！"));
    // Runs after a failed payment too, so the amount and the button reflect m_payment's state
    // after either outcome.
    showTotal();
}

void ShowPayment(client::TdmClient& dm)
{
    client::DataModuleServices calls(dm);
    if (forms::IniOverUnset(calls)) {
        inform(QStringLiteral("系统还未开账，不能使用该模块！"));
        return;
    }
    // Declared before the dialog so that it is destroyed after it; the dialog keeps using it until
    // exec() returns and its destructor has run.
    forms::FrameworkServices services(dm);
    TfmPayment dialog(dm, services);
    forms::WriteSysLog(calls, QStringLiteral("进入支付工资!"));
    dialog.exec();
}

} // namespace ledra::payroll
