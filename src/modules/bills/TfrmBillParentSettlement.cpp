// The allocation of a receipt, payment or adjustment in the bill window:
// the receipt type (收款类型) of receipts and payments, 自动分配 over the
// listed open bills, the allocation stored after the post, and 重新结算 /
// 保存结算 of a posted bill (BillSettlement, BillReceiptTypes).
#include "modules/bills/TfrmBillParent.h"

#include "common/routines/NumberParsers.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDeliverySettle.h"
#include "modules/bills/BillReceiptTypes.h"
#include "modules/bills/BillSettlement.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolBar>

namespace ledra::bills {

// Connects the allocation of receipts, payments and adjustments to open bills with the tool bar
// and with the posting in m_actions. A new bill has its allocation stored by the afterPost hook. A
// posted one goes through ReSettle, which clears the stored allocation and lists the open bills
// again, and then SaveSettle. AllocationPending spans that second path: it opens a read-only bill
// to AutoAllocate, shows the save button and tells m_actions that something is still to be stored.
// The receipt type decides whether a bill settles at all.
void TfrmBillParent::bindSettlement()
{
    acAutoAllocate = new QAction(QStringLiteral("自动分配"), this);
    acAutoAllocate->setObjectName(QStringLiteral("btnAuto"));
    ToolBar->insertAction(acFirst, acAutoAllocate);
    connect(acAutoAllocate, &QAction::triggered, this, [this] { AutoAllocate(); });
    // A first state from the bill type alone; refreshSettlementCommands() later takes the receipt
    // type and the layout into account.
    acAutoAllocate->setVisible(settlesOpenBills(billstyle()));
    acReSettle = new QAction(QStringLiteral("重新结算"), this);
    acReSettle->setObjectName(QStringLiteral("btnReJie"));
    ToolBar->insertAction(acFirst, acReSettle);
    connect(acReSettle, &QAction::triggered, this, [this] { ReSettle(); });
    acSaveSettle = new QAction(QStringLiteral("保存结算"), this);
    acSaveSettle->setObjectName(QStringLiteral("btnSaveJie"));
    ToolBar->insertAction(acFirst, acSaveSettle);
    connect(acSaveSettle, &QAction::triggered, this, [this] { SaveSettle(); });

    // The post's own follow-ups run after the allocation is stored.
    BillActions::Hook posted = m_actions->hooks.afterPost;
    // The hook set earlier is kept by copy and called at the end, since this assignment would
    // otherwise drop it. The id comes from the post itself, not from the document.
    m_actions->hooks.afterPost = [this, posted](BillActions::Action action, int dcode, bool& allow, int style) {
        if (listsBillsToSettle(*m_doc))
            saveSettlement(services().dataModule(), *m_doc, dcode, true);
        // Cleared before the earlier hook runs, so the follow-ups do not find an allocation still
        // pending.
        AllocationPending = false;
        if (posted)
            posted(action, dcode, allow, style);
    };
    m_actions->settlementPending = [this] { return AllocationPending; };
    m_actions->storePendingSettlement = [this] {
        // Nothing allocated yet: the allocation may be made automatically
        // before it is stored; otherwise the bill stays.
        if (!checkSettlementSplit(*m_doc, false)) {
            if (forms::ShowMsg(QStringLiteral("您还没有将分配金额全部分配到单据上,是否由系统自动完成分配？"), QString(),
                               forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo)
                != forms::mrYes)
                return false;
            AutoAllocate();
        }
        // The rows are checked again in there, also after an automatic allocation, and its result
        // decides whether the caller may go on.
        return SaveSettle();
    };
}

void TfrmBillParent::refreshSettlementCommands(const BillCommands& k)
{
    // A type without a rule counts as settling, so the bill type alone decides for it.
    const std::optional<ReceiptTypeRule> rule = receiptTypeRule(billstyle(), m_doc->receiptType());
    acAutoAllocate->setVisible((settlesOpenBills(billstyle()) && (!rule || rule->settles))
                               || (billstyle() == 24 && m_doc->formLayout().other.visible));
    acReSettle->setVisible(k.reJieVisible && settlesOpenBills(billstyle()) && (!rule || rule->settles));
    // Needs both the command state and a re-settlement under way, so the button goes away once the
    // allocation is stored.
    acSaveSettle->setVisible(k.saveJieVisible && AllocationPending);
}

void TfrmBillParent::AutoAllocate()
{
    completeEdits();
    const int b = billstyle();
    if (b == 24) {
        // The customer's shipments the settlement's amount covers, settled whole.
        if (m_doc->state().readOnly() || !m_doc->formLayout().other.visible)
            return;
        allocateDeliveries(services().dataModule(), *m_doc, deliveryAmountToAllocate(*m_doc));
        if (m_doc->state().noteChange())
            RefreshCommands();
        return;
    }
    // A read-only bill may be allocated only while ReSettle has it open; in both cases the bill
    // must list bills to settle.
    if ((m_doc->state().readOnly() && !AllocationPending) || !listsBillsToSettle(*m_doc))
        return;
    // Types 4 and 66 spread the account total of the header, the others the total of column 385 in
    // the main grid.
    const double amount = (b == 4 || b == 66) ? StrToMoney(m_doc->headValue(hfAccountTotal)) : m_doc->mainGrid().GetColumnTotal(385);
    autoAllocate(*m_doc, amount);
    // During a re-settlement the first test is false and noteChange() is not even called, so the
    // posted bill is not noted as changed.
    if (!AllocationPending && m_doc->state().noteChange())
        RefreshCommands();
}

// ---- the receipt type -----------------------------------------------------------

void TfrmBillParent::buildDetailTypeBox(Field& f)
{
    cbxDetailType = new QComboBox(f.box);
    cbxDetailType->setObjectName(QStringLiteral("cbxDetailType"));
    static_cast<QHBoxLayout*>(f.box->layout())->addWidget(cbxDetailType, 1);
    f.box->hide();
    // activated comes from the user's choice alone. Filling the box or setting its index from code
    // does not run detailTypeChosen().
    connect(cbxDetailType, &QComboBox::activated, this, [this](int) { detailTypeChosen(); });
    EnterMovesToNext(cbxDetailType); // cbxDetailTypeKeyDown
}

// Fills the box for types 4 and 66 when the layout shows the field. On false the box keeps the
// items it had.
bool TfrmBillParent::LoadDetailTypes()
{
    const int b = billstyle();
    if ((b != 4 && b != 66) || !m_doc->formLayout().head[hfDetailType].visible)
        return false;
    const QList<ReceiptType> types = bills::LoadDetailTypes(services().dataModule(), b);
    if (types.isEmpty())
        return false;
    cbxDetailType->clear();
    // The number travels as item data, so selection and reading go by number and do not depend on
    // the order of the list.
    for (const ReceiptType& t : types)
        cbxDetailType->addItem(t.name, t.no);
    return true;
}

void TfrmBillParent::SelectDetailTypeItem(int detailNo)
{
    // A number not in the list gives index -1: nothing is selected, and GetDetailType() then
    // returns 0.
    cbxDetailType->setCurrentIndex(cbxDetailType->findData(detailNo));
}

int TfrmBillParent::GetDetailType() const
{
    return cbxDetailType->currentIndex() < 0 ? 0 : cbxDetailType->currentData().toInt();
}

// Brings the account and the second grid in line with the document's receipt type. Without a rule
// nothing changes. With reload false a settling type gets its account but the listed bills stay as
// they are.
void TfrmBillParent::ApplyDetailType(bool reload)
{
    const int b = billstyle();
    const int no = m_doc->receiptType();
    const std::optional<ReceiptTypeRule> rule = receiptTypeRule(b, no);
    if (!rule)
        return;
    client::TdmClient& dm = services().dataModule();
    const QString account = defaultReceiptAccount(dm, b, no);
    // Without a default account both the id and the text are emptied, so the account of the former
    // type does not linger.
    m_doc->setHeadValue(hfAccount, account, account.isEmpty() ? QString() : dm.GetParamFullName(1, account));
    if (rule->settles) {
        // Open bills belong to a partner, so with none chosen there is nothing to load.
        if (reload && !m_doc->headValue(hfPartner).trimmed().isEmpty()) {
            BillEntryContext context{dm, *m_doc, Conditions, this};
            loadOpenBills(context);
        }
    } else {
        // This type settles nothing: the listed bills go, and with them any allocation waiting to
        // be stored.
        billgrid::GeneralWGridModel& other = m_doc->otherGrid();
        other.ClearData();
        other.RenderView();
        AllocationPending = false;
    }
}

void TfrmBillParent::detailTypeChosen()
{
    const int chosen = GetDetailType();
    // Choosing the same type again stops here, so the open bills are not reloaded over amounts
    // already allocated.
    if (chosen == 0 || chosen == m_doc->receiptType())
        return;
    // Written first because ApplyDetailType() reads the type from the document and not from the
    // box.
    m_doc->setHeadValue(hfDetailType, QString::number(chosen));
    ApplyDetailType(true);
    m_doc->state().noteChange();
    showHeader();
    RefreshCommands();
}

// ---- a posted bill settled again -------------------------------------------------

bool TfrmBillParent::ReSettle()
{
    const int b = billstyle();
    // Besides a settling type, the bill needs an id above 0, as the stored allocation is found by
    // it.
    if (!settlesOpenBills(b) || !allocatesToBills(*m_doc) || m_doc->dcode() <= 0)
        return false;
    if (billStatus() == bsReversed) {
        forms::ShowMsg(QStringLiteral("对不起，红冲单据不能重新结算。"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    client::TdmClient& dm = services().dataModule();
    // This call and loadOpenBills() report failure by a negative number. The pending state is
    // entered only after both have succeeded.
    if (clearSettlement(dm, m_doc->dcode()) < 0)
        return false;
    BillEntryContext context{dm, *m_doc, Conditions, this};
    if (loadOpenBills(context) < 0)
        return false;
    AllocationPending = true;
    RefreshCommands();
    return true;
}

bool TfrmBillParent::SaveSettle()
{
    completeEdits();
    client::TdmClient& dm = services().dataModule();
    const double accountTotal = StrToMoney(m_doc->headValue(hfAccountTotal));
    // The rows are checked before anything is stored. If either step fails, AllocationPending
    // stays as it was, so the user can correct the amounts and save again.
    if (!checkSettlementRows(dm, *m_doc, accountTotal) || !saveSettlement(dm, *m_doc, m_doc->dcode(), true))
        return false;
    AllocationPending = false;
    RefreshCommands();
    // The bill is shown anew after the store, and the caller gets the result of that.
    return ShowBill();
}

} // namespace ledra::bills
