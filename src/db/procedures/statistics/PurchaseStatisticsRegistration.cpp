// The purchase statistics per goods: one level of the goods tree under
// "@szscid" ("Suc_BB_alldj;1"; with the estimated stock-in bills 161
// "Suc_BB_alldj_gjrk;1") or every goods under a class ("Suc_BB_alldj_lb;1",
// "@cMode" Y with the estimated stock-in bills), each with the quantity,
// amount, tax and amount with tax of the live purchase rows (34, returns 6
// lowering them; 28 the consignment settlements) of a date range. What
// goods cost is cost: the amounts are masked without right 1519. Mode "A"
// of "Suc_BB_alldj;1" and "Suc_BB_alldj_lb;1" is the bill statistics of one
// bill type (db/procedures/inventory/BillStatistics.h).
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BillStatistics.h"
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

TreeTotals purchaseTotals(ProcedureCall& call, bool withEstimates)
{
    callerOperator(call, u"@Oper_ID");
    TreeTotals totals(4); // quantity, amount, tax, amount with tax
    SalesRange range{dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), treeCondition(call.text(u"@szscid"))};
    range.purchases = true;
    forEachPostedSaleRow(call.connection(), range, [&](const SalesRow& r) {
        if (r.billstyle == 161 && !withEstimates)
            return;
        totals.add(r.goods, {r.qty, r.amount, r.tax, r.taxIncluded});
    });
    return totals;
}

TreeColumns goodsColumns()
{
    return {QStringLiteral("gtion"),
            {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"), QStringLiteral("Area"),
             QStringLiteral("unit_mc1"), QStringLiteral("unit_mc2"), QStringLiteral("Unit_pec1")}};
}

DataPacket purchasePacket(const QList<TreeTotals::Row>& rows)
{
    DataPacket out({str("ACode", 50), str("wh_mc", 66), str("GG", 20), str("TYPE", 20), str("AREA", 30), str("unit_mc1", 8),
                    str("unit_mc2", 8), dec("Unit_pec1", Q), dec("QTY", Q), dec("TOTAL", M), dec("hs_TOTAL", M), dec("cj_TOTAL", M),
                    num("child"), str("dataid", 50)});
    for (const TreeTotals::Row& r : rows) {
        QVariantList cells = r.record;
        cells[7] = QVariant::fromValue(stored::qty(cells[7]));
        cells << QVariant::fromValue(r.values[0].rescaled(Q)) << QVariant::fromValue(r.values[1].rescaled(M))
              << QVariant::fromValue(r.values[2].rescaled(M)) << QVariant::fromValue(r.values[3].rescaled(M)) << r.child << r.id;
        out.appendRow(cells);
    }
    return out;
}

void purchaseLevel(ProcedureCall& call, bool withEstimates)
{
    if (!withEstimates && isBillStatisticsCall(call))
        return billStatisticsLevel(call);
    const TreeTotals totals = purchaseTotals(call, withEstimates);
    call.setResult(purchasePacket(totals.level(call.connection(), goodsColumns(), call.text(u"@szscid"), true)));
    call.setReturnValue(0);
}

void purchaseList(ProcedureCall& call)
{
    if (isBillStatisticsCall(call))
        return billStatisticsList(call);
    const TreeTotals totals = purchaseTotals(call, call.text(u"@cMode").trimmed().toUpper() == u"Y");
    call.setResult(purchasePacket(totals.leaves(call.connection(), goodsColumns(), call.text(u"@szscid"), true)));
    call.setReturnValue(0);
}

} // namespace

void registerPurchaseStatistics(Catalogues& c)
{
    const CostDeclaration cost{.columns = {QStringLiteral("TOTAL"), QStringLiteral("hs_TOTAL"), QStringLiteral("cj_TOTAL")}};
    const QList<ProcParam> params{text("@szscid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@cMode", 1),
                                  text("@Oper_ID", 25)};
    // The same names serve the bill statistics (mode "A", the bill type in "@lMode").
    const QList<ProcParam> withBillStatistics = params + QList<ProcParam>{text("@lMode", 10)} + billStatisticsParams();
    const CostDeclaration withBillStatisticsCost{.columns = cost.columns + billStatisticsCostColumns(),
                                                 .applies = [](const ProcedureCall& call) {
                                                     return !isBillStatisticsCall(call) || billStatisticsMasksAmounts(call);
                                                 }};
    c.procedures.add({.name = QStringLiteral("Suc_BB_alldj;1"),
                      .params = withBillStatistics,
                      .body = [](ProcedureCall& call) { purchaseLevel(call, false); },
                      .description = QStringLiteral("one level of the goods tree with the live purchases of a date range "
                                                    "(mode A: with the live posted bills of one type)"),
                      .readOnly = true,
                      .cost = withBillStatisticsCost});
    c.procedures.add({.name = QStringLiteral("Suc_BB_alldj_gjrk;1"),
                      .params = params,
                      .body = [](ProcedureCall& call) { purchaseLevel(call, true); },
                      .description = QStringLiteral("one level of the goods tree with the live purchases of a date range, the "
                                                    "estimated stock-in bills with them"),
                      .readOnly = true,
                      .cost = cost});
    c.procedures.add({.name = QStringLiteral("Suc_BB_alldj_lb;1"),
                      .params = withBillStatistics,
                      .body = purchaseList,
                      .description = QStringLiteral("every goods under a class with its live purchases of a date range "
                                                    "(mode A: with the live posted bills of one type)"),
                      .readOnly = true,
                      .cost = withBillStatisticsCost});
}

} // namespace ledra::db
