// Invoice management ("Suc_KpGL"): @cMode BILL the posted sales and
// purchase bills of a range (of the partners under @szdcID) with their
// amount with tax and what was invoiced of them, who invoiced them and
// when; ROW the same per goods row; @lMode the invoice state shown (ALL,
// ALLOK invoiced in full, AllNot nothing invoiced, PartOK part of it,
// NOTALLOK not in full). UBILL stores a bill's invoiced amount, person and
// date, UROW a row's (its amount in dly.KP_total); both need the right of
// the invoice window (3092) and answer 0, or the number of the text that
// explains a refusal.
#include "db/procedures/common/LiveBills.h"
#include "db/catalogue/Catalogues.h"
#include "db/procedures/bills/BillTypeChoice.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/statistics/PostedSales.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

constexpr int kInvoiceRight = 3092;                      // 发票管理
// writeInvoice returns one of these before it has written anything; the entry's commit rule names
// 0, the value of a stored invoice.
constexpr int kAmountRefused = 3489, kNoSuchBill = 3490; // texts of the refusals
constexpr int kInvoiceFunction = 5;
// Put into both the listing and the lookup of writeInvoice, so the two agree on the types. A type
// added here is still listed only when the operator's chosen types contain it.
const char* kInvoicedTypes = "11, 12, 13, 26, 45, 34, 6"; // the bills invoices are written for

// Expects the state in upper case, as listInvoices passes it. With an amount of 100 and 40
// invoiced, PARTOK and NOTALLOK show the entry, ALLOK and ALLNOT do not; at 100 invoiced only
// ALLOK of these four does.
bool shows(const QString& state, const Decimal& amount, const Decimal& invoiced)
{
    // Without the zero test an entry with no amount would pass as invoiced in full, since 0 >= 0
    // holds.
    if (state == u"ALLOK")
        return !amount.isZero() && invoiced >= amount;
    if (state == u"ALLNOT")
        return invoiced.isZero();
    if (state == u"PARTOK")
        return !invoiced.isZero() && invoiced < amount;
    if (state == u"NOTALLOK")
        return invoiced < amount;
    // ALL ends here, and so does an empty or unknown state, which is not treated as an error.
    return true;
}

