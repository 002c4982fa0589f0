// The area sales report ("Suc_BB_DQsaleZk", the range): @cMode G every
// region with the posted sales less returns of the customers in it or in
// the regions under it; L the customers of the region @szZDataid (@lMode
// 0 those of the region itself, 1 also those of the regions under it).
// Quantity, amount after discount, tax, amount with tax, the rows' stored
// cost and the gross margin; cost and margin masked without right 1519.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/statistics/PostedSales.h"

#include <map>

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

// Running totals that start at zero, so a region or customer without sales still prints zeros
// instead of dropping out.
struct Sums {
    Decimal qty{0, Q}, amount{0, M}, tax{0, M}, taxed{0, M}, cost{0, M};
    void add(const SalesRow& r)
    {
        qty += r.qty;
        amount += r.amount;
        tax += r.tax;
        taxed += r.taxIncluded;
        cost += r.cost;
    }
};

// One shape for both customers and regions; region holds the customer's region id and stays empty
// for a region row.
struct Record {
    QString id, code, name, region;
};

// The SQL must select exactly id, code, name and region in that order, since the columns are read
// by position. The query's ORDER BY becomes the order of the report's rows.
QList<Record> records(Connection& c, const QString& sql)
{
    SqlQuery q(c, sql);
    q.exec();
    QList<Record> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

void areaSales(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"G" && mode != u"L")
        throw DbError(QStringLiteral("过程 Suc_BB_DQsaleZk 不认识参数 @cMode 的值 '%1'。").arg(mode));
    Connection& c = call.connection();
    // Both modes draw on this one pass over the sales: the first row of a partner creates its zero
    // Sums, later rows add to it.
    std::map<QString, Sums> byCustomer;
    forEachPostedSaleRow(c, {dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate")},
                         [&](const SalesRow& r) { byCustomer[r.partner].add(r); });
    // Only customers without children are listed, and a sale whose partner id is not in this list
    // reaches no row of either mode.
    const QList<Record> customers = records(
        c, QStringLiteral("SELECT dataid, ACode, wh_mc, areacid FROM ction WHERE child <= 0 AND dataid <> '00000' ORDER BY ACode, dataid"));
    QList<std::pair<Record, Sums>> rows;
    if (mode == u"G") {
        // The constant '' fills the fourth column that records() reads.
        for (const Record& region : records(c,
                                            QStringLiteral("SELECT dataid, ACode, wh_mc, '' FROM DQ_LX WHERE dataid <> '00000' AND "
                                                           "deled <> 1 ORDER BY dataid"))) {
            Sums s;
            // A region id begins with the ids of the regions above it, so the prefix test takes in
            // the whole subtree. A customer in region 0000100002 counts under 00001 and again
            // under 0000100002; the region rows therefore overlap and their sum is not the total
            // of sales.
            for (const Record& k : customers)
                if (k.region.startsWith(region.id))
                    if (const auto it = byCustomer.find(k.id); it != byCustomer.end()) {
                        s.qty += it->second.qty;
                        s.amount += it->second.amount;
                        s.tax += it->second.tax;
                        s.taxed += it->second.taxed;
                        s.cost += it->second.cost;
                    }
            rows.append({region, s});
        }
    } else {
        const QString area = call.text(u"@szZDataid").trimmed();
        const bool under = call.integer(u"@lMode") == 1;
        // An empty area gives no rows; without that test startsWith would match every customer.
        for (const Record& k : customers)
            if (!area.isEmpty() && (under ? k.region.startsWith(area) : k.region == area))
                rows.append({k, byCustomer.contains(k.id) ? byCustomer.at(k.id) : Sums{}});
    }
    // appendRow fills these columns by position, so both lists must change together. The margin is
    // taken from the amount before tax: amount 100, tax 13 and cost 60 give 40, not 53.
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), dec("QTY", Q), dec("TOTAL", M), dec("HS_TOTAL", M), dec("CJ_TOTAL", M),
                    dec("CBTOTAL", M), dec("PROFITTOTAL", M), str("dataid", 50)});
    for (const auto& [r, s] : rows)
        out.appendRow({r.code, r.name, QVariant::fromValue(s.qty.rescaled(Q)), QVariant::fromValue(s.amount.rescaled(M)),
                       QVariant::fromValue(s.tax.rescaled(M)), QVariant::fromValue(s.taxed.rescaled(M)),
                       QVariant::fromValue(s.cost.rescaled(M)), QVariant::fromValue((s.amount - s.cost).rescaled(M)), r.id});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerAreaSales(Catalogues& c)
{
    // The cost columns are matched by name to the fields of the result packet. The margin is
    // listed beside the cost because amount less margin would reveal it.
    c.procedures.add({.name = QStringLiteral("Suc_BB_DQsaleZk"),
                      .params = {text("@cMode", 1), integer("@lMode"), text("@szZDataid", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = areaSales,
                      .description = QStringLiteral("the sales, tax, stored cost and gross margin of a range per region or per "
                                                    "customer of one region"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("CBTOTAL"), QStringLiteral("PROFITTOTAL")}}});
}

} // namespace ledra::db
