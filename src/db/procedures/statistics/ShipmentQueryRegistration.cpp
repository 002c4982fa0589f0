// The goods shipment query ("Suc_BB_fhspcxtj"): the goods the customers
// under @szdcid hold on shipment, per record of one level of the goods
// tree under @szscid (@zdy1 100: every goods under it, flat): before the
// range (qichuQTY, qichuTOTAL) and in it (QTY, TOTAL), the rows entering
// the partners' positions with their stored sign (a return lowering
// them). @lMode 0 the shipping bills (23 less 29, into the shipped store),
// 1 the consignments (25 less 30, into the consigned-out store), 2 both.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

enum Figure { kBeforeQty, kBefore, kQty, kAmount, kFigures };
constexpr qint64 kFlatList = 100;

void shipments(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const qint64 kind = call.integer(u"@lMode");
    if (kind < 0 || kind > 2)
        throw DbError(QStringLiteral("过程 Suc_BB_fhspcxtj 的发货方式只能是 0、1 或 2。"));
    const QString customers = treeCondition(call.text(u"@szdcid")), parent = treeCondition(call.text(u"@szscid"));
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    SalesRange positions{QString(), end, parent};
    if (kind != 1)
        positions.types += {23, 29};
    if (kind != 0)
        positions.types += {25, 30};
    TreeTotals totals(kFigures);
    forEachPostedSaleRow(call.connection(), positions, [&](const SalesRow& r) {
        const bool shipping = r.billstyle == 23 || r.billstyle == 29;
        if (r.store != (shipping ? kShippedStore : kConsignedOutStore) || !isUnder(r.partner, customers))
            return;
        const bool before = !begin.isEmpty() && r.date < begin;
        QList<Decimal> v(kFigures, stored::zero());
        v[before ? kBeforeQty : kQty] = r.qty;
        v[before ? kBefore : kAmount] = r.amount;
        totals.add(r.goods, v);
    });
    const TreeColumns goods{QStringLiteral("gtion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    const QList<TreeTotals::Row> rows = call.integer(u"@zdy1") >= kFlatList ? totals.leaves(call.connection(), goods, parent, false)
                                                                            : totals.level(call.connection(), goods, parent, false);
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), dec("qichuQTY", Q), dec("qichuTOTAL", M), dec("QTY", Q), dec("TOTAL", M),
                    str("dataid", 50), num("child")});
    for (const TreeTotals::Row& r : rows)
        out.appendRow({r.record.value(0), r.record.value(1), QVariant::fromValue(r.values[kBeforeQty].rescaled(Q)),
                       QVariant::fromValue(r.values[kBefore].rescaled(M)), QVariant::fromValue(r.values[kQty].rescaled(Q)),
                       QVariant::fromValue(r.values[kAmount].rescaled(M)), r.id, r.child});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerShipmentQuery(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_fhspcxtj"),
                      .params = {integer("@zdy1"), text("@szscid", 50), text("@szdcid", 50), integer("@lMode"), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = shipments,
                      .description = QStringLiteral("the goods on shipment or consignment at the customers, before and in a range, "
                                                    "per record of one level of the goods tree or flat"),
                      .readOnly = true});
}

} // namespace ledra::db
