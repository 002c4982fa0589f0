// Finance openings (by account and by auxiliary item) and the accounting
// period calendar.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Openings.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QStringList>

#include <array>

namespace ledra::db {
namespace {

using param::decimal;
using param::InOut;
using param::integer;
using param::text;

// Enters the finance opening balances and the accounting period calendar through three procedures
// that registerLedger puts in the catalogue. Openings of a plain leaf account are written straight
// to ation_pz by openings; those of an account split by auxiliary items are written as Pz_qc rows
// by auxOpening and then summed into the account. The calendar is collected over several calls in
// a draft kept with the session and reaches B_Month_jc only with its twelfth period. All writing
// modes are refused once booksOpened is true, while the reading modes of openings and calendar go
// on working.
constexpr int kOpeningRight = 1013; // 期初账务数据
constexpr int kPeriodsRight = 3007; // 会计期间
// Used as return value and, negated, as message number: refusalText looks up 105 for it.
constexpr int kBooksOpened = -105;  // 已经开账，不能进行修改！

// Only the value "1" counts as opened; an empty or different value leaves the openings and the
// calendar open to changes.
bool booksOpened(Connection& c)
{
    return readSysValue(c, QStringLiteral("iniover"), SysValueSide::Finance).trimmed() == u"1";
}

// An amount as whole units at the money scale, the form in which the tables hold it. A parameter
// without a value counts as 0, so leaving one out of a write clears its column.
qint64 money(const ProcedureCall& call, QStringView name)
{
    const std::optional<Decimal> d = call.decimal(name);
    return d ? d->unitsAt(Decimal::kMoneyScale) : 0;
}

FieldInfo textField(const char* name, int size = 50)
{
    return {QString::fromLatin1(name), FieldType::String, size, 0, 0};
}
FieldInfo intField(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0, 10, 0};
}
FieldInfo moneyField(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Decimal, 0, 18, Decimal::kMoneyScale};
}

// One list feeds the select lists, the result fields, the Pz_qc columns and the "@prm_" parameter
// names. A name added here must therefore exist as a column in both ation_pz and Pz_qc.
const std::array<const char*, 10> kAmounts = {"JF_T00",  "DF_T00",  "JF_PR00",  "DF_PR00",  "JFDF_T",
                                              "wJF_T00", "wDF_T00", "wJF_PR00", "wDF_PR00", "wJFDF_T"};

// ---- account openings ------------------------------------------------------

