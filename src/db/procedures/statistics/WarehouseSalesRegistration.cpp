// The warehouse sales distribution ("Suc_BB_xsfb"): one level of the goods
// tree under @szParID with, bound by position, the goods id, child count,
// code and name, then the quantity and amount sold (sales less returns,
// after discount) in each warehouse of the group @zdy1 in order, the
// consignment settlements (26) of any store, the pair of the group's total
// (sent as 0: the window adds the warehouses and the consignment) and the
// pair of every store. A group of "0" or none has no warehouse pairs.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/bills/BillTypeChoice.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/WarehouseGroups.h"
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
using param::text;
using stored::M;
using stored::Q;

constexpr int kConsignmentSettlement = 26;
// The bill types the operator chose for the distribution (单据配置).
constexpr int kDistributionFunction = 2;

void warehouseSales(ProcedureCall& call)
{
    const QString op = callerOperator(call, u"@Oper_ID");
    Connection& c = call.connection();
    const QList<int> chosen = chosenBillTypes(c, op, kDistributionFunction);
    QList<GroupWarehouse> warehouses;
    groupWarehouses(c, call.text(u"@zdy1"), warehouses);
    const int n = int(warehouses.size());
    // Per goods the pairs: the warehouses, consignment, the group (0), all.
    const int width = 2 * (n + 3);
    TreeTotals totals(width);
    forEachPostedSaleRow(c, {dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate")}, [&](const SalesRow& r) {
        if (!chosen.contains(r.billstyle))
            return;
        QList<Decimal> v(width, Decimal(0, Q));
        auto put = [&](int pair) {
            v[2 * pair] = r.qty;
            v[2 * pair + 1] = r.amount;
        };
        for (int w = 0; w < n; ++w)
            if (r.billstyle != kConsignmentSettlement && r.store == warehouses[w].id)
                put(w);
        if (r.billstyle == kConsignmentSettlement)
            put(n);
        put(n + 2);
        totals.add(r.goods, v);
    });
    QList<FieldInfo> f = {str("dataid", 50), num("child"), str("ACode", 50), str("wh_mc", 66)};
    for (int p = 0; p < n + 3; ++p)
        f += {dec(QStringLiteral("Qty%1").arg(p + 1), Q), dec(QStringLiteral("Total%1").arg(p + 1), M)};
    DataPacket out(f);
    const TreeColumns goods{QStringLiteral("gtion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    for (const TreeTotals::Row& r : totals.level(c, goods, call.text(u"@szParID"), true)) {
        QVariantList cells{r.id, r.child, r.record.value(0), r.record.value(1)};
        for (int i = 0; i < width; ++i)
            cells.append(QVariant::fromValue(r.values[i].rescaled(i % 2 == 0 ? Q : M)));
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerWarehouseSales(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_xsfb"),
         .params = {text("@zdy1", 20), text("@szParID", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
         .body = warehouseSales,
         .description = QStringLiteral("one level of the goods tree with the sales per warehouse of a group, the "
                                       "consignment settlements and the totals"),
         .readOnly = true});
}

} // namespace ledra::db
