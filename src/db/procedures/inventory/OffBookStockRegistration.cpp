// The off-book stock query ("Suc_BB_KC_CX_zwkc"): the goods held outside
// the warehouses' book stock, in the consignment stores (shipped
// 9999900001, consigned out 9999900002, consigned in 9999900003), from the
// maintained positions of the partners there.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;

// "@szscid" a goods or class, "@szccid" one of the consignment stores
// (anything else or "00000": all three), "@szdcid" a partner or class
// holding it, "@szzcid" an employee and "@szDdataid" a department (each a
// class or empty / "00000": all); "@billstyle" travels and narrows nothing.
// One row per goods: ACode, bwh_mc, GG, type, area and its quantity 数量.
// Without an employee or department it is the maintained positions; with
// one the positions the bills of that employee or department made, the
// sum of their moves into and out of the consignment stores (a position
// carries neither, its moves do).
void offBookStock(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = treePrefix(call.text(u"@szscid"));
    const QString partner = treePrefix(call.text(u"@szdcid"));
    const QString employee = treePrefix(call.text(u"@szzcid"));
    const QString department = treePrefix(call.text(u"@szDdataid"));
    QString store = call.text(u"@szccid").trimmed();
    if (!store.startsWith(u"99999000"))
        store.clear();
    const bool byMoves = !employee.isEmpty() || !department.isEmpty();
    const QString held = byMoves ? QStringLiteral("kc_mx k") : QStringLiteral("sckgoods k");
    const QString narrowed = byMoves
        ? QStringLiteral(" AND substr(COALESCE(k.zcid, ''), 1, length(:e)) = :e2 AND substr(COALESCE(k.proctid, ''), 1, length(:d)) = :d2")
        : QString();
    BoundQuery q(c,
                 QStringLiteral("SELECT g.ACode, g.wh_mc, g.GG, g.Type, g.Area, SUM(k.qty) FROM %1 JOIN gtion g ON g.dataid = k.scid "
                                "WHERE k.ccid IN ('9999900001', '9999900002', '9999900003') AND substr(k.ccid, 1, length(:w)) = :w2 "
                                "AND substr(k.scid, 1, length(:g)) = :g2 AND substr(k.dcid, 1, length(:p)) = :p2%2 "
                                "GROUP BY g.dataid, g.ACode, g.wh_mc, g.GG, g.Type, g.Area HAVING SUM(k.qty) <> 0 ORDER BY g.dataid")
                     .arg(held, narrowed));
    q.bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("w2"), store)
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("p"), partner)
        .bind(QStringLiteral("p2"), partner);
    if (byMoves)
        q.bind(QStringLiteral("e"), employee)
            .bind(QStringLiteral("e2"), employee)
            .bind(QStringLiteral("d"), department)
            .bind(QStringLiteral("d2"), department);
    q.exec();
    DataPacket out({str("ACode", 50), str("bwh_mc", 66), str("GG", 20), str("type", 20), str("area", 30), dec(QStringLiteral("数量"), Q)});
    while (q.next())
        out.appendRow(
            {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), QVariant::fromValue(Decimal(q.value(5).toLongLong(), Q))});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerOffBookStock(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_CX_zwkc"),
                      .params = {text("@szdcid", 25), integer("@billstyle"), text("@szscid", 50), text("@szzcid", 25),
                                 text("@szDdataid", 25), text("@szccid", 25)},
                      .body = offBookStock,
                      .description = QStringLiteral("the goods held in the consignment stores, outside the warehouses' book stock"),
                      .readOnly = true});
}

} // namespace ledra::db
