#pragma once

#include <QtCore/QString>

#include <functional>

namespace ledra::bills {

// What the shown bill is.
enum BillStatus : unsigned char {
    bsBlank = 0,
    bsNew = 1,
    bsDraft = 2,
    bsPosted = 3,
    bsInAudit = 4,
    bsReversed = 5, // a posted bill that has been red-reversed (mark 已冲红)
    bsRedWord = 6,  // the reversing bill, shown in red
    bsOrderDone = 8,
    bsRefused = 9, // the operator lacks the right for the attempted operation
};

// What the user may do.
enum EditMode : unsigned char {
    emNone = 0,
    emNew = 1,
    emModifying = 2, // a stored bill opened for change, nothing changed yet
    emViewing = 3,
    emChanged = 4,
};

// The two state values of the bill window and the rules that tie them:
// setting the status sets the matching edit mode and the mark; the edit
// mode is 0 while no bill is shown; any change in mode 1 or 2 gives mode 4.
class BillStateMachine {
public:
    // What a change of status asks of the window.
    struct Effects {
        bool redOn = false;  // the header and the grids turn red
        bool redOff = false; // back to black
        int mark = 0;        // the bill mark to show (0 none, 1 执行完毕, 2 已冲红)
        bool changed = false;
    };

    BillStatus billStatus() const { return m_status; }
    EditMode editMode() const { return m_mode; }
    bool isModified() const { return m_mode == emChanged; }
    bool readOnly() const { return m_mode == emViewing; }

    Effects setBillStatus(BillStatus status);
    // Returns whether the mode changed.
    bool setEditMode(EditMode mode);
    // A change in a header field or a grid: mode 1 or 2 becomes 4.
    bool noteChange();
    // 取消: in mode 4 back to 3 (the caller then starts the new bill again or
    // reloads the stored one: the result says which), else mode 1 for a new
    // bill and 3 for a stored one.
    enum class CancelFollowUp { None, StartNew, Reload };
    CancelFollowUp cancel();

private:
    BillStatus m_status = bsBlank;
    EditMode m_mode = emNone;
};

// What the commands depend on besides the two states.
struct BillCommandContext {
    int billstyle = 0;
    bool endStateIn = false; // period-end state "in"
    int useSameCostMode = 0;
    std::function<bool(int)> right; // window right n (true when not configured)
    std::function<bool(int)> option;
    bool headerEditable = true;
    bool allocationPending = false;
    int receiptType = 0; // bills 4 and 66
    // The logged-in operator audits a level of the shown bill's audit rows.
    bool operatorAudits = false;
};

struct BillCommand {
    bool visible = true;
    bool enabled = true;
};

// The visibility and enabled state of every command of the bill window.
struct BillCommands {
    BillCommand print, save, newBill, saveAs, cancel, loadFromOther, modify, auditing, unAuditing, deleteBill, red, forceClose, esTurn,
        rpProcess, accountDetail, viewVoucher, loadTemplate, blockNo, serialNo, deleteRow;
    bool reJieVisible = false, autoVisible = false, saveJieVisible = false, feeAllotEnabled = true;
    bool feeAllotPanel = false, receivablePanel = false, assemblyTotals = false, quantityTotals = true;
    QString rpCaption;
    QString forceCloseCaption;
};

BillCommands RefreshCommands(BillStatus status, EditMode mode, const BillCommandContext& context);

} // namespace ledra::bills
