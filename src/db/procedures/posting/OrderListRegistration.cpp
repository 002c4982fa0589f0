// The order readers: the list of stored purchase or sales orders with
// their state, and their rows with what was ordered, executed and is open.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderFigures.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

FieldInfo str(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::String, size};
}
FieldInfo num(const char* name)
{
    return {QString::fromLatin1(name), FieldType::LargeInt};
}
FieldInfo dec(const char* name, int scale)
{
    return {QString::fromLatin1(name), FieldType::Decimal, 0, 18, scale};
}

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

// An id condition: empty for the root or none (all records).
QString idCondition(const ProcedureCall& call, QStringView name)
{
    return treeCondition(call.text(name));
}

// "@cMode" 'I' purchase orders (150) or 'S' sales orders (151), dated from
// "@szBeginDate" to "@szEndDate", of the partner "@szdcid" and the employee
// "@szzcid" (each with those under it), due by the delivery date "@zdy1"
// (orders without a delivery date always), "@lMode" 0 all, 1 completed
// (every row executed, or stopped by a user), 2 not completed. ORDEROVER
// "T" a completed order, USERDOOVER "T" one a user stopped.
void orderList(ProcedureCall& call)
{
    const int style = orderStyle(call);
    const QString partner = idCondition(call, u"@szdcid");
    const QString employee = idCondition(call, u"@szzcid");
    const QString begin = dateCondition(call, u"@szBeginDate");
    const QString end = dateCondition(call, u"@szEndDate");
    const QString due = dateCondition(call, u"@zdy1");
    const int state = int(call.integer(u"@lMode"));
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT h.Date, h.Number, COALESCE(c.wh_mc, ''), COALESCE(e.wh_mc, ''), h.DJSJ_RQ, "
                                "CASE WHEN h.ORDEROVER = 1 OR h.USEROVER = 1 THEN 'T' ELSE 'F' END, h.ZY, h.zcid, h.dcid, h.dcode, "
                                "CASE WHEN h.USEROVER = 1 THEN 'T' ELSE 'F' END "
                                "FROM sd_leadorder h LEFT JOIN ction c ON c.dataid = h.dcid LEFT JOIN etion e ON e.dataid = h.zcid "
                                "WHERE h.billstyle = :style AND h.Draft = 2 "
                                "AND (:begin = '' OR h.Date >= :begin2) AND (:end = '' OR h.Date <= :end2) "
                                "AND (:due = '' OR h.DJSJ_RQ = '' OR h.DJSJ_RQ <= :due2) "
                                "AND substr(h.dcid, 1, length(:p)) = :p2 AND substr(h.zcid, 1, length(:z)) = :z2 "
                                "AND (:state = 0 OR (:state2 = 1) = (h.ORDEROVER = 1 OR h.USEROVER = 1)) "
                                "ORDER BY h.Date, h.dcode"));
    q.bind(QStringLiteral("style"), style)
        .bind(QStringLiteral("begin"), begin)
        .bind(QStringLiteral("begin2"), begin)
        .bind(QStringLiteral("end"), end)
        .bind(QStringLiteral("end2"), end)
        .bind(QStringLiteral("due"), due)
        .bind(QStringLiteral("due2"), due)
        .bind(QStringLiteral("p"), partner)
        .bind(QStringLiteral("p2"), partner)
        .bind(QStringLiteral("z"), employee)
        .bind(QStringLiteral("z2"), employee)
        .bind(QStringLiteral("state"), state)
        .bind(QStringLiteral("state2"), state)
        .exec();
    call.setResult(
        q.fetchPacket({str("DATE", 10), str("NUMBER", 60), str("BNAME", 66), str("ENAME", 66), str("TODATE", 10), str("ORDEROVER", 1),
                       str("ZY", 250), str("zcid", 25), str("dcid", 25), num("dCODE"), str("USERDOOVER", 1)}));
    call.setReturnValue(0);
}

// "Suc_BB_dd_mx": the rows of the stored orders of the side "@cMode" dated
// from "@szBeginDate" to "@szEndDate", of the partner, goods, department
// ("@szDataid"), employee and warehouse asked (each with those under it),
// in the order of the grouping "@lMode" (0 goods, 1 partner, 2 employee):
// ordered (QTY1, TOTAL1), executed by posted bills (QTY2, TOTAL2: the
// executed share of the row's amount) and still open (QTY3, TOTAL3).
void orderRows(ProcedureCall& call)
{
    const OrderRowConditions conditions = OrderRowConditions::of(call, u"@szDataid", u"@szccid");
    const int grouping = int(call.integer(u"@lMode"));
    const QString group = grouping == 1 ? QStringLiteral("h.dcid") : grouping == 2 ? QStringLiteral("h.zcid") : QStringLiteral("d.scid");
    BoundQuery q(call.connection(), orderRowsWithNames(group + QStringLiteral(", h.Date, h.dcode, d.dj_jlid")));
    conditions.bind(q);
    q.exec();
    DataPacket rows({str("DATE", 10),  str("NUMBER", 60),  str("BNAME", 66), str("PNAME", 66), str("ENAME", 66),
                     str("SNAME", 66), str("ZY", 250),     str("BZ", 250),   str("GG", 20),    str("Type", 20),
                     str("Area", 30),  str("unit_mc1", 8), num("dCODE"),     dec("QTY1", Q),   dec("QTY2", Q),
                     dec("QTY3", Q),   dec("TOTAL1", M),   dec("TOTAL2", M), dec("TOTAL3", M), str("scid", 50),
                     str("dcid", 25),  str("zcid", 25),    str("pName", 66), str("bName", 66), str("eName", 66)});
    while (q.next()) {
        const OrderRowFigures f = OrderRowFigures::of(q.value(ocQty), q.value(ocToQty), q.value(ocTotal), q.value(ocTaxedTotal));
        QVariantList cells;
        for (int i = ocDate; i <= ocDcode; ++i)
            cells.append(q.value(i));
        for (const Decimal& d : {f.ordered, f.executed, f.open, f.amount, f.executedAmount, f.openAmount})
            cells.append(QVariant::fromValue(d));
        for (int i = ocGoods; i <= ocEmployee; ++i)
            cells.append(q.value(i));
        cells << q.value(ocGoodsName) << q.value(ocPartnerName) << q.value(ocEmployeeName);
        rows.appendRow(cells);
    }
    call.setResult(rows);
    call.setReturnValue(0);
}

} // namespace

void registerOrderList(Catalogues& c)
{
    // The amounts of purchase orders are what the goods cost.
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_dd_mx"),
         .params = {text("@cMode", 1), integer("@lMode"), text("@szdcid", 25), text("@szscid", 50), text("@szDataid", 25),
                    text("@szzcid", 25), text("@szccid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_id", 25)},
         .body = orderRows,
         .description = QStringLiteral("the rows of stored orders with what was ordered, executed and is still open"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("TOTAL1"), QStringLiteral("TOTAL2"), QStringLiteral("TOTAL3")},
                  .applies = readsPurchaseOrders}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_djordertj"),
                      .params = {text("@cMode", 1), text("@szdcid", 25), text("@szzcid", 25), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), integer("@lMode"), text("@zdy1", 10), text("@Oper_ID", 25)},
                      .body = orderList,
                      .description = QStringLiteral(
                          "the stored purchase or sales orders with their state, by date, partner, employee and delivery date"),
                      .readOnly = true});
}

} // namespace ledra::db