// One statement text serves both modes: pick puts in the expressions of the row or of the bill,
// with 0 and '' for columns a whole bill does not have. The column numbers so stay the same, and
// the loop below needs no test of the mode.
void listInvoices(ProcedureCall& call, bool rows)
{
    const QString state = call.text(u"@lMode").trimmed().toUpper();
    QString partner = call.text(u"@szdcID").trimmed();
    // An empty partner makes the statement compare prefixes of length 0, which are equal for any
    // dcid. With "00001" it takes that partner and the ids that begin with it.
    if (partner == u"00000")
        partner.clear();
    const QString from = dateCondition(call, u"@szBeginDate"), to = dateCondition(call, u"@szEndDate");
    // One row per goods row, or per bill with the bill's sums.
    auto pick = [rows](const char* row, const char* bill) { return QLatin1StringView(rows ? row : bill); };
    // The invoice record is joined on the row id in ROW and on 0 in BILL, the same 0 that
    // writeInvoice stores for a whole bill. In BILL the join repeats that record on each goods
    // line, hence MAX: three lines with 50 invoiced give 50, where a sum would give 150. A bill
    // without a record counts as 0.
    const QString statement =
        QStringLiteral("SELECT h.dcode, %1, h.Date, h.Number, h.ZY, COALESCE(c.wh_mc, ''), %2, h.billstyle, %3, %4, %5, "
                       "COALESCE(k.zcid, ''), COALESCE(e.wh_mc, ''), COALESCE(k.kp_date, '') "
                       "FROM sd_lead h JOIN dly d ON d.dcode = h.dcode AND d.scid <> '' LEFT JOIN ction c ON c.dataid = h.dcid "
                       "LEFT JOIN gtion g ON g.dataid = d.scid LEFT JOIN Xb_kpgl k ON k.dcode = h.dcode AND k.dj_jlid = %1 "
                       "LEFT JOIN etion e ON e.dataid = k.zcid "
                       "WHERE h.billstyle IN (%6) AND +h.Draft = 2 AND h.Red_Z = 'F' AND h.RED_ndx = 'F' AND h.Date >= :f AND h.Date <= :t "
                       "AND substr(h.dcid, 1, length(:p)) = :p2 %7 ORDER BY h.Date, h.dcode%8")
            .arg(pick("d.dj_jlid", "0"), pick("COALESCE(g.wh_mc, '')", "''"),
                 pick("ABS(d.CJ_total), d.KP_total", "SUM(ABS(d.CJ_total)), MAX(COALESCE(k.kp_total, 0))"),
                 pick("d.scid, COALESCE(g.GG, ''), COALESCE(g.Type, ''), COALESCE(g.Area, ''), COALESCE(g.unit_mc1, '')",
                      "'', '', '', '', ''"),
                 pick("ABS(d.qty), d.HS_price", "0, 0"), QLatin1StringView(kInvoicedTypes),
                 pick("", "GROUP BY h.dcode, h.Date, h.Number, h.ZY, c.wh_mc, h.billstyle, k.zcid, e.wh_mc, k.kp_date"),
                 pick(", d.dj_jlid", ""));
    BoundQuery q(call.connection(), statement);
    q.bind(QStringLiteral("f"), lowestDate(from))
        .bind(QStringLiteral("t"), highestDate(to))
        .bind(QStringLiteral("p"), partner)
        .bind(QStringLiteral("p2"), partner)
        .exec();
    DataPacket out({num("dcode"),      num("dj_jlid"),     str("Date", 10),  str("Number", 60),  str("ZY", 250),
                    str("bwh_mc", 66), str("pwh_mc", 66),  str("Type", 10),  dec("CJ_total", M), dec("kp_total", M),
                    str("scid", 50),   str("GG", 20),      str("Ttype", 20), str("Area", 30),    str("unit1", 8),
                    dec("Qty", Q),     dec("HS_Price", Q), str("zdy4", 25),  str("ewh_mc", 66),  str("zdy3", 10)});
    // The bill types the operator chose for invoice management (单据配置).
    const QList<int> chosen = chosenBillTypes(call.connection(), callerOperator(call, u"@Oper_ID"), kInvoiceFunction);
    while (q.next()) {
        const Decimal amount = stored::money(q.value(8)), invoiced = stored::money(q.value(9));
        // Both tests work on the fetched figures: BILL judges the state by the sums of the bill,
        // ROW by each goods row alone.
        if (!shows(state, amount, invoiced) || !chosen.contains(int(q.value(7).toLongLong())))
            continue;
        // The values follow the SELECT list one to one, and the packet's fields stand in the same
        // order. In the answer zdy4 is the person's id and zdy3 the date, whereas the parameter
        // @zdy4 brings the date in.
        out.appendRow({q.value(0).toLongLong(),
                       q.value(1).toLongLong(),
                       q.value(2).toString(),
                       q.value(3).toString(),
                       q.value(4).toString(),
                       q.value(5).toString(),
                       q.value(6).toString(),
                       q.value(7).toString(),
                       QVariant::fromValue(amount),
                       QVariant::fromValue(invoiced),
                       q.value(10).toString(),
                       q.value(11).toString(),
                       q.value(12).toString(),
                       q.value(13).toString(),
                       q.value(14).toString(),
                       QVariant::fromValue(stored::qty(q.value(15))),
                       QVariant::fromValue(stored::qty(q.value(16))),
                       q.value(17).toString(),
                       q.value(18).toString(),
                       q.value(19).toString()});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// Keeps one record per pair of bill and row: a second call for the same pair replaces amount,
// person and date instead of adding to them. The ON CONFLICT clause needs a unique key over
// (dcode, dj_jlid). The amount arrives as whole units at scale M.
void storeRecord(Connection& c, qint64 dcode, qint64 row, qint64 invoiced, const QString& person, const QString& date)
{
    SqlQuery q(c,
               QStringLiteral("INSERT INTO Xb_kpgl (dcode, dj_jlid, kp_total, zcid, kp_date) VALUES (:d, :r, :k, :z, :t) "
                              "ON CONFLICT (dcode, dj_jlid) DO UPDATE SET kp_total = excluded.kp_total, zcid = excluded.zcid, "
                              "kp_date = excluded.kp_date"));
    q.bindInteger(QStringLiteral("d"), dcode)
        .bindInteger(QStringLiteral("r"), row)
        .bindInteger(QStringLiteral("k"), invoiced)
        .bindText(QStringLiteral("z"), person)
        .bindText(QStringLiteral("t"), date)
        .exec();
}

// The id is a dj_jlid when row is set and a dcode otherwise. The entry is looked up first, then
// the amount is checked against it, and only then is anything written.
int writeInvoice(ProcedureCall& call, bool row)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@dCode");
    // A call without a total counts as 0, which passes the check below and records that nothing is
    // invoiced. Whole units at scale M can be compared directly with the stored sum.
    const qint64 invoiced = call.decimal(u"@dTotal").value_or(Decimal(0, M)).unitsAt(M);
    const QString person = call.text(u"@szzcID").trimmed(), date = call.text(u"@zdy4").trimmed();
    // The bill (or row) with its amount with tax, posted and not reversed.
    BoundQuery q(c,
                 QStringLiteral("SELECT h.dcode, SUM(ABS(d.CJ_total)) FROM sd_lead h JOIN dly d ON d.dcode = h.dcode AND d.scid <> '' "
                                "WHERE %1 AND h.billstyle IN (%2) AND %3 "
                                "GROUP BY h.dcode")
                     .arg(row ? QStringLiteral("d.dj_jlid = :id") : QStringLiteral("h.dcode = :id"), QLatin1StringView(kInvoicedTypes),
                          liveBill(u"h")));
    q.bind(QStringLiteral("id"), id).exec();
    // The GROUP BY makes this test work: an aggregate without it would answer one row of nulls
    // even when no bill matched.
    if (!q.next())
        return kNoSuchBill;
    // The bill's dcode comes from the query because in row mode the id names only the goods row,
    // while the record needs both.
    const qint64 dcode = q.value(0).toLongLong(), amount = q.value(1).toLongLong();
    // Both ends are allowed: for an amount of 100, 0 and 100 are stored, and 101 or -1 is refused.
    if (invoiced < 0 || invoiced > amount)
        return kAmountRefused;
    // A row's amount goes to two places, since the ROW listing reads it from dly and takes only
    // person and date from the record written next. Both have to change together.
    if (row) {
        SqlQuery u(c, QStringLiteral("UPDATE dly SET KP_total = :k WHERE dj_jlid = :id"));
        u.bindInteger(QStringLiteral("k"), invoiced).bindInteger(QStringLiteral("id"), id).exec();
    }
    storeRecord(c, dcode, row ? id : 0, invoiced, person, date);
    return 0;
}

// Counts on invoiceRight having turned other modes away: here whatever is not BILL or ROW is a
// write, and a write that is not UROW is taken as UBILL. A new mode needs a place in both
// functions.
void invoices(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"BILL" || mode == u"ROW")
        listInvoices(call, mode == u"ROW");
    else
        call.setReturnValue(writeInvoice(call, mode == u"UROW"));
}

