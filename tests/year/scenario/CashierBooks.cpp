/*
 * Plays the cashier's work against the server while keeping its own replay of the same books, so
 * that compare() can set the server's figures against sums worked out here. setUp() has to run
 * first; each month then takes month() before reconcile(), because reconcile() reads the lines
 * that month() entered. Bank lines without their other side travel in m_waiting from reconcile()
 * to the next month(), which writes that side and queues the pair in m_pairs for the reconcile()
 * after it. Server steps go through areaCall with a send and a probe of the database, and a line
 * enters the replay after saveLine() has reported success.
 */
#include "CashierBooks.h"

#include "AreaKills.h"

#include "LedgerJournal.h"
#include "TradeAccounts.h"
#include "YearScenario.h"

#include "support/LedgerBooks.h"

#include <QtCore/QDate>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace ledra::year {

namespace {

// A book's number is also its index into both arrays below and the @Type sent to the server, so
// the numbers and the order of the arrays have to change together.
constexpr int kCash = 0, kBankBook = 1, kStatement = 2;
// The journals' tables and their id columns, by book.
const QString kTables[] = {QStringLiteral("CAR_Cash_RJZ"), QStringLiteral("CAR_Bank_RJZ"), QStringLiteral("CAR_bankjcdj")};
const QString kIdColumns[] = {QStringLiteral("C_rjzid"), QStringLiteral("B_rjzid"), QStringLiteral("B_jcdjid")};

} // namespace

const QString CashierClerk::kBank = QStringLiteral("0000100007");
const QString CashierClerk::kSecondBank = QStringLiteral("0000100008");

// The pointer leads into the vector of lines and is good only until the next add() or remove(). It
// is null for an unknown id; the callers in this file dereference it at once, so the ids they keep
// must still be in the replay.
CashierReplay::Line* CashierReplay::line(int book, qint64 id)
{
    const auto it = std::find_if(m_lines.begin(), m_lines.end(), [book, id](const Line& l) { return l.book == book && l.id == id; });
    return it == m_lines.end() ? nullptr : &*it;
}

void CashierReplay::remove(int book, qint64 id)
{
    std::erase_if(m_lines, [book, id](const Line& l) { return l.book == book && l.id == id; });
}

// The date is inclusive and compared as text, which gives calendar order because the dates are ISO
// strings. Lines may lie in any order, so the whole vector is scanned. An account without an
// opening starts from 0.
std::int64_t CashierReplay::balance(int book, const QString& account, const QString& date) const
{
    const auto it = m_openings.find({book, account});
    std::int64_t sum = it == m_openings.end() ? 0 : it->second;
    // The two sides of a bank pair have debit and credit swapped: a receipt of 300 is a debit in
    // the journal and a credit on the statement, and it raises both balances by 300.
    for (const Line& l : m_lines)
        if (l.book == book && l.account == account && l.date <= date)
            sum += book == kStatement ? l.credit - l.debit : l.debit - l.credit; // the statement as the bank sees it
    return sum;
}