// "R" every account in chart order, "P" the auxiliary rows of "@Acid",
// "W" the openings of a leaf without auxiliary items: "@JF_TTotal" and
// "@DF_TTotal" this year's debit and credit before the opening period,
// "@TTL00" the opening on the account's side, "@JFDF_T" the profit and
// loss carried (not negative), and the same four in foreign currency.
// "W" is refused (-105) once the books are opened.
void openings(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString acid = call.text(u"@Acid").trimmed();
    if (mode == u"R") {
        QString cols;
        // The fields must follow the order of the select list below, since the two are matched by
        // position. That is why the amounts are added to both in the same loop.
        QList<FieldInfo> fields{textField("dataid"),       textField("aCODE", 25), textField("wh_mc", 60),
                                textField("DIRECTION", 1), intField("child"),      intField("LEL")};
        for (const char* a : kAmounts) {
            // Each name brings its own leading comma, so the list can be appended directly after
            // a.lel.
            cols += QStringLiteral(", a.%1").arg(QLatin1StringView(a));
            fields.append(moneyField(a));
        }
        for (const char* f : {"JC_BM", "JC_DW", "JC_ZY", "JC_KH", "JC_mtion", "JC_QTY", "JC_WB"})
            fields.append(intField(f));
        fields << textField("Checkmcid", 25) << intField("JC_WBid") << textField("Waibiname", 30) << textField("WaibiFlat", 10)
               << FieldInfo{QStringLiteral("Qty00"), FieldType::Decimal, 0, 18, Decimal::kQuantityScale};
        // The left join keeps accounts without a foreign currency in the chart; COALESCE gives
        // them an empty currency name and symbol.
        SqlQuery q(c,
                   QStringLiteral("SELECT a.dataid, a.aCode, a.wh_mc, a.direction, a.child, a.lel") + cols
                       + QStringLiteral(", a.JC_BM, a.JC_DW, a.JC_ZY, a.JC_KH, a.JC_Mtion, a.JC_QTY, a.JC_WB, a.Checkmcid, a.JC_WBid, "
                                        "COALESCE(w.Name, ''), COALESCE(w.Symbol, ''), a.Qty00 FROM ation_pz a LEFT JOIN Pz_Wb w "
                                        "ON w.Wbid = a.JC_WBid WHERE a.deled = 0 ORDER BY a.dataid"));
        q.exec();
        call.setResult(q.fetchPacket(fields));
        call.setReturnValue(0);
        return;
    }
    if (mode == u"P") {
        QString cols;
        QList<FieldInfo> fields{intField("hsdataid"),
                                textField("acid"),
                                textField("ddataid", 25),
                                textField("dcid", 25),
                                textField("zcid", 25),
                                textField("clientid", 25),
                                textField("mcid"),
                                textField("dtypename", 66),
                                textField("ctionname", 66),
                                textField("etypename", 60),
                                textField("clientname", 66),
                                textField("mtionname", 66),
                                FieldInfo{QStringLiteral("qty"), FieldType::Decimal, 0, 18, Decimal::kQuantityScale},
                                textField("direction", 1)};
        for (const char* a : kAmounts) {
            cols += QStringLiteral(", q.%1").arg(QLatin1StringView(a));
            fields.append(moneyField(a));
        }
        // Left joins keep an opening row visible even when one of its items or its account is not
        // found: the name comes back empty and the direction falls back to 'd'.
        SqlQuery q(c,
                   QStringLiteral("SELECT q.hsdataid, q.acid, q.ddataid, q.dcid, q.zcid, q.clientid, q.mcid, COALESCE(d.wh_mc, ''), "
                                  "COALESCE(s.wh_mc, ''), COALESCE(e.wh_mc, ''), COALESCE(k.wh_mc, ''), COALESCE(m.wh_mc, ''), q.qty, "
                                  "COALESCE(a.direction, 'd')")
                       + cols
                       + QStringLiteral(
                           " FROM Pz_qc q LEFT JOIN ation_pz a ON a.dataid = q.acid LEFT JOIN department d ON d.dataid = q.ddataid "
                           "LEFT JOIN ction s ON s.dataid = q.dcid LEFT JOIN etion e ON e.dataid = q.zcid "
                           "LEFT JOIN ction k ON k.dataid = q.clientid LEFT JOIN Mtion m ON m.dataid = q.mcid "
                           "WHERE q.acid = :a ORDER BY q.hsdataid"));
        q.bind(QStringLiteral("a"), acid).exec();
        call.setResult(q.fetchPacket(fields));
        call.setReturnValue(0);
        return;
    }
    if (mode != u"W")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 %2。").arg(call.definition().name, mode));
    // Stands after R and P on purpose, so that openings can still be looked at when they can no
    // longer be changed.
    if (booksOpened(c)) {
        call.setReturnValue(kBooksOpened);
        return;
    }
    // The five flags are added up, so any auxiliary item makes the sum non-zero. JC_QTY and JC_WB
    // are not part of it: an account kept in quantity or foreign currency may still take its
    // openings here.
    SqlQuery acc(c,
                 QStringLiteral(
                     "SELECT direction, child, JC_BM + JC_DW + JC_ZY + JC_KH + JC_Mtion FROM ation_pz WHERE dataid = :a AND deled = 0"));
    acc.bind(QStringLiteral("a"), acid).exec();
    // Both carried amounts are read ahead of the check because a negative one refuses the whole
    // call before anything is written.
    const qint64 pl = money(call, u"@JFDF_T");
    const qint64 wpl = money(call, u"@wJFDF_T");
    // Only a leaf without auxiliary items takes its openings here; a
    // negative P&L amount is no carried amount.
    if (!acc.next() || acc.value(1).toInt() != 0 || acc.value(2).toInt() != 0 || pl < 0 || wpl < 0) {
        call.setReturnValue(-1);
        return;
    }
    const bool debit = acc.value(0).toString().trimmed() == u"d";
    // The opening comes as one figure and is put on the account's own side: 500 on a 'd' account
    // sets JF_PR00 to 500 and DF_PR00 to 0, on any other account the reverse. The opposite side is
    // always overwritten with 0.
    const qint64 opening = money(call, u"@TTL00");
    const qint64 wOpening = money(call, u"@wTTL00");
    SqlQuery(c,
             QStringLiteral("UPDATE ation_pz SET JF_T00 = :jt, DF_T00 = :dt, JF_PR00 = :jp, DF_PR00 = :dp, JFDF_T = :pl, wJF_T00 = :wjt, "
                            "wDF_T00 = :wdt, wJF_PR00 = :wjp, wDF_PR00 = :wdp, wJFDF_T = :wpl WHERE dataid = :a"))
        .bind(QStringLiteral("jt"), money(call, u"@JF_TTotal"))
        .bind(QStringLiteral("dt"), money(call, u"@DF_TTotal"))
        .bind(QStringLiteral("jp"), debit ? opening : 0)
        .bind(QStringLiteral("dp"), debit ? 0 : opening)
        .bind(QStringLiteral("pl"), pl)
        .bind(QStringLiteral("wjt"), money(call, u"@wJF_TTotal"))
        .bind(QStringLiteral("wdt"), money(call, u"@wDF_TTotal"))
        .bind(QStringLiteral("wjp"), debit ? wOpening : 0)
        .bind(QStringLiteral("wdp"), debit ? 0 : wOpening)
        .bind(QStringLiteral("wpl"), wpl)
        .bind(QStringLiteral("a"), acid)
        .exec();
    // Must follow the update, as the parents are to be summed from the leaf's new amounts.
    ledger::resumParents(c, acid);
    call.setReturnValue(0);
}

