// The trade period close: the cost carry-forward and its undo, the close
// and the reopen, and the list of the rows a carry-forward covers.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/EitherRight.h"
#include "db/procedures/posting/PeriodClose.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// Function rights of the four writing procedures. The close and the reopen ask for one right each,
// while the carry-forward and its undo offer a pair to eitherRight, so 3447 and 3448 each guard
// two procedures.
constexpr int kPeriodEndClose = 3447;   // 进销存期末结账
constexpr int kPeriodReopen = 3448;     // 进销存期间反结账
constexpr int kCarryForward = 3449;     // 结转成本
constexpr int kUndoCarryForward = 3450; // 反结转成本

void carryForward(ProcedureCall& call)
{
    // The result is dropped: the work below runs for call.caller(), not for the text passed in
    // @szOperator.
    callerOperator(call, u"@szOperator");
    // The lock comes first, so that whatever carryForwardCost reads to decide on its changes is
    // already read under it. The other writing bodies keep the same order.
    takePostingLock(call.connection(), true);
    // The code is handed on unchanged because the registration's commitRule judges it: 0 or more
    // commits, a negative one does not.
    call.setReturnValue(carryForwardCost(call.connection(), call.caller()));
}

void undoCarry(ProcedureCall& call)
{
    takePostingLock(call.connection(), true);
    call.setReturnValue(undoCarryForward(call.connection(), call.caller()));
}

void closePeriod(ProcedureCall& call)
{
    takePostingLock(call.connection(), true);
    call.setReturnValue(closeTradePeriod(call.connection()));
}

void reopenPeriod(ProcedureCall& call)
{
    callerOperator(call, u"@szOperator");
    takePostingLock(call.connection(), true);
    // Only a @cMode of exactly 1 also undoes the carry-forward of the period gone back to. A
    // missing mode counts as 0 and, like 2 or any other number, reopens alone.
    call.setReturnValue(reopenTradePeriod(call.connection(), call.caller(), call.integer(u"@cMode", 0) == 1));
}

void carriedRows(ProcedureCall& call)
{
    // @szPeriod is declared as text but read as a number, so '3' asks for period 3.
    call.setResult(
        carryForwardRows(call.connection(), int(requiredInteger(call, u"@billstyle")), int(requiredInteger(call, u"@szPeriod"))));
    // The return value says nothing about the rows: an empty list answers 0 as well.
    call.setReturnValue(0);
}

} // namespace

void registerPeriodClose(Catalogues& c)
{
    // The right is worked out per call by a lambda, since functionRight holds a single right and
    // here either the close's or the carry-forward's will do.
    c.procedures.add(
        {.name = QStringLiteral("Pz_pzcbjz;1"),
         .params = {text("@szEndDate", 10), integer("@MS_zt"), text("@szOperator", 25)},
         .body = carryForward,
         .description = QStringLiteral("carries the cost of the current trade period forward (residue adjustment, cost voucher)"),
         .readOnly = false,
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) { return eitherRight(call, kPeriodEndClose, kCarryForward); }});
    // Whoever may reopen a period may also undo its carry-forward, which a reopen with mode 1 does
    // as well.
    c.procedures.add({.name = QStringLiteral("Suc_FJZSY_one;1"),
                      .params = {},
                      .body = undoCarry,
                      .description = QStringLiteral("undoes the cost carry-forward of the current trade period"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) { return eitherRight(call, kUndoCarryForward, kPeriodReopen); }});
    c.procedures.add({.name = QStringLiteral("Jb_Jxcjz;1"),
                      .params = {},
                      .body = closePeriod,
                      .description = QStringLiteral("closes the current trade period (snapshots, the next period)"),
                      .readOnly = false,
                      .functionRight = kPeriodEndClose,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Jb_FJZ;1"),
                      .params = {integer("@cMode"), text("@szEndDate", 10), text("@szOperator", 25)},
                      .body = reopenPeriod,
                      .description = QStringLiteral("takes the trade period back to the previous one (1: its carry-forward undone too)"),
                      .readOnly = false,
                      .functionRight = kPeriodReopen,
                      .commitRule = CommitRule::returnAtLeast(0)});
    // It changes nothing, hence no posting lock in its body and no commit rule here. The cost
    // columns are given by name, so renaming PRICE or TOTAL in the result of carryForwardRows
    // needs the same change here.
    c.procedures.add({.name = QStringLiteral("Suc_JZSYView"),
                      .params = {integer("@billstyle"), text("@szPeriod", 10)},
                      .body = carriedRows,
                      .description = QStringLiteral("the rows of a bill type in a period that the cost carry-forward covers"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("PRICE"), QStringLiteral("TOTAL")}}});
}

} // namespace ledra::db
