// The income tax of a taxable base with the threshold and the brackets:
// every bracket edge, the threshold and its absence, no excess, the
// rounding of the result and of the rates; and the totals of a salary row
// in an open and in a locked month.
#include "DecimalText.h"
#include "common/payroll/IncomeTax.h"

#include <gtest/gtest.h>

using ledra::Decimal;
using ledra::test::dec;
using namespace ledra::payroll;

namespace {

TaxBracket bracket(int id, const char* min, const char* max, const char* rate, const char* tax)
{
    return {id, dec(min), dec(max), dec(rate), dec(tax)};
}

// The first four brackets: 5 %, 10 %, 15 %, 20 % with their quick deductions.
const QList<TaxBracket> kBrackets = {bracket(1, "0", "500", "0.05", "0"), bracket(2, "500", "2000", "0.10", "25"),
                                     bracket(3, "2000", "5000", "0.15", "175"), bracket(4, "5000", "20000", "0.20", "625")};

} // namespace

TEST(IncomeTax, BracketsEdgesAndThreshold)
{
    struct Case {
        const char* base;
        const char* threshold;
        const char* tax;
    };
    const Case cases[] = {
        {"1650", "1600", "2.5"},     // first bracket
        {"2100", "1600", "25"},      // excess 500: the first bracket's upper edge
        {"2100.01", "1600", "25"},   // just above it: the second bracket, 25.001 rounds to 25.00
        {"3600", "1600", "175"},     // excess 2000: the second bracket's upper edge
        {"3700", "1600", "190"},     // third bracket
        {"6600", "1600", "625"},     // excess 5000: the third bracket's upper edge
        {"21600", "1600", "3625"},   // excess 20000: the last bracket's upper edge
        {"100000", "1600", "19305"}, // above every bracket: the last one
        {"1600", "1600", "0"},       // base equal to the threshold
        {"1599.99", "1600", "0"},    // below it
        {"0", "1600", "0"},          // no income
        {"-250", "1600", "0"},       // a negative base
        {"-250", "", "0"},           // negative without a threshold
        {"300", "", "15"},           // no threshold: an empty text reads 0
        {"300", "abc", "15"},        // a text without a number reads 0
        {"1600.10", "1600", "0.01"}, // 0.005 rounds half away from zero
        {"1600.09", "1600", "0"},    // 0.0045 rounds down
        {"3600", "1,600", "414.85"}, // only the leading number counts: threshold 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " / '" + c.threshold + "'");
        const Decimal got = IncomeTaxOf(dec(c.base), QString::fromUtf8(c.threshold), kBrackets);
        EXPECT_EQ(got, dec(c.tax)) << got.toString().toStdString();
        EXPECT_EQ(got.scale(), 2);
    }
}

TEST(IncomeTax, NoBracketsAndRatesWithTwoDecimals)
{
    EXPECT_EQ(IncomeTaxOf(dec("100000"), u"1600", {}), dec("0"));
    // A rate of 12.5 % stored with three decimals is used as 13 %.
    EXPECT_EQ(IncomeTaxOf(dec("1700"), u"1600", {bracket(1, "0", "1000", "0.125", "0")}), dec("13"));
    // Bounds and the added tax are used with two decimals too.
    EXPECT_EQ(IncomeTaxOf(dec("1700"), u"1600", {bracket(1, "0.004", "99.996", "0.10", "1.005"), bracket(2, "100", "200", "0.5", "0")}),
              dec("11.01"));
    // The brackets are taken in their order: the first that holds the excess.
    EXPECT_EQ(IncomeTaxOf(dec("1700"), u"1600", {bracket(1, "0", "5000", "0.30", "0"), bracket(2, "0", "500", "0.05", "0")}), dec("30"));
}

TEST(IncomeTax, SalaryRowOpenAndLocked)
{
    const auto row = [](const char* taxStored) {
        return QList<SalaryItemValue>{{kBasicPayItem, QStringLiteral("I"), true, dec("3000")},
                                      {kPieceWorkItem, QStringLiteral("I"), true, dec("600")},
                                      {QStringLiteral("奖金"), QStringLiteral("I"), false, dec("500")},
                                      {QStringLiteral("社保"), QStringLiteral(" d "), true, dec("200")},
                                      {kIncomeTaxItem, QStringLiteral("D"), false, dec(taxStored)}};
    };
    // Base 3000 + 600 - 200 = 3400 (the bonus is not taxable): excess 1800, tax 155.
    const SalaryRowTotals open = OpenMonthRow(row("0"), u"1600", kBrackets);
    EXPECT_EQ(open.tax, dec("155"));
    EXPECT_EQ(open.gross, dec("4100"));
    EXPECT_EQ(open.deductions, dec("355"));
    EXPECT_EQ(open.taxIncluded, dec("3900"));
    EXPECT_EQ(open.pay, dec("3745"));
    // The tax cell's old value takes no part in an open month.
    EXPECT_EQ(OpenMonthRow(row("999"), u"1600", kBrackets).pay, dec("3745"));

    // Once the month is locked the stored tax stands, whatever the brackets say now.
    const QList<TaxBracket> changed = {bracket(1, "0", "100000", "0.45", "0")};
    EXPECT_EQ(OpenMonthRow(row("0"), u"1600", changed).tax, dec("810"));
    const SalaryRowTotals locked = LockedMonthRow(row("155"));
    EXPECT_EQ(locked.tax, dec("155"));
    EXPECT_EQ(locked.gross, dec("4100"));
    EXPECT_EQ(locked.deductions, dec("355"));
    EXPECT_EQ(locked.taxIncluded, dec("3900"));
    EXPECT_EQ(locked.pay, dec("3745"));

    // Below the threshold: no tax, the pay is the gross less the deductions.
    const SalaryRowTotals low = OpenMonthRow({{kBasicPayItem, QStringLiteral("I"), true, dec("1500")},
                                              {QStringLiteral("社保"), QStringLiteral("D"), true, dec("100.255")}},
                                             u"1600", kBrackets);
    EXPECT_EQ(low.tax, dec("0"));
    EXPECT_EQ(low.deductions, dec("100.26")); // cells are read with two decimals
    EXPECT_EQ(low.pay, dec("1399.74"));
}
