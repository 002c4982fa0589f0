// The cashier's reconciliation undone, and the month check of its journals
// line by line: each line's day, number, amounts, the voucher it is tied to
// and its reconciliation, as the journal window lists them.
#include "CashierBooks.h"

#include "AreaKills.h"

#include "LedgerJournal.h"
#include "TradeAccounts.h"
#include "YearScenario.h"

#include <algorithm>
#include <tuple>

namespace ledra::year {

namespace {
// These numbers are both the book of a replay line and the @Type sent to N_HQ_Rjzlb, so a change
// here also changes which book the procedure is asked for.
constexpr int kCash = 0, kBankBook = 1, kStatement = 2;
} // namespace

// One date goes out as both @JC_RQ and @EndDate, so a call concerns a single reconciliation day.
// State 0 also sends @if_zdjc as 0, any other state sends 1. undoReconciliation reads an answer of
// 0 as success.
int CashierClerk::reconciliationCall(int type, int state, const QString& date)
{
    return test::execProc(*m_h.c, QStringLiteral("N_JC_YH"),
                          test::pairs({{QStringLiteral("@Type"), type},
                                       {QStringLiteral("@if_Jc"), state},
                                       {QStringLiteral("@if_zdjc"), state == 0 ? 0 : 1},
                                       {QStringLiteral("@DailyAcntID"), 0},
                                       {QStringLiteral("@JC_RQ"), date},
                                       {QStringLiteral("@EndDate"), date}}))
        .result.toInt();
}

// areaCall gets the call itself and a query that tells from the tables whether it took hold; the
// replay is touched only after that. Emptying m_reconciled at the end makes a second undo return
// at once until new pairs are reconciled.
void CashierClerk::undoReconciliation(const QString& end)
{
    if (m_reconciled.empty())
        return;
    // send writes the answer here. The start value is not 0, so a call without an answer cannot
    // look like a success.
    int r = -999999;
    const auto send = [&] {
        r = reconciliationCall(4, 0, end);
        return r == 0;
    };
    // Undone: no line on either side is reconciled on the day.
    const auto tookEffect = [&] {
        // The counts are added so that a line left on either side keeps the sum above 0: 0 journal
        // lines and 2 statement lines give 2, so the undo has not taken effect.
        return m_h.db
                   .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM CAR_Bank_RJZ WHERE if_Jc = 1 AND JC_RQ = :p1) + "
                                          "(SELECT COUNT(*) FROM CAR_bankjcdj WHERE if_Jc = 1 AND JC_RQ = :p1)"),
                           {end})
                   .toLongLong()
            == 0;
    };
    const QString context = QStringLiteral("the reconciliation of %1 undone").arg(end);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("reconciliation undone"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return;
    // r is judged only when the call was answered. An outcome that is neither Failed nor Answered
    // goes on to the replay without it, because r may then hold no answer.
    if (outcome == AreaCallOutcome::Answered && r != 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return;
    }
    // Open again on both sides; the pairs are marked and saved with the next month's.
    for (const auto& [journalLine, statementLine] : m_reconciled) {
        // Both ids of a pair must still be lines of the replay, since the lookup is dereferenced
        // directly. An empty reconciled date is what compareLines expects for an open line.
        m_replay.line(kBankBook, journalLine)->reconciled.clear();
        m_replay.line(kStatement, statementLine)->reconciled.clear();
        m_pairs.push_back({journalLine, statementLine});
    }
    m_reconciled.clear();
    ++m_h.counts.reconciliationsUndone;
}