// ---- auxiliary openings ----------------------------------------------------

QString refusalText(Connection& c, int code)
{
    // Messages are stored under positive numbers, so -105 is looked up as 105. When several
    // versions exist the highest one wins; without any the text is empty.
    SqlQuery q(c, QStringLiteral("SELECT messages FROM B_Mesglb WHERE mesgno = :n ORDER BY Version DESC"));
    q.bind(QStringLiteral("n"), -code).exec();
    return q.next() ? q.value(0).toString() : QString();
}

// "@prm_Mode" I adds, U changes (row "@prm_hsdataid"), D deletes an
// auxiliary opening row of "@prm_acid"; the account's openings become the
// sum of its rows. "@prm_AppCode" < 0 with "@prm_ErrorMsg" refuses.
void auxOpening(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Sets all three outputs together, so that the caller sees the same code in "@prm_AppCode" and
    // in the return value.
    auto refuse = [&](int code, const QString& message) {
        call.setValue(u"@prm_AppCode", code);
        call.setValue(u"@prm_ErrorMsg", message);
        call.setReturnValue(code);
    };
    if (booksOpened(c))
        return refuse(kBooksOpened, refusalText(c, kBooksOpened));
    const QString mode = call.text(u"@prm_Mode").trimmed().toUpper();
    const QString acid = call.text(u"@prm_acid").trimmed();
    const qint64 row = call.integer(u"@prm_hsdataid");
    // Only leaves may carry auxiliary rows: an unknown account or one with children is refused
    // before the mode is even looked at.
    SqlQuery acc(c, QStringLiteral("SELECT child FROM ation_pz WHERE dataid = :a AND deled = 0"));
    acc.bind(QStringLiteral("a"), acid).exec();
    if (!acc.next() || acc.value(0).toInt() != 0)
        return refuse(-1, QStringLiteral("科目不存在或不是明细科目。"));
    if (mode == u"D") {
        // The account is part of the condition, so a row id belonging to another account deletes
        // nothing. A row that is not found is no refusal here; the call goes on to the summing and
        // succeeds.
        SqlQuery(c, QStringLiteral("DELETE FROM Pz_qc WHERE hsdataid = :h AND acid = :a"))
            .bind(QStringLiteral("h"), row)
            .bind(QStringLiteral("a"), acid)
            .exec();
    } else if (mode == u"I" || mode == u"U") {
        const std::optional<Decimal> qty = call.decimal(u"@prm_qty");
        // Turns a null string into an empty one, so that an item left out is stored as '' and not
        // as NULL.
        auto id = [&](QStringView name) {
            const QString v = call.text(name).trimmed();
            return v.isNull() ? QStringLiteral("") : v;
        };
        // The values stand in the same order as the column names in cols, and the position is the
        // only link between them. Six come first, then the ten amounts, giving :v0 to :v15; qty is
        // :v5 and JF_T00 is :v6.
        QVariantList values{id(u"@prm_ddataid"),  id(u"@prm_dcid"), id(u"@prm_zcid"),
                            id(u"@prm_clientid"), id(u"@prm_mcid"), qint64(qty ? qty->unitsAt(Decimal::kQuantityScale) : 0)};
        for (const char* a : kAmounts)
            values.append(money(call, QStringLiteral("@prm_%1").arg(QLatin1StringView(a))));
        QStringList cols{QStringLiteral("ddataid"),  QStringLiteral("dcid"), QStringLiteral("zcid"),
                         QStringLiteral("clientid"), QStringLiteral("mcid"), QStringLiteral("qty")};
        for (const char* a : kAmounts)
            cols.append(QString::fromLatin1(a));
        QString sql;
        if (mode == u"I") {
            QStringList marks;
            // Placeholders are numbered by column position, which lets one bind loop serve both
            // the insert and the update.
            for (int i = 0; i < cols.size(); ++i)
                marks.append(QStringLiteral(":v%1").arg(i));
            sql = QStringLiteral("INSERT INTO Pz_qc (acid, %1) VALUES (:a, %2)")
                      .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        } else {
            QStringList sets;
            // Builds pairs such as "qty = :v5". An update thus writes every column, and an amount
            // the caller leaves out becomes 0.
            for (int i = 0; i < cols.size(); ++i)
                sets.append(QStringLiteral("%1 = :v%2").arg(cols[i]).arg(i));
            sql = QStringLiteral("UPDATE Pz_qc SET %1 WHERE acid = :a AND hsdataid = :h").arg(sets.join(QStringLiteral(", ")));
        }
        SqlQuery q(c, sql);
        q.bind(QStringLiteral("a"), acid);
        // Only the update statement contains :h, so it is bound only there.
        if (mode == u"U")
            q.bind(QStringLiteral("h"), row);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("v%1").arg(i), values[i]);
        q.exec();
        // Leaves before the summing: no row of this account has the given id, so its total has not
        // changed.
        if (mode == u"U" && q.rowsAffected() == 0)
            return refuse(-107, refusalText(c, -107));
    } else {
        throw DbError(QStringLiteral("过程 %1 不认识参数 @prm_Mode 的值 %2。").arg(call.definition().name, mode));
    }
    // Reached by all three modes, and only after the row has been written, so the account's
    // openings follow its rows.
    ledger::sumAuxOpenings(c, acid);
    call.setValue(u"@prm_AppCode", 0);
    call.setValue(u"@prm_ErrorMsg", QString());
    call.setReturnValue(0);
}

