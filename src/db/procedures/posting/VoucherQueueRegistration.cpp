// Posted bills into vouchers: the account postings of a bill, the bills
// waiting for a voucher, taking them into vouchers (merged by mark) and the
// bills of a voucher.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/VoucherQueue.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// Puts four procedures over the prepared-voucher queue into the catalogue; their bodies translate
// call parameters into bound queries or calls of VoucherQueue.h, and rows into result packets. A
// client lists the bills whose entries are untaken, then takes them one call at a time. The
// voucher id a take answers in "@zdy3" can go back as "@zdy2" of the next take, which is how
// several bills end up in one voucher. The netting and writing happen in takeIntoVoucher; the
// other three bodies only read. No state is kept between calls, so what was taken is known from
// the tables alone.
constexpr int M = Decimal::kMoneyScale;
constexpr int kTakeIntoVouchers = 3297; // 凭证引入
constexpr int kSourceBills = 1;         // MS_zt of vouchers made from bills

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

// "Suc_HQ_km_mx": one row per account a bill posts to (total: debit
// positive, credit negative).
void billPostingsRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    DataPacket out({str("aacode", 50), str("awh_mc", 66), dec("total", M), dec("JF_Ttotal", M), dec("DF_Ttotal", M)});
    // One statement serves the whole loop: each line binds its account anew and executes again.
    BoundQuery name(c, QStringLiteral("SELECT aCode, wh_mc FROM ation_pz WHERE dataid = :a"));
    for (const QueueLine& l : billPostings(c, requiredInteger(call, u"@dcode"))) {
        name.bind(QStringLiteral("a"), l.acid).exec();
        // An account without a row in ation_pz still gets its line, with its id in place of the
        // code and an empty name, so the listed amounts keep adding up to the entry.
        const bool known = name.next();
        // A credit of 100 gives total -100 with DF_Ttotal 100. A red reversal's debit of -100 also
        // gives total -100, but with JF_Ttotal -100, so the side can be told only from the last
        // two columns.
        out.appendRow({known ? name.value(0).toString() : l.acid, known ? name.value(1).toString() : QString(),
                       QVariant::fromValue(l.dr - l.cr), QVariant::fromValue(l.dr), QVariant::fromValue(l.cr)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Pz_HQ_qDlyUnite": the posted bills whose entries wait for a voucher,
// of a type (0: all) in a date range, narrowed by employee, partner and
// department; "@zdy2" "1" lists the returns of purchases and sales with
// them, "@zdy4" "1" leaves red reversals and their originals out.
void waitingBills(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int billstyle = int(call.integer(u"@billstyle", 0));
    const bool withReturns = call.text(u"@zdy2").trimmed() == u"1";
    const bool hideRed = call.text(u"@zdy4").trimmed() == u"1";
    // The inner join to pz_qsd_lead makes the list: a bill without a live, untaken entry drops
    // out. The names come by left joins, so a bill with an unknown partner, employee or department
    // stays, with an empty name. The constant 1 fills the MS_zt column.
    QString sql = QStringLiteral(
        "SELECT h.dcode, h.dcode, h.billstyle, h.Date, h.Number, h.ZY, COALESCE(b.wh_mc, ''), COALESCE(e.wh_mc, ''), COALESCE(d.wh_mc, ''), "
        "h.DJJE, 1, h.Red_Z, h.RED_ndx FROM sd_lead h JOIN pz_qsd_lead q ON q.Origindcode = h.dcode AND q.MS_zt = 1 AND q.Taken = 0 "
        "AND q.deled = 0 LEFT JOIN ction b ON b.dataid = h.dcid LEFT JOIN etion e ON e.dataid = h.zcid "
        "LEFT JOIN department d ON d.dataid = h.proctid WHERE h.Draft = 2 AND h.Date >= :from AND h.Date <= :to");
    // Two placeholders, so that a type can be listed together with its return type; when no
    // returns are wanted, both are bound to the same number.
    if (billstyle != 0)
        sql += QStringLiteral(" AND (h.billstyle = :b OR h.billstyle = :r)");
    for (const auto& [param, column] :
         {std::pair{u"@szzcid", "h.zcid"}, std::pair{u"@szdcid", "h.dcid"}, std::pair{u"@szDdataid", "h.proctid"}}) {
        // An id matches by prefix, which takes in the members of a class: "00001" becomes
        // substr(h.zcid, 1, 5) = :zcid and also finds "0000100002". Only the column and the length
        // enter the SQL text, the id itself is bound. The placeholder is the column without its
        // "h.".
        const QString id = call.text(param).trimmed();
        if (!id.isEmpty() && id != u"00000")
            sql += QStringLiteral(" AND substr(%1, 1, %2) = :%3")
                       .arg(QLatin1StringView(column))
                       .arg(id.size())
                       .arg(QLatin1StringView(column).mid(2));
    }
    if (hideRed)
        sql += QStringLiteral(" AND h.Red_Z <> 'T' AND h.RED_ndx <> 'T'");
    sql += QStringLiteral(" ORDER BY h.Date, h.dcode");
    BoundQuery q(c, sql);
    const QString from = call.text(u"@szBeginDate").trimmed();
    const QString to = call.text(u"@szEndDate").trimmed();
    // Dates are compared as text in year-month-day order, so an empty bound becomes a string that
    // sorts before or after every real date and leaves that side open.
    q.bind(QStringLiteral("from"), from.isEmpty() ? QStringLiteral("0000-00-00") : from)
        .bind(QStringLiteral("to"), to.isEmpty() ? QStringLiteral("9999-99-99") : to);
    if (billstyle != 0) {
        // With returns wanted, type 34 also lists type 6 and type 11 also lists type 45; any other
        // type is bound twice and the OR adds nothing.
        const int returns = withReturns && billstyle == 34 ? 6 : withReturns && billstyle == 11 ? 45 : billstyle;
        q.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("r"), returns);
    }
    // Must repeat the conditions and names of the loop that built the SQL: a placeholder exists
    // only for an id that is neither empty nor "00000".
    for (const auto& [param, name] : {std::pair{u"@szzcid", "zcid"}, std::pair{u"@szdcid", "dcid"}, std::pair{u"@szDdataid", "proctid"}}) {
        const QString id = call.text(param).trimmed();
        if (!id.isEmpty() && id != u"00000")
            q.bind(QString::fromLatin1(name), id);
    }
    q.exec();
    // The fields name the columns by position, so this list and the SELECT have to change
    // together; the bill's code is selected twice, for dCode and OrigindCode.
    call.setResult(q.fetchPacket({num("dCode"), num("OrigindCode"), num("billstyle"), str("Date", 10), str("Number", 60), str("ZY", 250),
                                  str("BName", 66), str("EName", 66), str("DName", 66), dec("total", M), num("MS_zt"), str("Red_Z", 1),
                                  str("Red_ndx", 1)}));
    call.setReturnValue(0);
}

// "Pz_Qc_MergVoucher001": one bill into a voucher; "@zdy1" "0" starts a
// new voucher, "1" adds the bill to the voucher "@zdy2". "@zdy3" answers
// the voucher that holds the bill now.
void takeBill(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@szOperator");
    const QDate date = requiredDate(call, u"@szEndDate");
    const bool add = call.text(u"@zdy1").trimmed() == u"1";
    // 0 asks takeIntoVoucher for a new voucher, so "@zdy2" counts only when "@zdy1" is "1".
    const qint64 into = add ? call.integer(u"@zdy2", 0) : 0;
    // Without this stop, a merge that lacks its target would pass 0 on and start a new voucher
    // instead.
    if (add && into <= 0)
        throw DbError(QStringLiteral("要并入的凭证 (@zdy2) 没有给出。"));
    if (call.integer(u"@MS_zt", kSourceBills) != kSourceBills)
        throw DbError(QStringLiteral("只能引入业务单据生成的凭证 (@MS_zt 1)。"));
    // The refusals of takeIntoVoucher come back as the negative return value, while bad input has
    // already left by exception. The date goes on as ISO text, such as 2024-03-31.
    const TakeResult r = takeIntoVoucher(c, call.caller(), requiredInteger(call, u"@dcode"), date.toString(Qt::ISODate), into);
    call.setValue(u"@zdy3", r.voucher);
    call.setReturnValue(r.code);
}

// "Pz_Pz_HQBill": the bills a voucher was made from. With "@nOrigindcode"
// 0 the answer is the one bill (its code, also in "@nOrigindcode"), 0 for
// several, -1 none; with the voucher's id there it lists them (0, or -1
// for none).
void voucherBills(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 voucher = call.integer(u"@ndcode", 0);
    // The kind of source is taken from "@nMS_zt", else from "@nModeNo", else it is 1, the business
    // bills.
    const int mode = int(call.integer(u"@nMS_zt", call.integer(u"@nModeNo", kSourceBills)));
    // "@nOrigindcode" is both input and output: it has to be read as the list switch before the
    // answer overwrites it below.
    const bool asList = call.integer(u"@nOrigindcode", 0) != 0;
    // Pz_PzHb links a voucher to its bills. ZDR is looked up as an employee id, and the stored
    // text is shown when no employee has it.
    BoundQuery
        q(c,
          QStringLiteral(
              "SELECT h.dcode, h.billstyle, h.Date, h.Number, COALESCE(s.Name, ''), h.ZY, COALESCE(b.wh_mc, ''), COALESCE(e.wh_mc, ''), "
              "COALESCE(z.wh_mc, h.ZDR), h.DJJE, m.MS_zt, h.Red_Z, h.RED_ndx FROM Pz_PzHb m JOIN sd_lead h ON h.dcode = m.Origindcode "
              "LEFT JOIN Xb_billstyle s ON s.billstyle = h.billstyle LEFT JOIN ction b ON b.dataid = h.dcid "
              "LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN etion z ON z.dataid = h.ZDR "
              "WHERE m.dcode = :d AND m.MS_zt = :m ORDER BY h.Date, h.dcode"));
    q.bind(QStringLiteral("d"), voucher).bind(QStringLiteral("m"), mode).exec();
    DataPacket rows = q.fetchPacket({num("dcode"), num("billstyle"), str("Date", 10), str("Number", 60), str("Name", 30), str("ZY", 250),
                                     str("BtypeName", 66), str("etion", 66), str("ZDR_Name", 66), dec("total", M), num("ms_zt"),
                                     str("Red_Z", 1), str("Red_ndx", 1)});
    const int count = int(rows.rowCount());
    if (asList) {
        call.setReturnValue(count > 0 ? 0 : -1);
    } else {
        // One bill with code 512 answers 512 in both places; three bills answer 0 in both; none
        // answers 0 in "@nOrigindcode" and -1 as the return value. The rows go out in each case.
        const qint64 only = count == 1 ? rows.value(0, 0).toLongLong() : 0;
        call.setValue(u"@nOrigindcode", only);
        call.setReturnValue(count == 0 ? -1 : int(only));
    }
    // Comes last because the packet is moved away here, while the count and the single bill's code
    // are read from it above.
    call.setResult(std::move(rows));
}

} // namespace

void registerVoucherQueue(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_HQ_km_mx;1"),
                      .params = {integer("@dcode"), integer("@billstyle"), text("@szdcid", 25), text("@szzcid", 25), text("@szccid", 25),
                                 text("@szDdataid", 25)},
                      .body = billPostingsRows,
                      .description = QStringLiteral("the account postings of a posted bill"),
                      .readOnly = true});
    // Needs the same function right as taking a bill, so whoever may see the waiting bills may
    // also take them.
    c.procedures.add(
        {.name = QStringLiteral("Pz_HQ_qDlyUnite"),
         .params = {integer("@billstyle"), text("@szBeginDate", 10), text("@szEndDate", 10), text("@szzcid", 25), text("@szdcid", 25),
                    text("@szDdataid", 25), text("@zdy1", 10), text("@zdy2", 10), text("@zdy3", 10), text("@zdy4", 10)},
         .body = waitingBills,
         .description = QStringLiteral("the posted bills whose account postings wait for a voucher"),
         .readOnly = true,
         .functionRight = kTakeIntoVouchers});
    // Only a return of 0 commits. A refusal such as -8138 for a bill already taken rolls back, and
    // with it a voucher id drawn from the counter in this transaction.
    c.procedures.add({.name = QStringLiteral("Pz_Qc_MergVoucher001;1"),
                      .params = {text("@zdy1", 10), text("@szEndDate", 10), integer("@MS_zt"), integer("@dcode"), integer("@billstyle"),
                                 integer("@zdy2"), text("@szOperator", 25), integer("@zdy3", param::InOut)},
                      .body = takeBill,
                      .description = QStringLiteral("takes a posted bill's account postings into a new voucher or one begun in the run"),
                      .readOnly = false,
                      .functionRight = kTakeIntoVouchers,
                      .commitRule = CommitRule::returnIs(0)});
    // "@nOrigindcode" is declared InOut because voucherBills writes the single bill's code back
    // into it.
    c.procedures.add({.name = QStringLiteral("Pz_Pz_HQBill;1"),
                      .params = {integer("@nMS_zt"), integer("@nModeNo"), integer("@ndcode"), integer("@nOrigindcode", param::InOut)},
                      .body = voucherBills,
                      .description = QStringLiteral("the bills a voucher was made from"),
                      .readOnly = true});
}

} // namespace ledra::db
