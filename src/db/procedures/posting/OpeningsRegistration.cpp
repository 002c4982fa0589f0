// The trade openings: partners' opening receivables and payables, the
// check of the finance openings against the business openings, and the
// system rebuild back to the openings.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/TradeOpenings.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

// The rights that the registrations below demand. The system rebuild names its own directly, while
// the opening procedures pick theirs per call from the parameters.
constexpr int kSystemRebuild = 3019;      // 系统重建
constexpr int kReceivableOpenings = 3051; // 应收账款
constexpr int kPayableOpenings = 3052;    // 应付账款
constexpr int kFinanceOpenings = 1013;    // 期初账务数据

// A condition slot's value as the window sends it ("1", "-1", "0").
int slot(const ProcedureCall& call, QStringView name)
{
    return leadingInteger(call.text(name).trimmed());
}

// Turns the window's slots into RebuildChoices and hands them to rebuildSystem. Each slot must
// match its clearing value exactly and any other number keeps the data: "1" in @zdy4 keeps the
// warehouse openings, although "1" in @zdy1 clears the drafts.
void rebuild(ProcedureCall& call)
{
    // Comes before the lock, so an exception here ends the call without having asked for it.
    callerOperator(call, u"@Oper_ID");
    // Must precede rebuildSystem, which works on the same connection.
    takePostingLock(call.connection(), true);
    RebuildChoices choices;
    choices.clearOpenings = slot(call, u"@PeriodBegin") == 1;
    choices.clearDrafts = slot(call, u"@zdy1") == 1;
    choices.clearStopped = slot(call, u"@zdy2") == 1;
    choices.clearOrders = slot(call, u"@zdy3") == 1;
    // The warehouse stock's choice sends -1 to clear, 0 to keep; the
    // cashier's 0 keep, -1 the current books, 1 the openings too.
    choices.clearWarehouseOpenings = slot(call, u"@zdy4") == -1;
    // Three-way, unlike the other slots; a value such as 2 falls through to Keep.
    const int cashier = slot(call, u"@zdy5");
    choices.cashier = cashier == 1 ? RebuildChoices::Cashier::OpeningsAndCurrent
        : cashier == -1            ? RebuildChoices::Cashier::Current
                                   : RebuildChoices::Cashier::Keep;
    rebuildSystem(call.connection(), choices);
    // Zero meets the registration's returnAtLeast(0); an exception above never gets this far.
    call.setReturnValue(0);
}

// Side 1, also the default, lists receivables; any other @lmode lists payables.
void partnerOpeningRows(ProcedureCall& call)
{
    call.setResult(partnerOpenings(call.connection(), call.integer(u"@lmode", 1) == 1, call.text(u"@szPID")));
    call.setReturnValue(0);
}

// Collects one partner's opening from parameters with general names: @dTotal is the amount, @dQty
// the consigned settlement and @szSP_PH the shipments at price. For payables the last two are not
// read and keep the defaults of PartnerOpening.
void savePartner(ProcedureCall& call)
{
    // The same test and default as in this procedure's rightOfCall; change both together, or a
    // call could be checked for one side's right and write the other side.
    const bool receivables = call.integer(u"@lMode", 1) == 1;
    PartnerOpening o;
    // Without a value the opening is saved as zero, not refused.
    o.amount = call.decimal(u"@dTotal").value_or(Decimal(0, Decimal::kMoneyScale));
    if (receivables) {
        o.consignedSettlement = call.decimal(u"@dQty").value_or(Decimal(0, Decimal::kMoneyScale));
        const QString shipped = call.text(u"@szSP_PH").trimmed();
        if (!shipped.isEmpty()) {
            // The shipped amount arrives as text, so it is parsed here. Blank text skips this
            // step, while text that is no number throws before anything is stored.
            const std::optional<Decimal> v = Decimal::parse(shipped);
            if (!v)
                throw DbError(QStringLiteral("参数 @szSP_PH 的值 '%1' 不是金额。").arg(shipped));
            o.shippedAtPrice = *v;
        }
    }
    // The result of the save is the return value, and a negative one fails the commit rule
    // returnAtLeast(0).
    call.setReturnValue(savePartnerOpening(call.connection(), requiredText(call, u"@szdcid"), receivables, o));
}

