// The cashier's books: the start period list, the openings, the journal
// lines of the three books (list, one line, the next serial number, the
// serial check, save and delete) and a book's balance at a date. A saved
// day (day-closing, "RPSettleDate") refuses every line change dated in it.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/LedgerSettings.h"
#include "db/procedures/cashier/CashierBooks.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using namespace cashier;
using param::decimal;
using param::integer;
using param::text;

// Answers the cashier's requests as named procedures: registerCashier binds each name to a body,
// its parameters and the right it needs, and a body reads the call, runs SQL and leaves rows,
// output values or a return code. A line belongs to the opening items when its Period is 0 and to
// the journal when it is greater, and listing, numbering, rights and saving all split on that. A
// change passes through storedLine for the line as it stands and checkedValues for its new values
// before saveLine writes it. Refusals are negative, which fits the commit rule of the writing
// procedures.
constexpr int M = Decimal::kMoneyScale;

// Result codes of a line change.
constexpr int kNoAccount = -101, kNotOfBook = -102, kNoHandler = -103, kHandlerGone = -104, kBadSerial = -105, kReconciled = -106,
              kClosedDay = -107, kNoLine = -108, kOutOfBooks = -109, kBadAmounts = -110, kNoVoucher = -111, kVoucherTaken = -112;

// Days are compared as text here and in SQL, which works only because year, month and day stand in
// this order with leading zeros: "2024-02-09" sorts before "2024-02-10". An invalid date gives an
// empty string, which sorts before any day.
QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

struct BookAccount {
    QString acid, code, name;
};
// The leaf accounts of a class (1 cash, 2 bank, 0 either) in chart order.
QList<BookAccount> bookAccounts(Connection& c, int cls)
{
    // The class test runs in code, account by account, because the query below filters only on
    // leaves that are not deleted. The classes are built once, ahead of the loop.
    const ledger::CashClasses classes(c);
    BoundQuery q(c, QStringLiteral("SELECT dataid, aCode, wh_mc FROM ation_pz WHERE child = 0 AND deled = 0 ORDER BY dataid"));
    q.exec();
    QList<BookAccount> out;
    while (q.next()) {
        const QString acid = q.text(0);
        if (classes.inClass(acid, cls))
            out.append({acid, q.text(1), q.text(2)});
    }
    return out;
}

// ---- start period and openings ---------------------------------------------

