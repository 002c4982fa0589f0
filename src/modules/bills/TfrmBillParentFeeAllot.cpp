// The fee allocation panel of the fee bills 160 and 165: 将采购费用
// (按金额比例 / 按数量比例) 分配到商品, over BillFeeAllocation.
#include "modules/bills/BillFeeAllocation.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace ledra::bills {

// Builds and drives the panel that spreads purchase fees over the goods of a fee bill, by amount
// or by quantity. The panel is built hidden, and the refresh decides whether it shows and can be
// used. The button allocates by the radio button checked at that moment, while a click on a radio
// button stores the basis in the document and clears the shares, so the allocation has to be run
// again. Both handlers leave other bill types alone and refresh the commands when noteChange()
// returns true.
void TfrmBillParent::buildFeeAllotPanel(QBoxLayout* into)
{
    pnlFeeAllot = new QWidget(this);
    pnlFeeAllot->setObjectName(QStringLiteral("pnlFeeAllot"));
    auto* row = new QHBoxLayout(pnlFeeAllot);
    row->setContentsMargins(0, 0, 0, 0);
    auto* before = new QLabel(QStringLiteral("将采购费用"), pnlFeeAllot);
    rdoTotalScale = new QRadioButton(QStringLiteral("按金额比例"), pnlFeeAllot);
    rdoTotalScale->setObjectName(QStringLiteral("rdoTotalScale"));
    rdoQtyScale = new QRadioButton(QStringLiteral("按数量比例"), pnlFeeAllot);
    rdoQtyScale->setObjectName(QStringLiteral("rdoQtyScale"));
    auto* group = new QButtonGroup(pnlFeeAllot);
    group->addButton(rdoTotalScale);
    group->addButton(rdoQtyScale);
    // setChecked() does not emit clicked, so this default never runs the handler that clears the
    // allocation.
    rdoTotalScale->setChecked(true);
    auto* after = new QLabel(QStringLiteral("分配到商品"), pnlFeeAllot);
    btnFeeAllot = new QPushButton(QStringLiteral("分配"), pnlFeeAllot);
    btnFeeAllot->setObjectName(QStringLiteral("btnFeeAllot"));
    for (QWidget* w : std::initializer_list<QWidget*>{before, rdoTotalScale, rdoQtyScale, after, btnFeeAllot})
        row->addWidget(w);
    row->addStretch(1);
    into->addWidget(pnlFeeAllot);
    pnlFeeAllot->hide();
    connect(btnFeeAllot, &QPushButton::clicked, this, [this] { btnFeeAllotClick(); });
    // clicked is used and not toggled: one choice would toggle both buttons of the pair and run
    // the handler twice.
    for (QRadioButton* r : {rdoTotalScale, rdoQtyScale})
        connect(r, &QRadioButton::clicked, this, [this] { rdoTotalScaleClick(); });
}

void TfrmBillParent::refreshFeeAllotPanel(const BillCommands& k)
{
    // The allocation works on the goods grid, so a layout that hides it hides the panel too,
    // whatever the command state says.
    pnlFeeAllot->setVisible(k.feeAllotPanel && m_doc->formLayout().other.visible);
    for (QWidget* w : std::initializer_list<QWidget*>{rdoTotalScale, rdoQtyScale, btnFeeAllot})
        w->setEnabled(k.feeAllotEnabled && !m_doc->state().readOnly());
}

void TfrmBillParent::btnFeeAllotClick()
{
    if (!isFeeAllocationBill(m_doc->billstyle()))
        return;
    // The flag is true for quantity and false for amount.
    allocateFees(*m_doc, rdoQtyScale->isChecked());
    if (m_doc->state().noteChange())
        RefreshCommands();
}

void TfrmBillParent::rdoTotalScaleClick()
{
    if (!isFeeAllocationBill(m_doc->billstyle()))
        return;
    // Stored as 1 for quantity and 0 for amount. The shares already in the rows belong to the
    // former basis, which is why they are cleared next.
    m_doc->setFeeBasis(rdoQtyScale->isChecked() ? 1 : 0);
    clearFeeAllocation(*m_doc);
    if (m_doc->state().noteChange())
        RefreshCommands();
}

} // namespace ledra::bills
