// The receivable part of a delivery settlement (24), above its list of
// delivery bills: the customer's current receivable (当前应收款), the
// receivable used to settle (用应收款结算 / 应收结算金额, in a panel that stays
// hidden, so nothing is typed into it from the window), and 结算税率, the rate
// the settled delivery lines carry, typed, read back from a stored
// settlement and checked (0 .. 100) with the allocation before the save
// (checkSettlementSplit).
#include "modules/bills/TfrmBillParent.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace ledra::bills {

void TfrmBillParent::buildSettlementTaxPanel(QBoxLayout* into)
{
    btypear = new QWidget(this);
    btypear->setObjectName(QStringLiteral("btypear"));
    auto* row = new QHBoxLayout(btypear);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("当前应收款 : "), btypear));
    btypear2 = new QLabel(btypear);
    btypear2->setObjectName(QStringLiteral("btypear2"));
    row->addWidget(btypear2);

    pnlBtypeCheck = new QWidget(btypear);
    pnlBtypeCheck->setObjectName(QStringLiteral("pnlBtypeCheck"));
    auto* check = new QHBoxLayout(pnlBtypeCheck);
    check->setContentsMargins(0, 0, 0, 0);
    btypecheck = new QCheckBox(QStringLiteral("用应收款结算"), pnlBtypeCheck);
    btypecheck->setObjectName(QStringLiteral("btypecheck"));
    check->addWidget(btypecheck);
    check->addWidget(new QLabel(QStringLiteral("应收结算金额"), pnlBtypeCheck));
    btypeedit = new QLineEdit(pnlBtypeCheck);
    btypeedit->setObjectName(QStringLiteral("btypeedit"));
    btypeedit->setEnabled(false);
    check->addWidget(btypeedit);
    row->addWidget(pnlBtypeCheck);
    pnlBtypeCheck->hide();

    pnlTax = new QWidget(btypear);
    pnlTax->setObjectName(QStringLiteral("pnlTax"));
    auto* tax = new QHBoxLayout(pnlTax);
    tax->setContentsMargins(0, 0, 0, 0);
    tax->addWidget(new QLabel(QStringLiteral("结算税率"), pnlTax));
    edittax = new QLineEdit(pnlTax);
    edittax->setObjectName(QStringLiteral("edittax"));
    tax->addWidget(edittax);
    tax->addWidget(new QLabel(QStringLiteral("%"), pnlTax));
    row->addWidget(pnlTax);
    row->addStretch(1);
    into->addWidget(btypear);
    btypear->hide();

    connect(edittax, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_doc->setSettlementTaxRate(text);
        if (m_doc->state().noteChange())
            RefreshCommands();
    });
    connect(btypecheck, &QCheckBox::toggled, this, [this](bool checked) { btypeedit->setEnabled(checked); });
    connect(btypeedit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_doc->setSettledReceivable(text);
        // Only a shown control changes the bill.
        if (btypeedit->isVisible() && m_doc->state().noteChange())
            RefreshCommands();
    });
    connect(btypeedit, &QLineEdit::editingFinished, this, [this] { btypeeditExit(); });
}

void TfrmBillParent::refreshSettlementTaxPanel(const BillCommands& k)
{
    btypear->setVisible(k.receivablePanel && m_doc->formLayout().other.visible);
    edittax->setReadOnly(m_doc->state().readOnly());
    if (edittax->text() != m_doc->settlementTaxRate())
        edittax->setText(m_doc->settlementTaxRate());
}

void TfrmBillParent::showReceivablePart()
{
    btypear2->setText(m_doc->currentReceivable());
    if (btypeedit->text() != m_doc->settledReceivable())
        btypeedit->setText(m_doc->settledReceivable());
}

void TfrmBillParent::btypeeditExit()
{
    const double settling = m_doc->mainGrid().GetColumnTotal(385) + StrToMoney(btypeedit->text());
    const double settled = m_doc->formLayout().other.visible ? m_doc->grid(true).GetColumnTotal(419) : 0.0;
    if (QLabel* l = m_fields[size_t(hfTotal)].value)
        l->setText(RoundTo4Str(settling));
    if (QLabel* l = m_fields[size_t(hfAssignable)].value)
        l->setText(RoundTo4Str(settling - settled));
}

} // namespace ledra::bills
