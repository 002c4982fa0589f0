// The stock limits set-up ("Suc_Spkc_war"): one level of the goods tree
// with the upper and lower stock limit of each goods in a warehouse, as
// "Suc_insertwar" of the bills area writes them (Xb_spwar).
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;

constexpr int Q = Decimal::kQuantityScale;

// "@szccid" a warehouse (a class or "00000": the limits of its warehouses
// added), "@szParID" the goods class listed ("00000": the top level). A
// class row shows no limits: a limit is a goods' own.
void stockLimits(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString parent = call.text(u"@szParID").trimmed().isEmpty() ? QStringLiteral("00000") : call.text(u"@szParID").trimmed();
    const QString store = treeCondition(call.text(u"@szccid"));
    const QString goods = treeCondition(parent);
    TreeTotals totals(2);
    BoundQuery q(c,
                 QStringLiteral("SELECT scid, SUM(w_up), SUM(w_down) FROM Xb_spwar WHERE substr(ccid, 1, length(:w)) = :w2 "
                                "AND substr(scid, 1, length(:g)) = :g2 GROUP BY scid"));
    q.bind(QStringLiteral("w"), store).bind(QStringLiteral("w2"), store).bind(QStringLiteral("g"), goods).bind(QStringLiteral("g2"), goods);
    q.exec();
    while (q.next())
        totals.add(q.value(0).toString(), {Decimal(q.value(1).toLongLong(), Q), Decimal(q.value(2).toLongLong(), Q)});
    DataPacket out({str("wh_mc", 66), str("aCode", 50), dec("w_up", Q), dec("w_down", Q), str("dataid", 50), num("child"), str("GG", 20),
                    str("Type", 20)});
    const Decimal none(0, Q);
    for (const TreeTotals::Row& r : totals.level(c, goodsTreeColumns(), parent, true)) {
        const bool own = r.child <= 0 && !r.values.isEmpty();
        out.appendRow({r.record.value(1), r.record.value(0), QVariant::fromValue(own ? r.values[0].rescaled(Q) : none),
                       QVariant::fromValue(own ? r.values[1].rescaled(Q) : none), r.id, r.child, r.record.value(2), r.record.value(3)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerStockLimits(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_Spkc_war"),
                      .params = {text("@szccid", 25), text("@szParID", 50)},
                      .body = stockLimits,
                      .description = QStringLiteral("one level of the goods tree with each goods' upper and lower stock limit"),
                      .readOnly = true});
}

} // namespace ledra::db
