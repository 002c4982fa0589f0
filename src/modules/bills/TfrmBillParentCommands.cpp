// The bill window's commands around leaving and looking on from a bill: Esc,
// the button of 单据编号 and 调阅凭证 (the voucher made from the bill).
#include "modules/bills/TfrmBillParent.h"

#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

namespace ledra::bills {

// Adds the voucher button to the tool bar and the renumber button to the number edit, and handles
// both of them and Esc. Anything but Esc goes on to the base window. The voucher command saves a
// changed bill first, then dispatches the bill's id and type; Esc asks about saving and closes
// only on answer 0. The save code learns where it was called from through AfterSaveAction and
// ViewVoucherSave in m_actions, so both are set before the call and put back afterwards.
void TfrmBillParent::buildLeaveCommands()
{
    acViewVoucher = new QAction(QStringLiteral("调阅凭证(&V)"), this);
    acViewVoucher->setObjectName(QStringLiteral("acViewVoucher"));
    ToolBar->insertAction(acFirst, acViewVoucher);
    connect(acViewVoucher, &QAction::triggered, this, [this] { ViewVoucher(); });

    acNumber = new QAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("新编号"), this);
    acNumber->setObjectName(QStringLiteral("edtNumberBtn"));
    if (QLineEdit* number = headEdit(hfNumber))
        number->addAction(acNumber, QLineEdit::TrailingPosition);
    connect(acNumber, &QAction::triggered, this, [this] { NumberButtonClick(); });
}

void TfrmBillParent::NumberButtonClick()
{
    // A changed bill keeps its number: the button does nothing until the changes are saved or
    // dropped.
    if (m_doc->state().isModified())
        return;
    m_doc->assignBillNumber();
    showHeader();
}

void TfrmBillParent::ViewVoucher()
{
    completeEdits();
    BillActions& a = *m_actions;
    if (m_doc->state().isModified()) {
        // With option 97 off the user is only told to save first and the command ends; with it on,
        // the save is offered here.
        if (!services().dataModule().SysOption(97)) {
            forms::ShowMsg(QStringLiteral("根据您的配置，需要先保存单据，手工引入凭证后才能调阅凭证。"), QString(),
                           forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
            return;
        }
        if (forms::ShowMsg(QStringLiteral("保存单据后才能调阅凭证，是否现在要保存单据？"), QString(), forms::TMsgKind::mkConfirmation,
                           forms::TMsgButton::mbtSave | forms::TMsgButton::mbtCancel)
            != forms::mrSave)
            return;
        // -2 is what the Esc handler sets while it asks; a save started from here must not run
        // under it.
        if (a.AfterSaveAction == -2)
            a.AfterSaveAction = 1;
        a.ViewVoucherSave = true;
        const bool saved = SaveCurrentBill();
        if (!saved) {
            // A failed save leaves the bill open, so the flag is dropped here; after a good save
            // it stays set until the voucher has been dispatched.
            a.ViewVoucherSave = false;
            return;
        }
    }
    client::TFunParams p;
    p.BillId = m_doc->dcode();
    p.BillType = m_doc->billstyle();
    p.Mode = 1;
    client::dispatchAreaCode(client::dcVoucherOfBill, p);
    a.ViewVoucherSave = false;
}

void TfrmBillParent::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) {
        TfrmMDIParent::keyPressEvent(e);
        return;
    }
    if (QLineEdit* number = headEdit(hfNumber))
        number->setFocus();
    // -2 holds just while the question runs; -1 is put back whatever the answer, so a later save
    // does not count as part of leaving.
    m_actions->AfterSaveAction = -2;
    const int answer = m_actions->AskSaveBeforeLeave();
    m_actions->AfterSaveAction = -1;
    if (answer == 0) {
        // Set before close(), so that code run by the close already finds it true.
        m_actions->Closing = true;
        close();
    }
}

} // namespace ledra::bills