void CashierClerk::compareLines(const QString& from, const QString& to, QStringList& out)
{
    const std::pair<int, QString> books[] = {{kCash, test::trade::kCashAccount},
                                             {kBankBook, kBank},
                                             {kBankBook, kSecondBank},
                                             {kStatement, kBank},
                                             {kStatement, kSecondBank}};
    // Both sides go through this one formatter, so two texts differ only where a value differs.
    const auto text = [](const QString& date, int serial, std::int64_t debit, std::int64_t credit, qint64 voucher,
                         const QString& reconciled) {
        return QStringLiteral("%1 #%2 %3 / %4 voucher %5 reconciled '%6'")
            .arg(date)
            .arg(serial)
            .arg(moneyUnitsText(debit), moneyUnitsText(credit))
            .arg(voucher)
            .arg(reconciled);
    };
    for (const auto& [book, account] : books) {
        // Both ends of the period count. Dates are compared as text, which follows the calendar
        // only in a fixed year-first form: 2026-03-09 sorts before 2026-03-12.
        std::vector<const CashierReplay::Line*> mine;
        for (const CashierReplay::Line& l : m_replay.lines())
            if (l.book == book && l.account == account && l.date >= from && l.date <= to)
                mine.push_back(&l);
        // Only the replay is sorted; the rows of the journal stay as they came. The comparison
        // therefore also checks that the journal lists by day, then number, with the id deciding
        // between equals.
        std::sort(mine.begin(), mine.end(), [](const CashierReplay::Line* a, const CashierReplay::Line* b) {
            return std::tie(a->date, a->serial, a->id) < std::tie(b->date, b->serial, b->id);
        });
        QStringList expected, got;
        for (const CashierReplay::Line* l : mine)
            expected.append(text(l->date, l->serial, l->debit, l->credit, l->voucher, l->reconciled));
        ++m_h.counts.calls;
        const DataPacket rows = test::openProc(*m_h.c, QStringLiteral("N_HQ_Rjzlb"),
                                               test::pairs({{QStringLiteral("@Type"), book},
                                                            {QStringLiteral("@SubjectID"), account},
                                                            {QStringLiteral("@StartDate"), from},
                                                            {QStringLiteral("@EndDate"), to},
                                                            {QStringLiteral("@InState"), 2},
                                                            {QStringLiteral("@RangeType"), 0},
                                                            {QStringLiteral("@RangeStart"), QString()},
                                                            {QStringLiteral("@RangeEnd"), QString()},
                                                            {QStringLiteral("@pzjs_Type"), QString()},
                                                            {QStringLiteral("@Startpzjs_NO"), QString()},
                                                            {QStringLiteral("@Endpzjs_No"), QString()},
                                                            {QStringLiteral("@StartTotal"), QStringLiteral("0")},
                                                            {QStringLiteral("@EndTotal"), QStringLiteral("0")},
                                                            {QStringLiteral("@Direction"), 2}}));
        const auto cell = [&](qsizetype r, const char* field) { return rows.value(r, rows.fieldIndex(QString::fromLatin1(field))); };
        // JC_RQ counts only where if_Jc is 1. Otherwise the date is taken as empty, to match a
        // replay line that is open, whatever the column still holds.
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            got.append(text(cell(r, "KH_RQ").toString(), cell(r, "xlh_no").toInt(), moneyUnitsOf(cell(r, "JF_TTotal")),
                            moneyUnitsOf(cell(r, "DF_TTotal")), cell(r, "dcode").toLongLong(),
                            cell(r, "if_Jc").toInt() == 1 ? cell(r, "JC_RQ").toString() : QString()));
        if (got == expected)
            continue;
        // Finds the first place where the lists part, stopping at the end of the shorter one. With
        // 3 expected lines and the first 2 of them listed, first ends at 2 and the message shows
        // the third line against "no more".
        qsizetype first = 0;
        while (first < got.size() && first < expected.size() && got[first] == expected[first])
            ++first;
        out.append(
            QStringLiteral("cashier book %1 of %2 from %3 to %4: %5 lines, the journal lists %6; first difference: expected %7, got %8")
                .arg(book)
                .arg(account, from, to)
                .arg(expected.size())
                .arg(got.size())
                .arg(first < expected.size() ? expected[first] : QStringLiteral("no more"),
                     first < got.size() ? got[first] : QStringLiteral("no more")));
    }
}

} // namespace ledra::year
