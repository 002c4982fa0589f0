// The virtual stock table ("Suc_BB_KC_XL"): one level of the goods tree
// with the book stock of each row, the quantities still open on stored
// purchase and sales orders, and the virtual stock they make. The book
// stock is the posting engine's maintained stock; the open quantities are
// the order rows' ordered less executed quantity (kept by every bill that
// executes them) of the orders neither completed nor stopped.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int kPurchaseOrder = 150;
constexpr int kSalesOrder = 151;

// "@szscid" the class listed ("00000": the top level), "@szccid" a store or
// class of stores ("00000": all real stores), "@nType" 1 (the only view),
// "@Oper_ID" the session's operator.
void virtualStock(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString parent = call.text(u"@szscid").trimmed().isEmpty() ? QStringLiteral("00000") : call.text(u"@szscid").trimmed();
    const QString goods = treePrefix(parent);
    const QString store = treePrefix(call.text(u"@szccid"));
    // Values per goods: book stock, open on purchase orders, open on sales orders.
    TreeTotals totals(3);
    const Decimal zero(0, Q);
    forEachBookStock(c, goods, store, [&](const QString& id, qint64 qty, qint64) { totals.add(id, {Decimal(qty, Q), zero, zero}); });
    BoundQuery
        open(c,
             QStringLiteral(
                 "SELECT r.scid, h.billstyle, SUM(ABS(r.qty) - ABS(r.toqty)) FROM sd_leadorder h JOIN cddraftorder r ON r.dcode = h.dcode "
                 "WHERE h.billstyle IN (150, 151) AND h.Draft = 2 AND h.ORDEROVER = 0 AND h.USEROVER = 0 AND r.scid <> '' "
                 "AND ABS(r.qty) > ABS(r.toqty) AND substr(r.scid, 1, length(:g)) = :g2 AND substr(r.ccid, 1, length(:w)) = :w2 "
                 "GROUP BY r.scid, h.billstyle"));
    open.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("w2"), store)
        .exec();
    while (open.next()) {
        const Decimal q(open.value(2).toLongLong(), Q);
        const int style = open.value(1).toInt();
        totals.add(open.value(0).toString(), {zero, style == kPurchaseOrder ? q : zero, style == kSalesOrder ? q : zero});
    }
    DataPacket out({str("ACode", 50), str("wh_mc", 66), str("GG", 20), str("Type", 20), str("area", 30), str("Unit_mc1", 8), dec("Qty", Q),
                    dec("Inorderqty", Q), dec("OutOrderQty", Q), dec("VQty", Q), str("dataid", 50), num("child")});
    for (const TreeTotals::Row& r : totals.level(c, goodsTreeColumns(), parent, true)) {
        const Decimal qty = r.values[0].rescaled(Q), in = r.values[1].rescaled(Q), outQ = r.values[2].rescaled(Q);
        out.appendRow({r.record.value(0), r.record.value(1), r.record.value(2), r.record.value(3), r.record.value(4), r.record.value(5),
                       QVariant::fromValue(qty), QVariant::fromValue(in), QVariant::fromValue(outQ),
                       QVariant::fromValue((qty + in - outQ).rescaled(Q)), r.id, r.child});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerVirtualStock(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_XL"),
                      .params = {text("@szccid", 25), text("@szscid", 50), integer("@nType"), text("@Oper_ID", 25)},
                      .body = virtualStock,
                      .description = QStringLiteral("one level of the goods tree with its book stock, the quantities open on purchase "
                                                    "and sales orders and the virtual stock (stock + purchase - sales)"),
                      .readOnly = true});
}

} // namespace ledra::db
