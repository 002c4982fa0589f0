// The collection statistics: the money collected from customers in a
// range (receipts and what was paid on the sales bills, from the partners'
// ledger) per node of the customer, employee or department tree
// ("Suc_BB_salehksumtj"; "@lMode" 1 leaves out the nodes that collected
// nothing), per customer of one employee ("Suc_BB_zyhkdw") and per
// employee of one customer ("Suc_BB_zyhkcx"); each of the bill types the
// operator chose for the statistics (czypz, function 1).
#include "db/catalogue/Catalogues.h"
#include "db/procedures/bills/BillTypeChoice.h"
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

// The bill types the operator chose for the collection statistics (单据配置).
constexpr int kCollectionFunction = 1;

void collectionsByTree(ProcedureCall& call)
{
    const QString op = callerOperator(call, u"@Oper_ID");
    const StatisticsTree& tree = statisticsTree(call, u"@cMode");
    const bool collectedOnly = call.integer(u"@lMode") == 1;
    Connection& c = call.connection();
    TreeTotals totals(1);
    const QList<int> chosen = chosenBillTypes(c, op, kCollectionFunction);
    forEachCollection(c, dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), [&](const Collection& k) {
        if (chosen.contains(k.billstyle))
            totals.add(tree.of(k.partner, k.employee, k.department), {k.amount});
    });
    const TreeColumns columns{tree.columns.table, {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("Pid")}};
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), dec("TOTAL", M), str("dataid", 50), num("child"), str("PID", 50)});
    for (const TreeTotals::Row& r : totals.level(c, columns, call.text(tree.parentParam), !collectedOnly))
        if (!collectedOnly || !r.values[0].isZero())
            out.appendRow(
                {r.record.value(0), r.record.value(1), QVariant::fromValue(r.values[0].rescaled(M)), r.id, r.child, r.record.value(2)});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The money collected in a range that one employee took (per customer) or
// one customer paid (per employee; the row "x" "(无职员)" what came in
// without an employee).
void collectionsOfOne(ProcedureCall& call, bool ofEmployee)
{
    const QString op = callerOperator(call, u"@Oper_ID");
    const QString one = requiredText(call, ofEmployee ? u"@szzcid" : u"@szdcid").trimmed();
    Connection& c = call.connection();
    TreeTotals totals(1);
    Decimal unassigned = stored::zero();
    const QList<int> chosen = chosenBillTypes(c, op, kCollectionFunction);
    forEachCollection(c, dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), [&](const Collection& k) {
        if ((ofEmployee ? k.employee : k.partner) != one || !chosen.contains(k.billstyle))
            return;
        const QString& other = ofEmployee ? k.partner : k.employee;
        if (other.isEmpty())
            unassigned += k.amount;
        else
            totals.add(other, {k.amount});
    });
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), dec("TOTAL", M), str("dataid", 50)});
    const TreeColumns others{ofEmployee ? QStringLiteral("ction") : QStringLiteral("etion"),
                             {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    for (const TreeTotals::Row& r : totals.leaves(c, others, QString(), false))
        out.appendRow({r.record.value(0), r.record.value(1), QVariant::fromValue(r.values[0].rescaled(M)), r.id});
    if (!unassigned.isZero())
        out.appendRow({QString(), QStringLiteral("(无职员)"), QVariant::fromValue(unassigned.rescaled(M)), QStringLiteral("x")});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerCollectionStatistics(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_salehksumtj"),
                      .params = {text("@cMode", 1), integer("@lMode"), text("@szdcid", 50), text("@szzcid", 50), text("@szDdataid", 50),
                                 text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = collectionsByTree,
                      .description = QStringLiteral("one level of the customer, employee or department tree with the money collected "
                                                    "from customers in a date range"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_zyhkdw"),
                      .params = {text("@szzcid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = [](ProcedureCall& call) { collectionsOfOne(call, true); },
                      .description = QStringLiteral("per customer the money an employee collected in a date range"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_zyhkcx"),
                      .params = {text("@szdcid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = [](ProcedureCall& call) { collectionsOfOne(call, false); },
                      .description = QStringLiteral("per employee the money a customer paid in a date range"),
                      .readOnly = true});
}

} // namespace ledra::db
