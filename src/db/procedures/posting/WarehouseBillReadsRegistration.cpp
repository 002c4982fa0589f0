// The statistics of the warehouse bills 46 and 47 ("Suc_BB_swkccx"): bill
// by bill or totalled by goods and partner.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// Answers one read-only statistics procedure with a single grouped query over bill headers and
// their detail rows. The mode picks one of two SELECT and GROUP BY shapes, while the FROM part,
// the filter and the quantity expression are shared, so both modes count the same detail rows. The
// same placeholders stand in both shapes, and one chain of binds serves them. The mode is tested
// again when the rows are fetched, because each shape has its own field list.
constexpr int Q = Decimal::kQuantityScale;

using fields::dec;
using fields::num;
using fields::str;

// "@billstyle" 46 or 47, "@szBeginDate" / "@szEndDate", the goods
// ("@szscid"), partner, employee and department ("00000" all, a class its
// members), "@cMode" "V" the posted bills with their quantity, "P" the
// quantity per goods and partner. Quantities as entered (a warehouse-out
// bill's positive); a reversal's negative.
void warehouseBillStatistics(ProcedureCall& call)
{
    const int billstyle = int(call.integer(u"@billstyle"));
    // Refused early because the sign rule below knows just these two types; another type's
    // quantities would come out with an unchecked sign.
    if (billstyle != 46 && billstyle != 47)
        throw DbError(QStringLiteral("过程 Suc_BB_swkccx 只统计仓库入库单 (46) 和仓库出库单 (47)。"));
    callerOperator(call, u"@Oper_ID");
    // Anything but "P", an empty mode included, gives the list bill by bill.
    const bool byGoods = call.text(u"@cMode").trimmed().toUpper() == u"P";
    const QString bills = QStringLiteral("FROM sd_lead h JOIN dly d ON d.dcode = h.dcode ");
    // Detail rows without goods are left out. Each tree filter compares as many leading characters
    // as its prefix has, so a class finds its members, and an empty prefix compares two empty
    // strings and narrows nothing. Both dates are inclusive. The goods filter works on rows: a
    // bill in the list shows the quantity of its matching goods only.
    const QString filter = QStringLiteral(
        "WHERE h.billstyle = :b AND h.Draft = 2 AND h.Date >= :f AND h.Date <= :t "
        "AND d.scid <> '' AND substr(d.scid, 1, length(:g)) = :g2 AND substr(h.dcid, 1, length(:p)) = :p2 "
        "AND substr(h.zcid, 1, length(:e)) = :e2 AND substr(h.proctid, 1, length(:d)) = :d2 ");
    // The quantity as entered: the stock sign of 47 taken off.
    const QString qty = billstyle == 47 ? QStringLiteral("-SUM(d.qty)") : QStringLiteral("SUM(d.qty)");
    // Per goods, the grouping uses the ids, so two goods with the same code or name stay apart;
    // goods need a row in gtion, while a missing partner leaves an empty name. Per bill, h.dcode
    // in the grouping gives one row a bill, and the names come from subqueries on grouped ids,
    // which keeps them out of the GROUP BY.
    BoundQuery
        q(call.connection(),
          byGoods
              ? QStringLiteral("SELECT g.ACode, g.wh_mc, COALESCE(p.wh_mc, ''), g.Type, g.GG, g.Area, ") + qty + QStringLiteral(", d.scid ")
                  + bills + QStringLiteral("JOIN gtion g ON g.dataid = d.scid LEFT JOIN ction p ON p.dataid = h.dcid ") + filter
                  + QStringLiteral(
                      "GROUP BY d.scid, h.dcid, g.ACode, g.wh_mc, p.wh_mc, g.Type, g.GG, g.Area ORDER BY g.ACode, d.scid, h.dcid")
              : QStringLiteral("SELECT h.Date, h.Number, COALESCE((SELECT p.wh_mc FROM ction p WHERE p.dataid = h.dcid), ''), "
                               "COALESCE((SELECT e.wh_mc FROM etion e WHERE e.dataid = h.zcid), ''), ")
                  + qty
                  + QStringLiteral(
                      ", COALESCE((SELECT s.wh_mc FROM stion s WHERE s.dataid = h.ccid), ''), h.ZY, h.SourceNumber, h.dcode, h.Red_Z ")
                  + bills + filter
                  + QStringLiteral("GROUP BY h.dcode, h.Date, h.Number, h.dcid, h.zcid, h.ccid, h.ZY, h.SourceNumber, h.Red_Z "
                                   "ORDER BY h.Date, h.dcode"));
    const QString goods = treePrefix(call.text(u"@szscid")), partner = treePrefix(call.text(u"@szdcid")),
                  employee = treePrefix(call.text(u"@szzcid")), department = treePrefix(call.text(u"@szDdataid"));
    // Each prefix is bound under two names, one for its length and one for the comparison; the
    // pair must hold the same value or the filter matches nothing.
    q.bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("f"), requiredText(call, u"@szBeginDate"))
        .bind(QStringLiteral("t"), requiredText(call, u"@szEndDate"))
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("p"), partner)
        .bind(QStringLiteral("p2"), partner)
        .bind(QStringLiteral("e"), employee)
        .bind(QStringLiteral("e2"), employee)
        .bind(QStringLiteral("d"), department)
        .bind(QStringLiteral("d2"), department)
        .exec();
    // Fields are matched by position, so each list has to follow the column order of its own
    // SELECT above.
    call.setResult(byGoods ? q.fetchPacket({str("ACode", 50), str("pwh_mc", 66), str("bwh_mc", 66), str("Type", 20), str("GG", 20),
                                            str("Area", 30), dec("QTY", Q), str("scid", 50)})
                           : q.fetchPacket({str("date", 10), str("number", 60), str("bwh_mc", 66), str("ewh_mc", 66), dec("Qty", Q),
                                            str("kwh_mc", 66), str("ZY", 250), str("stionNumber", 60), num("dCode"), str("red_Z", 1)}));
    call.setReturnValue(0);
}

} // namespace

void registerWarehouseBillReads(Catalogues& c)
{
    // No commit rule is given, as the body only reads; a wrong bill type leaves by exception, and
    // a period without bills returns 0 with no rows.
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_swkccx"),
         .params = {text("@szscid", 50), text("@szdcid", 25), text("@szzcid", 25), text("@szDdataid", 25), integer("@billstyle"),
                    text("@szBeginDate", 10), text("@szEndDate", 10), text("@cMode", 1), integer("@lMode"), text("@Oper_ID", 25)},
         .body = warehouseBillStatistics,
         .description = QStringLiteral("the warehouse-in or warehouse-out bills of a period, bill by bill or per goods and partner"),
         .readOnly = true});
}

} // namespace ledra::db
