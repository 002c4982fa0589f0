// Settlement by bill: the bills that made a receivable (customers) or a
// payable (suppliers) in a date range with what is due, returned, settled
// and still open of each ("Suc_BB_Adjscx"), and one bill's settlements or
// returns ("Suc_BB_AdjscxDetail"). The amounts come from the partner
// ledger's bill rows, the settlement rows and the return rows that name
// the bill's rows.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/receivables/PartnerMoves.h"
#include "db/procedures/receivables/SettlementBills.h"
#include "db/procedures/system/SysValues.h"

#include <algorithm>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

// The side of the ledger, its settlement type and its return bill type.
struct SideOf {
    const char* side;
    int settlementType;
    int returnType;
};
SideOf sideOf(bool customers)
{
    return customers ? SideOf{"R", 1, 45} : SideOf{"P", 2, 6};
}

QString dateOr(const ProcedureCall& call, QStringView name, const char* otherwise)
{
    return call.text(name).trimmed().isEmpty() ? QString::fromLatin1(otherwise)
                                               : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

// What the live return bills of the type took from the bill's rows.
const char* kReturned = "(SELECT r_h.dcode AS rcode, s.dcode AS scode, SUM(ABS(r.CJ_total)) AS back FROM dly r "
                        "JOIN sd_lead r_h ON r_h.dcode = r.dcode JOIN dly s ON s.dj_jlid = r.Sourcedj_jlid "
                        "WHERE r.billstyle = :rt AND r.Sourcedj_jlid > 0 AND r_h.Draft = 2 AND r_h.Red_Z <> 'T' AND r_h.RED_ndx <> 'T' "
                        "GROUP BY r_h.dcode, s.dcode)";

// "Suc_BB_Adjscx" (@szdcid a partner or class, @szBeginDate, @szEndDate,
// @cMode "1" customers, "0" suppliers): the partners' openings on the side
// (dcode 0, billstyle 0), then every bill of the range with an amount on
// the side (receipts, payments and adjustments settle; they are none),
// oldest first: VchTotal the amount (a return's negative),
// BackTotal what returns took from it, GatheringTotal what was received or
// paid on it and by other bills, BalanceTotal what is still open.
void settlementByBill(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const bool customers = call.text(u"@cMode").trimmed() != u"0";
    // The openings first (shown with "显示起初的数据"), then the bills.
    const QString end = dateOr(call, u"@szEndDate", "9999-12-31");
    QList<BillToSettle> bills = openingsToSettle(call.connection(), customers, call.text(u"@szdcid"), end);
    bills += billsToSettle(call.connection(), customers, call.text(u"@szdcid"), dateOr(call, u"@szBeginDate", ""), end);
    DataPacket out({num("dcode"), str("VchName", 30), str("Number", 60), str("Bwh_mc", 66), str("Ewh_mc", 66), str("Date", 10),
                    str("ZY", 250), num("billstyle"), dec("VchTotal", M), dec("BackTotal", M), dec("GatheringTotal", M),
                    dec("BalanceTotal", M)});
    for (const BillToSettle& b : bills)
        out.appendRow({b.dcode, b.typeName, b.number, b.partnerName, b.employeeName, b.date, b.summary, b.billstyle,
                       QVariant::fromValue(b.amount), QVariant::fromValue(b.back), QVariant::fromValue(b.gathered),
                       QVariant::fromValue(b.open())});
    const int count = int(out.rowCount());
    call.setResult(std::move(out));
    call.setReturnValue(count);
}

// "Suc_BB_AdjscxDetail" (@dCode, @lMode 1 settlements, 2 returns, @cMode
// 'C' or 'S'): the bills that settled the bill (GatheringTotal what each
// settled, as stored: + received / refunded, − paid) or that returned
// goods of it (BackTotal), in their order.
void billProcess(ProcedureCall& call)
{
    const qint64 bill = requiredInteger(call, u"@dCode");
    const bool customers = call.text(u"@cMode").trimmed().toUpper() != u"S";
    const SideOf s = sideOf(customers);
    const bool returns = call.integer(u"@lMode") == 2;
    const QString head = QStringLiteral(
        "SELECT COALESCE(t.Name, ''), h.Date, COALESCE(c.wh_mc, ''), COALESCE(e.wh_mc, ''), h.ZY, h.Red_Z, %1, h.Number, h.dcode "
        "FROM %2 JOIN sd_lead h ON h.dcode = x.code LEFT JOIN Xb_billstyle t ON t.billstyle = h.billstyle "
        "LEFT JOIN ction c ON c.dataid = h.dcid LEFT JOIN etion e ON e.dataid = h.zcid ORDER BY h.Date, h.dcode");
    BoundQuery q(call.connection(),
                 returns ? head.arg(QStringLiteral("0, x.back"),
                                    QStringLiteral("(SELECT rcode AS code, CAST(back AS BIGINT) AS back FROM %1 y WHERE scode = :b) x")
                                        .arg(QLatin1StringView(kReturned)))
                         : head.arg(QStringLiteral("x.total, 0"),
                                    QStringLiteral("(SELECT dcoded AS code, CAST(SUM(total) AS BIGINT) AS total FROM Mflow_Gather "
                                                   "WHERE dcode = :b AND nType = :nt GROUP BY dcoded) x")));
    q.bind(QStringLiteral("b"), bill);
    if (returns)
        q.bind(QStringLiteral("rt"), s.returnType);
    else
        q.bind(QStringLiteral("nt"), s.settlementType);
    q.exec();
    call.setResult(q.fetchPacket({str("VchName", 30), str("Date", 10), str("Bwh_mc", 66), str("Ewh_mc", 66), str("ZY", 250),
                                  str("Red_Z", 1), dec("GatheringTotal", M), dec("BackTotal", M), str("Number", 60), num("dcoded")}));
    call.setReturnValue(0);
}

} // namespace

