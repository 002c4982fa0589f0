// The sales statistics ("Suc_BB_spsaletj"): one level of the customer,
// employee or department tree ("@cMode" B, E, D) with, per node, the sales
// of the range less its returns, their stored cost, other income (93),
// expenses (35, 36) and the money collected, each summed over the records
// under the node.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/StatisticsTrees.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;

// The order is that of the money columns from SALE to HKTOTAL, because the output loop writes the
// values by position.
enum Figure { kSale, kCost, kOtherIncome, kExpenses, kCollected, kFigures };

// Three passes, over sales bills, money bills and collections, add to one TreeTotals under the id
// of the chosen tree; the requested level is then read from it. All passes must come before
// level(), which sums what has been added so far.
void salesStatistics(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    // The tree decides three things: which of a bill's partner, employee and department ids it
    // counts under, which table supplies the names, and which parameter holds the parent node.
    const StatisticsTree& tree = statisticsTree(call, u"@cMode");
    const QString begin = dateCondition(call, u"@szBeginDate");
    const QString end = dateCondition(call, u"@szEndDate");
    Connection& c = call.connection();
    TreeTotals totals(kFigures);
    // Adds a single figure for a record. TreeTotals takes a full set of values, so the others are
    // passed as zero and leave their sums unchanged.
    auto book = [&](const QString& id, Figure f, const Decimal& v) {
        QList<Decimal> values(kFigures, stored::zero());
        values[f] = v;
        totals.add(id, values);
    };
    // A sale brings amount and cost together, so both go in with one add instead of two calls of
    // book().
    forEachPostedSale(c, {begin, end}, [&](const SalesRow& b) {
        QList<Decimal> values(kFigures, stored::zero());
        values[kSale] = b.amount;
        values[kCost] = b.cost;
        totals.add(tree.of(b.partner, b.employee, b.department), values);
    });
    forEachMoneyBill(c, {93, 35, 36}, begin, end, [&](const MoneyBill& b) {
        // Type 93 is other income; 35 and 36 both go to expenses. A type added to the list above
        // would also land in expenses unless this choice is extended.
        book(tree.of(b.partner, b.employee, b.department), b.billstyle == 93 ? kOtherIncome : kExpenses, b.amount);
    });
    forEachCollection(c, begin, end,
                      [&](const Collection& k) { book(tree.of(k.partner, k.employee, k.department), kCollected, k.amount); });
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), dec("SALE", M), dec("XSCB", M), dec("QTSR", M), dec("FYHJ", M), dec("HKTOTAL", M),
                    str("dataid", 50), num("child")});
    const QString parent = call.text(tree.parentParam);
    // The level is read by parent id, so the bills themselves are not filtered by it in the passes
    // above.
    for (const TreeTotals::Row& r : totals.level(c, tree.columns, parent, true)) {
        QVariantList cells{r.record.value(0), r.record.value(1)};
        // Sums are brought to money scale only here, after adding up.
        for (const Decimal& v : r.values)
            cells.append(QVariant::fromValue(v.rescaled(M)));
        // Id comes before child, as in the field list above; the cells are matched to the fields
        // by position.
        cells << r.id << r.child;
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerSalesStatistics(Catalogues& c)
{
    // XSCB is named as the cost column and must stay the same as the field name in
    // salesStatistics().
    c.procedures.add({.name = QStringLiteral("Suc_BB_spsaletj"),
                      .params = {text("@szdcid", 50), text("@szzcid", 50), text("@szDdataid", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@cMode", 1), integer("@lMode"), text("@Oper_ID", 25)},
                      .body = salesStatistics,
                      .description = QStringLiteral("one level of the customer, employee or department tree with the sales less returns, "
                                                    "their cost, other income, expenses and collections of posted bills in a date range"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("XSCB")}}});
}

} // namespace ledra::db
