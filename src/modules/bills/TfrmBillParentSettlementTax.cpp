// 结算税率 of a delivery settlement (24): the rate the settled delivery
// lines carry, typed above the list of the partner's delivery bills, read
// back from a stored settlement, and checked (0 .. 100) with the allocation
// before the save (checkSettlementSplit).
#include "modules/bills/TfrmBillParent.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace ledra::bills {

void TfrmBillParent::buildSettlementTaxPanel(QBoxLayout* into)
{
    pnlTax = new QWidget(this);
    pnlTax->setObjectName(QStringLiteral("pnlTax"));
    auto* row = new QHBoxLayout(pnlTax);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("结算税率"), pnlTax));
    edittax = new QLineEdit(pnlTax);
    edittax->setObjectName(QStringLiteral("edittax"));
    row->addWidget(edittax);
    row->addWidget(new QLabel(QStringLiteral("%"), pnlTax));
    row->addStretch(1);
    into->addWidget(pnlTax);
    pnlTax->hide();
    connect(edittax, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_doc->setSettlementTaxRate(text);
        if (m_doc->state().noteChange())
            RefreshCommands();
    });
}

void TfrmBillParent::refreshSettlementTaxPanel(const BillCommands& k)
{
    pnlTax->setVisible(k.receivablePanel && m_doc->formLayout().other.visible);
    edittax->setReadOnly(m_doc->state().readOnly());
    if (edittax->text() != m_doc->settlementTaxRate())
        edittax->setText(m_doc->settlementTaxRate());
}

} // namespace ledra::bills
