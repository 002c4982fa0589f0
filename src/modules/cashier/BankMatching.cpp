/*
 * Pairs open journal lines with open statement lines and adds up the lines that carry a given
 * mark. The marks in the two lists are the shared state: matching writes them, and the totals are
 * selected by them.
 */
#include "modules/cashier/BankMatching.h"

namespace ledra::cashier {

namespace {

// The sides are compared crosswise: a journal debit of 500 needs a statement credit of 500.
// Conditions 9 (1 + 8) test the amount and the settlement number; 0 lets any pair through.
bool fits(const BankLine& j, const BankLine& s, unsigned conditions)
{
    if (conditions & kMatchAmount) {
        const Sides js = sidesOf(j), ss = sidesOf(s);
        if (ss.debit != js.credit || ss.credit != js.debit)
            return false;
    }
    if ((conditions & kMatchSettleDate) && j.settleDate != s.settleDate)
        return false;
    if ((conditions & kMatchSettleType) && j.settleType != s.settleType)
        return false;
    return !(conditions & kMatchSettleNo) || j.settleNo == s.settleNo;
}

} // namespace

QList<MatchedPair> matchAutomatically(QList<BankLine>& journal, QList<BankLine>& statement, unsigned conditions,
                                      const std::function<void()>& scanned)
{
    QList<MatchedPair> pairs;
    for (int r = 0; r < journal.size(); ++r) {
        if (!journal[r].mark.trimmed().isEmpty())
            continue;
        for (int s = 0; s < statement.size(); ++s) {
            if (!statement[s].mark.trimmed().isEmpty() || !fits(journal[r], statement[s], conditions))
                continue;
            // Marked at once, so two equal journal lines can't both take one statement line; the
            // second stays open.
            journal[r].mark = kAutoMark;
            statement[s].mark = kAutoMark;
            pairs.append({r, s});
            break;
        }
        // Calling an empty std::function would throw.
        if (scanned)
            scanned();
    }
    return pairs;
}

// Only the lines' marks are trimmed, so `mark` must come without blanks; an empty one sums the
// open lines.
MarkedTotals sumMarkedLines(const QList<BankLine>& journal, const QList<BankLine>& statement, const QString& mark)
{
    MarkedTotals t;
    for (const BankLine& l : journal)
        if (l.mark.trimmed() == mark) {
            const Sides s = sidesOf(l);
            t.journalDebit += s.debit;
            t.journalCredit += s.credit;
        }
    for (const BankLine& l : statement)
        if (l.mark.trimmed() == mark) {
            const Sides s = sidesOf(l);
            t.statementDebit += s.debit;
            t.statementCredit += s.credit;
        }
    return t;
}

} // namespace ledra::cashier