// "N_HQ_XJYHWL1": each cash and bank account with its ledger balance
// (debit − credit, saved and posted vouchers) at the beginning of "@month".
void startPeriodBalances(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::Calendar cal = ledger::Calendar::load(c);
    const ledger::PeriodRange* p = cal.period(int(call.integer(u"@month")));
    // A month that the calendar does not have gives a null pointer, so this test must stay ahead
    // of the use of p->begin.
    if (!p)
        throw DbError(QStringLiteral("期间 %1 不存在。").arg(call.integer(u"@month")));
    // The balance at the beginning of a period is read as the balance of the day before: for a
    // period beginning on 2024-03-01 the date asked for is 2024-02-29.
    const QString dayBefore = dayText(p->begin.addDays(-1));
    ledger::Balances balances(c, cal.year());
    DataPacket rows({textField("wh_mc", 60), moneyField("Balance"), textField("dataid")});
    for (const BookAccount& a : bookAccounts(c, 0))
        rows.appendRow({a.name, money(balances.atDate(a.acid, dayBefore, ledger::Layers::WithUnposted)), a.acid});
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "N_HQ_XJYHation;1": the accounts of the class "@SX_ID" (1 cash, 2 bank)
// with the opening balance of their journal. A journal not given one yet
// proposes the ledger's balance at the beginning of the cashier's start
// month (the current period before one is chosen), as the start month's
// list shows it, rather than 0.
void bookOpenings(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Any value but 2 counts as cash. The right of this procedure is chosen with the same test, so
    // both must change together, or a caller could read one class with the right of the other.
    const int cls = call.integer(u"@SX_ID") == 2 ? 2 : 1;
    const Book b = cls == 1 ? Book::Cash : Book::Bank;
    const ledger::Calendar cal = ledger::Calendar::load(c);
    const int month = startMonth(c) > 0 ? startMonth(c) : ledger::BookState::load(c, cal).period;
    // Stays null when the calendar has no such period; the loop below then falls back to the
    // stored opening instead of reading start->begin.
    const ledger::PeriodRange* start = cal.period(month);
    ledger::Balances balances(c, cal.year());
    BoundQuery stored(c, QStringLiteral("SELECT 1 FROM CAR_QC WHERE Type = :t AND acid = :a"));
    DataPacket rows({textField("dataid"), textField("wh_mc", 60), moneyField("Balance")});
    for (const BookAccount& a : bookAccounts(c, cls)) {
        // The existence of a row decides, not its amount: an opening saved as 0 counts as given
        // and stays 0, while an account without a row gets the ledger's proposal. The one query is
        // bound again for each account.
        const bool given = stored.bind(QStringLiteral("t"), int(b)).bind(QStringLiteral("a"), a.acid).exec().next();
        const qint64 opening = given || !start ? openingBalance(c, b, a.acid)
                                               : balances.atDate(a.acid, dayText(start->begin.addDays(-1)), ledger::Layers::WithUnposted);
        rows.appendRow({a.acid, a.name, money(opening)});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "N_Set_SFxx;1": the opening balance "@JF_TTotal" − "@DF_TTotal" of the
// book "@Type"; -101 the account is no leaf of the book's class, -102 the
// cashier is started (the openings are read-only then).
void setOpening(ProcedureCall& call)
{
    Connection& c = call.connection();
    const Book b = bookOf(call.integer(u"@Type"));
    const QString acid = requiredText(call, u"@AcID").trimmed();
    // The account is tested before the start, so a wrong account answers -101 even when the
    // cashier is already started.
    if (!accountOfBook(c, acid, b)) {
        call.setReturnValue(kNoAccount);
        return;
    }
    if (started(c)) {
        // The code -102 means here that the cashier is started; in a line change the same constant
        // stands for an account outside the book's class.
        call.setReturnValue(kNotOfBook);
        return;
    }
    // Both sides are netted into one signed amount: a debit of 1000.00 with a credit of 250.00
    // stores 750.00, and a larger credit stores a negative balance.
    const qint64 balance = units(call, u"@JF_TTotal") - units(call, u"@DF_TTotal");
    // Delete and insert together replace the row, so it does not matter whether the account had an
    // opening before. The insert also runs for a balance of 0, and that row is what makes
    // bookOpenings stop proposing the ledger's figure.
    BoundQuery(c, QStringLiteral("DELETE FROM CAR_QC WHERE Type = :t AND acid = :a"))
        .bind(QStringLiteral("t"), int(b))
        .bind(QStringLiteral("a"), acid)
        .exec();
    BoundQuery(c, QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (:t, :a, :b)"))
        .bind(QStringLiteral("t"), int(b))
        .bind(QStringLiteral("a"), acid)
        .bind(QStringLiteral("b"), balance)
        .exec();
    call.setReturnValue(0);
}

// "N_HQ_qcSFWL": the opening balance of a book in "@Balance".
void readOpening(ProcedureCall& call)
{
    const Book b = bookOf(call.integer(u"@Type"));
    // The account is not checked here, and the return value is 0 whatever openingBalance finds for
    // it.
    call.setValue(u"@Balance", money(openingBalance(call.connection(), b, call.text(u"@AcID").trimmed())));
    call.setReturnValue(0);
}

// "N_JC_YHSFPH": the opening outstanding items of a side (1 the journal's,
// 2 the statement's): "@NotRecTotal" received, "@NotFTOTALTotal" paid.
void readOpeningItems(ProcedureCall& call)
{
    // Any type but 2 reads the journal's side.
    const int side = call.integer(u"@Type") == 2 ? 2 : 1;
    const OpeningItems items = openingItems(call.connection(), side, call.text(u"@AcID").trimmed());
    call.setValue(u"@NotRecTotal", money(items.received));
    call.setValue(u"@NotFTOTALTotal", money(items.paid));
    call.setReturnValue(0);
}

// "N_setopen;1": 0 when the opening adjustment statement of every bank
// account balances, -1 when one does not.
void openingsBalance(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Class 2 limits the test to bank accounts. The first account that does not balance ends the
    // loop with -1; without any bank account the loop does nothing and the answer is 0.
    for (const BookAccount& a : bookAccounts(c, 2))
        if (!openingStatementBalances(c, a.acid)) {
            call.setReturnValue(-1);
            return;
        }
    call.setReturnValue(0);
}

// ---- journal lines -----------------------------------------------------------

// The columns of a line as the journal window reads them.
QString lineColumns(Book b)
{
    // The select list must keep the order of lineFields, and the text ends in a space because the
    // caller appends its WHERE. The mark comes from two columns: if_Jc 3 with if_zdjc 0 gives '√',
    // if_Jc 1 with if_zdjc 0 gives '手', either state with if_zdjc 1 gives '自', and an open line
    // gives an empty mark. The left joins keep lines that have no voucher, settlement type or
    // handler. The constant 0 fills BalanceTotal, so no running balance is worked out here.
    return QStringLiteral(
               "SELECT CASE WHEN l.if_Jc = 1 THEN (CASE WHEN l.if_zdjc = 1 THEN '自' ELSE '手' END) "
               "WHEN l.if_Jc = 3 THEN (CASE WHEN l.if_zdjc = 1 THEN '自' ELSE '√' END) ELSE '' END, "
               "l.KH_RQ, l.pzjs_Date, l.xlh_no, l.Period, l.ZY, "
               "CASE WHEN h.dcode IS NULL THEN '' ELSE CAST(h.pz_no AS VARCHAR(10)) END, COALESCE(t.cwpz_jm, ''), l.OtheracID, "
               "COALESCE(j.wh_mc, ''), l.pzjs_No, l.JF_TTotal, l.DF_TTotal, 0, COALESCE(e.wh_mc, ''), l.%1, l.dcode, l.zcid, "
               "CASE WHEN l.if_Jc = 1 THEN 1 ELSE 0 END, l.pzjs_Type, l.JC_RQ FROM %2 l "
               "LEFT JOIN Pz_sd_lead h ON h.dcode = l.dcode AND l.dcode <> 0 LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type "
               "LEFT JOIN jtion j ON j.dataid = l.pzjs_Type AND l.pzjs_Type <> '' LEFT JOIN etion e ON e.dataid = l.zcid AND l.zcid <> '' ")
        .arg(idColumnOf(b), tableOf(b));
}
// Names the columns of lineColumns by position, so a column added to one must be added at the same
// place in the other. Two names depend on the book: the contra account's spelling and the id
// column. The if_Jc field is a flag of 0 or 1, so a pending line (3 in the table) reads 0 here and
// shows its state only through the mark.
QList<FieldInfo> lineFields(Book b)
{
    return {textField("if_zdjc", 2),
            textField("KH_RQ", 10),
            textField("pzjs_Date", 10),
            intField("xlh_no"),
            intField("Period"),
            textField("ZY", 100),
            textField("pz_no", 10),
            textField("cwpz_jm", 10),
            textField(b == Book::Cash ? "Otheracid" : "OtheracID"),
            textField("Jwh_mc", 66),
            textField("pzjs_No", 30),
            moneyField("JF_TTotal"),
            moneyField("DF_TTotal"),
            moneyField("BalanceTotal"),
            textField("Ewh_mc", 60),
            {idColumnOf(b), FieldType::Integer, 0, 18, 0},
            {QStringLiteral("dcode"), FieldType::Integer, 0, 18, 0},
            textField("zcid", 25),
            intField("if_Jc"),
            textField("pzjs_Type", 25),
            textField("JC_RQ", 10)};
}

// "N_HQ_Rjzlb": the lines of a book ("@Type" the kind, + 10 for the
// opening outstanding items) of one account in date and serial order,
// under the journal's conditions: the entry dates; the reconciled state
// "@InState" (0 reconciled "已达账", 1 open "未达账", 2 all; bank books only); the date mode
// "@RangeType" (0 the accounting periods of "@RangeStart".."@RangeEnd",
// 1 the settlement dates between them, 2 the lines still open at the
// cut-off date "@RangeStart" and older than "@RangeEnd" days); the
// settlement type and number range; the amount range (either side; an
// end of 0 is open); "@Direction" 0 debit lines, 1 credit lines, 2 all.
void listLines(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 type = call.integer(u"@Type");
    const Book b = bookOf(type);
    // The threshold of 10 is repeated in nextSerial and in the rights of both procedures; they
    // must agree, or the right checked would not be that of the lines returned.
    const bool openingItems = type >= 10;
    QString sql = lineColumns(b) + QStringLiteral("WHERE l.acid = :a");
    QHash<QString, QVariant> binds{{QStringLiteral("a"), call.text(u"@SubjectID").trimmed()}};
    // Adds a condition together with its values, so that no placeholder is left unbound and values
    // from the call stay out of the SQL text. The names share one hash: using a name twice, "a"
    // included, would replace the earlier value.
    auto where = [&](const QString& condition, std::initializer_list<std::pair<const char*, QVariant>> values) {
        sql += QStringLiteral(" AND ") + condition;
        for (const auto& [name, v] : values)
            binds.insert(QString::fromLatin1(name), v);
    };
    // Opening items skip the entry dates and the range modes, but the conditions on state,
    // settlement, amount and direction further down still apply to them.
    if (openingItems) {
        where(QStringLiteral("l.Period = 0"), {});
    } else {
        where(QStringLiteral("l.Period > 0"), {});
        const QString from = dateOrEmpty(call.text(u"@StartDate")), to = dateOrEmpty(call.text(u"@EndDate"));
        const int rangeType = int(call.integer(u"@RangeType"));
        // Mode 2 sets its own limit on KH_RQ from the cut-off date, so the entry dates are left
        // out there.
        if (rangeType != 2) {
            if (!from.isEmpty())
                where(QStringLiteral("l.KH_RQ >= :d1"), {{"d1", from}});
            if (!to.isEmpty())
                where(QStringLiteral("l.KH_RQ <= :d2"), {{"d2", to}});
        }
        // The range end stays raw text because its meaning depends on the mode: a date in modes 0
        // and 1, a number of days in mode 2.
        const QString r1 = dateOrEmpty(call.text(u"@RangeStart")), r2text = call.text(u"@RangeEnd").trimmed();
        if (rangeType == 0 && !r1.isEmpty()) {
            const ledger::Calendar cal = ledger::Calendar::load(c);
            // Mode 0 widens dates to whole periods: with monthly periods, 2024-03-15 to 2024-05-10
            // becomes periods 3 to 5, so a line of 2024-03-01 is listed too. A date outside the
            // calendar gives period 0 and opens that end, to 1 at the start and 12 at the end.
            const int p1 = cal.periodOf(QDate::fromString(r1, QStringLiteral("yyyy-MM-dd")));
            const QString r2 = dateOrEmpty(r2text);
            // A missing end date reaches to period 12, whereas a missing start date drops the
            // period condition altogether.
            const int p2 = r2.isEmpty() ? 12 : cal.periodOf(QDate::fromString(r2, QStringLiteral("yyyy-MM-dd")));
            where(QStringLiteral("l.Period BETWEEN :p1 AND :p2"), {{"p1", p1 == 0 ? 1 : p1}, {"p2", p2 == 0 ? 12 : p2}});
        } else if (rangeType == 1) {
            if (!r1.isEmpty())
                where(QStringLiteral("l.pzjs_Date >= :r1"), {{"r1", r1}});
            if (!dateOrEmpty(r2text).isEmpty())
                where(QStringLiteral("l.pzjs_Date <= :r2"), {{"r2", dateOrEmpty(r2text)}});
        } else if (rangeType == 2 && !r1.isEmpty()) {
            // With a cut-off of 2024-03-31 and 30 days, lines dated up to 2024-03-01 qualify. One
            // reconciled on 2024-04-05 is still listed, since it was open at the cut-off; one
            // reconciled on 2024-03-20 is not. Text that is no number counts as 0 days, which
            // makes the cut-off date itself the limit.
            const QDate cut = QDate::fromString(r1, QStringLiteral("yyyy-MM-dd"));
            where(QStringLiteral("l.KH_RQ <= :old AND (l.if_Jc <> 1 OR l.JC_RQ > :cut)"),
                  {{"old", dayText(cut.addDays(-r2text.toInt()))}, {"cut", r1}});
        }
    }
    if (b != Book::Cash) {
        // Lines marked pending count as open, because only if_Jc 1 is reconciled. A value other
        // than 0 or 1 sets no condition.
        const qint64 state = call.integer(u"@InState", 2);
        if (state == 0)
            where(QStringLiteral("l.if_Jc = 1"), {});
        else if (state == 1)
            where(QStringLiteral("l.if_Jc <> 1"), {});
        const QString st = call.text(u"@pzjs_Type").trimmed();
        // "0" and "00000" mean no choice of settlement type, just as an empty text does.
        if (!st.isEmpty() && st != u"0" && st != u"00000")
            where(QStringLiteral("l.pzjs_Type = :st"), {{"st", st}});
        // The number range is compared as text, not by numeric value, and either end may be
        // missing.
        const QString n1 = call.text(u"@Startpzjs_NO").trimmed(), n2 = call.text(u"@Endpzjs_No").trimmed();
        if (!n1.isEmpty())
            where(QStringLiteral("l.pzjs_No >= :n1"), {{"n1", n1}});
        if (!n2.isEmpty())
            where(QStringLiteral("l.pzjs_No <= :n2"), {{"n2", n2}});
    }
    // A saved line carries an amount on exactly one side (see checkedValues), so the sum of both
    // columns is that amount: 500.00 debit plus 0 credit compares as 500.00. A limit of 0 at
    // either end sets no condition.
    const qint64 t1 = units(call, u"@StartTotal"), t2 = units(call, u"@EndTotal");
    if (t1 != 0)
        where(QStringLiteral("l.JF_TTotal + l.DF_TTotal >= :t1"), {{"t1", t1}});
    if (t2 != 0)
        where(QStringLiteral("l.JF_TTotal + l.DF_TTotal <= :t2"), {{"t2", t2}});
    // The sides are told apart by "not 0" rather than "above 0", so lines with a negative amount
    // are found on their own side.
    const qint64 direction = call.integer(u"@Direction", 2);
    if (direction == 0)
        where(QStringLiteral("l.JF_TTotal <> 0"), {});
    else if (direction == 1)
        where(QStringLiteral("l.DF_TTotal <> 0"), {});
    // The id comes last to give lines with the same date and serial number a fixed order.
    sql += QStringLiteral(" ORDER BY l.KH_RQ, l.xlh_no, l.%1").arg(idColumnOf(b));
    BoundQuery q(c, sql);
    // Values are bound only now because the query object is built from the finished text. The hash
    // has no fixed order, which does no harm since binding goes by name.
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    call.setResult(q.fetchPacket(lineFields(b)));
    call.setReturnValue(0);
}

// "N_HQ_RJZdata": one line by id; -1 when there is none.
void readLine(ProcedureCall& call)
{
    Connection& c = call.connection();
    const Book b = bookOf(call.integer(u"@Type"));
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT l.KH_RQ, l.xlh_no, l.Period, l.dcode, l.OtheracID, COALESCE(t.cwpz_jm, ''), "
                     "CASE WHEN h.dcode IS NULL THEN '' ELSE CAST(h.pz_no AS VARCHAR(10)) END, COALESCE(e.wh_mc, ''), l.zcid, "
                     "l.ZY, l.JF_TTotal, l.DF_TTotal, l.pzjs_Type, l.pzjs_No, l.pzjs_Date FROM %1 l "
                     "LEFT JOIN Pz_sd_lead h ON h.dcode = l.dcode AND l.dcode <> 0 LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type "
                     "LEFT JOIN etion e ON e.dataid = l.zcid AND l.zcid <> '' WHERE l.%2 = :id")
                     .arg(tableOf(b), idColumnOf(b)));
    q.bind(QStringLiteral("id"), call.integer(u"@DailyAcntID")).exec();
    // The fields follow the select list by position. Some names differ from those of the list
    // procedure for the same columns: Period is returned as vPeriod and pzjs_Type as pzjs_Type1.
    const DataPacket rows = q.fetchPacket({textField("KH_RQ", 10),
                                           intField("xlh_no"),
                                           intField("vPeriod"),
                                           {QStringLiteral("dCode"), FieldType::Integer, 0, 18, 0},
                                           textField("OtherAcID"),
                                           textField("cwpz_jm", 10),
                                           textField("pz_no", 10),
                                           textField("ewh_mc", 60),
                                           textField("zcID", 25),
                                           textField("ZY", 100),
                                           moneyField("JF_TTotal"),
                                           moneyField("DF_TTotal"),
                                           textField("pzjs_Type1", 25),
                                           textField("pzjs_No", 30),
                                           textField("pzjs_Date", 10)});
    const bool found = rows.rowCount() > 0;
    // The packet is set even when no line was found, so the caller gets the column layout along
    // with -1.
    call.setResult(rows);
    call.setReturnValue(found ? 0 : -1);
}

// The greatest serial number used on a date among the lines (Period > 0)
// or the opening items (Period 0) of a book.
int greatestSerial(Connection& c, Book b, bool openingItems, const QString& date)
{
    // There is no condition on the account: serial numbers run per book and date across its
    // accounts, with opening items and journal lines counted apart. The aggregate returns one row
    // even for an unused date, and COALESCE turns its null into 0.
    BoundQuery q(c,
                 QStringLiteral("SELECT COALESCE(MAX(xlh_no), 0) FROM %1 WHERE KH_RQ = :d AND %2")
                     .arg(tableOf(b), openingItems ? QStringLiteral("Period = 0") : QStringLiteral("Period > 0")));
    q.bind(QStringLiteral("d"), date).exec();
    q.next();
    return int(q.integer(0));
}

// "N_HQ_Currentxlh_no": the next serial number of a date, as the return value.
void nextSerial(ProcedureCall& call)
{
    const qint64 type = call.integer(u"@Type");
    const QString date = dateOrEmpty(call.text(u"@szDate"));
    // A date whose greatest number is 7 answers 8, and an unused or empty date answers 1. Reading
    // the number reserves nothing, so two callers may be given the same one.
    call.setReturnValue(date.isEmpty() ? 1 : greatestSerial(call.connection(), bookOf(type), type >= 10, date) + 1);
}

// "N_JC_RJZ": before a new line, "@vMaxNo" the greatest serial number of
// the date and "@vTaken" 1 when the entered one is in use (period "0" the
// opening items).
void checkSerial(ProcedureCall& call)
{
    Connection& c = call.connection();
    const Book b = bookOf(call.integer(u"@vType"));
    // The period arrives as text in this procedure, and only "0" selects the opening items; an
    // empty period means journal lines.
    const bool openingItems = call.text(u"@vPeriod").trimmed() == u"0";
    const QString date = dateOrEmpty(call.text(u"@vAcntDate"));
    // Text that is no number becomes serial 0.
    const int serial = call.text(u"@vSerNo").trimmed().toInt();
    BoundQuery q(c,
                 QStringLiteral("SELECT 1 FROM %1 WHERE KH_RQ = :d AND xlh_no = :n AND %2")
                     .arg(tableOf(b), openingItems ? QStringLiteral("Period = 0") : QStringLiteral("Period > 0")));
    q.bind(QStringLiteral("d"), date).bind(QStringLiteral("n"), serial).exec();
    call.setValue(u"@vMaxNo", greatestSerial(c, b, openingItems, date));
    // The answer informs the caller before saving; the checks of saveLine test only the range of
    // the serial number, not whether it is in use.
    call.setValue(u"@vTaken", q.next() ? 1 : 0);
    call.setReturnValue(0);
}

// What saveLine and saveRight need to know of a line before it changes. Period 0 means an opening
// item but is also the default, so `found` has to be tested first. `reconciled` holds the raw
// if_Jc: 0 open, 1 reconciled, 3 pending.
struct StoredLine {
    bool found = false;
    QString acid, date;
    int period = 0, reconciled = 0;
};
StoredLine storedLine(Connection& c, Book b, qint64 id)
{
    // The row lock clause keeps the line from being reconciled or changed by another transaction
    // between the checks of saveLine and its write.
    BoundQuery q(
        c, QStringLiteral("SELECT acid, KH_RQ, Period, if_Jc FROM %1 WHERE %2 = :id%3").arg(tableOf(b), idColumnOf(b), c.rowLockClause()));
    q.bind(QStringLiteral("id"), id).exec();
    if (!q.next())
        return {};
    return {true, q.text(0), q.text(1), int(q.integer(2)), int(q.integer(3))};
}

// The refusal of the values of a new or changed line, or 0. `period` gets
// the line's period: 0 for an opening item, else the period of its date.
int checkedValues(ProcedureCall& call, Book b, qint64 self, bool openingItem, int& period)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@AcID").trimmed();
    // Existence is asked separately from the book's class so that an unknown or deleted account
    // (-101) is told apart from one that does not fit the book (-102).
    BoundQuery a(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE dataid = :a AND deled = 0"));
    a.bind(QStringLiteral("a"), acid).exec();
    if (acid.isEmpty() || !a.next())
        return kNoAccount;
    if (!accountOfBook(c, acid, b))
        return kNotOfBook;
    const QString handler = call.text(u"@zcID").trimmed();
    // The handler is optional; only one that was entered must exist and not be deleted.
    if (!handler.isEmpty()) {
        BoundQuery e(c, QStringLiteral("SELECT deled FROM etion WHERE dataid = :z"));
        e.bind(QStringLiteral("z"), handler).exec();
        if (!e.next())
            return kNoHandler;
        if (e.integer(0) != 0)
            return kHandlerGone;
    }
    const qint64 serial = call.integer(u"@xlh_no");
    if (serial < 0 || serial > 99999)
        return kBadSerial;
    const QString date = dayText(requiredDate(call, u"@KH_RQ"));
    if (openingItem) {
        // Outstanding items of the opening statement: bank books only,
        // dated up to the start, entered until the cashier is started.
        const QString start = startDay(c);
        // The start day itself is still allowed for an opening item. Without a start day there is
        // nothing to measure the date against, so the item is refused.
        if (b == Book::Cash || started(c) || start.isEmpty() || date > start)
            return kOutOfBooks;
        period = 0;
    } else {
        // The mirror of the opening case: journal lines need a started cashier and a date from the
        // start day on.
        if (!started(c) || date < startDay(c))
            return kOutOfBooks;
        // The closed day is included: with a settle date of 2024-03-15 a line of that day is
        // refused and one of 2024-03-16 passes. An empty settle date closes nothing, as any date
        // sorts after it.
        if (date <= settleDate(c))
            return kClosedDay;
        // Stored with the line, so it must stay above 0 to keep the line out of the opening items;
        // 0 is the calendar's answer for a date outside its year.
        period = ledger::Calendar::load(c).periodOf(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
        if (period == 0)
            return kOutOfBooks;
    }
    // True when both sides are 0 or both are filled: 0/0 and 500/20 are refused, 500/0 and 0/500
    // pass. The sign is not tested, so a negative amount is accepted.
    if ((units(call, u"@JF_TTotal") == 0) == (units(call, u"@DF_TTotal") == 0))
        return kBadAmounts;
    const qint64 dcode = call.integer(u"@dCode");
    if (dcode != 0) {
        // The voucher must also have a row on this very account. The lock is taken before the
        // search for an earlier use below; the other way round, two calls could both find the
        // voucher free.
        BoundQuery v(c,
                     QStringLiteral("SELECT 1 FROM Pz_sd_lead h WHERE h.dcode = :d AND h.Draft = 2 AND h.Qxren_no = '' "
                                    "AND EXISTS (SELECT 1 FROM Pz_sd s WHERE s.dcode = h.dcode AND s.acid = :a)")
                         + c.rowLockClause()); // two takes of one voucher one after the other
        v.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("a"), acid).exec();
        if (!v.next())
            return kNoVoucher;
        // A voucher goes into the account's journal once.
        BoundQuery taken(c,
                         QStringLiteral("SELECT 1 FROM %1 WHERE dcode = :d AND acid = :a AND %2 <> :self").arg(tableOf(b), idColumnOf(b)));
        // The line's own id is left out so that a changed line can keep its voucher; a new line
        // passes 0. The account is part of the condition, so a voucher touching two accounts can
        // enter the journal of each.
        taken.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("a"), acid).bind(QStringLiteral("self"), self).exec();
        if (taken.next())
            return kVoucherTaken;
    }
    return 0;
}

// "N_XG_RjzNew" and "N_XG_Rjz": "@UpdateType" 0 adds a line (its id in
// "@OutDailyAcntID"), 1 changes the line "@DailyAcntID", 2 deletes it.
// "@Period" 0 asks for an opening outstanding item. Refusals: -101 no
// such account, -102 not a leaf of the book's class, -103 no such handler,
// -104 the handler is deleted, -105 a serial number outside 0..99999, -106
// the line is reconciled or marked for reconciliation, -107 the line's
// date (old or new) is in a closed day, -108 no such line, -109 the date
// is outside the cashier's books (before the start, outside the year, an
// opening item after the start or once started), -110 not exactly one of
// the two amounts, -111 the voucher is not a saved voucher on the account,
// -112 another line of the account's journal took the voucher already.
void saveLine(ProcedureCall& call)
{
    Connection& c = call.connection();
    const Book b = bookOf(call.integer(u"@Type"));
    const qint64 mode = call.integer(u"@UpdateType");
    if (mode < 0 || mode > 2)
        throw DbError(QStringLiteral("出纳账行的操作 %1 不存在。").arg(mode));
    const qint64 id = call.integer(u"@DailyAcntID");
    StoredLine old;
    if (mode != 0) {
        old = storedLine(c, b, id);
        if (!old.found) {
            call.setReturnValue(kNoLine);
            return;
        }
        // Any state but open refuses, so a pending mark (3) has to be taken back through the
        // reconciliation before the line can be changed or deleted.
        if (old.reconciled != 0) {
            call.setReturnValue(kReconciled);
            return;
        }
        // Tests the stored date, while checkedValues tests the new one; together they keep a line
        // from being moved out of a closed day or into one. Opening items are exempt here and are
        // bound by the start of the cashier instead.
        if (old.period > 0 && old.date <= settleDate(c)) {
            call.setReturnValue(kClosedDay);
            return;
        }
        if (old.period == 0 && started(c)) {
            call.setReturnValue(kOutOfBooks);
            return;
        }
    }
    // Deletion comes after the checks of the stored line but before those of the new values, which
    // a delete call need not carry.
    if (mode == 2) {
        BoundQuery(c, QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(tableOf(b), idColumnOf(b))).bind(QStringLiteral("id"), id).exec();
        call.setReturnValue(0);
        return;
    }
    int period = 0;
    // A change keeps the kind of the stored line and ignores "@Period"; only a new line chooses
    // between opening item and journal line.
    const bool openingItem = mode == 1 ? old.period == 0 : call.integer(u"@Period") == 0;
    if (const int refusal = checkedValues(call, b, mode == 1 ? id : 0, openingItem, period); refusal != 0) {
        call.setReturnValue(refusal);
        return;
    }
    // Only the cash book stores the settlement date that was entered; the bank books store the
    // line's own date. A list by settlement date (mode 1) therefore selects bank lines saved here
    // by their entry date.
    const QString settlementDate = b == Book::Cash ? dateOrEmpty(call.text(u"@pzjs_Date")) : dayText(requiredDate(call, u"@KH_RQ"));
    // Uses the same placeholders as the insert below, so one chain of binds serves both. The
    // reconciliation columns if_Jc, if_zdjc and JC_RQ are in neither statement: a change leaves
    // them as they are.
    const QString values = QStringLiteral(
        "acid = :a, KH_RQ = :d, xlh_no = :n, Period = :p, ZY = :zy, dcode = :v, OtheracID = :o, zcid = :z, "
        "JF_TTotal = :jf, DF_TTotal = :df, pzjs_Type = :st, pzjs_No = :sn, pzjs_Date = :sd");
    BoundQuery q(c,
                 mode == 0
                     ? QStringLiteral(
                           "INSERT INTO %1 (acid, KH_RQ, xlh_no, Period, ZY, dcode, OtheracID, zcid, JF_TTotal, DF_TTotal, "
                           "pzjs_Type, pzjs_No, pzjs_Date) VALUES (:a, :d, :n, :p, :zy, :v, :o, :z, :jf, :df, :st, :sn, :sd) RETURNING %2")
                           .arg(tableOf(b), idColumnOf(b))
                     : QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :id").arg(tableOf(b), values, idColumnOf(b)));
    // Texts are cut to the sizes declared in lineChangeParams. The handler is not cut, as
    // checkedValues has already matched it against etion unless it is empty.
    q.bind(QStringLiteral("a"), call.text(u"@AcID").trimmed())
        .bind(QStringLiteral("d"), dayText(requiredDate(call, u"@KH_RQ")))
        .bind(QStringLiteral("n"), call.integer(u"@xlh_no"))
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("zy"), call.text(u"@ZY").left(100))
        .bind(QStringLiteral("v"), call.integer(u"@dCode"))
        .bind(QStringLiteral("o"), call.text(u"@OtheracID").trimmed().left(50))
        .bind(QStringLiteral("z"), call.text(u"@zcID").trimmed())
        .bind(QStringLiteral("jf"), units(call, u"@JF_TTotal"))
        .bind(QStringLiteral("df"), units(call, u"@DF_TTotal"))
        .bind(QStringLiteral("st"), call.text(u"@pzjs_Type").trimmed().left(25))
        .bind(QStringLiteral("sn"), call.text(u"@pzjs_No").trimmed().left(30))
        .bind(QStringLiteral("sd"), settlementDate);
    // Only the update has an :id placeholder; the insert gets its id from the database through
    // RETURNING.
    if (mode == 1)
        q.bind(QStringLiteral("id"), id);
    q.exec();
    // The result row is read only for a new line; a change reports the id it was called with.
    const qint64 newId = mode == 0 && q.next() ? q.integer(0) : id;
    call.setValue(u"@OutDailyAcntID", newId);
    // Hands back the serial number as entered; saving does not renumber.
    call.setValue(u"@Outxlh_no", call.integer(u"@xlh_no"));
    call.setReturnValue(0);
}

// "N_HQ_SFWL": a book's balance at the end of "@EndDate" in "@Balance".
void bookBalance(ProcedureCall& call)
{
    const Book b = bookOf(call.integer(u"@Type"));
    const QString date = dateOrEmpty(call.text(u"@EndDate"));
    Connection& c = call.connection();
    const QString acid = call.text(u"@acID").trimmed();
    // Without a date the answer is the opening balance, not the balance of today.
    call.setValue(u"@Balance", money(date.isEmpty() ? openingBalance(c, b, acid) : balanceAt(c, b, acid, date)));
    call.setReturnValue(0);
}

// ---- rights -------------------------------------------------------------------

CallRight readOf(int function)
{
    return {.functionRight = function};
}
// Opening items are the bank opening window's; the lines their book's.
CallRight linesRight(const ProcedureCall& call, bool openingItems, bool changes)
{
    const Book b = bookOf(call.integer(u"@Type"));
    // For opening items either right is enough, that of the bank opening window or that of the
    // book's journal; a journal line needs the latter.
    if (openingItems)
        return anyOfRights(call, {fn::kBankOpening, journalRight(b)}, changes);
    return {.changes = changes, .functionRight = journalRight(b)};
}
CallRight saveRight(const ProcedureCall& call)
{
    bool openingItem = call.integer(u"@Period") == 0;
    if (call.integer(u"@UpdateType") != 0) {
        // For a change or delete the stored line decides, not "@Period", just as in saveLine;
        // otherwise a caller could name a journal line as an opening item and pass with the
        // opening right. A line that does not exist asks for the journal right, and saveLine then
        // answers -108.
        const StoredLine old = storedLine(call.connection(), bookOf(call.integer(u"@Type")), call.integer(u"@DailyAcntID"));
        openingItem = old.found && old.period == 0;
    }
    return linesRight(call, openingItem, true);
}

// Shared by both save procedures, so their parameters cannot drift apart. The last two are in-out
// and carry the id and the serial number back.
QList<ProcParam> lineChangeParams()
{
    return {integer("@Type"),
            integer("@UpdateType"),
            integer("@DailyAcntID"),
            integer("@Period"),
            text("@KH_RQ", 10),
            integer("@xlh_no"),
            integer("@dCode"),
            text("@AcID", 50),
            text("@OtheracID", 50),
            text("@zcID", 25),
            text("@ZY", 100),
            decimal("@JF_TTotal", M, param::In),
            decimal("@DF_TTotal", M, param::In),
            text("@pzjs_Type", 25),
            text("@pzjs_No", 30),
            text("@pzjs_Date", 10),
            integer("@OutDailyAcntID", param::InOut),
            integer("@Outxlh_no", param::InOut)};
}

} // namespace

