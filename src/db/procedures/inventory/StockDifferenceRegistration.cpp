// The book and warehouse stock difference ("Suc_Kczmcy": the book stock
// sckgoods against the physical stock sw_kc, both maintained) and the
// shelf-life query ("Suc_BJQ": the stock layers with their expiry date).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;

constexpr int kNoWarehouseStock = -2252;

bool warehouseStockKept(Connection& c)
{
    return readSysValue(c, QStringLiteral("factstocks"), SysValueSide::Trade).trimmed() == u"1";
}

// "@szscid" the goods class, "@szccid" a warehouse or class ("00000":
// all real warehouses), "@cMode" G its children (each the sum of the goods
// under it) or L every goods under it, flat (-2252 while warehouse stock is
// not kept). gQTY the book, fQTY the
// warehouse quantity.
void stockDifference(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    if (!warehouseStockKept(c))
        return call.setReturnValue(kNoWarehouseStock);
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"G" && mode != u"L")
        throw DbError(QStringLiteral("过程 Suc_Kczmcy 不认识参数 @cMode 的值 '%1'。").arg(mode));
    const QString parent = call.text(u"@szscid").trimmed().isEmpty() ? QStringLiteral("00000") : call.text(u"@szscid").trimmed();
    const QString goods = treePrefix(parent), store = treePrefix(call.text(u"@szccid"));
    const Decimal zero(0, Q);
    TreeTotals totals(2);
    forEachBookStock(c, goods, store, [&](const QString& id, qint64 qty, qint64) { totals.add(id, {Decimal(qty, Q), zero}); });
    BoundQuery physical(c,
                        QStringLiteral("SELECT scid, SUM(Qty) FROM sw_kc WHERE substr(scid, 1, length(:g)) = :g2 "
                                       "AND substr(ccid, 1, length(:w)) = :w2 GROUP BY scid"));
    physical.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("w2"), store);
    physical.exec();
    while (physical.next())
        totals.add(physical.value(0).toString(), {zero, Decimal(physical.value(1).toLongLong(), Q)});
    DataPacket out({str("dataid", 50), num("child"), str("Acode", 50), str("wh_mc", 66), str("GG", 20), str("type", 20), dec("gQTY", Q),
                    dec("fQTY", Q)});
    const auto rows = mode == u"G" ? totals.level(c, goodsTreeColumns(), parent, true) : totals.leaves(c, goodsTreeColumns(), parent, true);
    for (const TreeTotals::Row& r : rows) {
        const Decimal book = r.values.isEmpty() ? zero : r.values[0].rescaled(Q),
                      fact = r.values.isEmpty() ? zero : r.values[1].rescaled(Q);
        out.appendRow({r.id, r.child, r.record.value(0), r.record.value(1), r.record.value(2), r.record.value(3), QVariant::fromValue(book),
                       QVariant::fromValue(fact)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "@cMode" 0 the book stock's layers with an expiry date, 1 (warehouse
// stock kept) the warehouse stock's that have expired by the date;
// "@szccid" a warehouse or class ("00000": all real warehouses), "@Date"
// the day counted from (empty: today). ifallday the days from the date to
// the expiry date (negative: expired), KC_SC_RQ the expiry date, Price the
// layer's unit cost (the book stock only). "@lMode" answers how many rows
// have expired by the date.
void shelfLife(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed();
    if (mode != u"0" && mode != u"1")
        throw DbError(QStringLiteral("过程 Suc_BJQ 不认识参数 @cMode 的值 '%1'。").arg(mode));
    if (mode == u"1" && !warehouseStockKept(c))
        return call.setReturnValue(kNoWarehouseStock);
    const QString dateText = call.text(u"@Date").trimmed();
    const QDate day = dateText.isEmpty() ? QDate::currentDate() : QDate::fromString(dateText, Qt::ISODate);
    if (!day.isValid())
        throw DbError(QStringLiteral("日期 '%1' 不是有效的日期。").arg(dateText));
    const QString store = treePrefix(call.text(u"@szccid"));
    const QString sql = mode == u"0"
        ? QStringLiteral("SELECT g.ACode, g.wh_mc, COALESCE(s.wh_mc, k.ccid), k.qty, k.price, k.KC_SC_RQ FROM sckgoods k "
                         "JOIN gtion g ON g.dataid = k.scid LEFT JOIN stion s ON s.dataid = k.ccid WHERE k.KC_SC_RQ <> '' AND k.qty <> 0 "
                         "AND k.ccid NOT IN ('9999900001', '9999900002', '9999900003') AND substr(k.ccid, 1, length(:w)) = :w2 "
                         "ORDER BY k.KC_SC_RQ, g.ACode")
        : QStringLiteral(
            "SELECT g.ACode, g.wh_mc, COALESCE(s.wh_mc, k.ccid), k.Qty, 0, k.SC_RQ FROM sw_kc k JOIN gtion g ON g.dataid = k.scid "
            "LEFT JOIN stion s ON s.dataid = k.ccid WHERE k.SC_RQ <> '' AND k.SC_RQ <= :d AND k.Qty <> 0 "
            "AND substr(k.ccid, 1, length(:w)) = :w2 ORDER BY k.SC_RQ, g.ACode");
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("w"), store).bind(QStringLiteral("w2"), store);
    if (mode == u"1")
        q.bind(QStringLiteral("d"), day.toString(Qt::ISODate));
    q.exec();
    DataPacket out(
        {str("Acode", 50), str("wh_mc", 66), str("kwh_mc", 66), dec("qty", Q), dec("Price", Q), num("ifallday"), str("KC_SC_RQ", 10)});
    qint64 expired = 0;
    while (q.next()) {
        const QDate expiry = QDate::fromString(q.value(5).toString(), Qt::ISODate);
        const qint64 days = expiry.isValid() ? day.daysTo(expiry) : 0;
        if (days <= 0)
            ++expired;
        out.appendRow({q.value(0), q.value(1), q.value(2), QVariant::fromValue(Decimal(q.value(3).toLongLong(), Q)),
                       QVariant::fromValue(Decimal(q.value(4).toLongLong(), Q)), days, q.value(5)});
    }
    call.setValue(u"@lMode", expired);
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerStockDifference(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_Kczmcy"),
                      .params = {text("@szscid", 50), text("@szccid", 25), text("@cMode", 1), text("@Oper_ID", 25)},
                      .body = stockDifference,
                      .description = QStringLiteral("the book against the warehouse stock per goods, a tree level (G) or flat (L)"),
                      .readOnly = true});
    c.procedures.add(
        {.name = QStringLiteral("Suc_BJQ"),
         .params = {text("@cMode", 1), text("@szccid", 25), text("@Date", 10), text("@Oper_ID", 25), integer("@lMode", param::InOut)},
         .body = shelfLife,
         .description = QStringLiteral("the stock with an expiry date (0 book, 1 the warehouse stock expired by the date)"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("Price")}}});
}

} // namespace ledra::db