CashierReplay::Movement CashierReplay::movement(int book, const QString& account, const QString& from, const QString& to) const
{
    Movement m;
    // balance() includes its date, so the opening is taken one day earlier: for a range from
    // 2024-03-01 it is the balance at 2024-02-29.
    m.opening = balance(book, account, QDate::fromString(from, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
    for (const Line& l : m_lines)
        if (l.book == book && l.account == account && l.date >= from && l.date <= to) {
            m.debit += l.debit;
            m.credit += l.credit;
        }
    // Debits add here, which is the journals' sign; compare() asks for movements of the cash and
    // bank journals, not of the statement.
    m.closing = m.opening + m.debit - m.credit;
    return m;
}

CashierReplay::Adjustment CashierReplay::adjustment(const QString& account, const QString& date) const
{
    Adjustment a;
    a.company[0] = balance(kBankBook, account, date);
    a.bank[0] = balance(kStatement, account, date);
    for (const Line& l : m_lines) {
        // A line counts as open when it has no reconciliation date or one after the date asked
        // for. A line reconciled on that very day is already closed.
        if (l.account != account || l.date > date || (!l.reconciled.isEmpty() && l.reconciled <= date))
            continue;
        // Each side is corrected by what the other side alone has recorded: open statement lines
        // adjust the company's balance, open journal lines the bank's. Cash lines match neither
        // branch.
        if (l.book == kStatement) {
            a.company[1] += l.credit;
            a.company[2] += l.debit;
        } else if (l.book == kBankBook) {
            a.bank[1] += l.debit;
            a.bank[2] += l.credit;
        }
    }
    // Say both sides start at 1000, the journal has an open receipt of 200 and the statement an
    // open charge of 30. The company's side gives 1200 + 0 - 30 = 1170 and the bank's 970 + 200 -
    // 0 = 1170.
    a.company[3] = a.company[0] + a.company[1] - a.company[2];
    a.bank[3] = a.bank[0] + a.bank[1] - a.bank[2];
    return a;
}

// The seed fixes the sequence of draws. An added, removed or reordered draw anywhere in the class
// shifts the ones after it and so changes the whole year.
CashierClerk::CashierClerk(AreaHands hands, unsigned seed)
    : m_h(hands)
    , m_random(seed)
{
}

void CashierClerk::setUp()
{
    // Two bank accounts beside the cash account, and the classes the
    // cashier's books take their accounts from.
    for (const auto& [acid, code, name] : {std::tuple{kBank, "1002", "银行存款"}, {kSecondBank, "1012", "其他货币资金"}})
        m_h.db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                   "VALUES (:p1, '00001', 2, 0, :p2, :p3, :p3, 'd')"),
                    {acid, QString::fromLatin1(code), QString::fromUtf8(name)});
    // The cash account gets class 1 and both bank accounts class 2. Only the two bank accounts are
    // inserted above; the cash account is not created here.
    m_h.db.exec(QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:p1, 1), (:p2, 2), (:p3, 2)"),
                {test::trade::kCashAccount, kBank, kSecondBank});

    auto setValue = [&](const char* name, const QString& value) {
        setUpValue(m_h, QStringLiteral("X_SET_sysvalue1CW;1"), QString::fromLatin1(name), value);
    };
    setValue("RPOpenMonth", QStringLiteral("1"));
    // The journals' openings; a bank's statement opens as its journal does.
    const std::tuple<int, QString, std::int64_t> openings[] = {{kCash, test::trade::kCashAccount, 20000 * kYuan},
                                                               {kBankBook, kBank, 500000 * kYuan},
                                                               {kStatement, kBank, 500000 * kYuan},
                                                               {kBankBook, kSecondBank, 80000 * kYuan},
                                                               {kStatement, kSecondBank, 80000 * kYuan}};
    // Through a kill an opening is there when its book holds it.
    for (const auto& [book, acid, amount] : openings) {
        int r = 0;
        const auto send = [&] {
            // The opening is sent on the debit side for all three books, the statement included,
            // with the credit side at 0.
            r = test::execProc(*m_h.c, QStringLiteral("N_Set_SFxx;1"),
                               test::pairs({{QStringLiteral("@Type"), book},
                                            {QStringLiteral("@AcID"), acid},
                                            {QStringLiteral("@JF_TTotal"), test::moneyText(amount)},
                                            {QStringLiteral("@DF_TTotal"), QStringLiteral("0")}}))
                    .result.toInt();
            return r == 0;
        };
        const auto tookEffect = [&] {
            // The call sends money as text, but the table is probed with the same amount as a raw
            // integer.
            return m_h.db
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_QC WHERE Type = :p1 AND acid = :p2 AND Balance = :p3"),
                               {book, acid, qint64(amount)})
                       .toLongLong()
                > 0;
        };
        const QString context = QStringLiteral("cashier opening of %1 in book %2").arg(acid).arg(book);
        if (areaCall(m_h, QStringLiteral("cashier opening"), true, send, tookEffect, context) == AreaCallOutcome::Answered && r != 0)
            fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        // The replay takes the opening whatever the outcome was, so an opening missing on the
        // server shows up again in compare() as a difference in balance.
        m_replay.open(book, acid, amount);
    }
    setValue("RPInitOver", QStringLiteral("1"));
}

