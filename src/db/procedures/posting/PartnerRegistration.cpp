// Partner balances and settlement: storing what a receipt or payment
// settles, and the lists of open and settled bills its window reads.
#include "db/procedures/common/LiveBills.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PartnerLedger.h"

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;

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

// "@szdcID" partner, "@ndCode" the settled bill (-1 clears, 0 a row
// without a bill), "@ndcoded" the settling bill, "@dTotal" the amount,
// "@nType" 1 receivable / 2 payable, "@nMode" the settling bill is posted.
void saveMflowGather(ProcedureCall& call)
{
    const Decimal amount = call.decimal(u"@dTotal").value_or(Decimal(0, M)).rescaled(M);
    call.setReturnValue(saveSettlement(call.connection(), call.text(u"@szdcID").trimmed(), requiredInteger(call, u"@ndCode"),
                                       requiredInteger(call, u"@ndcoded"), amount, int(call.integer(u"@nType")),
                                       call.integer(u"@nMode") != 0));
}

// Storing a settlement writes the settling bill's rows: the right of its bill type.
CallRight settlingBillRight(const ProcedureCall& call)
{
    BoundQuery q(call.connection(), QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), call.integer(u"@ndcoded")).exec();
    if (q.next())
        return CallRight{.changes = true, .billType = q.value(0).toInt()};
    return CallRight{.changes = true, .anyOperator = true}; // the body answers -6052
}

// "@ndcoded": 0 when the bill's settlement of other bills is stored, -1 when none is.
void settlementStored(ProcedureCall& call)
{
    const qint64 dcode = requiredInteger(call, u"@ndcoded");
    BoundQuery q(call.connection(), QStringLiteral("SELECT 1 FROM Mflow_Gather WHERE dcoded = :d AND dcode <> :d2"));
    call.setReturnValue(q.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("d2"), dcode).exec().next() ? 0 : -1);
}

// The open items of the partner ledger as a table o (dcode, Side, Amount,
// OpenAmount): each bill's amount on its side and what is still open of it
// after its settlements, in the item's sense (a sale and a purchase
// positive, their returns negative), as openAmount computes it for one
// bill. `where` narrows the ledger rows (w.dcid, w.Side). The settlements
// are summed per item by their index: a join to the sums of every
// settlement would read them all, however few items the partner has.
QString openItems(const QString& where)
{
    return QStringLiteral("(SELECT w.dcode, w.Side, w.Amount, w.Amount + CASE w.Side WHEN 'P' THEN 1 ELSE -1 END * "
                          "COALESCE((SELECT SUM(m.total) FROM Mflow_Gather m WHERE m.dcode = w.dcode "
                          "AND m.nType = CASE w.Side WHEN 'P' THEN 2 ELSE 1 END), 0) AS OpenAmount "
                          "FROM (SELECT dcode, Side, SUM(Amount) AS Amount FROM wl_mx w WHERE Kind = 'B' AND Side IN ('R', 'P') AND %1 "
                          "GROUP BY dcode, Side) w) o")
        .arg(where);
}

// The open bills of the partner "@szdcid" on both sides, oldest first.
// Receipts, payments and adjustments settle items; they are none themselves.
void openBills(ProcedureCall& call)
{
    const QString partner = requiredText(call, u"@szdcid");
    BoundQuery q(call.connection(),
                 QStringLiteral(
                     "SELECT h.Date, h.ZY, h.Number, o.Amount, o.OpenAmount, h.dcode FROM %1 JOIN sd_lead h ON h.dcode = o.dcode "
                     "WHERE h.billstyle NOT IN (4, 66, 98, 99) ORDER BY h.Date, h.dcode")
                     .arg(openItems(QStringLiteral("w.dcid = :c"))));
    q.bind(QStringLiteral("c"), partner).exec();
    call.setResult(
        q.fetchPacket({str("Date", 10), str("ZY", 250), str("Number", 60), dec("VchTotal", M), dec("BalanceTotal", M), num("dcode")}));
    call.setReturnValue(0);
}

