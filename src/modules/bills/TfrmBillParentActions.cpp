// The bill window's commands that store a bill or change a stored one, bound
// to BillActions: 保存单据, 存为草稿, 修改, 红冲, 删除, 转单, and the question
// asked when a changed bill is closed.
#include "modules/bills/TfrmBillParent.h"

#include "session/TdmClient.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "session/messages/Messages.h"
#include "protocol/client/ServerConnection.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

namespace ledra::bills {

void TfrmBillParent::buildSaveActions()
{
    BillActions& a = *m_actions;
    a.windowTitle = m_billName;
    a.refresh = [this] {
        showHeader();
        RefreshCommands();
    };
    a.startNewBill = [this] { return StartNewBill(); };
    a.showStoredBill = [this](int dcode) {
        m_doc->setDcode(dcode);
        return ShowBill();
    };
    a.confirm = [this](const QString& text) { sbStatus->showMessage(text); };
    a.clearBillLists = [this] { m_rowFill->clearBillLists(); };
    a.readPartnerPriceLevel = [this] { m_rowFill->readPartnerPriceLevel(m_doc->headValue(hfPartner)); };
    a.closeWindow = [this] {
        m_actions->Closing = true;
        close();
    };
    a.askText = [this](const QString& caption, const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };

    // In the tool bar after 新增 and 取消, before the navigation.
    QAction* before = acFirst;
    auto action = [&](const char* name, const QString& text, auto slot) {
        auto* act = new QAction(text, this);
        act->setObjectName(QLatin1StringView(name));
        ToolBar->insertAction(before, act);
        connect(act, &QAction::triggered, this, slot);
        return act;
    };
    acModify = action("acModify", QStringLiteral("修  改(&M)"), [this] { BeginModify(); });
    acSave = action("acSave", QStringLiteral("保存单据"), [this] {
        m_actions->AfterSaveAction = -1;
        SaveCurrentBill();
    });
    acSaveAs = action("acSaveAs", QStringLiteral("另存为(&A)"), [this] { StoreAsDraft(); });
    acRed = action("acRed", QStringLiteral("红  冲(&R)"), [this] { RedReverse(); });
    acDelete = action("acDelete", QStringLiteral("删除(&D)"), [this] { DeleteCurrentBill(); });
    buildAuditCommands();
    acTransferBill = action("acTransferBill", QStringLiteral("转单(&T)"), [this] { ReopenBill(); });
    ToolBar->insertSeparator(before);
    buildLeaveCommands();
    buildRowAndOrderCommands();
    buildLoadFromOtherCommand();
    buildLoadTemplateCommand();
    bindSettlement();
}

void TfrmBillParent::refreshSaveCommands(const BillCommands& k)
{
    if (!acSave)
        return;
    auto apply = [](QAction* a, const BillCommand& c) {
        a->setVisible(c.visible);
        a->setEnabled(c.enabled);
    };
    apply(acSave, k.save);
    apply(acSaveAs, k.saveAs);
    keepPlace(acModify, k.modify);
    apply(acRed, k.red);
    apply(acDelete, k.deleteBill);
    refreshAuditCommands(k);
    acTransferBill->setEnabled(m_doc->dcode() > 0);
    apply(acViewVoucher, k.viewVoucher);
    refreshRowAndOrderCommands(k);
    refreshLoadFromOtherCommand(k);
    refreshLoadTemplateCommand(k);
}

namespace {

// The cell being edited in a grid gets its text and line calculation.
void completeEdit(billgrid::TGeneralWGrid& grid)
{
    const int row = grid.Model().GetCurrentRow();
    const int kind = grid.Model().GetCurrentKind();
    if (row > 0 && kind >= 0 && grid.isVisible())
        grid.RecalcCell(kind, row);
}

// An operation whose connection went on the way: told once, the window
// stays as the operation left it.
template <typename F> bool whileConnected(F&& operation)
{
    try {
        return operation();
    } catch (const ConnectionError&) {
    } catch (const client::NotConnectedError&) {
    }
    forms::ShowMsg(BillActions::connectionLostText(), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
    return false;
}

} // namespace

void TfrmBillParent::completeEdits()
{
    completeEdit(*MainGrid);
    completeEdit(*OtherGrid);
}

// Each command first completes the cell being edited in both grids.
bool TfrmBillParent::runAction(bool (BillActions::*operation)())
{
    completeEdits();
    forms::BusyCursor busy;
    const bool done = whileConnected([&] { return ((*m_actions).*operation)(); });
    showHeader();
    RefreshCommands();
    return done;
}

bool TfrmBillParent::StoreAsDraft()
{
    completeEdits();
    forms::BusyCursor busy;
    const bool done = whileConnected([&] { return m_actions->StoreAsDraft(m_doc->returnFromSource()); });
    showHeader();
    RefreshCommands();
    return done;
}

bool TfrmBillParent::ReopenBill()
{
    completeEdits();
    OpenBill(services().dataModule(), m_doc->dcode(), m_doc->isOrder(), false);
    return true;
}

void TfrmBillParent::closeEvent(QCloseEvent* e)
{
    if (!m_actions->Closing) {
        // A save made on the way out neither reloads the bill nor starts a new one.
        m_actions->AfterSaveAction = 1;
        const int answer = m_actions->AskSaveBeforeLeave();
        m_actions->AfterSaveAction = -1;
        if (answer != 0) {
            e->ignore();
            return;
        }
    }
    TfrmMDIParent::closeEvent(e);
}

} // namespace ledra::bills
