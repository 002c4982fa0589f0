#include "modules/bills/BillHeaderLock.h"

#include "modules/bills/BillDocument.h"
#include "modules/bills/BillReceiptTypes.h"

#include <initializer_list>

namespace ledra::bills {

bool setCostEnabled(BillStatus status, EditMode mode, bool readOnly, bool costSpecified, bool ticked)
{
    if (status == bsNew || status == bsDraft || (status == bsPosted && mode == emChanged && !costSpecified))
        return !readOnly;
    return !ticked && !readOnly;
}

HeaderLock headerLockOf(const BillDocument& doc, bool readOnly, bool setCostTicked, bool resettling)
{
    HeaderLock lock;
    const BillFormLayout& form = doc.formLayout();
    const auto headReadOnly = [&](int f) { return form.head[size_t(f)].readOnly; };
    lock.headerEditable = !readOnly || resettling;
    for (int f = 0; f < kBillTitleCount; ++f)
        lock.field[size_t(f)].readOnly = readOnly || headReadOnly(f);
    // The pick buttons and the two dates.
    for (int f : std::initializer_list<int>{hfNumber, hfPartner, hfEmployee, hfDepartment, hfWarehouse, hfWarehouse2, hfSummary, hfCustom1,
                                            hfCustom1 + 1, hfCustom1 + 2, hfCustom4, hfOtherEmployee, hfOperatingType, hfRelationNo,
                                            hfBillDate, hfGatheringDate})
        lock.field[size_t(f)].buttonEnabled = !readOnly;
    lock.field[hfAccount].buttonEnabled = !readOnly && !headReadOnly(hfAccount);
    // Typing picks in the fields of a base kind; the others' typing is text.
    for (HeaderControlLock& l : lock.field)
        l.typingPicks = false;
    for (int f : std::initializer_list<int>{hfPartner, hfEmployee, hfDepartment, hfWarehouse, hfWarehouse2, hfOtherEmployee,
                                            hfOperatingType, hfCustom1, hfCustom1 + 1, hfCustom1 + 2, hfCustom4})
        lock.field[size_t(f)].typingPicks = !readOnly;
    lock.field[hfAccount].typingPicks = !readOnly && !headReadOnly(hfAccount);
    lock.field[hfDetailType].enabled = !readOnly;
    lock.mainGridReadOnly = readOnly;
    // A settlement entered again (重新结算) is typed into the second grid of
    // the posted bill on screen.
    lock.otherGridReadOnly = readOnly && !resettling;
    // The receipt type of a receipt or payment: the advance types keep their
    // account, the types that do not settle keep the second grid empty.
    if (const std::optional<ReceiptTypeRule> rule = receiptTypeRule(doc.billstyle(), doc.receiptType())) {
        if (!rule->accountChangeable) {
            HeaderControlLock& account = lock.field[hfAccount];
            account.readOnly = true;
            account.buttonEnabled = false;
            account.typingPicks = false;
        }
        if (!rule->settles)
            lock.otherGridReadOnly = true;
    }
    // The header of a bill holding taken rows: a return keeps the partner,
    // employee, department and store of the bill it returns; a sale or
    // purchase whose rows later bills took keeps them, its number and date.
    const int b = doc.billstyle();
    const bool sourcedReturn = (b == 6 || b == 45) && doc.returnFromSource();
    const bool rowsKept = (b == 11 || b == 34) && doc.rowsTaken();
    if (sourcedReturn || rowsKept) {
        for (const int f : {hfPartner, hfEmployee, hfDepartment, hfWarehouse})
            lock.field[size_t(f)] = HeaderControlLock{.buttonEnabled = false, .readOnly = true, .typingPicks = false, .enabled = true};
        if (rowsKept) {
            lock.field[hfNumber] = HeaderControlLock{.buttonEnabled = false, .readOnly = true, .typingPicks = false, .enabled = true};
            lock.field[hfBillDate].buttonEnabled = false;
        }
    }
    const BillStateMachine& s = doc.state();
    lock.field[hfSetCost].enabled = doc.billstyle() == 141
        ? setCostEnabled(s.billStatus(), s.editMode(), readOnly, doc.costSpecified(), setCostTicked)
        : !readOnly;
    return lock;
}

} // namespace ledra::bills
