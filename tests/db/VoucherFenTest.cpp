// The rule the system's vouchers are made to: each line in whole fen, the
// difference the rounding leaves between the sides on the last line of the
// side with more lines, lines that round to nothing dropped, unbalanced
// lines left for the save to refuse.
#include "db/ledger/Voucher.h"

#include <gtest/gtest.h>

using namespace ledra::db::ledger;

namespace {

// (account, debit, credit) in units of 0.0001.
struct Line {
    const char* acid;
    qint64 dr, cr;
    // Compares the account texts, not the pointers, as equal literals need not share an address.
    bool operator==(const Line& o) const { return QByteArray(acid) == o.acid && dr == o.dr && cr == o.cr; }
};

// Converts to voucher lines, rounds them in place and converts back by looking each account up in
// the input. Accounts must therefore differ within a case: a repeated one would be added once for
// every match. Dropped lines simply don't come back.
QList<Line> rounded(const QList<Line>& in)
{
    QList<VoucherLine> lines;
    for (const Line& l : in) {
        VoucherLine v;
        v.acid = QString::fromLatin1(l.acid);
        v.dr = l.dr;
        v.cr = l.cr;
        lines.append(v);
    }
    roundToFen(lines);
    QList<Line> out;
    for (const VoucherLine& v : lines) // the accounts are the cases' own texts, in their order
        for (const Line& l : in)
            if (v.acid == QLatin1StringView(l.acid))
                out.append({l.acid, v.dr, v.cr});
    return out;
}

struct Case {
    const char* what;
    QList<Line> in, out;
};

} // namespace

TEST(VoucherFen, EveryLineInFenAndTheRoundingOnTheLastLineOfTheLongerSide)
{
    // One fen is 100 units. In the sale, 99950 and 12995 round to 100000 and 13000, 100 more than
    // the debit's 112900, so the tax line drops to 12900. With as many lines a side, the debits
    // round to 20200 against 20100, and 6601 gives up the 100 although a credit line follows it.
    // The unbalanced case keeps its 10001: rounded to 10000 it would look balanced and the save
    // could not refuse it.
    const Case cases[] = {
        {"the cost carry-forward of 4,212.1714: both sides round alike",
         {{"6401", 42121714, 0}, {"1405", 0, 42121714}},
         {{"6401", 42121700, 0}, {"1405", 0, 42121700}}},
        {"halves away from zero", {{"1122", 33350, 0}, {"6001", 0, 33350}}, {{"1122", 33400, 0}, {"6001", 0, 33400}}},
        {"a sale: the tax, last credit line, takes the cent the roundings left",
         {{"1122", 112945, 0}, {"6001", 0, 99950}, {"2221", 0, 12995}},
         {{"1122", 112900, 0}, {"6001", 0, 100000}, {"2221", 0, 12900}}},
        {"the debit side with more lines takes it",
         {{"6401", 10050, 0}, {"6601", 10050, 0}, {"1405", 0, 20100}},
         {{"6401", 10100, 0}, {"6601", 10000, 0}, {"1405", 0, 20100}}},
        {"as many lines a side: the debit side's last line",
         {{"6401", 10050, 0}, {"1405", 0, 10060}, {"6601", 10050, 0}, {"1406", 0, 10040}},
         {{"6401", 10100, 0}, {"1405", 0, 10100}, {"6601", 10000, 0}, {"1406", 0, 10000}}},
        {"a line that rounds to nothing goes",
         {{"1122", 10040, 0}, {"6001", 0, 10000}, {"2221", 0, 40}},
         {{"1122", 10000, 0}, {"6001", 0, 10000}}},
        {"negative amounts of a red voucher round away from zero too",
         {{"1122", -112945, 0}, {"6001", 0, -99950}, {"2221", 0, -12995}},
         {{"1122", -112900, 0}, {"6001", 0, -100000}, {"2221", 0, -12900}}},
        {"lines in fen stay as they are",
         {{"1001", 1000000, 0}, {"6001", 0, 600000}, {"6601", 0, 400000}},
         {{"1001", 1000000, 0}, {"6001", 0, 600000}, {"6601", 0, 400000}}},
        {"unbalanced lines are left for the save to refuse",
         {{"1001", 10001, 0}, {"6001", 0, 10000}},
         {{"1001", 10001, 0}, {"6001", 0, 10000}}},
    };
    for (const Case& c : cases) {
        const QList<Line> got = rounded(c.in);
        EXPECT_TRUE(got == c.out) << c.what;
        // Summing the result also catches a mistyped expectation, one that matches the output but
        // doesn't balance.
        qint64 dr = 0, cr = 0;
        for (const Line& l : got) {
            dr += l.dr;
            cr += l.cr;
        }
        // The first word of the case's text decides this, so a case meant to stay unbalanced must
        // begin with it, and no other may.
        if (!QByteArray(c.what).startsWith("unbalanced")) {
            EXPECT_EQ(dr, cr) << c.what;
            for (const Line& l : got)
                EXPECT_TRUE(l.dr % 100 == 0 && l.cr % 100 == 0) << c.what << ": " << l.acid;
        }
    }
    // The edges of rounding: 50 is exactly half a fen and moves away from zero on either side,
    // while 49 falls to 0 and -149, only 49 past -100, goes back to it.
    EXPECT_EQ(roundedToFen(49), 0);
    EXPECT_EQ(roundedToFen(50), 100);
    EXPECT_EQ(roundedToFen(-50), -100);
    EXPECT_EQ(roundedToFen(-149), -100);
}
