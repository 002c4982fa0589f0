/*
 * Tracks the status and edit mode of a bill window and derives from them which commands are shown
 * and enabled. The state machine changes only its own two fields and hands back what the caller
 * has to do, such as switching the red display or reloading. RefreshCommands keeps nothing and
 * works everything out from the status, mode and context it is given, so it has to run again after
 * a transition for the commands to match.
 */
#include "modules/bills/BillState.h"

#include "modules/bills/BillTypeSets.h"

namespace ledra::bills {

BillStateMachine::Effects BillStateMachine::setBillStatus(BillStatus status)
{
    // Setting the same status again does nothing unless the bill was changed; then it runs through
    // and drops the changed mode, so a changed posted bill set to bsPosted is back in emViewing.
    // In emModifying the same status leaves the mode alone.
    Effects e;
    if (status == m_status && m_mode != emChanged)
        return e;
    e.changed = true;
    // Has to be compared before m_status is overwritten, since the old status tells whether the
    // red display must go.
    if (m_status == bsRedWord && status != bsRedWord)
        e.redOff = true;
    // Stored before setEditMode runs, because that forces emNone while the status is bsBlank; in
    // the other order a blank bill turning new would end without a mode.
    m_status = status;
    switch (status) {
    case bsBlank:
        setEditMode(emNone);
        break;
    case bsNew:
        setEditMode(emNew);
        break;
    case bsRedWord:
        setEditMode(emViewing);
        e.redOn = true;
        break;
    default:
        setEditMode(emViewing);
        break;
    }
    e.mark = status == bsOrderDone ? 1 : status == bsReversed ? 2 : 0;
    return e;
}

// A blank bill has no edit mode, whatever is asked for. The result tells whether the stored mode
// differs from the one before.
bool BillStateMachine::setEditMode(EditMode mode)
{
    const EditMode stored = (m_status == bsBlank || mode == emNone) ? emNone : mode;
    const bool changed = stored != m_mode;
    m_mode = stored;
    return changed;
}

// True only for the first edit: once in emChanged, further edits return false, as do edits while
// viewing.
bool BillStateMachine::noteChange()
{
    if (m_mode != emNew && m_mode != emModifying)
        return false;
    m_mode = emChanged;
    return true;
}

// Discarded changes need fresh data, so the caller is told to start a new bill or reload the
// stored one; a bill in audit only returns to viewing. With nothing changed no follow-up is
// needed, and a new bill stays in emNew.
BillStateMachine::CancelFollowUp BillStateMachine::cancel()
{
    if (m_mode == emChanged) {
        setEditMode(emViewing);
        if (m_status == bsNew)
            return CancelFollowUp::StartNew;
        if (m_status == bsDraft || m_status == bsPosted)
            return CancelFollowUp::Reload;
        return CancelFollowUp::None;
    }
    setEditMode(m_status == bsNew ? emNew : emViewing);
    return CancelFollowUp::None;
}

BillCommands RefreshCommands(BillStatus s, EditMode m, const BillCommandContext& c)
{
    const int b = c.billstyle;
    // The defaults are opposite: without a callback every right is granted, but every option is
    // off.
    auto right = [&](int n) { return !c.right || c.right(n); };
    auto option = [&](int n) { return c.option && c.option(n); };
    auto in = [&](BillTypeSet set) { return inSet(b, set); };
    auto oneOf = [](int v, std::initializer_list<int> values) {
        for (int x : values)
            if (v == x)
                return true;
        return false;
    };
    BillCommands k;
    k.print.enabled = m != emNew && right(2);
    // An untouched new bill cannot be saved, while a draft or posted bill opened for change can be
    // saved before its first edit. A bill in audit needs a real change.
    k.save.enabled = (m == emChanged || (m == emModifying && (s == bsDraft || s == bsPosted))) && !c.endStateIn;
    k.newBill.enabled = !c.endStateIn;
    k.saveAs.visible = !in(BillTypeSet::NoDraft);
    k.saveAs.enabled = (k.save.enabled && s != bsInAudit) || s == bsDraft || s == bsPosted;
    k.cancel.visible = m == emModifying || m == emChanged;
    k.loadFromOther.visible = in(BillTypeSet::LoadFromOther) && b != 16 && !(c.useSameCostMode != 0 && (b == 6 || b == 31));
    k.loadFromOther.enabled = m == emNew || m == emModifying || m == emChanged;

    // 修改
    const bool stored = s == bsDraft || s == bsPosted || s == bsInAudit;
    // Relies on cancel.visible from above, so modify and cancel are never shown together.
    k.modify.visible = !k.cancel.visible && stored && right(4);
    const bool draftOrAudit = s == bsDraft || s == bsInAudit;
    // The cost mode decides about posted bills. At 0 a posted bill can be modified unless it is a
    // consignment; at any other value only orders still can, and the rest must be drafts or in
    // audit. Consignment is tested before order, so a type in both sets follows the consignment
    // rule.
    if (c.useSameCostMode == 0) {
        if (in(BillTypeSet::Consignment)) {
            k.modify.visible = k.modify.visible && draftOrAudit;
            k.modify.enabled = draftOrAudit && m == emViewing;
        } else if (in(BillTypeSet::Order)) {
            k.modify.enabled = stored && m == emViewing;
        } else {
            k.modify.visible = k.modify.visible && !c.endStateIn;
            k.modify.enabled = m == emViewing && stored;
        }
    } else if (in(BillTypeSet::Order)) {
        k.modify.enabled = stored && m == emViewing;
    } else {
        k.modify.visible = k.modify.visible && draftOrAudit;
        k.modify.enabled = draftOrAudit && m == emViewing;
    }

    // 审核 and 消审 act on the levels of a bill waiting in the business flow
    // that the operator audits; the audit engine's checks say the rest.
    k.auditing.visible = s == bsInAudit && c.operatorAudits;
    k.auditing.enabled = k.auditing.visible && m == emViewing;
    // Copies both flags, so it must come after the two lines that set them.
    k.unAuditing = k.auditing;
    k.deleteBill.visible = false;
    k.red.visible = !in(BillTypeSet::NoRed) && right(92);
    // Uses save.enabled from above: a posted bill with something to save cannot be reversed.
    k.red.enabled = s == bsPosted && !k.save.enabled && !c.endStateIn;
    k.forceClose.visible = in(BillTypeSet::Order) && right(72);
    k.forceClose.enabled = k.forceClose.visible && s == bsPosted && m != emModifying && !c.endStateIn;
    k.forceCloseCaption = QStringLiteral("终止执行");
    k.esTurn.visible = b == 161 && right(70);
    k.esTurn.enabled = k.esTurn.visible && s == bsPosted && m != emModifying && m != emChanged && !c.endStateIn;
    k.rpProcess.visible = oneOf(b, {6, 11, 34, 45});
    k.rpProcess.enabled = k.rpProcess.visible && (s == bsPosted || s == bsReversed || s == bsRedWord);
    k.rpCaption = (b == 6 || b == 34) ? QStringLiteral("付款过程") : QStringLiteral("收款过程");
    k.accountDetail.visible = false;
    k.accountDetail.enabled = s == bsPosted || s == bsReversed || s == bsRedWord;
    k.viewVoucher.visible = !in(BillTypeSet::Voucherless) && right(30);
    // A new bill offers its voucher only once something was entered, as emNew is not among the
    // modes.
    k.viewVoucher.enabled = oneOf(s, {bsNew, bsPosted, bsReversed, bsRedWord}) && (m == emViewing || m == emChanged);
    k.loadTemplate.visible = b == 16;
    k.loadTemplate.enabled = k.loadTemplate.visible && m != emViewing;
    k.blockNo.visible = in(BillTypeSet::Batch) && option(64);
    k.serialNo.visible = (in(BillTypeSet::Batch) && option(64)) || (in(BillTypeSet::Warehouse) && option(65));
    k.deleteRow.enabled = m != emViewing;
    const bool settlement = in(BillTypeSet::Settlement);
    // The two settlement commands exclude each other. A posted 98 with nothing pending shows reJie
    // while viewed and saveJie while being modified; a posted 4 with receipt type 2 and a pending
    // allocation shows neither.
    k.reJieVisible = s == bsPosted && settlement && !c.allocationPending && m != emModifying && m != emChanged;
    k.autoVisible = settlement && option(74) && c.headerEditable;
    k.saveJieVisible = !k.reJieVisible && s == bsPosted && settlement
        && (!(b == 4 || b == 66) || ((c.receiptType == 1 || c.receiptType == 3) && m != emModifying && m != emChanged));
    // A posted fee bill opened for change allocates its changed fees again:
    // otherwise a changed fee could never make up its shares and be saved.
    k.feeAllotEnabled = s != bsPosted || m == emModifying || m == emChanged;
    k.feeAllotPanel = b == 160 || b == 165;
    k.receivablePanel = b == 24;
    k.assemblyTotals = b == 16;
    k.quantityTotals = option(110);
    return k;
}

} // namespace ledra::bills
