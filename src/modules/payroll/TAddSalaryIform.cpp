/*
 * Edits one salary item on a copy held by the dialog. The constructor fills the widgets from that
 * copy; changing the type or picking an account writes the account into the copy at once, while
 * name, state and type are read from the widgets only on confirmation. EditSalaryItemDialog runs
 * the dialog modally and hands the copy back after acceptance. Nothing is stored on the server
 * here: the caller does that with the item it gets back.
 */
#include "modules/payroll/TAddSalaryIform.h"

#include "common/payroll/SalaryItems.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/payroll/PayrollMessages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace ledra::payroll {

TAddSalaryIform::TAddSalaryIform(client::TdmClient& dm, QChar mode, const SalaryItem& item, const QString& accruedId,
                                 const QString& accruedName, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_item(item)
    , m_accruedId(accruedId)
    , m_accruedName(accruedName)
{
    setObjectName(QStringLiteral("AddSalaryIform"));
    // Id and name fall back separately, so a new item starts on the accrued-wages account and a
    // stored one keeps what it has.
    if (m_item.accountId.isEmpty())
        m_item.accountId = accruedId;
    if (m_item.accountName.isEmpty())
        m_item.accountName = accruedName;
    auto* form = new QFormLayout(this);
    edtname1 = new QLineEdit(this);
    edtname1->setObjectName(QStringLiteral("edtname1"));
    edtname1->setMaxLength(kMaxSalaryItemName);
    form->addRow(QStringLiteral("名称"), edtname1);
    auto* rgType = new QGroupBox(QStringLiteral("类型"), this);
    rbIncome = new QRadioButton(QStringLiteral("&1 增项"), rgType);
    rbDeduction = new QRadioButton(QStringLiteral("&2 减项"), rgType);
    auto* types = new QHBoxLayout(rgType);
    types->addWidget(rbIncome);
    types->addWidget(rbDeduction);
    form->addRow(rgType);
    ckbstate = new QCheckBox(QStringLiteral("正在使用"), this);
    form->addRow(ckbstate);
    AEdit1 = new QLineEdit(m_item.accountName, this);
    AEdit1->setReadOnly(true);
    btnAccount = new QPushButton(QStringLiteral("..."), this);
    auto* account = new QHBoxLayout;
    account->addWidget(AEdit1);
    account->addWidget(btnAccount);
    form->addRow(QStringLiteral("分配科目"), account);
    form->addRow(new QLabel(QStringLiteral("注意：项目名称的第一个字符只能是A到Z的字母或者汉字。"), this));
    btbyes = new QPushButton(QStringLiteral("确定(&O)"), this);
    btbno = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btbyes);
    buttons->addWidget(btbno);
    form->addRow(buttons);

    // Any mode other than 'A' is treated as a change.
    if (mode == u'A') {
        setWindowTitle(QStringLiteral("增加工资项目"));
        rbIncome->setChecked(true);
        ckbstate->setChecked(true);
    } else {
        setWindowTitle(QStringLiteral("修改工资项目信息"));
        m_taxItem = item.name == kIncomeTaxItem;
        if (m_taxItem) {
            // Shown from the constructor, so the message comes up before the dialog itself is
            // visible.
            inform(QStringLiteral("本项目涉及个人所得税计算，只能修改分配科目。"));
            edtname1->setEnabled(false);
            rgType->setEnabled(false);
            ckbstate->setEnabled(false);
        }
        edtname1->setText(item.name);
        (item.income() ? rbIncome : rbDeduction)->setChecked(true);
        ckbstate->setChecked(item.enabled());
    }
    // Set by hand because typeChosen() is connected only below. Filling in a stored income item
    // therefore does not overwrite its account.
    AEdit1->setEnabled(rbDeduction->isChecked());
    btnAccount->setEnabled(rbDeduction->isChecked());
    // One connection covers both directions: the two buttons share a group box and exclude each
    // other, so each change of type also toggles rbIncome.
    connect(rbIncome, &QRadioButton::toggled, this, &TAddSalaryIform::typeChosen);
    connect(btnAccount, &QPushButton::clicked, this, &TAddSalaryIform::pickAccount);
    connect(btbyes, &QPushButton::clicked, this, &TAddSalaryIform::btbyesClick);
    connect(btbno, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddSalaryIform::typeChosen()
{
    const bool deduction = rbDeduction->isChecked();
    AEdit1->setEnabled(deduction);
    btnAccount->setEnabled(deduction);
    // Going back to income drops a picked account for the accrued-wages one; going to deduction
    // keeps the current account as the starting point.
    if (!deduction) {
        m_item.accountId = m_accruedId;
        m_item.accountName = m_accruedName;
        AEdit1->setText(m_accruedName);
    }
}

void TAddSalaryIform::pickAccount()
{
    accounts::TAtypeBase chosen;
    if (!accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), AEdit1->text(), chosen, 0, false, false, QString(), false, this))
        return;
    // Id, name and shown text must change together, since btbyesClick() takes the name back from
    // AEdit1.
    m_item.accountId = chosen.dataid;
    m_item.accountName = chosen.wh_mc;
    AEdit1->setText(chosen.wh_mc);
}

void TAddSalaryIform::btbyesClick()
{
    // The tax item skips the name check and keeps its name, state and type from m_item; only the
    // account can differ.
    if (!m_taxItem) {
        const QString refusal = salaryItemNameRefusal(edtname1->text());
        if (!refusal.isEmpty()) {
            inform(refusal);
            edtname1->setFocus();
            // Returning without accept() keeps the dialog open with the entries intact.
            return;
        }
        m_item.name = edtname1->text().trimmed();
        m_item.state = ckbstate->isChecked() ? QStringLiteral("Enabled") : QStringLiteral("UnEnabled");
        m_item.type = rbIncome->isChecked() ? u'I' : u'D';
    }
    m_item.accountName = AEdit1->text();
    accept();
}

bool EditSalaryItemDialog(client::TdmClient& dm, QChar mode, SalaryItem& item, const QString& accruedId, const QString& accruedName,
                          QWidget* parent)
{
    TAddSalaryIform dialog(dm, mode, item, accruedId, accruedName, parent);
    if (dialog.exec() != QDialog::Accepted) {
        // A cancelled dialog empties the caller's name and leaves its other fields alone, so
        // callers should pass a copy and not a list element.
        item.name.clear();
        return false;
    }
    item = dialog.item();
    return true;
}

} // namespace ledra::payroll
