// The detail ledger of partners' positions in the virtual stores (goods
// shipped to a customer, consigned out, consigned in): its moves over a
// period ("Suc_memo_ZQYW") and the position at a date ("Suc_memo_StWtFhJC").
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/PositionMoves.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/receivables/PartnerMoves.h"
#include "db/procedures/posting/TreeLevel.h"

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

// "Suc_memo_StWtFhJC" (@scid, @dcid, @ccid the virtual store, @szEndDate,
// @QueryType the ledger's mode 1, 4 or 5): the position at the end of the
// date (its opening and its moves up to it): @JCQtyCount its quantity,
// @JCcbTotal its cost, @JCagiTotal its amount at price.
void positionAtDate(ProcedureCall& call)
{
    const QString store = call.text(u"@ccid").trimmed();
    if (!isVirtualStore(store)) {
        call.setReturnValue(-1);
        return;
    }
    Decimal qty(0, Q), cost(0, M), amount(0, M);
    const QString goods = treePrefix(call.text(u"@scid")), partner = treePrefix(call.text(u"@dcid"));
    for (const PositionOpening& o : positionOpenings(call.connection(), store, goods, partner)) {
        qty = (qty + o.qty).rescaled(Q);
        cost = (cost + o.cost).rescaled(M);
        amount = (amount + o.amount).rescaled(M);
    }
    for (const PositionMove& m : positionMoves(call.connection(), store, goods, partner, QString(), requiredText(call, u"@szEndDate"))) {
        qty = (qty + m.qty).rescaled(Q);
        cost = (cost + m.cost).rescaled(M);
        amount = (amount + m.amount).rescaled(M);
    }
    call.setValue(u"@JCQtyCount", QVariant::fromValue(qty));
    call.setValue(u"@JCcbTotal", QVariant::fromValue(cost));
    call.setValue(u"@JCagiTotal", QVariant::fromValue(amount));
    call.setReturnValue(0);
}

// "Suc_memo_ZQYW" (the detail ledger's conditions; @szccid the virtual
// store, @szscid the goods, @szdcid the partner, the period): every move
// of the positions in the period in posting order, with its bill, goods,
// partner, quantity, amount at price and cost (the columns of each mode,
// QTYTEMP / TOTALTEMP / CBTOTALTEMP / RedOld repeating them for mode 5).
// The count of rows; -1 a store that is no virtual store.
void positionLedger(ProcedureCall& call)
{
    const QString store = call.text(u"@szccid").trimmed();
    if (!isVirtualStore(store)) {
        call.setReturnValue(-1);
        return;
    }
    callerOperator(call, u"@Oper_ID");
    DataPacket out({num("dcode"), num("billstyle"), str("Red_Z", 1), str("DATE", 10), str("ACODE", 50), str("PNAME", 66), str("BNAME", 66),
                    str("NUMBER", 60), dec("QTY", Q), dec("TOTAL", M), dec("CBTOTAL", M), str("Red_ndx", 1), dec("QTYTEMP", Q),
                    dec("TOTALTEMP", M), dec("CBTOTALTEMP", M), str("RedOld", 1)});
    const QList<PositionMove> moves = positionMoves(call.connection(), store, treePrefix(call.text(u"@szscid")),
                                                    treePrefix(call.text(u"@szdcid")), requiredText(call, u"@szBeginDate"),
                                                    requiredText(call, u"@szEndDate"));
    for (const PositionMove& m : moves)
        out.appendRow({m.dcode, m.billstyle, m.redZ, m.date, m.goodsCode, m.goodsName, m.partnerName, m.number, QVariant::fromValue(m.qty),
                       QVariant::fromValue(m.amount), QVariant::fromValue(m.cost), m.redNdx, QVariant::fromValue(m.qty),
                       QVariant::fromValue(m.amount), QVariant::fromValue(m.cost), m.redNdx});
    call.setResult(std::move(out));
    call.setReturnValue(int(moves.size()));
}

} // namespace

void registerPositionLedger(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_memo_StWtFhJC"),
                      .params = {text("@scid", 50), text("@dcid", 25), text("@ccid", 25), text("@szEndDate", 10), integer("@QueryType"),
                                 decimal("@JCQtyCount", Q, param::InOut), decimal("@JCcbTotal", M, param::InOut),
                                 decimal("@JCagiTotal", M, param::InOut)},
                      .body = positionAtDate,
                      .description = QStringLiteral("a partner's position of goods in a shipped or consignment store at a date"),
                      .readOnly = true,
                      .cost = {.outputs = {QStringLiteral("@JCcbTotal")}}});
    c.procedures.add(
        {.name = QStringLiteral("Suc_memo_ZQYW"),
         .params = detailLedgerParams(),
         .body = positionLedger,
         .description = QStringLiteral("the moves of partners' positions of goods in a shipped or consignment store over a period"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("CBTOTAL"), QStringLiteral("CBTOTALTEMP")}}});
}

} // namespace ledra::db
