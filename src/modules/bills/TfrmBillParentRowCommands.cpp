// The bill window's commands on a row and on an order as a whole: 删除一行
// (in the grids' menu and Ctrl+Del) and 终止执行 (the tool bar).
#include "modules/bills/TfrmBillParent.h"

#include "controls/billgrid/GeneralWGrid.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>

namespace ledra::bills {

void TfrmBillParent::buildRowAndOrderCommands()
{
    acDeleteRow = new QAction(QStringLiteral("删除一行"), this);
    acDeleteRow->setObjectName(QStringLiteral("acDeleteRow"));
    acDeleteRow->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    acDeleteRow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (billgrid::TGeneralWGrid* grid : {MainGrid, OtherGrid}) {
        grid->addAction(acDeleteRow);
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(acDeleteRow, &QAction::triggered, this, [this] { DeleteCurrentRow(); });

    acForceClose = new QAction(QStringLiteral("终止执行"), this);
    acForceClose->setObjectName(QStringLiteral("acForceClose"));
    ToolBar->insertAction(acFirst, acForceClose);
    connect(acForceClose, &QAction::triggered, this, [this] { ForceCloseOrder(); });
    buildPrintCommands();
    buildViewCommands();
}

void TfrmBillParent::refreshRowAndOrderCommands(const BillCommands& k)
{
    acDeleteRow->setVisible(k.deleteRow.visible);
    acDeleteRow->setEnabled(k.deleteRow.enabled);
    acForceClose->setVisible(k.forceClose.visible);
    acForceClose->setEnabled(k.forceClose.enabled && billStatus() != bsOrderDone);
    acForceClose->setText(k.forceCloseCaption);
    refreshPrintCommands(k);
    refreshViewCommands(k);
}

bool TfrmBillParent::DeleteCurrentRow()
{
    const bool other = otherGridLast();
    completeEdits();
    if (!m_rowFill->deleteCurrentRow(other))
        return false;
    RefreshCommands();
    return true;
}

bool TfrmBillParent::ForceCloseOrder()
{
    return runAction(&BillActions::ForceCloseOrder);
}

} // namespace ledra::bills