// Mode 0 enters a line, 1 changes it and 2 deletes it. True means that the server holds the
// result; on a new line the server's id has then been written into `line`. The replay is not
// touched, so the caller has to update it, and only after true.
bool CashierClerk::saveLine(int mode, CashierReplay::Line& line, const QString& other)
{
    const QString table = kTables[line.book], idColumn = kIdColumns[line.book];
    CallResult r;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("N_XG_RjzNew"),
                           test::pairs({{QStringLiteral("@Type"), line.book},
                                        {QStringLiteral("@UpdateType"), mode},
                                        {QStringLiteral("@DailyAcntID"), line.id},
                                        {QStringLiteral("@Period"), 1},
                                        {QStringLiteral("@KH_RQ"), line.date},
                                        {QStringLiteral("@xlh_no"), line.serial},
                                        {QStringLiteral("@dCode"), line.voucher},
                                        {QStringLiteral("@AcID"), line.account},
                                        {QStringLiteral("@OtheracID"), other},
                                        {QStringLiteral("@zcID"), QString()},
                                        {QStringLiteral("@ZY"), QStringLiteral("出纳")},
                                        {QStringLiteral("@JF_TTotal"), test::moneyText(line.debit)},
                                        {QStringLiteral("@DF_TTotal"), test::moneyText(line.credit)},
                                        {QStringLiteral("@pzjs_Type"), QString()},
                                        {QStringLiteral("@pzjs_No"), QString()},
                                        {QStringLiteral("@pzjs_Date"), QString()},
                                        {QStringLiteral("@OutDailyAcntID"), 0},
                                        {QStringLiteral("@Outxlh_no"), 0}}));
        return r.result.toInt() == 0;
    };
    // A new line is found by its account, day and number; a change by its
    // amounts; a deletion by its absence.
    qint64 found = 0;
    const auto tookEffect = [&] {
        if (mode == 0) {
            // Account, day and number together identify the new row, since nextSerial() does not
            // give the same number twice for one book and day. Without a row the value converts to
            // 0, which reads as not saved.
            found = m_h.db
                        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE acid = :p1 AND KH_RQ = :p2 AND xlh_no = :p3").arg(idColumn, table),
                                {line.account, line.date, line.serial})
                        .toLongLong();
            return found > 0;
        }
        const QString where = QStringLiteral(" FROM %1 WHERE %2 = :p1").arg(table, idColumn);
        if (mode == 2)
            return m_h.db.scalar(QStringLiteral("SELECT COUNT(*)") + where, {line.id}).toLongLong() == 0;
        // The amounts can tell a change from the old state because editOne() always alters the
        // debit: its smallest amount, 100, becomes 110.
        return m_h.db
                   .scalar(QStringLiteral("SELECT COUNT(*)") + where + QStringLiteral(" AND JF_TTotal = :p2 AND DF_TTotal = :p3"),
                           {line.id, qint64(line.debit), qint64(line.credit)})
                   .toLongLong()
            == 1;
    };
    const QString context =
        QStringLiteral("cashier line %1 (book %2, %3, %4) mode %5").arg(line.id).arg(line.book).arg(line.account, line.date).arg(mode);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("cashier line"), false, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return false;
    // With an answer, the new id is read from the output parameters. When the line was kept
    // without a usable answer, the id comes from `found`, which the probe filled in.
    if (outcome == AreaCallOutcome::Answered) {
        if (r.result.toInt() != 0) {
            fault(QStringLiteral("%1 answered %2").arg(context).arg(r.result.toInt()));
            return false;
        }
        if (mode == 0)
            line.id = test::packetValue(r.args.at(2), QStringLiteral("@OutDailyAcntID")).toLongLong();
    } else if (mode == 0) {
        line.id = found;
    }
    // Counts each accepted save, changes and deletions as well as new lines.
    ++m_h.counts.cashierLines;
    return true;
}

void CashierClerk::enter(int book, const QString& account, const QString& date, std::int64_t debit, std::int64_t credit,
                         const QString& other, qint64 voucher)
{
    // The number is taken before the save and not given back, so a refused line leaves a gap and
    // its number is not used again.
    CashierReplay::Line l{0, book, account, date, nextSerial(book, date), debit, credit, QString(), voucher};
    if (!saveLine(0, l, other))
        return;
    m_replay.add(l);
    if (voucher > 0)
        ++m_h.counts.linesOfVouchers;
}

