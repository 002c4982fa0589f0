// The voucher writer. Sections: account facts of the lines, the checks of
// a save (in the order the refusals are given), numbering, writing the
// rows and balances, replace, remove, state.
#include "db/ledger/VoucherWriter.h"

#include "common/text/Cp936.h"
#include "db/engine/Connection.h"
#include "db/engine/CrashPoint.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/LedgerSettings.h"
#include "db/ledger/MultiRowInsert.h"

#include <QtCore/QHash>

namespace ledra::db::ledger {

namespace {

// Measured in code page 936 bytes, not in characters: a Chinese character takes two bytes there,
// so 30 of them just fit and a 31st is refused.
constexpr int kMaxNotesBytes = 60;
// The kOption numbers are keys for settings.option(). Both sides and date order are extra refusals
// while saving, the one for stock accounts touches entered vouchers alone, the one for others'
// vouchers lifts a refusal, and the one for trade vouchers blocks replace and remove.
constexpr int kOptionBothSides = 31;
constexpr int kOptionOthersVouchers = 95;
constexpr int kOptionDateOrder = 100;
constexpr int kOptionTradeVouchersFixed = 105;
constexpr int kOptionNoStockAccounts = 106;
// Values of MS_zt. A stored or given 0 is read as kSourceEntered wherever this code takes the
// field over, so comparisons need not handle 0 as a case of its own.
constexpr int kSourceBills = 1;
constexpr int kSourceAssets = 2;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives code -2 with a text for the user. The row is put in place of %d and is counted from 1 by
// the callers; the default -1 leaves the text as it is.
WriteResult refuse(const char* utf8, int row = -1)
{
    QString t = text(utf8);
    if (row >= 0)
        t.replace(QStringLiteral("%d"), QString::number(row));
    return {-2, 0, t};
}

// The message stays empty, so the negative code alone carries the reason and must reach the caller
// unchanged.
WriteResult refuseCode(int code)
{
    return {code, 0, {}};
}

// Texts are stored as '' when empty, never as NULL.
QString nn(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Partner and client fold into one flag because both kinds are held in the line's dcid; check()
// asks for the same field for either.
AuxFlags auxFlagsOf(const AccountFacts& f)
{
    return {f.dept, f.partner || f.client, f.employee, f.project};
}

// Both the writing and the removing of a voucher build their balance lines here, so that what is
// taken off equals what was added. The amounts are repeated in the seventh and eighth measures
// only for lines of usedType 2; the closing 1 is the same for every line.
BalanceLine balanceLineOf(int year, int period, const VoucherLine& l)
{
    BalanceLine b;
    b.year = year;
    b.period = period;
    b.acid = l.acid;
    b.proctid = l.proctid;
    b.dcid = l.dcid;
    b.zcid = l.zcid;
    b.mcid = l.mcid;
    b.m = {l.dr, l.cr, l.drQty, l.crQty, l.drFx, l.crFx, l.usedType == 2 ? l.dr : 0, l.usedType == 2 ? l.cr : 0, 1};
    return b;
}

} // namespace

// ---- checks --------------------------------------------------------------

struct VoucherWriter::Checked {
    // Filled by check() and then used by numbering and writing in place of the draft's own fields:
    // the year comes from the calendar, the date is normalised and the type may be the one fixed
    // by the options. After a refusal it may be only partly filled.
    int year = 0;
    int period = 0;
    QString date;
    int tsType = 1;
    QList<int> lineIndexes; // the draft's lines that carry an account
    QHash<QString, AccountFacts> accounts;
    bool hasCash = false;
    int usedType = 0;
};

// Looks at the draft without writing anything and stops at the first refusal, so the order of the
// tests decides which message the user sees when several apply. `old` is null for a new voucher.
// The period tested for closing is the one the voucher goes to; replace() tests the one it leaves.
WriteResult VoucherWriter::check(LedgerSettings& settings, const VoucherDraft& draft, const WriteOptions& options, const VoucherState* old,
                                 Checked& out)
{
    const Calendar& cal = settings.calendar();
    const BookState& books = settings.books();
    if (!books.opened)
        return refuse("系统没有开账，不能保存凭证。");
    const QDate date = parseDate(draft.header.date);
    // An unreadable date gives period 0, just as a date outside the year does, and both end in the
    // same refusal.
    const int period = date.isValid() ? cal.periodOf(date) : 0;
    if (period == 0)
        return refuse("凭证日期不在本会计年度内，不能保存。");
    if (books.isClosed(period))
        return refuse("凭证所在的会计期间已经结账，不能保存。");
    // Only a saved asset voucher is tied to its period. An unfinished one may still move, as it
    // has no balances in the old period.
    if (old && old->msZt == kSourceAssets && old->draft == kDraftSaved && old->period != period)
        return refuse("固定资产生成的凭证不能跨期间修改日期。");
    out.year = cal.year();
    out.period = period;
    out.date = dateText(date);
    out.tsType = options.fixedType > 0 ? options.fixedType : draft.header.tsType;

    for (qsizetype i = 0; i < draft.lines.size(); ++i)
        if (!draft.lines[i].acid.trimmed().isEmpty())
            out.lineIndexes.append(int(i));
    if (out.lineIndexes.isEmpty())
        return refuse("表格无有效数据,不能保存。");

    const int msZt = draft.header.msZt == 0 ? kSourceEntered : draft.header.msZt;
    static const QStringList none;
    // An empty list switches the stock test below off: for system vouchers, for vouchers that were
    // not entered by hand and when the option is not set.
    const QStringList& stockAccounts = !options.systemVoucher && msZt == kSourceEntered && settings.option(kOptionNoStockAccounts)
        ? settings.stockAccounts()
        : none;

    // Each account is asked for once, however many lines use it, and all facts are fetched
    // together before the loop that needs them.
    QStringList acids;
    for (int i : out.lineIndexes)
        if (!acids.contains(draft.lines[i].acid))
            acids.append(draft.lines[i].acid);
    out.accounts = settings.accounts(acids);

    // The totals are integers, so the comparison of the two sides after the loop is exact and
    // needs no tolerance.
    qint64 dr = 0, cr = 0;
    for (int i : out.lineIndexes) {
        const VoucherLine& l = draft.lines[i];
        const int row = i + 1;
        // For an account the lookup did not return, operator[] inserts default facts. The refusal
        // of an unknown account therefore rests on `usable` being false by default.
        const AccountFacts& a = out.accounts[l.acid];
        if (!a.usable)
            return refuse("第%d行科目不存在、已停用或不是明细科目，不能保存。", row);
        if (cp936::byteLength(l.notes) > kMaxNotesBytes)
            return refuse("第%d行摘要数据太长，不能保存。", row);
        // Together with the next test this leaves exactly one side filled. Only zero is tested, so
        // a negative amount is accepted: debit -500 with credit 0 passes.
        if (l.dr == 0 && l.cr == 0)
            return refuse("第%d行借贷方均无数据，凭证不能保存。", row);
        if (l.dr != 0 && l.cr != 0)
            return refuse("凭证中不能借贷方都为0或都不为0！");
        // The account decides which auxiliary ids a line must carry. Ids the account doesn't ask
        // for are not refused, and only their presence is tested here, not whether they exist.
        if ((a.dept && l.proctid.isEmpty()) || ((a.partner || a.client) && l.dcid.isEmpty()) || (a.employee && l.zcid.isEmpty())
            || (a.project && l.mcid.isEmpty()))
            return refuse("凭证中第%d行辅助核算信息不全，请重新设置辅助核算。", row);
        // The match is by prefix, so a stock account covers its detail accounts too: an entry 1405
        // refuses a line on 140501.
        for (const QString& stock : stockAccounts)
            if (l.acid.startsWith(stock))
                return refuse("第%d行是存货科目，凭证中不能使用存货科目。", row);
        dr += l.dr;
        cr += l.cr;
        // The header takes the highest usedType among the lines: lines with 0, 2 and 0 make a
        // voucher of 2. replace() later refuses a voucher whose header holds 3.
        out.usedType = std::max(out.usedType, l.usedType);
    }
    if (dr != cr)
        return refuse("借贷方不等，不能保存。");

    const CashClasses& cash = settings.cashClasses();
    for (int i : out.lineIndexes)
        out.hasCash = out.hasCash || cash.inClass(draft.lines[i].acid, 0);

    // System vouchers skip the type's existence and its cash rules, but the tests before and after
    // this block hold for them as well.
    if (!options.systemVoucher) {
        const std::optional<QString> name = settings.voucherTypeName(out.tsType);
        // The range test also guards the table below, which is indexed by the type and has entries
        // 0 to 9.
        if (!name || out.tsType < 1 || out.tsType > 9)
            return refuse("凭证类型不存在，不能保存。");
        const QString typeName = *name;
        // type -> rule letter and class (0 cash or bank, 1 cash, 2 bank)
        static const struct {
            char letter;
            int cls;
        } rules[10] = {{0, 0}, {0, 0}, {'D', 0}, {'L', 0}, {'N', 0}, {'D', 1}, {'L', 1}, {'D', 2}, {'L', 2}, {'N', 0}};
        // D wants the rule's class on the debit side and no cash or bank account on the credit
        // side, L wants the class on the credit side, N allows it on neither. Type 5 is {'D', 1}:
        // some debit line must be on a cash account. Type 1 has no letter and so no rule.
        const auto rule = rules[out.tsType];
        if (rule.letter) {
            // Two flags for the credit side, because D forbids cash and bank alike there whatever
            // its own class is. A transfer with bank on the debit and cash on the credit fails
            // type 7 through crHasCash, but passes type 6, where L looks only for cash on the
            // credit.
            bool drHasClass = false, crHasClass = false, crHasCash = false;
            for (int i : out.lineIndexes) {
                const VoucherLine& l = draft.lines[i];
                if (l.dr != 0)
                    drHasClass = drHasClass || cash.inClass(l.acid, rule.cls);
                if (l.cr != 0) {
                    crHasClass = crHasClass || cash.inClass(l.acid, rule.cls);
                    crHasCash = crHasCash || cash.inClass(l.acid, 0);
                }
            }
            static const char* classTexts[] = {"现金类或银行类", "现金类", "银行类"};
            // `cls` also picks the entry of classTexts, so the two must keep the same order. The
            // text is put together here rather than by refuse(), as it starts with the type's
            // name.
            auto typeRefusal = [&](const char* ruleText, int cls) {
                return WriteResult{-2, 0,
                                   QStringLiteral("［") + typeName + QStringLiteral("］") + text(ruleText) + QStringLiteral("\r\r   ")
                                       + text(classTexts[cls])};
            };
            if (rule.letter == 'D' && !drHasClass)
                return typeRefusal("的借方必须包含下列科目", rule.cls);
            if (rule.letter == 'D' && crHasCash)
                return typeRefusal("的贷方不能包含下列任何科目", 0);
            if (rule.letter == 'L' && !crHasClass)
                return typeRefusal("的贷方必须包含下列科目", rule.cls);
            if (rule.letter == 'N' && drHasClass)
                return typeRefusal("的借方不能包含下列任何科目", rule.cls);
            if (rule.letter == 'N' && crHasClass)
                return typeRefusal("的贷方不能包含下列任何科目", rule.cls);
        }
    }
    // The sides are equal by now, so this catches a total of zero. Two debit lines of 100 and -100
    // without a credit line balance at 0 and are refused here only when the option is set.
    if (settings.option(kOptionBothSides) && (dr == 0 || cr == 0))
        return refuse("借贷方必须都要有金额才能保存。");
    return {0, 0, {}};
}

// ---- numbering -------------------------------------------------------------

int VoucherWriter::nextNumber(int year, int period, int tsType)
{
    // Counts from the highest saved number and doesn't fill gaps: 1, 2 and 5 give 6, and no
    // voucher at all gives 1. Unfinished vouchers are left out by Draft = 2. If the last voucher
    // is removed, its number is given again.
    SqlQuery q(m_c,
               QStringLiteral(
                   "SELECT COALESCE(MAX(pz_no), 0) FROM Pz_sd_lead WHERE Year = :y AND Period = :p AND TS_type = :t AND Draft = 2"));
    q.bind(QStringLiteral("y"), year).bind(QStringLiteral("p"), period).bind(QStringLiteral("t"), tsType).exec();
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

// `exceptDcode` keeps a voucher that is being replaced from colliding with itself; create() passes
// 0, as its voucher has no row yet.
bool VoucherWriter::numberTaken(int year, int period, int tsType, int pzNo, qint64 exceptDcode)
{
    SqlQuery q(m_c,
               QStringLiteral("SELECT 1 FROM Pz_sd_lead WHERE Year = :y AND Period = :p AND TS_type = :t AND Draft = 2 AND pz_no = :n "
                              "AND dcode <> :d"));
    q.bind(QStringLiteral("y"), year)
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("t"), tsType)
        .bind(QStringLiteral("n"), pzNo)
        .bind(QStringLiteral("d"), exceptDcode)
        .exec();
    return q.next();
}

// The number the saved voucher gets; 0 with the refusal filled in when the
// wanted number is taken or breaks the date order.
int VoucherWriter::numberFor(LedgerSettings& settings, const Checked& checked, int wanted, qint64 exceptDcode, const VoucherState* old,
                             WriteResult& refusal)
{
    // This has to come before numberTaken() and nextNumber() read anything. Two savers reading
    // first would both see the same highest number and both take the next one.
    if (m_c.hasRowLocks()) {
        // The (year, period, type) row is the queue two savers wait in: one
        // statement makes it when it is new and locks it either way (the
        // update of a conflicting row waits for its holder's transaction).
        SqlQuery(m_c,
                 QStringLiteral("INSERT INTO Pz_VchSeq (Year, Period, TS_type, LastNo) VALUES (:y, :p, :t, 0) "
                                "ON CONFLICT (Year, Period, TS_type) DO UPDATE SET LastNo = Pz_VchSeq.LastNo"))
            .bind(QStringLiteral("y"), checked.year)
            .bind(QStringLiteral("p"), checked.period)
            .bind(QStringLiteral("t"), checked.tsType)
            .exec();
    }
    int number = wanted;
    // A number the voucher already had gives way, while a number newly asked for is refused. If
    // voucher 7 moves to a type where 7 is taken, it gets that type's next number; if the user
    // types 8 and 8 is taken, the save stops.
    if (number > 0 && old && number == old->pzNo) {
        // The old number stays when it is still free where the voucher goes.
        if (numberTaken(checked.year, checked.period, checked.tsType, number, exceptDcode))
            number = 0;
    } else if (number > 0 && numberTaken(checked.year, checked.period, checked.tsType, number, exceptDcode)) {
        refusal = refuse("在已保存的凭证中已经有此凭证编号！");
        return 0;
    }
    // Reached with 0 when no number was asked for or the old one had to give way. Numbers start at
    // 1, which leaves 0 free as the sign of a refusal in the return value.
    if (number <= 0)
        number = nextNumber(checked.year, checked.period, checked.tsType);

    // Tested with the final number, as its place in the sequence decides which neighbours count.
    // If number 4 is dated the 10th and number 6 the 12th, number 5 may carry any date from the
    // 10th to the 12th, both included.
    if (settings.option(kOptionDateOrder)) {
        // Finds the date of the nearest saved voucher on one side; gaps in the numbers don't
        // matter. The comparison and the sort direction are put into the statement as text because
        // SQL can't bind them, and they come only from the two calls below.
        auto neighbour = [&](const char* cmp, const char* order) {
            SqlQuery q(m_c,
                       QStringLiteral("SELECT Date FROM Pz_sd_lead WHERE Year = :y AND Period = :p AND TS_type = :t AND Draft = 2 "
                                      "AND pz_no %1 :n AND dcode <> :d ORDER BY pz_no %2 LIMIT 1")
                           .arg(QLatin1StringView(cmp), QLatin1StringView(order)));
            q.bind(QStringLiteral("y"), checked.year)
                .bind(QStringLiteral("p"), checked.period)
                .bind(QStringLiteral("t"), checked.tsType)
                .bind(QStringLiteral("n"), number)
                .bind(QStringLiteral("d"), exceptDcode)
                .exec();
            // Without a neighbour the text is empty, and that side sets no bound.
            return q.next() ? q.value(0).toString() : QString();
        };
        const QString before = neighbour("<", "DESC");
        const QString after = neighbour(">", "ASC");
        // The dates are compared as text, so the stored form and that of dateText() must be the
        // same and must sort in time order.
        if (!before.isEmpty() && before > checked.date) {
            refusal = refuse("凭证日期不能小于上张凭证的日期。");
            return 0;
        }
        if (!after.isEmpty() && after < checked.date) {
            refusal = refuse("凭证日期不能大于下张凭证的日期。");
            return 0;
        }
    }
    // LastNo only rises: with 9 stored, saving number 3 changes nothing. nextNumber() doesn't read
    // it but goes by the vouchers themselves, so the row's part in numbering is that of the lock.
    if (m_c.hasRowLocks()) {
        SqlQuery(m_c, QStringLiteral("UPDATE Pz_VchSeq SET LastNo = :n WHERE Year = :y AND Period = :p AND TS_type = :t AND LastNo < :n2"))
            .bind(QStringLiteral("n"), number)
            .bind(QStringLiteral("n2"), number)
            .bind(QStringLiteral("y"), checked.year)
            .bind(QStringLiteral("p"), checked.period)
            .bind(QStringLiteral("t"), checked.tsType)
            .exec();
    }
    return number;
}

// ---- writing ---------------------------------------------------------------

void VoucherWriter::writeLines(qint64 dcode, const Checked& checked, const VoucherDraft& draft, const WriteOptions& options, bool counted)
{
    // bindLine() goes through these columns by position. A column added, dropped or moved here
    // needs the same change in its sequence of calls; the assertion at its end notices a wrong
    // count but not two columns swapped.
    static const QStringList columns =
        QStringLiteral(
            "dcode, LineNo, Year, Period, Date, acid, JF_TTotal, DF_TTotal, JF_TQTY, DF_TQTY, Price, wJF_TTotal, wDF_TTotal, W_Sl, Notes, memo, "
            "dcid, if_KH, proctid, zcid, McID, jcid, J_djNo, JDate, USEDTYPE, TYPE, READONLY, red_Z, State")
            .split(QStringLiteral(", "));
    // Lines without custom items go in runs of up to kMaxRows per
    // statement; a line with them is written alone, as its id names its
    // custom-item row. The lines keep their order either way.
    // What every line of the voucher shares is bound once a statement.
    static const QStringList shared = {QStringLiteral("dcode"), QStringLiteral("Year"), QStringLiteral("Period"), QStringLiteral("Date"),
                                       QStringLiteral("State")};
    static const MultiRowInsert plain(QStringLiteral("Pz_sd"), columns, {}, shared);
    static const MultiRowInsert returning(QStringLiteral("Pz_sd"), columns, QStringLiteral("RETURNING dj_jlid"), shared);
    // The deltas are gathered while the lines are written and go to the database once, after the
    // last line.
    AuxFlagCache flags(m_c);
    BalanceDeltas deltas(flags);
    // An uncounted voucher's lines are stored with X, which tells removeLines() later that there
    // is no balance to take back.
    const QString state = counted ? QStringLiteral("U") : QStringLiteral("X");
    auto bindLine = [&](SqlQuery& q, const MultiRowInsert& text, int row, int lineNo, const VoucherLine& l) {
        int k = 0; // the columns in their order; those the statement shares are bound once
        // `k` moves on even when the statement doesn't bind the column for this row. Were it
        // raised only on a bind, each column after a shared one would get its neighbour's name.
        const auto number = [&](qint64 v) {
            if (text.binds(row, k))
                q.bindInteger(text.name(row, k), v);
            ++k;
        };
        const auto words = [&](const QString& v) {
            if (text.binds(row, k))
                q.bindText(text.name(row, k), nn(v));
            ++k;
        };
        number(dcode);
        number(lineNo);
        number(checked.year);
        number(checked.period);
        words(checked.date);
        words(l.acid);
        number(l.dr);
        number(l.cr);
        number(l.drQty);
        number(l.crQty);
        number(l.price);
        number(l.drFx);
        number(l.crFx);
        number(l.rate);
        words(l.notes);
        words(l.memo);
        words(l.dcid);
        number(l.ifKH);
        words(l.proctid);
        words(l.zcid);
        words(l.mcid);
        words(l.jcid);
        words(l.jdjNo);
        words(l.jDate);
        number(l.usedType);
        // A type given in the options overrides the type of every line; 0 leaves each line its
        // own.
        number(options.linesType != 0 ? options.linesType : l.type);
        words(l.readOnly);
        words(l.redZ);
        words(state);
        Q_ASSERT(k == text.columnCount());
    };
    // Holds pointers into the draft's lines, which stay valid because the draft isn't changed
    // during the call.
    QList<std::pair<int, const VoucherLine*>> run; // line number, line
    auto flushRun = [&] {
        if (run.isEmpty())
            return;
        SqlQuery q(m_c, plain.sql(int(run.size())));
        for (int row = 0; row < int(run.size()); ++row)
            bindLine(q, plain, row, run[row].first, *run[row].second);
        q.exec();
        run.clear();
    };
    // Numbers the stored lines from 1 without gaps. With lines A, B, C and D where only C has
    // custom items, A and B go out together as 1 and 2, C alone as 3, and D as 4 in the last
    // flush.
    int lineNo = 0;
    for (int i : checked.lineIndexes) {
        const VoucherLine& l = draft.lines[i];
        // Puts the facts check() has already read into the cache before deltas.add() runs for the
        // account. For an unfinished voucher the accounts are empty and value() gives default
        // facts, which no delta uses.
        flags.put(l.acid, auxFlagsOf(checked.accounts.value(l.acid)));
        if (counted)
            deltas.add(balanceLineOf(checked.year, checked.period, l), 'U', 1);
        if (!l.hasCustom()) {
            run.append({++lineNo, &l});
            if (run.size() == MultiRowInsert::kMaxRows)
                flushRun();
            continue;
        }
        // The waiting lines go first; otherwise this line would be inserted ahead of lines that
        // precede it in the voucher.
        flushRun();
        SqlQuery q(m_c, returning.sql(1));
        bindLine(q, returning, 0, ++lineNo, l);
        q.exec();
        const qint64 lineId = q.next() ? q.value(0).toLongLong() : 0;
        // The column list and the placeholders are built from the same count, so zdyxm1 pairs with
        // :z1 and so on up to kCustomItems.
        QString names = QStringLiteral("dj_jlid, dcode");
        QString values = QStringLiteral(":id, :dcode");
        for (int k = 1; k <= kCustomItems; ++k) {
            names += QStringLiteral(", zdyxm%1").arg(k);
            values += QStringLiteral(", :z%1").arg(k);
        }
        SqlQuery sup(m_c, QStringLiteral("INSERT INTO Pz_sdsup (%1) VALUES (%2)").arg(names, values));
        sup.bind(QStringLiteral("id"), lineId).bind(QStringLiteral("dcode"), dcode);
        for (int k = 1; k <= kCustomItems; ++k) {
            const QVariant& v = l.custom[k - 1];
            // Items 11 to 14 are stored as whole numbers, and an empty one becomes 0. load() uses
            // the same range when it reads them back, so the two places must change together.
            const bool numeric = k >= 11 && k <= 14;
            // An item left empty is '' (the columns are NOT NULL), whether
            // the line holds no value or a null text for it.
            sup.bind(QStringLiteral("z%1").arg(k), numeric ? QVariant(v.toLongLong()) : QVariant(nn(v.toString())));
        }
        sup.exec();
    }
    // Writes the lines still waiting after the last full run or the last line with custom items.
    flushRun();
    crashPoint("voucher:after-lines");
    deltas.write(m_c);
    crashPoint("voucher:after-balances");
}

// The balances are read from the stored lines, so this has to happen before the rows are deleted.
// Each line is taken off the layer its own State names; X lines have none. `year` must be the year
// the voucher was saved under, not that of its replacement.
void VoucherWriter::removeLines(qint64 dcode, bool counted, int year)
{
    if (counted) {
        AuxFlagCache flags(m_c);
        BalanceDeltas deltas(flags);
        for (const auto& [line, layer] : voucherBalanceLines(m_c, dcode, year))
            if (layer == 'U' || layer == 'P')
                deltas.add(line, layer, -1);
        deltas.write(m_c);
    }
    SqlQuery(m_c, QStringLiteral("DELETE FROM Pz_sdsup WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
    SqlQuery(m_c, QStringLiteral("DELETE FROM Pz_sd WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
}

// Checks, numbers, then writes the header, the lines and the balances. It opens no transaction
// itself, so the caller's must span the whole call, also for the number's lock to hold until the
// voucher is visible to others. draft.id must already be set, as it becomes the dcode.
WriteResult VoucherWriter::create(const VoucherDraft& draft, const WriteOptions& options)
{
    LedgerSettings& settings = LedgerSettings::of(m_c);
    Checked checked;
    WriteResult r = check(settings, draft, options, nullptr, checked);
    if (!r.ok())
        return r;
    // Without an old voucher a taken number leads to a refusal; only a draft with number 0 gets
    // the next free one.
    const int number = numberFor(settings, checked, draft.header.pzNo, 0, nullptr, r);
    if (number == 0)
        return r;
    const VoucherHeader& h = draft.header;
    // Date, type and number come from the checked values, not from the draft. A source kind in the
    // options wins over the one in the header.
    SqlQuery(m_c,
             QStringLiteral("INSERT INTO Pz_sd_lead (dcode, billstyle, Draft, Year, Period, Date, TS_type, pz_no, Attach, ZY, MS_zt, "
                            "Origindcode, RED_Z, RED_ndx, ZDR, RedSrcdcode, SrcKind, UsedType, HasCash) VALUES (:d, 125, 2, :y, :p, "
                            ":date, :t, :n, :att, :zy, :ms, :origin, :rz, :rn, :zdr, :rs, :sk, :used, :cash)"))
        .bind(QStringLiteral("d"), draft.id)
        .bind(QStringLiteral("y"), checked.year)
        .bind(QStringLiteral("p"), checked.period)
        .bind(QStringLiteral("date"), nn(checked.date))
        .bind(QStringLiteral("t"), checked.tsType)
        .bind(QStringLiteral("n"), number)
        .bind(QStringLiteral("att"), h.attach)
        .bind(QStringLiteral("zy"), nn(h.zy))
        .bind(QStringLiteral("ms"), h.msZt == 0 ? kSourceEntered : h.msZt)
        .bind(QStringLiteral("origin"), h.origin)
        .bind(QStringLiteral("rz"), nn(h.redZ))
        .bind(QStringLiteral("rn"), nn(h.redNdx))
        .bind(QStringLiteral("zdr"), nn(h.zdr))
        .bind(QStringLiteral("rs"), h.redSource)
        .bind(QStringLiteral("sk"), nn(options.srcKind.isEmpty() ? h.srcKind : options.srcKind))
        .bind(QStringLiteral("used"), checked.usedType)
        .bind(QStringLiteral("cash"), checked.hasCash ? 1 : 0)
        .exec();
    crashPoint("voucher:after-header");
    writeLines(draft.id, checked, draft, options, true);
    settings.settle();
    crashPoint("voucher:before-commit");
    return {int(draft.id), draft.id, {}};
}

// ---- replace and remove ------------------------------------------------------

std::optional<VoucherState> VoucherWriter::state(qint64 dcode, bool forUpdate)
{
    // The values below are read by position, so a new column belongs at the end of this list, with
    // its own read.
    static const QString sql = QStringLiteral(
        "SELECT Draft, Year, Period, TS_type, pz_no, MS_zt, Date, ZDR, CHECKE, accte, skrid, Qxren_no, "
        "JC_err, RED_Z, RED_ndx, SrcKind, Origindcode, RedSrcdcode, HasCash, UsedType, ZY "
        "FROM Pz_sd_lead WHERE dcode = :d");
    static const QString locking = sql + QStringLiteral(" FOR UPDATE");
    // A transition reads the header under its row lock (PostgreSQL; SQLite
    // writers hold the database's write lock already), so two sessions
    // changing the same voucher take turns and the second sees the first's
    // result.
    SqlQuery q(m_c, forUpdate && m_c.hasRowLocks() ? locking : sql);
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next())
        return std::nullopt;
    VoucherState s;
    s.dcode = dcode;
    s.draft = q.value(0).toInt();
    s.year = q.value(1).toInt();
    s.period = q.value(2).toInt();
    s.tsType = q.value(3).toInt();
    s.pzNo = q.value(4).toInt();
    s.msZt = q.value(5).toInt() == 0 ? kSourceEntered : q.value(5).toInt();
    s.date = q.value(6).toString();
    // Trimmed so that a field padded with blanks counts as empty: the callers take a non-empty
    // skrid as a signature and compare zdr with the operator's id.
    s.zdr = q.value(7).toString().trimmed();
    s.checke = q.value(8).toString().trimmed();
    s.accte = q.value(9).toString().trimmed();
    s.skrid = q.value(10).toString().trimmed();
    s.qxren = q.value(11).toString().trimmed();
    s.jcErr = q.value(12).toString().trimmed();
    s.redZ = q.value(13).toString();
    s.redNdx = q.value(14).toString();
    s.srcKind = q.value(15).toString().trimmed();
    s.origin = q.value(16).toLongLong();
    s.redSource = q.value(17).toLongLong();
    s.hasCash = q.value(18).toInt() == 1;
    s.usedType = q.value(19).toInt();
    s.zy = q.value(20).toString();
    return s;
}

// Keeps the voucher's id while its lines are written anew. It serves unfinished vouchers too: they
// have no balances to take back and become saved ones with a number. Every refusal comes before
// the first row of the voucher is changed.
WriteResult VoucherWriter::replace(qint64 oldDcode, const VoucherDraft& draft)
{
    const std::optional<VoucherState> old = state(oldDcode, true);
    if (!old)
        return refuse("凭证不存在，可能已经被删除。");
    LedgerSettings& settings = LedgerSettings::of(m_c);
    if (old->isAudited() || old->isPosted())
        return refuseCode(-101);
    if (old->isVoid())
        return refuse("凭证已经作废，不能修改。");
    if (!old->skrid.isEmpty())
        return refuse("凭证已经被出纳签字，不能修改。");
    // Both halves of a reversal are fixed, since a change to one would leave the pair no longer
    // cancelling out.
    if (old->redZ == u"T" || old->redNdx == u"T")
        return refuse("红冲凭证或已被红冲的凭证不能修改。");
    if (old->usedType == 3) // the exchange gain and loss voucher is the period's revaluation
        return refuse("汇兑损益凭证不能修改。");
    if (old->msZt == kSourceBills && settings.option(kOptionTradeVouchersFixed))
        return refuseCode(-112);
    // Looks at the period the voucher leaves, whose balances would change; check() looks at the
    // one it goes to.
    if (old->draft == kDraftSaved && settings.books().isClosed(old->period))
        return refuse("凭证所在的会计期间已经结账，不能保存。");
    // A voucher without a maker may be changed by anyone. After the change it belongs to the
    // caller, as the update below writes the caller's id.
    if (!old->zdr.isEmpty() && old->zdr != m_caller.operatorId && !settings.option(kOptionOthersVouchers))
        return refuse("不能修改其他操作员录入的凭证。");

    Checked checked;
    WriteResult r = check(settings, draft, {}, &*old, checked);
    if (!r.ok())
        return r;
    const bool sameKey = old->draft == kDraftSaved && old->year == checked.year && old->period == checked.period
        && old->tsType == checked.tsType;
    // The draft's number comes first, then the saved voucher's own, and 0 for an unfinished one,
    // which makes numberFor() take the next.
    const int wanted = draft.header.pzNo > 0 ? draft.header.pzNo : (old->draft == kDraftSaved ? old->pzNo : 0);
    VoucherState keyed = *old;
    if (sameKey && wanted == old->pzNo)
        keyed.pzNo = wanted; // unchanged number of an unchanged key: its own
    const int number = numberFor(settings, checked, wanted, oldDcode, &keyed, r);
    if (number == 0)
        return r;

    // Must run before writeLines(), because old and new lines share the dcode and the delete would
    // take both. It gets the old year and draft state, so the balances leave the place where they
    // were booked.
    removeLines(oldDcode, old->draft == kDraftSaved, old->year);
    const VoucherHeader& h = draft.header;
    // Source, origin and red marks aren't in the list and stay as stored, whatever the draft says.
    // The error mark is cleared, so a corrected voucher no longer counts as marked.
    SqlQuery(m_c,
             QStringLiteral("UPDATE Pz_sd_lead SET Draft = 2, Year = :y, Period = :p, Date = :date, TS_type = :t, pz_no = :n, "
                            "Attach = :att, ZY = :zy, ZDR = :zdr, JC_err = '', XJLL_JS = 0, UsedType = :used, HasCash = :cash, "
                            "RowVer = RowVer + 1 WHERE dcode = :d"))
        .bind(QStringLiteral("y"), checked.year)
        .bind(QStringLiteral("p"), checked.period)
        .bind(QStringLiteral("date"), nn(checked.date))
        .bind(QStringLiteral("t"), checked.tsType)
        .bind(QStringLiteral("n"), number)
        .bind(QStringLiteral("att"), h.attach)
        .bind(QStringLiteral("zy"), nn(h.zy))
        .bind(QStringLiteral("zdr"), nn(m_caller.operatorId))
        .bind(QStringLiteral("used"), checked.usedType)
        .bind(QStringLiteral("cash"), checked.hasCash ? 1 : 0)
        .bind(QStringLiteral("d"), oldDcode)
        .exec();
    writeLines(oldDcode, checked, draft, {}, true);
    settings.settle();
    return {int(oldDcode), oldDcode, {}};
}

// The order of the tests fixes which code is given when several apply: an asset voucher of source
// kind A returns -181, not -113, since the source kind is tested first.
WriteResult VoucherWriter::remove(qint64 dcode)
{
    const std::optional<VoucherState> v = state(dcode, true);
    if (!v)
        return refuse("凭证不存在，可能已经被删除。");
    LedgerSettings& settings = LedgerSettings::of(m_c);
    if (!v->zdr.isEmpty() && v->zdr != m_caller.operatorId && !settings.option(kOptionOthersVouchers))
        return refuse("不能修改其他操作员录入的凭证。");
    if (v->isAudited() || v->isPosted())
        return refuseCode(-101);
    if (v->msZt == kSourceBills && settings.option(kOptionTradeVouchersFixed))
        return refuseCode(-112);
    // A row in pz_sd_ql that names this voucher blocks the removal; that row is left alone.
    SqlQuery flow(m_c, QStringLiteral("SELECT 1 FROM pz_sd_ql WHERE cwPz_id = :d"));
    flow.bind(QStringLiteral("d"), dcode).exec();
    if (flow.next())
        return refuseCode(-127);
    if (v->srcKind == u"A")
        return refuseCode(-181);
    if (v->srcKind == u"D")
        return refuseCode(-182);
    if (v->srcKind == u"C" || v->srcKind == u"V")
        return refuseCode(-126);
    if (v->srcKind == u"Z")
        return refuseCode(-125);
    if (v->msZt == kSourceAssets)
        return refuseCode(-113);
    if (!v->skrid.isEmpty())
        return refuse("凭证已经被出纳签字，不能删除。");
    // Stops only the original of a reversal. Its red voucher can go first, and erase() then resets
    // the original's mark, after which this test lets the original pass.
    if (v->redNdx == u"T" && v->redZ != u"T")
        return refuse("凭证已被红冲,不能删除。");
    if (v->isVoid())
        return refuse("凭证已经作废，不能删除。");
    if (v->srcKind == u"K")
        return refuse("这张凭证是进销存月末结转成本时产生的，只能在进销存期间反结账时删除。");
    // An unfinished voucher may go even when its period is closed, as it has no part in the
    // balances.
    if (v->draft == kDraftSaved && settings.books().isClosed(v->period))
        return refuse("凭证所在的会计期间已经结账，不能删除。");

    // Works from the state read above, which stays true because the header is still locked.
    erase(*v);
    settings.settle();
    return {0, 0, {}};
}

// Asks neither who made the voucher nor where it came from, so the caller has to know that it may
// go. Audit, posting, signature, void mark and closed period still stop it.
WriteResult VoucherWriter::removeSystemVoucher(qint64 dcode)
{
    const std::optional<VoucherState> v = state(dcode, true);
    if (!v)
        return refuse("凭证不存在，可能已经被删除。");
    if (v->isAudited() || v->isPosted())
        return refuseCode(-101);
    if (!v->skrid.isEmpty())
        return refuse("凭证已经被出纳签字，不能删除。");
    if (v->isVoid())
        return refuse("凭证已经作废，不能删除。");
    if (v->draft == kDraftSaved && BookState::load(m_c).isClosed(v->period))
        return refuse("凭证所在的会计期间已经结账，不能删除。");
    erase(*v);
    return {0, 0, {}};
}

// Makes no checks; remove() and removeSystemVoucher() must have made theirs. The balances go
// first, then the links to other rows are undone, and the header goes last.
void VoucherWriter::erase(const VoucherState& v)
{
    const qint64 dcode = v.dcode;
    removeLines(dcode, v.draft == kDraftSaved, v.year);
    // Its queue entries go back to the queue; the bills they came from are
    // queued again. ("Fdcode <> 0" lets both engines read the index of the
    // taken entries instead of the whole queue.)
    SqlQuery(m_c,
             QStringLiteral("UPDATE sd_lead SET VchState = 1 WHERE dcode IN (SELECT Origindcode FROM pz_qsd_lead WHERE Fdcode = :d "
                            "AND Fdcode <> 0 AND MS_zt = 1)"))
        .bind(QStringLiteral("d"), dcode)
        .exec();
    // Has to follow the update of sd_lead, which finds the bills through the Fdcode that is set to
    // 0 here.
    SqlQuery(m_c, QStringLiteral("UPDATE pz_qsd_lead SET Taken = 0, Fdcode = 0 WHERE Fdcode = :d AND Fdcode <> 0"))
        .bind(QStringLiteral("d"), dcode)
        .exec();
    SqlQuery(m_c, QStringLiteral("DELETE FROM Pz_PzHb WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
    // Removing a red voucher frees its original again: replace() and remove() both refuse while
    // RED_ndx is T.
    if (v.redZ == u"T" && v.redSource != 0)
        SqlQuery(m_c, QStringLiteral("UPDATE Pz_sd_lead SET RED_ndx = 'F' WHERE dcode = :o")).bind(QStringLiteral("o"), v.redSource).exec();
    SqlQuery(m_c, QStringLiteral("DELETE FROM Pz_sd_lead WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
}

// ---- unfinished copies and stored lines ------------------------------------

WriteResult VoucherWriter::createUnfinished(const VoucherDraft& draft)
{
    // An unfinished voucher is stored without check(), so unbalanced sides, unknown accounts or a
    // missing type are accepted. It gets Draft 1 and number 0, which keeps it out of numbering and
    // the date order until replace() turns it into a saved one.
    const Calendar cal = Calendar::load(m_c);
    const QDate date = parseDate(draft.header.date);
    Checked checked;
    checked.year = cal.year();
    // Period 0 marks a date that can't be read or lies outside the year. The text of an unreadable
    // date is kept as typed, so that the user finds it again.
    checked.period = date.isValid() ? cal.periodOf(date) : 0;
    checked.date = date.isValid() ? dateText(date) : draft.header.date;
    checked.tsType = draft.header.tsType;
    for (qsizetype i = 0; i < draft.lines.size(); ++i)
        if (!draft.lines[i].acid.trimmed().isEmpty())
            checked.lineIndexes.append(int(i));
    const VoucherHeader& h = draft.header;
    SqlQuery(m_c,
             QStringLiteral("INSERT INTO Pz_sd_lead (dcode, billstyle, Draft, Year, Period, Date, TS_type, pz_no, Attach, ZY, MS_zt, "
                            "ZDR) VALUES (:d, 125, 1, :y, :p, :date, :t, 0, :att, :zy, :ms, :zdr)"))
        .bind(QStringLiteral("d"), draft.id)
        .bind(QStringLiteral("y"), checked.year)
        .bind(QStringLiteral("p"), checked.period)
        .bind(QStringLiteral("date"), nn(checked.date))
        .bind(QStringLiteral("t"), checked.tsType)
        .bind(QStringLiteral("att"), h.attach)
        .bind(QStringLiteral("zy"), nn(h.zy))
        .bind(QStringLiteral("ms"), h.msZt == 0 ? kSourceEntered : h.msZt)
        .bind(QStringLiteral("zdr"), nn(h.zdr))
        .exec();
    // With counted false the lines are stored as X and no balances are gathered.
    writeLines(draft.id, checked, draft, {}, false);
    return {int(draft.id), draft.id, {}};
}

// Reads without a lock, so the result may be out of date by the time it is saved; replace() reads
// the state again under the lock. The lines come back in LineNo order, without the rows that had
// no account.
std::optional<VoucherDraft> VoucherWriter::load(qint64 dcode)
{
    const std::optional<VoucherState> s = state(dcode);
    if (!s)
        return std::nullopt;
    VoucherDraft d;
    d.id = dcode;
    d.header.date = s->date;
    d.header.msZt = s->msZt;
    d.header.origin = s->origin;
    d.header.zy = s->zy;
    d.header.tsType = s->tsType;
    d.header.pzNo = s->pzNo;
    d.header.zdr = s->zdr;
    d.header.srcKind = s->srcKind;
    QString custom;
    // These columns follow s.dj_jlid, which is column 23, so item k is read at 23 + k: item 1 at
    // 24.
    for (int k = 1; k <= kCustomItems; ++k)
        custom += QStringLiteral(", s.zdyxm%1").arg(k);
    SqlQuery q(m_c,
               QStringLiteral("SELECT l.acid, l.JF_TTotal, l.DF_TTotal, l.JF_TQTY, l.DF_TQTY, l.Price, l.wJF_TTotal, l.wDF_TTotal, l.W_Sl, "
                              "l.Notes, l.memo, l.dcid, l.proctid, l.zcid, l.McID, l.jcid, l.J_djNo, l.JDate, l.if_KH, l.USEDTYPE, l.TYPE, "
                              "l.READONLY, l.red_Z, s.dj_jlid")
                   + custom
                   + QStringLiteral(" FROM Pz_sd l LEFT JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid WHERE l.dcode = :d ORDER BY l.LineNo"));
    q.bind(QStringLiteral("d"), dcode).exec();
    while (q.next()) {
        VoucherLine l;
        l.acid = q.value(0).toString();
        l.dr = q.value(1).toLongLong();
        l.cr = q.value(2).toLongLong();
        l.drQty = q.value(3).toLongLong();
        l.crQty = q.value(4).toLongLong();
        l.price = q.value(5).toLongLong();
        l.drFx = q.value(6).toLongLong();
        l.crFx = q.value(7).toLongLong();
        l.rate = q.value(8).toLongLong();
        l.notes = q.value(9).toString();
        l.memo = q.value(10).toString();
        l.dcid = q.value(11).toString();
        l.proctid = q.value(12).toString();
        l.zcid = q.value(13).toString();
        l.mcid = q.value(14).toString();
        l.jcid = q.value(15).toString();
        l.jdjNo = q.value(16).toString();
        l.jDate = q.value(17).toString();
        l.ifKH = q.value(18).toInt();
        l.usedType = q.value(19).toInt();
        l.type = q.value(20).toInt();
        l.readOnly = q.value(21).toString();
        l.redZ = q.value(22).toString();
        // The outer join leaves this id null when the line has no custom-item row. The items then
        // stay unset instead of becoming empty texts and zeros.
        if (!q.value(23).isNull())
            for (int k = 1; k <= kCustomItems; ++k) {
                const QVariant v = q.value(23 + k);
                l.custom[k - 1] = k >= 11 && k <= 14 ? QVariant(v.toLongLong()) : QVariant(v.toString());
            }
        d.lines.append(std::move(l));
    }
    return d;
}

// Reads just the fields balanceLineOf() uses. If that function comes to need another one, it must
// be added here too, or a removal would take off something other than the save added. The period
// comes from each line, the year from the caller.
QList<std::pair<BalanceLine, char>> voucherBalanceLines(Connection& c, qint64 dcode, int year)
{
    // The lines first, then their deltas: no query runs while the lines'
    // result is open.
    QList<std::pair<BalanceLine, char>> lines;
    SqlQuery q(c,
               QStringLiteral("SELECT acid, Period, proctid, dcid, zcid, McID, JF_TTotal, DF_TTotal, JF_TQTY, DF_TQTY, wJF_TTotal, "
                              "wDF_TTotal, USEDTYPE, State FROM Pz_sd WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    while (q.next()) {
        VoucherLine l;
        l.acid = q.value(0).toString();
        l.proctid = q.value(2).toString();
        l.dcid = q.value(3).toString();
        l.zcid = q.value(4).toString();
        l.mcid = q.value(5).toString();
        l.dr = q.value(6).toLongLong();
        l.cr = q.value(7).toLongLong();
        l.drQty = q.value(8).toLongLong();
        l.crQty = q.value(9).toLongLong();
        l.drFx = q.value(10).toLongLong();
        l.crFx = q.value(11).toLongLong();
        l.usedType = q.value(12).toInt();
        const QString state = q.value(13).toString();
        // A line without a state counts as X, so removeLines() leaves the balances alone for it.
        lines.append({balanceLineOf(year, q.value(1).toInt(), l), state.isEmpty() ? 'X' : state.at(0).toLatin1()});
    }
    return lines;
}

} // namespace ledra::db::ledger