// Mode 'R' returns the comparison as a result set; mode 'W' takes the openings over and reports
// through @prm_AppCode and @prm_ErrorMsg.
void checkOpenings(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@prm_Mode").trimmed().toUpper();
    // Both outputs start as success, so only a refusal has to overwrite them.
    call.setValue(u"@prm_AppCode", 0);
    call.setValue(u"@prm_ErrorMsg", QString());
    if (mode == u"R") {
        call.setResult(openingCheck(c));
        return;
    }
    // An empty mode ends here too, as there is no default.
    if (mode != u"W")
        throw DbError(QStringLiteral("过程 PZ_JC_QcKz 不认识参数 @prm_Mode 的值 '%1'。").arg(mode));
    // An empty text means the openings were taken. Otherwise the code becomes -1, which fails
    // appCodeAtLeast(0), and the text goes to the caller.
    if (const QString refusal = takeBusinessOpenings(c, int(call.integer(u"@prm_Kind", 0))); !refusal.isEmpty()) {
        call.setValue(u"@prm_AppCode", -1);
        call.setValue(u"@prm_ErrorMsg", refusal);
    }
}

} // namespace

void registerOpenings(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("X_XTCJ"),
                      .params = {text("@PeriodBegin", 10), text("@zdy1", 10), text("@zdy2", 10), text("@zdy3", 10), text("@zdy4", 10),
                                 text("@zdy5", 10), text("@Oper_ID", 25)},
                      .body = rebuild,
                      .description = QStringLiteral("the system rebuild: every posted bill goes, the books go back to their openings"),
                      .readOnly = false,
                      .functionRight = kSystemRebuild,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_dwqc"),
                      .params = {integer("@lmode"), text("@szPID", 25)},
                      .body = partnerOpeningRows,
                      .description = QStringLiteral("the partners under a class with their opening receivables (1) or payables (0)"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("FC_SP00")}}});
    // @dQty has the money scale because it carries an amount here, not a quantity.
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_XG_qcdbf"),
                      .params = {integer("@billstyle"), integer("@CostMode"), text("@szscid", 50), text("@szdcid", 25), text("@szzcid", 25),
                                 text("@szccid", 25), text("@szPeriod", 10), text("@szSC_RQ", 10), text("@zdy1", 10), text("@zdy2", 20),
                                 decimal("@dQty", Decimal::kMoneyScale, param::In), decimal("@dTotal", Decimal::kMoneyScale, param::In),
                                 text("@szSP_PH", 30), text("@szacid", 50), text("@cMode", 1), integer("@lMode"), text("@szParID", 25)},
                      .body = savePartner,
                      .description = QStringLiteral("stores a partner's opening receivable (with consignment and shipments) or payable"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          return CallRight{.changes = true,
                                           .functionRight = call.integer(u"@lMode", 1) == 1 ? kReceivableOpenings : kPayableOpenings};
                      }});
    // Not readOnly because mode 'W' writes; rightOfCall tells the two modes apart for each call.
    c.procedures.add({.name = QStringLiteral("PZ_JC_QcKz"),
                      .params = {text("@prm_Mode", 1), integer("@prm_Kind"), integer("@prm_AppCode", param::InOut),
                                 text("@prm_ErrorMsg", 256, param::InOut)},
                      .body = checkOpenings,
                      .description = QStringLiteral("the finance openings against the business openings ('R'), or taken from them ('W')"),
                      .readOnly = false,
                      .commitRule = CommitRule::appCodeAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Trims and uppercases exactly as checkOpenings does, so " w" counts as
                          // a write in both places. If they differed, a write could run declared
                          // as a read.
                          const bool writes = call.text(u"@prm_Mode").trimmed().toUpper() == u"W";
                          return CallRight{.changes = writes, .functionRight = writes ? kFinanceOpenings : 0};
                      }});
}

} // namespace ledra::db
