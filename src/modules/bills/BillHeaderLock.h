#pragma once

#include "modules/bills/BillLayout.h"
#include "modules/bills/BillState.h"

#include <array>

namespace ledra::bills {

class BillDocument;

// What one header control may do while the bill is shown.
struct HeaderControlLock {
    bool buttonEnabled = true; // the pick button (the date fields: the control itself)
    bool readOnly = false;     // the edit takes no typing
    bool typingPicks = true;   // typing into a button edit opens its picker
    bool enabled = true;       // the control (the receipt type, 指定成本)
};

// The header lock of SetReadOnlyMode: which controls of the header and the
// footer may be used, and whether the grids take edits.
struct HeaderLock {
    std::array<HeaderControlLock, kBillTitleCount> field{};
    bool headerEditable = true;
    bool mainGridReadOnly = false;
    bool otherGridReadOnly = false;
};

// The lock for `readOnly` (edit mode 3), by the layout's read-only head
// fields and the receipt type of a receipt or payment; `setCostTicked` is
// the state of 指定成本 (bill type 141 only); `resettling`: a posted bill's
// settlement is entered again, so its second grid takes edits. The header
// of a return holding rows of the bill it returns, and of a sale or
// purchase whose rows later bills took, stays locked (LockSourcedHeader).
HeaderLock headerLockOf(const BillDocument& doc, bool readOnly, bool setCostTicked, bool resettling = false);

// Whether 指定成本 of an other-issue bill (141) may be clicked: freely on a
// new bill and a draft, on a posted bill being changed only while it was not
// stored with a set cost; otherwise it can only be ticked, never unticked.
bool setCostEnabled(BillStatus status, EditMode mode, bool readOnly, bool costSpecified, bool ticked);

} // namespace ledra::bills