void CashierClerk::month(int year, int month, int lines)
{
    // The sides carried over come first, then the new lines, then the one edit, which can thus
    // pick from all the receipts of the month.
    const QDate first(year, month, 1);
    const int days = first.daysInMonth();
    // Last month's late bank lines reach the statement, its charges the journals.
    for (const auto& [book, id] : std::exchange(m_waiting, {})) {
        // A copy, not a pointer: add() below may move the vector's storage, and waiting.id is
        // still needed after it.
        const CashierReplay::Line waiting = *m_replay.line(book, id);
        const bool charge = book == kStatement;
        const int otherBook = charge ? kBankBook : kStatement;
        // A charge reaches the journal on the 3rd, a late journal line the statement on the 2nd.
        const QString date = first.addDays(charge ? 2 : 1).toString(Qt::ISODate);
        // Debit and credit change places on the other side: a charge of 30 is a debit on the
        // statement and becomes a credit, a payment, in the journal. The serial belongs to the
        // book and day of the new line.
        CashierReplay::Line other{0, otherBook, waiting.account, date, nextSerial(otherBook, date), waiting.credit, waiting.debit};
        if (!saveLine(0, other, {}))
            continue;
        m_replay.add(other);
        // Without this entry reconcile() would take the charge's journal line for an ordinary one
        // and write a second statement line for it, and editOne() could alter one half of the
        // pair.
        if (charge)
            m_paired.insert({kBankBook, other.id});
        // The journal's id always comes first, whichever side was waiting, as reconcile() marks
        // the two by position.
        m_pairs.push_back(charge ? std::pair{other.id, waiting.id} : std::pair{waiting.id, other.id});
    }
    const std::pair<int, QString> journals[] = {{kCash, test::trade::kCashAccount}, {kBankBook, kBank}, {kBankBook, kSecondBank}};
    for (int i = 0; i < lines; ++i) {
        // The journals take turns: of 10 lines the cash journal gets 4 and each bank journal 3.
        const auto& [book, account] = journals[std::size_t(i) % std::size(journals)];
        // Integer division spreads the lines over the month and stays inside it: with 31 days and
        // 10 lines, i = 0 falls on the 1st and i = 9 on the 28th (279 / 10 = 27 days on). With no
        // lines the loop does not run, so nothing is divided by 0.
        const QString date = first.addDays(i * days / lines).toString(Qt::ISODate);
        const std::int64_t amount = std::uniform_int_distribution<std::int64_t>(1, 500000)(m_random) * 100; // 0.01 .. 5,000.00
        // A payment only of what the journal holds.
        const bool payment = std::uniform_int_distribution<int>(0, 1)(m_random) == 1 && m_replay.balance(book, account, date) >= amount;
        // A payment that was drawn but is not covered by the balance of its day is entered as a
        // receipt of the same amount. Receipts go against the receivable account, payments against
        // the payable one.
        enter(book, account, date, payment ? 0 : amount, payment ? amount : 0, payment ? test::trade::kPayable : test::trade::kReceivable);
    }
    editOne(first.toString(Qt::ISODate), first.addDays(days - 1).toString(Qt::ISODate));
}

// One of the month's lines changed (a tenth more) or deleted, each in
// half the months; the days of the month are still open.
void CashierClerk::editOne(const QString& from, const QString& to)
{
    std::vector<CashierReplay::Line> open;
    // Candidates are receipts in the cash and bank journals. Bank lines that already have another
    // side are left out, because a change to one half would make the pair's amounts disagree.
    for (const CashierReplay::Line& l : m_replay.lines())
        if (l.date >= from && l.date <= to && l.debit > 0 && l.book != kStatement && !m_paired.count({l.book, l.id}))
            open.push_back(l);
    // With candidates at hand, this draw ends half the calls without an edit, and the draw after
    // the choice splits the rest evenly between a change and a deletion.
    if (open.empty() || std::uniform_int_distribution<int>(0, 1)(m_random) == 0)
        return;
    CashierReplay::Line changed = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(m_random)];
    if (std::uniform_int_distribution<int>(0, 1)(m_random) == 0) {
        // The tenth is taken in whole units: 1234500 (123.45) becomes 1357950 (135.795).
        changed.debit += changed.debit / 10;
        // The edit is made on a copy, so a refused change leaves the replay as it was.
        if (saveLine(1, changed, test::trade::kReceivable))
            *m_replay.line(changed.book, changed.id) = changed;
        return;
    }
    // A receipt deleted only when no later balance of its journal goes below nothing.
    std::int64_t lowest = changed.debit;
    // The balance moves only on days that have a line, so those days are enough to check. If a
    // receipt of 300 leaves 1000 on its day but a later payment brings the journal down to 250,
    // `lowest` ends at 250 and the receipt stays, since without it that day would stand at -50.
    for (const CashierReplay::Line& l : m_replay.lines())
        if (l.book == changed.book && l.account == changed.account && l.date >= changed.date)
            lowest = std::min(lowest, m_replay.balance(l.book, l.account, l.date));
    if (lowest < changed.debit)
        return;
    if (saveLine(2, changed, {}))
        m_replay.remove(changed.book, changed.id);
}