// "@zdy1" the settling bill (negative: a delivery settlement, by its
// settled lines in J_Fhjs_dj, with the tax rate "TAX"): the bills it settles with their
// amount, what other bills settled of them ("zdy2") and what it settled
// ("JieTotal"), in the item's sense.
void settledBills(ProcedureCall& call)
{
    const qint64 settling = requiredInteger(call, u"@zdy1");
    QList<FieldInfo> fields{num("billstyle"),   str("Date", 10), str("ZY", 250),     str("Number", 60),
                            dec("VchTotal", M), dec("zdy2", M),  dec("JieTotal", M), num("dcode")};
    if (settling < 0) {
        // A delivery settlement (its negated code): the delivery bills its
        // settled lines name, each with its amount at price, what other live
        // settlements settled of it and what this one settled.
        fields.append(dec("TAX", Decimal::kQuantityScale));
        BoundQuery
            q(call.connection(),
              QStringLiteral(
                  "SELECT h.billstyle, h.Date, h.ZY, h.Number, COALESCE(w.Amount, 0), "
                  "COALESCE((SELECT SUM(o.HS_total) FROM J_Fhjs_dj o JOIN sd_lead s ON s.dcode = o.jsdcode WHERE o.sdcode = j.sdcode "
                  "AND o.jsdcode <> j.jsdcode AND %1), 0), "
                  "j.settled, h.dcode, j.tax FROM (SELECT jsdcode, sdcode, SUM(HS_total) AS settled, MAX(tax) AS tax, MIN(ID) AS first "
                  "FROM J_Fhjs_dj WHERE jsdcode = :d GROUP BY jsdcode, sdcode) j JOIN sd_lead h ON h.dcode = j.sdcode "
                  "LEFT JOIN (SELECT dcode, SUM(Amount) AS Amount FROM wl_mx WHERE Kind = 'B' AND Side = 'F' GROUP BY dcode) w "
                  "ON w.dcode = j.sdcode ORDER BY j.first")
                  .arg(liveBill(u"s")));
        q.bind(QStringLiteral("d"), -settling).exec();
        call.setResult(q.fetchPacket(fields));
        call.setReturnValue(0);
        return;
    }
    BoundQuery q(
        call.connection(),
        QStringLiteral(
            "SELECT h.billstyle, h.Date, h.ZY, h.Number, COALESCE(w.Amount, 0), "
            "COALESCE((SELECT SUM(o.total) FROM Mflow_Gather o WHERE o.dcode = g.dcode AND o.dcoded <> g.dcoded AND o.nType = g.nType), 0) "
            "* CASE g.nType WHEN 2 THEN -1 ELSE 1 END, "
            "g.total * CASE g.nType WHEN 2 THEN -1 ELSE 1 END, g.dcode "
            "FROM Mflow_Gather g LEFT JOIN sd_lead h ON h.dcode = g.dcode "
            "LEFT JOIN (SELECT dcode, Side, SUM(Amount) AS Amount FROM wl_mx WHERE Kind = 'B' GROUP BY dcode, Side) w "
            "ON w.dcode = g.dcode AND w.Side = CASE g.nType WHEN 2 THEN 'P' ELSE 'R' END "
            "WHERE g.dcoded = :d AND g.dcode <> g.dcoded ORDER BY g.ID"));
    q.bind(QStringLiteral("d"), settling).exec();
    call.setResult(q.fetchPacket(fields));
    call.setReturnValue(0);
}

// "@dcode" a purchase, sale or return: the bills that settled it (its
// receipt or payment process), each with its amount (DJJE) and what it
// settled of the bill (total), the part paid on the bill itself first; the
// signs as the window shows them: a sale both as stored, a sales return
// its amount negated, a purchase what was settled negated (payments are
// stored negated), a purchase return both negated.
void settlingBills(ProcedureCall& call)
{
    const qint64 dcode = requiredInteger(call, u"@dcode");
    BoundQuery type(call.connection(), QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :d"));
    type.bind(QStringLiteral("d"), dcode).exec();
    const int billstyle = type.next() ? type.value(0).toInt() : 0;
    const int amountSign = billstyle == 11 || billstyle == 34 ? 1 : -1;
    const int settledSign = billstyle == 11 || billstyle == 45 ? 1 : -1;
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT h.Date, h.Number, h.ZY, h.DJJE * %1, g.total * %2, h.dcode, h.billstyle, h.Red_Z, h.RED_ndx "
                                "FROM Mflow_Gather g JOIN sd_lead h ON h.dcode = g.dcoded WHERE g.dcode = :d "
                                "ORDER BY CASE WHEN g.dcoded = g.dcode THEN 0 ELSE 1 END, h.Date, g.ID")
                     .arg(amountSign)
                     .arg(settledSign));
    q.bind(QStringLiteral("d"), dcode).exec();
    call.setResult(q.fetchPacket({str("date", 10), str("number", 60), str("ZY", 250), dec("DJJE", M), dec("total", M), num("dCode"),
                                  num("billstyle"), str("RED_Z", 1), str("RED_ndx", 1)}));
    call.setReturnValue(0);
}