QList<BillToSettle> billsToSettle(Connection& c, bool customers, const QString& partner, const QString& from, const QString& to)
{
    const SideOf s = sideOf(customers);
    const QString where = treeIdCondition(c, "ction", partner, QStringLiteral("w"), QStringLiteral("dcid"), QStringLiteral("p"));
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT w.dcode, COALESCE(t.Name, ''), h.Number, COALESCE(c.wh_mc, ''), COALESCE(e.wh_mc, ''), h.Date, h.ZY, "
                     "h.billstyle, w.amount, COALESCE(b.back, 0), COALESCE(g.total, 0), h.dcid, h.DJSJ_RQ "
                     "FROM (SELECT w.dcode, CAST(SUM(w.Amount) AS BIGINT) AS amount FROM wl_mx w WHERE w.Side = :side AND w.Kind = 'B' "
                     "AND w.Date >= :f AND w.Date <= :t AND w.billstyle NOT IN (4, 66, 98, 99)%1 GROUP BY w.dcode) w "
                     "JOIN sd_lead h ON h.dcode = w.dcode LEFT JOIN Xb_billstyle t ON t.billstyle = h.billstyle "
                     "LEFT JOIN ction c ON c.dataid = h.dcid LEFT JOIN etion e ON e.dataid = h.zcid "
                     "LEFT JOIN (SELECT scode, CAST(SUM(back) AS BIGINT) AS back FROM %2 x GROUP BY scode) b ON b.scode = w.dcode "
                     "LEFT JOIN (SELECT dcode, CAST(SUM(total) AS BIGINT) AS total FROM Mflow_Gather WHERE nType = :nt GROUP BY dcode) g "
                     "ON g.dcode = w.dcode ORDER BY h.Date, w.dcode")
                     .arg(where, QLatin1StringView(kReturned)));
    q.bind(QStringLiteral("side"), QString::fromLatin1(s.side))
        .bind(QStringLiteral("f"), from)
        .bind(QStringLiteral("t"), to.isEmpty() ? QStringLiteral("9999-12-31") : to)
        .bind(QStringLiteral("rt"), s.returnType)
        .bind(QStringLiteral("nt"), s.settlementType);
    if (!where.isEmpty())
        q.bind(QStringLiteral("p"), partner.trimmed());
    q.exec();
    QList<BillToSettle> out;
    while (q.next()) {
        BillToSettle b;
        b.dcode = q.integer(0);
        b.typeName = q.value(1).toString();
        b.number = q.value(2).toString();
        b.partnerName = q.value(3).toString();
        b.employeeName = q.value(4).toString();
        b.date = q.value(5).toString();
        b.summary = q.value(6).toString();
        b.billstyle = int(q.integer(7));
        b.amount = Decimal(q.integer(8), M);
        b.back = Decimal(q.integer(9), M);
        // A payable's settlements are booked as a credit on the partner (−).
        b.gathered = Decimal(customers ? q.integer(10) : -q.integer(10), M);
        b.partner = q.value(11).toString();
        b.dueDate = q.value(12).toString();
        out.append(b);
    }
    return out;
}

