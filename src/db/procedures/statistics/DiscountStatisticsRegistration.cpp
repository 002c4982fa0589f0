// The sales discount statistics ("Suc_spagitototal"): per goods without
// children (under @szscid) the posted sales less returns of a range for
// the customers under @szdcid: quantity, amount before (Total) and after
// discount (agiTotal), the discount (agi), tax, amount with tax, the rows'
// stored cost and the profit (after discount less cost); cost and profit
// masked without right 1519.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

enum Figure { kQty, kList, kAmount, kTax, kTaxed, kCost, kFigures };

void discountStatistics(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString customers = treeCondition(call.text(u"@szdcid"));
    Connection& c = call.connection();
    TreeTotals totals(kFigures);
    const SalesRange range{dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), treeCondition(call.text(u"@szscid"))};
    forEachPostedSaleRow(c, range, [&](const SalesRow& r) {
        if (isUnder(r.partner, customers))
            totals.add(r.goods, {r.qty, r.listAmount, r.amount, r.tax, r.taxIncluded, r.cost});
    });
    const TreeColumns goods{QStringLiteral("gtion"),
                            {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"),
                             QStringLiteral("Area"), QStringLiteral("unit_mc1")}};
    DataPacket out({str("ACode", 50), str("wh_mc", 66), str("GG", 20), str("Type", 20), str("Area", 30), str("Unit1", 8), dec("Qty", Q),
                    dec("Total", M), dec("agiTotal", M), dec("agi", M), dec("HS_ToTal", M), dec("CJ_Total", M), dec("cbtotal", M),
                    dec("profit", M), str("dataid", 50)});
    for (const TreeTotals::Row& r : totals.leaves(c, goods, QString(), false)) {
        const QList<Decimal>& v = r.values;
        QVariantList cells = r.record;
        for (const Decimal& d : {v[kQty].rescaled(Q), v[kList].rescaled(M), v[kAmount].rescaled(M), (v[kList] - v[kAmount]).rescaled(M),
                                 v[kTax].rescaled(M), v[kTaxed].rescaled(M), v[kCost].rescaled(M), (v[kAmount] - v[kCost]).rescaled(M)})
            cells.append(QVariant::fromValue(d));
        cells.append(r.id);
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerDiscountStatistics(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_spagitototal"),
         .params = {text("@szdcid", 50), text("@szscid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
         .body = discountStatistics,
         .description = QStringLiteral("per goods the sales of a range before and after discount with the discount, tax, "
                                       "stored cost and profit"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("cbtotal"), QStringLiteral("profit")}}});
}

} // namespace ledra::db