// Marks one side of a pair and leaves the reconciliation itself to the later save. True means the
// mark is in place, either answered with 0 or found in the table.
bool CashierClerk::mark(int book, qint64 id, const QString& date)
{
    // Starts at a nonzero value so that a call that never answered does not look like a success.
    int r = -999999;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("N_JC_YH"),
                           test::pairs({{QStringLiteral("@Type"), book},
                                        {QStringLiteral("@if_Jc"), 3},
                                        {QStringLiteral("@if_zdjc"), 1},
                                        {QStringLiteral("@DailyAcntID"), id},
                                        {QStringLiteral("@JC_RQ"), date},
                                        {QStringLiteral("@EndDate"), date}}))
                .result.toInt();
        return r == 0;
    };
    // Marked: the line's reconciliation state is 3.
    const auto tookEffect = [&] {
        return m_h.db.scalar(QStringLiteral("SELECT if_Jc FROM %1 WHERE %2 = :p1").arg(kTables[book], kIdColumns[book]), {id}).toInt() == 3;
    };
    const QString context = QStringLiteral("the mark of bank line %1 (book %2) on %3").arg(id).arg(book).arg(date);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("bank mark"), false, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Answered && r != 0)
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
    return outcome == AreaCallOutcome::Kept || (outcome == AreaCallOutcome::Answered && r == 0);
}

// Works in order: statement lines for the month's journal, the bank's charges, the marks on the
// pairs, one save for all marks. The pairs include those month() completed from the month before.
void CashierClerk::reconcile(int year, int month)
{
    const QDate first(year, month, 1);
    const QString from = first.toString(Qt::ISODate), end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    // 25 days after the 1st is the 26th: a line of the 25th still reaches the statement on its own
    // day, one of the 26th waits for the next month.
    const QString late = first.addDays(25).toString(Qt::ISODate);
    // The month's bank lines on the statement, those of the last days next month.
    std::vector<CashierReplay::Line> journal;
    // The lines are copied out first, because the loop below adds statement lines to the very
    // vector being read here.
    for (const CashierReplay::Line& l : m_replay.lines())
        if (l.book == kBankBook && l.date >= from && l.date <= end && !m_paired.count({kBankBook, l.id}))
            journal.push_back(l);
    for (const CashierReplay::Line& l : journal) {
        // Entered before the test for late lines, so a line that still waits also counts as taken
        // and is neither edited nor given a second statement line.
        m_paired.insert({kBankBook, l.id});
        if (l.date >= late) {
            m_waiting.push_back({kBankBook, l.id});
            continue;
        }
        CashierReplay::Line other{0, kStatement, l.account, l.date, nextSerial(kStatement, l.date), l.credit, l.debit};
        if (!saveLine(0, other, {}))
            continue;
        m_replay.add(other);
        m_pairs.push_back({l.id, other.id});
    }
    // The bank's charge of each account at the month's end.
    for (const QString& account : {kBank, kSecondBank}) {
        // The draw gives 5.00 to 50.00. The charge is a debit, which lowers the balance in the
        // statement's sign, and until the next month() it has no journal line, so adjustment()
        // shows it as open.
        CashierReplay::Line charge{0,
                                   kStatement,
                                   account,
                                   end,
                                   nextSerial(kStatement, end),
                                   std::uniform_int_distribution<std::int64_t>(500, 5000)(m_random) * 100,
                                   0};
        if (!saveLine(0, charge, {}))
            continue;
        m_replay.add(charge);
        m_waiting.push_back({kStatement, charge.id});
    }
    // Each pair marked on both sides, then the marks saved on the month's end.
    bool marked = false;
    // Cleared before the early return below, so after a month without marks no older pairs are
    // left in it.
    m_reconciled.clear();
    for (const auto& [journalLine, statementLine] : std::exchange(m_pairs, {})) {
        if (!mark(kBankBook, journalLine, end) || !mark(kStatement, statementLine, end))
            continue;
        marked = true;
        m_reconciled.push_back({journalLine, statementLine});
        // Both lines get the month's end, not their own day, as the reconciliation date:
        // adjustment() counts them as open at any earlier date and as closed at `end`.
        m_replay.line(kBankBook, journalLine)->reconciled = end;
        m_replay.line(kStatement, statementLine)->reconciled = end;
    }
    // Without a mark there is nothing to save. The return also keeps the probe below meaningful,
    // since a count of 0 marks would otherwise be true before the save was sent.
    if (!marked)
        return;
    int r = -999999;
    const auto send = [&] {
        r = reconciliationCall(3, 1, end);
        return r == 0;
    };
    // Saved: no marked line is left on either side.
    const auto tookEffect = [&] {
        // One sum covers both tables, so a mark left on either side means the save has not fully
        // taken effect.
        return m_h.db
                   .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE if_Jc = 3) + (SELECT COUNT(*) FROM %2 WHERE if_Jc = 3)")
                               .arg(kTables[kBankBook], kTables[kStatement]))
                   .toLongLong()
            == 0;
    };
    const QString context = QStringLiteral("the reconciliation of %1").arg(end);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("reconciliation"), true, send, tookEffect, context);
    // A save that was kept without an answer counts as a reconciliation just like one answered
    // with 0.
    if (outcome == AreaCallOutcome::Answered && r != 0)
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
    else if (outcome != AreaCallOutcome::Failed)
        ++m_h.counts.reconciliations;
}