// Reads the mode with the same trimming and upper-casing as the body, so both see the same value,
// and throws for anything but the four known ones.
CallRight invoiceRight(const ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"BILL" && mode != u"ROW" && mode != u"UBILL" && mode != u"UROW")
        throw DbError(QStringLiteral("过程 Suc_KpGL 不认识参数 @cMode 的值 '%1'。").arg(mode));
    // The first letter alone marks a call as changing data, so a new writing mode has to begin
    // with U and a reading one must not. The function right is set for the listings as well.
    return CallRight{.changes = mode.startsWith(u'U'), .functionRight = kInvoiceRight};
}

} // namespace

// Unlike the pure reports this entry is not marked readOnly, because UBILL and UROW write. The
// listings also return 0 and so meet the same commit rule.
void registerInvoices(Catalogues& c)
{
    const QList<ProcParam> params = {text("@szBeginDate", 10),
                                     text("@szEndDate", 10),
                                     text("@szdcID", 50),
                                     text("@cMode", 8),
                                     integer("@dCode"),
                                     text("@szscID", 50),
                                     param::decimal("@dTotal", 4, param::In),
                                     text("@lMode", 10),
                                     text("@Oper_ID", 25),
                                     text("@szzcID", 25),
                                     text("@zdy4", 10)};
    // Called as "Suc_KpGL" and "Suc_KpGL;1": the catalogue takes both for one name.
    c.procedures.add({.name = QStringLiteral("Suc_KpGL"),
                      .params = params,
                      .body = invoices,
                      .description = QStringLiteral("the posted bills or rows with their invoiced amount (BILL, ROW) and the "
                                                    "invoiced amount, person and date of one (UBILL, UROW)"),
                      .commitRule = CommitRule::returnIs(0),
                      .rightOfCall = invoiceRight});
}

} // namespace ledra::db