// The receivables past their due date: "@cMode" 'V' a customer or a class
// of them ("@szdcID"; empty or "00000" all), "@szEndDate" the day they are
// overdue on (a receipt date before it). Every open sale of the customers
// with a receipt date, its amount (TOTAL) and what is still open of it
// (SKTOTAL; the window hides the rows with nothing open). 'C' one row per
// customer instead, in the order of its first overdue bill, with the sums
// of its bills (no bill: dCODE 0).
void overdueReceivables(ProcedureCall& call)
{
    QString partner = call.text(u"@szdcID").trimmed();
    if (partner == u"00000")
        partner.clear();
    const QDate end = requiredDate(call, u"@szEndDate");
    BoundQuery q(
        call.connection(),
        QStringLiteral(
            "SELECT h.Number, c.wh_mc, h.billstyle, COALESCE(e.wh_mc, ''), COALESCE(d.wh_mc, ''), o.Amount, h.DJSJ_RQ, o.OpenAmount, h.dcode, "
            "h.Date, h.dcid "
            "FROM %1 JOIN sd_lead h ON h.dcode = o.dcode JOIN ction c ON c.dataid = h.dcid "
            "LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN department d ON d.dataid = h.proctid "
            "WHERE h.DJSJ_RQ <> '' AND h.DJSJ_RQ < :end AND h.billstyle NOT IN (4, 66, 98, 99) "
            "AND substr(h.dcid, 1, length(:p)) = :p2 ORDER BY h.DJSJ_RQ, h.dcode")
            .arg(openItems(QStringLiteral("w.Side = 'R'"))));
    q.bind(QStringLiteral("end"), end.toString(Qt::ISODate))
        .bind(QStringLiteral("p"), partner.isEmpty() ? QStringLiteral("") : partner)
        .bind(QStringLiteral("p2"), partner.isEmpty() ? QStringLiteral("") : partner)
        .exec();
    DataPacket bills = q.fetchPacket({str("NUMBER", 60), str("wh_mc", 66), num("billstyle"), str("Ewh_mc", 66), str("Dwh_mc", 66),
                                      dec("TOTAL", M), str("DJSJ_RQ", 10), dec("SKTOTAL", M), num("dCODE"), str("Date", 10),
                                      str("dcid", 25)});
    if (call.text(u"@cMode").trimmed().toUpper() == u"C") {
        enum { Name = 1, Total = 5, Open = 7, Customer = 10 };
        struct Sums {
            QVariant name;
            QString customer;
            Decimal total{0, M}, open{0, M};
        };
        QList<Sums> sums;
        QHash<QString, qsizetype> rowOf;
        for (qsizetype r = 0; r < bills.rowCount(); ++r) {
            const QString customer = bills.value(r, Customer).toString();
            auto it = rowOf.find(customer);
            if (it == rowOf.end()) {
                it = rowOf.insert(customer, sums.size());
                sums.append({bills.value(r, Name), customer});
            }
            Sums& g = sums[*it];
            g.total = (g.total + bills.value(r, Total).value<Decimal>()).rescaled(M);
            g.open = (g.open + bills.value(r, Open).value<Decimal>()).rescaled(M);
        }
        DataPacket grouped(bills.fields());
        for (const Sums& g : sums)
            grouped.appendRow({QString(), g.name, 0, QString(), QString(), QVariant::fromValue(g.total), QString(),
                               QVariant::fromValue(g.open), 0, QString(), g.customer});
        bills = std::move(grouped);
    }
    call.setResult(std::move(bills));
    call.setReturnValue(0);
}

} // namespace

void registerPartner(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_CQYSK;1"),
                      .params = {text("@cMode", 1), text("@szdcID", 25), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = overdueReceivables,
                      .description = QStringLiteral("the open sales past their receipt date, with what is still open of each"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_Save_Mflow_Gather;1"),
                      .params = {text("@szdcID", 25), integer("@ndCode"), integer("@ndcoded"), decimal("@dTotal", M, param::In),
                                 integer("@nType"), integer("@nMode")},
                      .body = saveMflowGather,
                      .description = QStringLiteral("stores (or clears) what a bill settles of another bill's open amount"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = settlingBillRight});
    c.procedures.add({.name = QStringLiteral("Suc_JC_Mflow_Gather;1"),
                      .params = {integer("@ndcoded")},
                      .body = settlementStored,
                      .description = QStringLiteral("whether a bill's settlement of other bills is stored"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_DWWJS"),
                      .params = {text("@szdcid", 25)},
                      .body = openBills,
                      .description = QStringLiteral("the open bills of a partner with their open amounts"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_RPProcess"),
                      .params = {integer("@dcode")},
                      .body = settlingBills,
                      .description = QStringLiteral("the bills that settled a purchase, sale or return, with what each settled of it"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_GZJS"),
                      .params = {integer("@zdy1"), integer("@zdy2")},
                      .body = settledBills,
                      .description = QStringLiteral("the bills a settling bill settled, with what it settled of each"),
                      .readOnly = true});
}

} // namespace ledra::db