void CashierClerk::closeDays(const QString& date)
{
    const auto send = [&] {
        // The procedure's result is not looked at: send reports success as soon as the call comes
        // back.
        test::execProc(*m_h.c, QStringLiteral("X_SET_sysvalue1CW;1"),
                       test::pairs({{QStringLiteral("@szName"), QStringLiteral("RPSettleDate")}, {QStringLiteral("@szValue"), date}}));
        return true;
    };
    // Closed: the cashier's settled date is the day.
    const auto tookEffect = [&] {
        return m_h.db.scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'rpsettledate'")).toString() == date;
    };
    areaCall(m_h, QStringLiteral("cashier day close"), true, send, tookEffect, QStringLiteral("the cashier's days closed to %1").arg(date));
}

// Differences are appended to `out`, while a failure to read goes to the faults. An exception ends
// the comparison at that point, and the differences found before it stay in `out`.
void CashierClerk::compare(int year, int month, QStringList& out)
{
    const QDate first(year, month, 1);
    const QString from = first.toString(Qt::ISODate), to = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    try {
        // The replay's openings decide what is compared: the cash journal, and the journal and
        // statement of both bank accounts.
        for (const auto& [key, opening] : m_replay.openings()) {
            const auto& [book, account] = key;
            ++m_h.counts.calls;
            const CallResult r = test::execProc(*m_h.c, QStringLiteral("N_HQ_SFWL"),
                                                test::pairs({{QStringLiteral("@Type"), book},
                                                             {QStringLiteral("@acID"), account},
                                                             {QStringLiteral("@EndDate"), to}}));
            // The balance comes back as an output parameter and is converted to integer units, so
            // the comparison is exact.
            const std::int64_t got = moneyUnitsOf(test::packetValue(r.args.at(2), QStringLiteral("@Balance")));
            if (const std::int64_t expected = m_replay.balance(book, account, to); got != expected)
                out.append(QStringLiteral("cashier book %1 of %2 at %3: expected %4, got %5")
                               .arg(book)
                               .arg(account, to, moneyUnitsText(expected), moneyUnitsText(got)));
        }
        // Each bank account's adjustment statement at the month's end.
        for (const QString& account : {kBank, kSecondBank}) {
            ++m_h.counts.calls;
            const DataPacket st = test::openProc(*m_h.c, QStringLiteral("N_HQ_YHwl"),
                                                 test::pairs({{QStringLiteral("@szacID"), account}, {QStringLiteral("@szEndDate"), to}}));
            const CashierReplay::Adjustment expected = m_replay.adjustment(account, to);
            CashierReplay::Adjustment got;
            // The rows are read by position: balance, additions, deductions, adjusted balance.
            // Missing rows stay 0 and rows past the fourth are not read, which is why the row
            // count is tested separately below.
            for (qsizetype r = 0; r < std::min<qsizetype>(st.rowCount(), 4); ++r) {
                got.company[std::size_t(r)] = moneyUnitsOf(st.value(r, st.fieldIndex(QStringLiteral("CoTotal"))));
                got.bank[std::size_t(r)] = moneyUnitsOf(st.value(r, st.fieldIndex(QStringLiteral("BankTotal"))));
            }
            auto text = [](const std::array<std::int64_t, 4>& v) {
                return QStringLiteral("%1 + %2 - %3 = %4")
                    .arg(moneyUnitsText(v[0]), moneyUnitsText(v[1]), moneyUnitsText(v[2]), moneyUnitsText(v[3]));
            };
            if (st.rowCount() != 4 || got.company != expected.company || got.bank != expected.bank)
                out.append(QStringLiteral("adjustment statement of %1 at %2: expected %3 | %4, got %5 | %6 (%7 rows)")
                               .arg(account, to, text(expected.company), text(expected.bank), text(got.company), text(got.bank))
                               .arg(st.rowCount()));
        }
        // The fund status of the month: each journal's opening, receipts, payments and closing.
        ++m_h.counts.calls;
        // The opening date is the day before the month, the same day movement() takes its opening
        // from.
        const DataPacket funds = test::openProc(*m_h.c, QStringLiteral("N_HQ_ZJZKB"),
                                                test::pairs({{QStringLiteral("@QCDate"), first.addDays(-1).toString(Qt::ISODate)},
                                                             {QStringLiteral("@StartDate"), from},
                                                             {QStringLiteral("@EndDate"), to}}));
        const int code = funds.fieldIndex(QStringLiteral("acode"));
        std::map<QString, std::array<std::int64_t, 4>> got;
        for (qsizetype r = 0; r < funds.rowCount(); ++r) {
            // Rows are keyed by account code; if a code came twice, the later row would overwrite
            // the earlier one. The order of the fields has to match that of `expected` below.
            std::array<std::int64_t, 4>& row = got[funds.value(r, code).toString()];
            int i = 0;
            for (const char* field : {"qctotal", "JFTotal", "DFTotal", "YTotal"})
                row[std::size_t(i++)] = moneyUnitsOf(funds.value(r, funds.fieldIndex(QString::fromLatin1(field))));
        }
        // The fund status names accounts by code, the replay by id, so this table joins the two.
        // The bank codes must stay those that setUp() inserted.
        const std::tuple<int, QString, QString> journals[] = {{kCash, test::trade::kCashAccount, QStringLiteral("1001")},
                                                              {kBankBook, kBank, QStringLiteral("1002")},
                                                              {kBankBook, kSecondBank, QStringLiteral("1012")}};
        for (const auto& [book, account, acode] : journals) {
            const CashierReplay::Movement m = m_replay.movement(book, account, from, to);
            const std::array<std::int64_t, 4> expected{m.opening, m.debit, m.credit, m.closing};
            const auto it = got.find(acode);
            // An account without a row is reported as a difference even when nothing moved on it.
            if (it == got.end() || it->second != expected)
                out.append(QStringLiteral("fund status of %1 in %2: expected %3 / %4 / %5 / %6, got %7")
                               .arg(acode, from.left(7), moneyUnitsText(m.opening), moneyUnitsText(m.debit), moneyUnitsText(m.credit),
                                    moneyUnitsText(m.closing),
                                    it == got.end() ? QStringLiteral("no row")
                                                    : QStringLiteral("%1 / %2 / %3 / %4")
                                                          .arg(moneyUnitsText(it->second[0]), moneyUnitsText(it->second[1]),
                                                               moneyUnitsText(it->second[2]), moneyUnitsText(it->second[3]))));
        }
        // Called inside the try, so an exception from reading the single lines is also reported as
        // a fault.
        compareLines(from, to, out);
    } catch (const std::exception& e) {
        fault(QStringLiteral("the cashier's books of %1 could not be read: %2").arg(from.left(7), QString::fromUtf8(e.what())));
    }
}

} // namespace ledra::year
