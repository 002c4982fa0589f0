// The checks of a cheque purchase before anything is saved: a table of
// runs with the refusal each gets.
#include "modules/cashier/ChequePurchase.h"

#include <gtest/gtest.h>

using namespace ledra::cashier;

// A refusal of 0 means the purchase may go ahead. Blank text counts as missing, so a bank, number
// or buyer holding only a space is treated like an empty one in the rows that try it. Numbers of
// unequal length such as "98" and "102" get 8012, and a start after the end gets 8011.
TEST(ChequePurchase, TheChecksRefuseInTheirOrder)
{
    struct Case {
        const char* bank;
        const char* start;
        const char* end;
        const char* buyer;
        int limit;
        int refusal;
    } cases[] = {
        {"B", "0098", "0102", "出纳", 50, 0},   {"B", "001", "051", "出纳", 50, 8013}, {"B", "001", "050", "出纳", 50, 0},
        {"B", "1", "9", "出纳", 3, 0},          {"B", "98", "102", "出纳", 50, 8012},  {"B", "0102", "0098", "出纳", 50, 8011},
        {"", "0098", "0102", "出纳", 50, 8007}, {"B", " ", "0102", "出纳", 50, 8008},  {"B", "0098", "", "出纳", 50, 8009},
        {"B", "0098", "0102", " ", 50, 8010},   {"B", "0001", "0003", "出纳", 3, 0},   {"B", "0001", "0004", "出纳", 3, 8013},
    };
    // The limit is inclusive: "001" to "050" makes 50 cheques and passes at 50, "051" makes 51 and
    // gets 8013.
    for (const Case& c : cases) {
        ChequePurchase p;
        p.bankId = QString::fromLatin1(c.bank);
        p.startNo = QString::fromLatin1(c.start);
        p.endNo = QString::fromLatin1(c.end);
        p.buyer = QString::fromUtf8(c.buyer);
        EXPECT_EQ(chequePurchaseRefusal(p, c.limit), c.refusal) << c.start << ".." << c.end << " limit " << c.limit;
    }
}
