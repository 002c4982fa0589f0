// The automatic matching of the bank reconciliation: a table of journal and
// statement lines, the conditions, and the pairs and totals expected.
#include "modules/cashier/BankMatching.h"

#include <gtest/gtest.h>

using namespace ledra::cashier;

namespace {

// Amounts are integers scaled by 10000, so 100 * k1 is 1000000 and equality checks need no
// rounding tolerance.
constexpr qint64 k1 = 10000; // 1.00

// The shared defaults make lines differ only in amount, so a case overrides just the settlement
// fields or mark it is about.
BankLine line(qint64 debit, qint64 credit, const char* date = "2026-01-05", const char* type = "J1", const char* no = "1",
              const char* mark = "")
{
    // The mark goes through UTF-8 because cases pass characters such as "√" that Latin-1 cannot
    // hold; the other texts are plain ASCII.
    return {0, QString::fromUtf8(mark), debit, credit, QString::fromLatin1(date), QString::fromLatin1(type), QString::fromLatin1(no)};
}

// Each pair becomes "journal-statement", using zero-based positions in the two lists. No pairs
// gives an empty string, and the order of pairs counts in the comparison.
QString pairsText(const QList<MatchedPair>& pairs)
{
    QStringList out;
    for (const MatchedPair& p : pairs)
        out.append(QStringLiteral("%1-%2").arg(p.journal).arg(p.statement));
    return out.join(u' ');
}

} // namespace

TEST(BankMatching, PairsByTheChosenConditions)
{
    struct Case {
        const char* what;
        QList<BankLine> journal, statement;
        // Bit flags joined with |. With 0 even the amounts are ignored, so 1.00 pairs with 3.00
        // and 7.00 with 9.00, purely by position.
        unsigned conditions;
        const char* pairs;
    } cases[] = {
        {"a journal debit meets a statement credit, not a debit",
         {line(100 * k1, 0)},
         {line(100 * k1, 0), line(0, 100 * k1)},
         kMatchAmount,
         "0-1"},
        {"a negative debit counts as a credit", {line(-50 * k1, 0)}, {line(0, 50 * k1), line(50 * k1, 0)}, kMatchAmount, "0-1"},
        {"one statement line is taken once, greedy in list order",
         {line(100 * k1, 0), line(100 * k1, 0)},
         {line(0, 100 * k1)},
         kMatchAmount,
         "0-0"},
        {"without conditions the open lines pair in order",
         {line(1 * k1, 0), line(0, 7 * k1)},
         {line(3 * k1, 0), line(0, 9 * k1)},
         0,
         "0-0 1-1"},
        {"the settlement number decides between equal amounts",
         {line(0, 200 * k1, "2026-01-08", "J1", "102")},
         {line(200 * k1, 0, "2026-01-09", "J1", "101"), line(200 * k1, 0, "2026-01-09", "J1", "102")},
         kMatchAmount | kMatchSettleNo,
         "0-1"},
        {"the settlement date must be equal when asked",
         {line(0, 200 * k1, "2026-01-08")},
         {line(200 * k1, 0, "2026-01-09")},
         kMatchAmount | kMatchSettleDate,
         ""},
        {"the settlement type must be equal when asked",
         {line(0, 200 * k1, "2026-01-08", "J2")},
         {line(200 * k1, 0, "2026-01-08", "J1")},
         kMatchAmount | kMatchSettleType,
         ""},
        {"marked lines are closed for matching",
         {line(100 * k1, 0, "2026-01-05", "J1", "1", "√"), line(100 * k1, 0)},
         {line(0, 100 * k1, "2026-01-05", "J1", "1", "手"), line(0, 100 * k1)},
         kMatchAmount,
         "1-1"},
    };
    // The reference is not const because matching writes marks into the case's own lists, which
    // the inner loop then reads back.
    for (Case& c : cases) {
        const QList<MatchedPair> pairs = matchAutomatically(c.journal, c.statement, c.conditions);
        EXPECT_EQ(pairsText(pairs), QString::fromLatin1(c.pairs)) << c.what;
        for (const MatchedPair& p : pairs) {
            EXPECT_EQ(c.journal[p.journal].mark, kAutoMark) << c.what;
            EXPECT_EQ(c.statement[p.statement].mark, kAutoMark) << c.what;
        }
    }
}

TEST(BankMatching, TotalsOfTheMarkedLinesBalanceCrossed)
{
    QList<BankLine> journal{line(1000 * k1, 0), line(0, 200 * k1), line(0, 300 * k1), line(500 * k1, 0)};
    QList<BankLine> statement{line(0, 1000 * k1), line(200 * k1, 0), line(300 * k1, 0), line(15 * k1, 0)};
    // Nothing carries the mark yet, so the totals checked further down can come only from the
    // matching call.
    EXPECT_TRUE(sumMarkedLines(journal, statement, kAutoMark).allZero());
    // The last line on each side stays open: a journal debit of 500.00 finds no equal statement
    // credit, and the 15.00 is itself a debit.
    EXPECT_EQ(pairsText(matchAutomatically(journal, statement, kMatchAmount)), "0-0 1-1 2-2");
    // Journal debit 1000.00 equals statement credit 1000.00, and journal credit 200.00 + 300.00
    // equals statement debit 500.00.
    const MarkedTotals t = sumMarkedLines(journal, statement, kAutoMark);
    EXPECT_EQ(t.journalDebit, 1000 * k1);
    EXPECT_EQ(t.journalCredit, 500 * k1);
    EXPECT_EQ(t.statementDebit, 500 * k1);
    EXPECT_EQ(t.statementCredit, 1000 * k1);
    EXPECT_TRUE(t.balanced());
    // Picked by hand: one journal line alone does not balance.
    journal[3].mark = kPickedMark;
    // Only lines with the requested mark are summed, so the balanced automatic pairs cannot hide
    // the lone 500.00.
    EXPECT_FALSE(sumMarkedLines(journal, statement, kPickedMark).balanced());
    statement[3].mark = kPickedMark;
    // Both picked lines are debits, so crossing compares 500.00 with 0 and 0 with 15.00.
    EXPECT_FALSE(sumMarkedLines(journal, statement, kPickedMark).balanced()) << "500.00 received against 15.00 paid";
}
