// The allocation of a receipt, payment or adjustment in the bill window:
// 自动分配 over the listed open bills, and the allocation stored after the
// post (BillSettlement).
#include "modules/bills/TfrmBillParent.h"

#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillSettlement.h"
#include "session/TdmClient.h"

#include <QtWidgets/QToolBar>

namespace ledra::bills {

void TfrmBillParent::bindSettlement()
{
    acAutoAllocate = new QAction(QStringLiteral("自动分配"), this);
    acAutoAllocate->setObjectName(QStringLiteral("btnAuto"));
    ToolBar->insertAction(acFirst, acAutoAllocate);
    connect(acAutoAllocate, &QAction::triggered, this, [this] { AutoAllocate(); });
    acAutoAllocate->setVisible(settlesOpenBills(billstyle()));

    // The post's own follow-ups run after the allocation is stored.
    BillActions::Hook posted = m_actions->hooks.afterPost;
    m_actions->hooks.afterPost = [this, posted](BillActions::Action action, int dcode, bool& allow, int style) {
        if (listsBillsToSettle(*m_doc))
            saveSettlement(services().dataModule(), *m_doc, dcode, true);
        if (posted)
            posted(action, dcode, allow, style);
    };
}

void TfrmBillParent::AutoAllocate()
{
    completeEdits();
    if (m_doc->state().readOnly() || !listsBillsToSettle(*m_doc))
        return;
    const int b = billstyle();
    const double amount = (b == 4 || b == 66) ? StrToMoney(m_doc->headValue(hfAccountTotal)) : m_doc->mainGrid().GetColumnTotal(385);
    autoAllocate(*m_doc, amount);
    if (m_doc->state().noteChange())
        RefreshCommands();
}

} // namespace ledra::bills