QList<BillToSettle> openingsToSettle(Connection& c, bool customers, const QString& partner, const QString& to)
{
    const SideOf s = sideOf(customers);
    const QString where = treeIdCondition(c, "ction", partner, QStringLiteral("c"), QStringLiteral("dataid"), QStringLiteral("p"));
    const QString end = to.isEmpty() ? QStringLiteral("9999-12-31") : to;
    // The settling types of the side: receipts and receivable adjustments,
    // payments and payable adjustments; what they lowered the side by (a
    // lowering is negative on either side) and what of it they allocated
    // to bills (received +, paid -).
    const QString settling = customers ? QStringLiteral("4, 98") : QStringLiteral("66, 99");
    BoundQuery q(c,
                 QStringLiteral("SELECT c.dataid, c.wh_mc, c.%1, COALESCE(m.lowered, 0), COALESCE(g.allocated, 0) FROM ction c "
                                "LEFT JOIN (SELECT w.dcid, CAST(-SUM(w.Amount) AS BIGINT) AS lowered FROM wl_mx w WHERE w.Side = :side "
                                "AND w.Kind <> 'O' AND w.billstyle IN (%2) AND w.Date <= :t GROUP BY w.dcid) m ON m.dcid = c.dataid "
                                "LEFT JOIN (SELECT h.dcid, CAST(SUM(g.total) AS BIGINT) AS allocated FROM Mflow_Gather g "
                                "JOIN sd_lead h ON h.dcode = g.dcoded WHERE g.nType = :nt AND g.dcode <> g.dcoded AND h.billstyle IN (%2) "
                                "AND h.Draft = 2 AND h.Date <= :t2 GROUP BY h.dcid) g ON g.dcid = c.dataid "
                                "WHERE c.child = 0 AND c.%1 <> 0%3 ORDER BY c.dataid")
                     .arg(customers ? QStringLiteral("SKTotal00") : QStringLiteral("FkTotal00"), settling, where));
    q.bind(QStringLiteral("side"), QString::fromLatin1(s.side))
        .bind(QStringLiteral("t"), end)
        .bind(QStringLiteral("t2"), end)
        .bind(QStringLiteral("nt"), s.settlementType);
    if (!where.isEmpty())
        q.bind(QStringLiteral("p"), partner.trimmed());
    q.exec();
    const QString booksStart = readSysValue(c, QStringLiteral("inidate"), SysValueSide::Trade).trimmed().left(10);
    QList<BillToSettle> out;
    while (q.next()) {
        BillToSettle b;
        b.partner = q.value(0).toString();
        b.partnerName = q.value(1).toString();
        b.typeName = QStringLiteral("期初");
        b.summary = customers ? QStringLiteral("期初应收") : QStringLiteral("期初应付");
        b.date = booksStart;
        const qint64 opening = q.integer(2);
        const qint64 free = q.integer(3) - (customers ? q.integer(4) : -q.integer(4));
        b.amount = Decimal(opening, M);
        b.back = Decimal(0, M);
        b.gathered = Decimal(opening > 0 ? std::clamp<qint64>(free, 0, opening) : 0, M);
        out.append(b);
    }
    return out;
}

void registerSettlementByBill(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_Adjscx"),
         .params = {text("@szdcid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), text("@cMode", 1), text("@Oper_ID", 25)},
         .body = settlementByBill,
         .description = QStringLiteral("the bills of a range that made a receivable (@cMode 1) or payable (0), with "
                                       "what is due, returned, settled and open of each"),
         .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_AdjscxDetail"),
                      .params = {integer("@dCode"), integer("@lMode"), text("@cMode", 1), text("@szBeginDate", 10), text("@szEndDate", 10)},
                      .body = billProcess,
                      .description = QStringLiteral("the bills that settled one bill (@lMode 1) or returned goods of it (2)"),
                      .readOnly = true});
}

} // namespace ledra::db