// Each entry ties a name, including suffixes such as ";1", to its body. The entries that write
// have a commit rule on the return value, so a new refusal code in their bodies must be negative;
// the others are marked read-only.
void registerCashier(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("N_HQ_XJYHWL1"),
                      .params = {integer("@month")},
                      .body = startPeriodBalances,
                      .description = QStringLiteral("the cash and bank accounts with their ledger balance at the beginning of a period"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return readOf(fn::kStartPeriod); }});
    c.procedures.add({.name = QStringLiteral("N_HQ_XJYHation;1"),
                      .params = {integer("@SX_ID")},
                      .body = bookOpenings,
                      .description = QStringLiteral("the cash or bank accounts with the opening balance of their journal"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          return readOf(call.integer(u"@SX_ID") == 2 ? fn::kBankOpening : fn::kCashOpening);
                      }});
    c.procedures.add(
        {.name = QStringLiteral("N_Set_SFxx;1"),
         .params = {integer("@Type"), text("@AcID", 50), decimal("@JF_TTotal", M, param::In), decimal("@DF_TTotal", M, param::In)},
         .body = setOpening,
         .description = QStringLiteral("sets the opening balance of a cashier book until the cashier is started"),
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) {
             // Only the cash book asks for the cash opening right; any other book, the bank
             // statement included, asks for the bank opening right.
             return CallRight{.changes = true,
                              .functionRight = bookOf(call.integer(u"@Type")) == Book::Cash ? fn::kCashOpening : fn::kBankOpening};
         }});
    c.procedures.add({.name = QStringLiteral("N_HQ_qcSFWL"),
                      .params = {integer("@Type"), text("@AcID", 50), decimal("@Balance", M)},
                      .body = readOpening,
                      .description = QStringLiteral("the opening balance of a cashier book"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return readOf(fn::kBankOpening); }});
    c.procedures.add({.name = QStringLiteral("N_JC_YHSFPH"),
                      .params = {integer("@Type"), text("@AcID", 50), decimal("@NotRecTotal", M), decimal("@NotFTOTALTotal", M)},
                      .body = readOpeningItems,
                      .description = QStringLiteral("the opening outstanding items of one side of a bank account's opening statement"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return readOf(fn::kBankOpening); }});
    c.procedures.add({.name = QStringLiteral("N_setopen;1"),
                      .params = {},
                      .body = openingsBalance,
                      .description = QStringLiteral("whether every bank account's opening adjustment statement balances"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return readOf(fn::kStart); }});
    c.procedures.add({.name = QStringLiteral("N_HQ_Rjzlb"),
                      .params = {integer("@Type"), text("@SubjectID", 50), text("@StartDate", 10), text("@EndDate", 10),
                                 integer("@InState"), integer("@RangeType"), text("@RangeStart", 10), text("@RangeEnd", 10),
                                 text("@pzjs_Type", 25), text("@Startpzjs_NO", 30), text("@Endpzjs_No", 30),
                                 decimal("@StartTotal", M, param::In), decimal("@EndTotal", M, param::In), integer("@Direction")},
                      .body = listLines,
                      .description = QStringLiteral("the lines of a cashier book under the journal's conditions"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) { return linesRight(call, call.integer(u"@Type") >= 10, false); }});
    c.procedures.add({.name = QStringLiteral("N_HQ_RJZdata"),
                      .params = {integer("@Type"), integer("@DailyAcntID")},
                      .body = readLine,
                      .description = QStringLiteral("one line of a cashier book"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Only the book and an id are known at this point, not whether the line
                          // is an opening item, so either right is accepted.
                          return anyOfRights(call, {journalRight(bookOf(call.integer(u"@Type"))), fn::kBankOpening});
                      }});
    c.procedures.add({.name = QStringLiteral("N_HQ_Currentxlh_no"),
                      .params = {integer("@Type"), text("@szDate", 10)},
                      .body = nextSerial,
                      .description = QStringLiteral("the next serial number of a day in a cashier book"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) { return linesRight(call, call.integer(u"@Type") >= 10, false); }});
    c.procedures.add({.name = QStringLiteral("N_JC_RJZ"),
                      .params = {text("@vAcntDate", 12), text("@vPeriod", 5), text("@vSerNo", 10), integer("@vMaxNo", param::InOut),
                                 integer("@vTaken", param::InOut), integer("@vType")},
                      .body = checkSerial,
                      .description = QStringLiteral("the greatest serial number of a day in a cashier book and whether a number is in use"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          // As for reading one line, either right is enough, whichever kind of
                          // item "@vPeriod" asks about.
                          return anyOfRights(call, {journalRight(bookOf(call.integer(u"@vType"))), fn::kBankOpening});
                      }});
    // Both names run the same body with the same parameters and right, so a change to saveLine
    // reaches the callers of either.
    for (const char* name : {"N_XG_RjzNew", "N_XG_Rjz"})
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = lineChangeParams(),
                          .body = saveLine,
                          .description = QStringLiteral("adds, changes or deletes a line of a cashier book outside the closed days"),
                          .commitRule = CommitRule::returnAtLeast(0),
                          .rightOfCall = saveRight});
    c.procedures.add({.name = QStringLiteral("N_HQ_SFWL"),
                      .params = {integer("@Type"), text("@acID", 50), text("@EndDate", 10), decimal("@Balance", M)},
                      .body = bookBalance,
                      .description = QStringLiteral("a cashier book's balance at the end of a date"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          // The balance can also be read with the ledger check right, without
                          // access to the book's journal.
                          return anyOfRights(call, {journalRight(bookOf(call.integer(u"@Type"))), fn::kLedgerCheck});
                      }});
}

} // namespace ledra::db