// ---- the period calendar ---------------------------------------------------

// The twelve periods being entered by a session: 'D' starts them, 'I'
// fills one, the twelfth stores all of them at once.
struct CalendarDraft {
    // The year given with 'D'. Each later 'I' call must name the same one.
    int year = 0;
    // Period n is held at index n - 1.
    std::array<ledger::PeriodRange, 12> periods{};
    // The number of periods accepted so far, and so also the number of the last one; the next call
    // must bring filled + 1.
    int filled = 0;
};

// "@sMode" 'S': the periods of the year "@lYear" (-1 when the books' year
// has no stored calendar or another year is asked); 'D' starts a new
// calendar for the year; 'I' period "@Period" from "@StartDate" to
// "@EndDate"; the twelfth stores the calendar when the periods follow each
// other without gaps or overlaps (-1 otherwise). Refused (-105) once the
// books are opened.
void calendar(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@sMode").trimmed().toUpper();
    const int year = leadingInteger(call.text(u"@lYear"));
    const ledger::Calendar books = ledger::Calendar::load(c);
    if (mode == u"S") {
        SqlQuery q(c, QStringLiteral("SELECT period AS Period, StartDate, EndDate FROM B_Month_jc ORDER BY period"));
        q.exec();
        DataPacket rows = q.fetchPacket({intField("Period"), textField("StartDate", 10), textField("EndDate", 10)});
        // Worked out before rows is moved from in the next statement. Both conditions count:
        // twelve stored periods, and the year asked being that of the books.
        const bool ours = rows.rowCount() == 12 && year == books.year();
        // A miss still delivers a packet with the same three columns, only empty, so the caller
        // can bind to it in either case.
        call.setResult(ours ? std::move(rows) : DataPacket({intField("Period"), textField("StartDate", 10), textField("EndDate", 10)}));
        call.setReturnValue(ours ? 0 : -1);
        return;
    }
    if (booksOpened(c)) {
        call.setReturnValue(kBooksOpened);
        return;
    }
    // A reference to the state kept with the connection, not a copy: whatever is assigned to draft
    // here is what the session's next call finds.
    CalendarDraft& draft = c.sessionState<CalendarDraft>("ledger.calendar");
    if (mode == u"D") {
        // Starting again drops the periods of an unfinished entry. The stored calendar is not
        // touched.
        draft = CalendarDraft{};
        draft.year = year;
        call.setReturnValue(0);
        return;
    }
    if (mode != u"I")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @sMode 的值 %2。").arg(call.definition().name, mode));
    const int n = int(call.integer(u"@Period"));
    const QDate start = ledger::parseDate(call.text(u"@StartDate"));
    const QDate end = ledger::parseDate(call.text(u"@EndDate"));
    // The order of the tests matters. n must equal filled + 1, so it is at least 1, and n > 12 is
    // ruled out before periods[n - 2] is read. The last test makes the periods adjoin: if period 3
    // ends on 31 March, period 4 is accepted only from 1 April.
    if (draft.year != year || n != draft.filled + 1 || n > 12 || !start.isValid() || !end.isValid() || end < start
        || (n > 1 && start != draft.periods[n - 2].end.addDays(1))) {
        // One wrong period discards the whole draft, not just the entry at fault, so the session
        // has to begin again with 'D' and period 1.
        draft = CalendarDraft{};
        call.setReturnValue(-1);
        return;
    }
    draft.periods[n - 1] = {n, start, end};
    draft.filled = n;
    // Periods 1 to 11 change nothing in the database, so an entry broken off midway leaves the old
    // calendar in force.
    if (n == 12) {
        // The old periods are removed and the twelve new ones inserted within this one call; each
        // new period starts with if_jxc and if_cw at 0.
        SqlQuery(c, QStringLiteral("DELETE FROM B_Month_jc")).exec();
        for (const ledger::PeriodRange& p : draft.periods)
            SqlQuery(c, QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate, if_jxc, if_cw) VALUES (:p, :s, :e, 0, 0)"))
                .bind(QStringLiteral("p"), p.number)
                .bind(QStringLiteral("s"), ledger::dateText(p.begin))
                .bind(QStringLiteral("e"), ledger::dateText(p.end))
                .exec();
        // Clears the finished draft, so a further 'I' call cannot continue from it.
        draft = CalendarDraft{};
    }
    call.setReturnValue(0);
}

