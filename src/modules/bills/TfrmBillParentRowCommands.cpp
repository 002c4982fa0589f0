// The bill window's commands on a row and on an order as a whole: 删除一行
// (in the grids' menu and Ctrl+Del), 终止执行 and 估价冲回转采购 (the tool bar).
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmRPProcess.h"

#include "controls/billgrid/GeneralWGrid.h"
#include "session/TdmClient.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>

namespace ledra::bills {

// Creates the commands that delete a row, force-close an order, turn an estimate into a purchase
// and open the receipt process, and keeps their state in step with BillCommands. It also has the
// print, view and edit commands built, and its refresh passes on to the print and view ones. The
// handlers that work on the bill's content finish open edits first, then leave the work to
// m_rowFill or m_actions.
void TfrmBillParent::buildRowAndOrderCommands()
{
    acDeleteRow = new QAction(QStringLiteral("删除一行"), this);
    acDeleteRow->setObjectName(QStringLiteral("acDeleteRow"));
    acDeleteRow->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    // The shortcut works while the focus is in a grid or in an editor inside it, and not from the
    // header fields.
    acDeleteRow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (billgrid::TGeneralWGrid* grid : {MainGrid, OtherGrid}) {
        // Both grids share one action, so it is enabled or hidden for both at once. The context
        // menu policy builds the menu from the actions added here.
        grid->addAction(acDeleteRow);
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(acDeleteRow, &QAction::triggered, this, [this] { DeleteCurrentRow(); });

    acForceClose = new QAction(QStringLiteral("终止执行"), this);
    acForceClose->setObjectName(QStringLiteral("acForceClose"));
    ToolBar->insertAction(acFirst, acForceClose);
    connect(acForceClose, &QAction::triggered, this, [this] { ForceCloseOrder(); });
    acESTurn = new QAction(QStringLiteral("估价冲回转采购"), this);
    acESTurn->setObjectName(QStringLiteral("acESTurn"));
    ToolBar->insertAction(acFirst, acESTurn);
    connect(acESTurn, &QAction::triggered, this, [this] { TurnEstimateToPurchase(); });
    // The caption is taken once, from the type the bill has when the commands are built; the
    // refresh does not set it again.
    acRPProcess = new QAction(receiptProcessCaption(billstyle()), this);
    acRPProcess->setObjectName(QStringLiteral("acRPProcess"));
    ToolBar->insertAction(acFirst, acRPProcess);
    connect(acRPProcess, &QAction::triggered, this, [this] {
        completeEdits();
        // A bill without an id yet has no process to open, so the click does nothing.
        if (dcode() > 0)
            OpenRPProcess(services().dataModule(), dcode(), billstyle());
    });
    buildPrintCommands();
    buildViewCommands();
    buildEditAndToolCommands();
}

void TfrmBillParent::refreshRowAndOrderCommands(const BillCommands& k)
{
    acDeleteRow->setVisible(k.deleteRow.visible);
    acDeleteRow->setEnabled(k.deleteRow.enabled);
    acForceClose->setVisible(k.forceClose.visible);
    // A finished order still shows the command, but greyed out.
    acForceClose->setEnabled(k.forceClose.enabled && billStatus() != bsOrderDone);
    acForceClose->setText(k.forceCloseCaption);
    acRPProcess->setVisible(k.rpProcess.visible && hasReceiptProcess(billstyle()));
    acRPProcess->setEnabled(k.rpProcess.enabled);
    acESTurn->setVisible(k.esTurn.visible);
    acESTurn->setEnabled(k.esTurn.enabled);
    refreshPrintCommands(k);
    refreshViewCommands(k);
}

bool TfrmBillParent::DeleteCurrentRow()
{
    // Asked before completeEdits(), so that finishing an edit cannot change which grid the
    // deletion is meant for.
    const bool other = otherGridLast();
    completeEdits();
    if (!m_rowFill->deleteCurrentRow(other))
        return false;
    RefreshCommands();
    return true;
}

int TfrmBillParent::TurnEstimateToPurchase()
{
    completeEdits();
    const int purchase = m_actions->TurnEstimateToPurchase();
    // Zero or less means that no purchase came of it: this window stays open and the caller gets
    // 0.
    if (purchase <= 0)
        return 0;
    client::TdmClient& dm = services().dataModule();
    OpenBill(dm, purchase, false, false);
    dm.GetVchNumber3(34, dm.login().LoginDateText);
    // The purchase is already open in its own right by now; the flag goes up before close() so the
    // closing code sees it.
    m_actions->Closing = true;
    close();
    return purchase;
}

bool TfrmBillParent::ForceCloseOrder()
{
    return runAction(&BillActions::ForceCloseOrder);
}

} // namespace ledra::bills
