// The posting engine's procedures: opening the books, the balance check
// and the cost an issue would take.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/CrashPoint.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Openings.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/BalanceCheck.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/StockCosting.h"
#include "db/procedures/posting/StockOpenings.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

// "@lMode" 0 checks, 1 repairs: every value kept from the posted bills
// against what the bills make (a replay of the stock, the partner sides,
// the queue, the kept values of KeptValuesCheck.h), and the ledger's
// account balances against the voucher lines of the year. Answers the
// number of differences and lists them (table, key, stored, computed).
// The check runs the repair too, in a savepoint it rolls back: a value
// derived from another (a snapshot from the maintained stock) is compared
// after that one is right, so the check lists exactly what the repair
// writes. Runs alone: postings wait for it.
void rebuildBalances(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 mode = requiredInteger(call, u"@lMode");
    if (mode != 0 && mode != 1)
        throw DbError(QStringLiteral("过程 %1 不认识参数 @lMode 的值 %2。").arg(call.definition().name).arg(mode));
    takePostingLock(c, true);
    const bool checkOnly = mode == 0;
    if (checkOnly)
        c.beginTransaction();
    DataPacket differences;
    try {
        differences = checkAllKeptValues(c, true);
    } catch (...) {
        if (checkOnly)
            c.rollbackTransaction();
        throw;
    }
    if (checkOnly)
        c.rollbackTransaction();
    crashPoint("rebuild:before-commit");
    call.setReturnValue(int(differences.rowCount()));
    call.setResult(std::move(differences));
}

// "@lMode" 1 opens the books, 0 goes back to the opening state, -1 / -2
// start and stop warehouse stock (see openTheBooks).
void openBooks(ProcedureCall& call)
{
    takePostingLock(call.connection(), true);
    call.setReturnValue(openTheBooks(call.connection(), int(requiredInteger(call, u"@lMode"))));
}

CallRight openingRight(const ProcedureCall& call)
{
    // 启用账套 for the books, 启用仓库库存管理 for warehouse stock.
    return CallRight{.changes = true, .functionRight = call.integer(u"@lMode") < 0 ? 3003 : 3002};
}

// The cost an issue of "@dQty" (negative: out) of "@szscid" would take
// now, written to nothing: 0 with the cost in "@dcbTotal", -1 when the
// stock is short, -2 when there is stock but no positive cost. The cost
// is 0 for a caller without the cost-view right.
void issueCostNow(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = requiredText(call, u"@szscid");
    const Decimal q = call.decimal(u"@dQty").value_or(Decimal(0, Decimal::kQuantityScale)).abs().rescaled(Decimal::kQuantityScale);
    call.setValue(u"@dcbTotal", QVariant::fromValue(Decimal(0, Decimal::kMoneyScale)));
    SqlQuery pool(c, QStringLiteral("SELECT qty, total, last_avg FROM sckgoods_cb WHERE scid = :s"));
    pool.bind(QStringLiteral("s"), goods).exec();
    CostPool p;
    if (pool.next()) {
        p.value.qty = Decimal(pool.value(0).toLongLong(), Decimal::kQuantityScale);
        p.value.total = Decimal(pool.value(1).toLongLong(), Decimal::kMoneyScale);
        p.lastAvg = Decimal(pool.value(2).toLongLong(), Decimal::kQuantityScale);
    }
    if (q.isZero() || p.value.qty < q) {
        call.setReturnValue(-1);
        return;
    }
    const IssueCost cost = issueCost(p, q, Decimal(0, Decimal::kQuantityScale), false);
    if (cost.code != costcode::kOk || cost.cost <= Decimal(0, Decimal::kMoneyScale)) {
        call.setReturnValue(-2);
        return;
    }
    call.setValue(u"@dcbTotal", QVariant::fromValue(cost.cost)); // cost: masked by the runner without the right
    call.setReturnValue(0);
}

} // namespace

void registerPosting(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("P_SYS_RebuildBalances;1"),
         .params = {integer("@lMode")},
         .body = rebuildBalances,
         .description = QStringLiteral(
             "checks (0) or repairs (1) the values kept from the posted bills and vouchers (stock, partners, prices, orders, snapshots, queue, account balances)"),
         .readOnly = false,
         .functionRight = kManagerOnlyRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("xt_kzbegin"),
                      .params = {integer("@lMode")},
                      .body = openBooks,
                      .description = QStringLiteral(
                          "opens the books (1) or goes back to the opening state (0); starts warehouse stock (-1) or stops it (-2)"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnIs(0),
                      .rightOfCall = openingRight});
    c.procedures.add(
        {.name = QStringLiteral("Suc_HQ_onecbtotal;1"),
         .params = {text("@szscid", 50), text("@szccid", 25), decimal("@dQty", Decimal::kQuantityScale, param::In), text("@KC_SP_BH", 60),
                    text("@KC_SC_RQ", 10), integer("@cbsf"), decimal("@dcbTotal", Decimal::kMoneyScale)},
         .body = issueCostNow,
         .description = QStringLiteral("the cost an issue of goods would take now"),
         .readOnly = true,
         .cost = {.outputs = {QStringLiteral("@dcbTotal")}}});
}

} // namespace ledra::db