QList<ProcParam> openingParams()
{
    QList<ProcParam> p{text("@cMode", 1), text("@szOp_ID", 25), text("@Acid", 50), text("@Ddataid", 25)};
    // These are the names that mode W reads through money; a name misspelt here would no longer
    // match the one asked for there.
    for (const char* n : {"@JF_TTotal", "@DF_TTotal", "@TTL00", "@JFDF_T", "@wJF_TTotal", "@wDF_TTotal", "@wTTL00", "@wJFDF_T"})
        p.append(decimal(n, Decimal::kMoneyScale, param::In));
    return p;
}

QList<ProcParam> auxOpeningParams()
{
    QList<ProcParam> p{text("@prm_Mode", 1),      integer("@prm_hsdataid"), text("@prm_acid", 50),
                       text("@prm_ddataid", 25),  text("@prm_dcid", 25),    text("@prm_zcid", 25),
                       text("@prm_clientid", 25), text("@prm_mcid", 50),    decimal("@prm_qty", Decimal::kQuantityScale, param::In)};
    // The parameter names are built from kAmounts just as auxOpening builds them when reading. The
    // temporary QByteArray lives until the end of the statement, long enough for the pointer
    // passed to decimal.
    for (const char* a : kAmounts)
        p.append(decimal(QByteArray("@prm_").append(a).constData(), Decimal::kMoneyScale, param::In));
    // Declared in/out because the body hands its code and message back through them.
    p.append(integer("@prm_AppCode", InOut));
    p.append(text("@prm_ErrorMsg", 256, InOut));
    return p;
}

} // namespace

// Enters the three procedures with their rights and commit rules; the two opening procedures share
// one right, the calendar has its own.
void registerLedger(Catalogues& c)
{
    // This body has no app code parameter and reports refusals such as -1 and -105 only as its
    // return value, so the commit rule has to look there.
    c.procedures.add(
        {.name = QStringLiteral("Pz_HQ_QCdata;1"),
         .params = openingParams(),
         .body = openings,
         .description = QStringLiteral("finance openings: the chart (R), an account's auxiliary rows (P), a leaf's openings (W)"),
         .functionRight = kOpeningRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    // Here the rule goes by the app code, which the body sets on success as well as on refusal.
    c.procedures.add({.name = QStringLiteral("Pz_Qc_ationcz;1"),
                      .params = auxOpeningParams(),
                      .body = auxOpening,
                      .description = QStringLiteral("adds, changes or deletes an auxiliary opening row"),
                      .functionRight = kOpeningRight,
                      .commitRule = CommitRule::appCodeAtLeast(0)});
    // Judged by the return value, as the body sets nothing else but its result. The 0 after the
    // twelfth period covers the delete and all twelve inserts together.
    c.procedures.add({.name = QStringLiteral("Pz_Zdymonth;1"),
                      .params = {integer("@Period"), text("@StartDate", 10), text("@EndDate", 10), text("@sMode", 1), text("@lYear", 10)},
                      .body = calendar,
                      .description = QStringLiteral("the accounting period calendar: read, start and enter the twelve periods"),
                      .functionRight = kPeriodsRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
}

} // namespace ledra::db
