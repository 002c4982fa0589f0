/*
 * Checks how doubles become display text and rounded numbers, from the general 15-digit form
 * through patterns to grouped amounts. Most tests pass a formatter and a table of values to
 * expectTexts. The tables set apart routines that round the stored double as it is from those that
 * first cut it to fifteen digits, since the two differ on values such as 2.675. The last test goes
 * beneath the formatters and compares two ways of building a DecimalDigits on fixed and random
 * values.
 */
#include "common/format/DecimalDigits.h"
#include "common/format/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ledra {
namespace {

struct TextCase {
    double value;
    const char* expected;
};

template <typename Fn> void expectTexts(Fn fn, std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases) {
        // All rows fail at the same source line, so the trace names the value; 17 digits tell 0.1
        // + 0.2 from 0.3.
        SCOPED_TRACE(testing::Message() << "value " << std::setprecision(17) << c.value);
        EXPECT_EQ(fn(c.value), QString::fromUtf8(c.expected));
    }
}

TEST(NumberFormatTest, GeneralTextHasFifteenDigitsAndSwitchesToExponentOutsideItsRange)
{
    expectTexts(generalText,
                {
                    {0, "0"},
                    {-0.0, "0"},
                    {1.5, "1.5"},
                    {-2.25, "-2.25"},
                    {0.1 + 0.2, "0.3"}, // 17-digit double reads as its 15-digit text
                    {1.0 / 3.0, "0.333333333333333"},
                    {123456789012345.0, "123456789012345"},
                    {999999999999999.0, "999999999999999"},
                    {1e15, "1E15"},
                    {1.5e20, "1.5E20"},
                    {0.0001, "0.0001"},
                    {0.00015, "0.00015"},
                    {0.000015, "1.5E-5"},
                    {-0.000015, "-1.5E-5"},
                    {100, "100"},
                    {999999999999999.9, "1E15"}, // rounding at 15 digits carries into a new digit
                });
    EXPECT_EQ(generalText(std::numeric_limits<double>::quiet_NaN()), u"NAN");
    EXPECT_EQ(generalText(-std::numeric_limits<double>::infinity()), u"-INF");
}

TEST(NumberFormatTest, GeneralTextReadsBackAsTheSameDouble)
{
    // Fifteen significant digits are enough to restore these doubles because their literals have
    // no more than that. A computed value such as 0.1 + 0.2 would come back as 0.3 and does not
    // belong here.
    for (const double v : {0.1, 1234.5678, 1e-10, 6.02214076e23, -987654.321, 2.675}) {
        const QString text = generalText(v);
        EXPECT_EQ(text.toDouble(), v) << text.toStdString();
    }
}

TEST(NumberFormatTest, PatternsRoundHalfAwayFromZeroOnTheDoubleAsItIs)
{
    struct Case {
        const char16_t* pattern;
        double value;
        const char* expected;
    };
    // 0.125, 2.5 and 12.5 are exact in binary, so they are true ties; rounding half to even would
    // give 0.12, 2 and 12 instead. A # position drops its zero, which is how 0.004 under #.## ends
    // as an empty text.
    const Case cases[] = {
        {u"0.00", 0.125, "0.13"},
        {u"0.00", -0.125, "-0.13"},
        {u"0.00", 2.675, "2.67"}, // the double lies below 2.675: not normalised
        {u"0.00", 1234567.805, "1234567.80"},
        {u"0.00", 0, "0.00"},
        {u"0.00", -0.001, "0.00"}, // no sign on a zero
        {u"0.0000", 1.23456, "1.2346"},
        {u"0.########", 1.5, "1.5"},
        {u"0.########", 2, "2"},
        {u"0.########", 0.123456789, "0.12345679"},
        {u"#.##", 0.5, ".5"},
        {u"#.##", 0.004, ""},
        {u"0.##", 3.14159, "3.14"},
        {u"0.", 2.5, "3"},
        {u"0", 12.5, "13"},
        {u"00000", 42, "00042"},
        {u"#,##0.00", 1234567.891, "1,234,567.89"},
        {u"0.00元", 12.5, "12.50元"},
        {u"'¥'0.00", -3, "-¥3.00"},
        {u"0.0;(0.0)", -1.25, "-1.3"}, // only the first section is used
        {u"", 0.1 + 0.2, "0.3"},       // empty pattern: general text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.pattern).toStdString() + " " + std::to_string(c.value));
        EXPECT_EQ(formatFloat(c.pattern, c.value), QString::fromUtf8(c.expected));
    }
}

TEST(NumberFormatTest, NormalisingRoutinesCutToFifteenDigitsBeforeRounding)
{
    // The double of 2.675 is about 2.67499999999999982. Cut to fifteen digits it becomes
    // 2.67500000000000, a tie that rounds up to 2.68, where formatFloat gives 2.67.
    EXPECT_EQ(FormatFloatRound(u"0.00", 2.675), u"2.68");
    EXPECT_EQ(FormatFloatRound(u"0.00", 1234567.805), u"1234567.81");
    EXPECT_EQ(FormatFloatRound(u"0.000000", 1.0000005), u"1.000001");
    // The comparison is exact, so the result must be the very double that the literal 2.68
    // denotes.
    EXPECT_EQ(RoundTo2(2.675), 2.68);
    EXPECT_EQ(RoundTo2(-2.675), -2.68);
    EXPECT_EQ(RoundTo2(1.005), 1.01);
    // In the last row thirteen integer digits leave room for only two decimals within fifteen, so
    // rounding to four places has nothing more to cut.
    expectTexts(RoundTo4Str,
                {{1.23456, "1.2346"},
                 {2.5, "2.5"},
                 {0, "0"},
                 {2.00005, "2.0001"},
                 {-2.00005, "-2.0001"},
                 {0.00004, "0"},
                 {1e20, "1E20"},
                 {1234567890123.45678, "1234567890123.46"}});
    // RoundTo4 does not normalise: the double of 2.00005 lies just below the half.
    expectTexts(RoundTo4, {{2.00005, "2"}, {1.23456, "1.2346"}, {-0.00005, "-0.0001"}});
}

TEST(NumberFormatTest, RoundFloatDigitsTakesOneToEightDecimals)
{
    EXPECT_EQ(RoundFloatDigits(2, 3.14159), 3.14);
    EXPECT_EQ(RoundFloatDigits(3, 2.0005), 2.001);
    EXPECT_EQ(RoundFloatDigits(8, 1.123456785), 1.12345679);
    // A count outside 1 to 8 yields 0, not the unrounded value, and zero decimals does not mean
    // rounding to 4.
    EXPECT_EQ(RoundFloatDigits(0, 3.7), 0);
    EXPECT_EQ(RoundFloatDigits(9, 3.7), 0);
}

TEST(NumberFormatTest, TextsThatAreEmptyBelowATenThousandth)
{
    expectTexts([](double v) { return FloatToStrBlank(v); },
                {{0.00009, ""}, {-0.00009, ""}, {0.0001, "0.0001"}, {1.5, "1.5"}, {2, "2"}, {0.123456789, "0.12345679"}, {-7.25, "-7.25"}});
    // The lambda fixes the decimals at 2 to fit the one-argument call in expectTexts. 1.005 and
    // 1.255 are stored just below the half, so they round down, and 1.00 then loses its trailing
    // zeros.
    expectTexts([](double v) { return FloatToStrDec(2, v); },
                {{0.00009, ""}, {1.005, "1"}, {1.255, "1.25"}, {3.14159, "3.14"}, {2.5, "2.5"}});
    // A decimal count of zero or less selects the general text instead of rounding.
    EXPECT_EQ(FloatToStrDec(0, 3.14159), u"3.14159");
    EXPECT_EQ(FloatToStrDec(-1, 0.1 + 0.2), u"0.3");
}

TEST(NumberFormatTest, TruncToIntTakesTheIntegerPart)
{
    struct Case {
        double value;
        qint32 expected;
    };
    // Negative values and NaN give 0, and values above the qint32 maximum are clamped to it. The
    // literal 0.99999999999999999 is nearer to 1 than to the double below it, so it is already 1
    // before the call.
    for (const Case& c :
         {Case{12.9, 12}, Case{-3.7, 0}, Case{0, 0}, Case{0.5, 0}, Case{7, 7}, Case{2147483647.0, 2147483647}, Case{0.99999999999999999, 1},
          // regression: the leading digits of "1E-5" and "3E15" are not the value
          Case{0.00001, 0}, Case{3e15, 2147483647}, Case{5e9, 2147483647}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
    }
}

TEST(NumberFormatTest, GroupedFormattersGroupByThreeAndKeepTheirZeroRules)
{
    // Unlike formatFloat, a negative value that rounds to zero keeps its minus sign here.
    expectTexts(FormatMoneyGrouped,
                {{1234567.805, "1,234,567.80"},
                 {-1234567.8, "-1,234,567.80"},
                 {0, "0.00"},
                 {-0.001, "-0.00"},
                 {999, "999.00"},
                 {1000, "1,000.00"},
                 {0.125, "0.13"},
                 {123456789012345.0, "123,456,789,012,345.00"}});
    // The suffix 2 has opposite effects in the two families: the money variant blanks a zero,
    // while the quantity variant shows it and FormatQtyGrouped blanks it. The blank is judged
    // after rounding, so 0.004 disappears, but -0.004 still shows its signed zero.
    expectTexts(FormatMoneyGrouped2, {{0, ""}, {0.004, ""}, {-0.004, "-0.00"}, {12.5, "12.50"}});
    expectTexts(FormatQtyGrouped, {{12345.6789, "12,345.6789"}, {0, ""}, {-0.00001, "-0.0000"}, {100, "100.0000"}});
    expectTexts(FormatQtyGrouped2, {{0, "0.0000"}, {-0.00001, "-0.0000"}, {1234.5, "1,234.5000"}});
}

} // namespace
} // namespace ledra

// The number routines start from a double's shortest text where it is short
// and from its 18-digit expansion otherwise: at every rounding position both
// must give the same digits, ties of the shortest text (2.675 lies below the
// half) and huge magnitudes included.
TEST(DecimalDigitsRounding, TheShortTextRoundsAsTheExpansionAtEveryPosition)
{
    using ledra::format::DecimalDigits;
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 rng(17);
    // Drawing the power of ten uniformly gives small and huge magnitudes equal weight.
    std::uniform_real_distribution<double> magnitude(-6.0, 24.0);
    std::uniform_int_distribution<int> decimalsTyped(0, 6);
    std::vector<double> values{2.675,
                               1.005,
                               0.125,
                               1.0e23,
                               9.995,
                               -0.285,
                               1234567.125,
                               0.1 + 0.2,
                               4.35 * 100,
                               1e15 + 0.5,
                               999999999999999.5,
                               5e-324,
                               1.7976931348623157e308};
    for (int i = 0; i < 20000; ++i) {
        const double raw = std::pow(10.0, magnitude(rng));
        const double scale = std::pow(10.0, decimalsTyped(rng));
        // Odd rows keep the long digits of a computed value, even rows imitate an amount typed
        // with up to six decimals. A small value may round to 0 here, so zero can be among the
        // tested values.
        values.push_back(i % 2 ? raw : std::round(raw * scale) / scale); // computed and typed values
    }
    // Comparing sign, digits and exponent separately also catches equal numbers held in different
    // forms, such as an extra trailing zero.
    auto text = [](DecimalDigits d) {
        return std::string(d.negative ? "-" : "") + std::string(d.digits, std::size_t(d.count)) + "e" + std::to_string(d.exponent);
    };
    for (const double v : values) {
        for (int n = 0; n <= 10; ++n) {
            // Rounding changes the object, so both are built anew for each position. If reused,
            // 2.675 would already be 3 after n = 0 and the later positions would test nothing.
            DecimalDigits fast = DecimalDigits::fromDouble(v);
            DecimalDigits full = DecimalDigits::expansionOf(v);
            fast.roundToDecimals(n);
            full.roundToDecimals(n);
            ASSERT_EQ(text(fast), text(full)) << std::setprecision(17) << v << " at " << n << " decimals";
        }
        DecimalDigits fast = DecimalDigits::normalised(v);
        DecimalDigits full = DecimalDigits::expansionOf(v);
        full.roundToSignificant(DecimalDigits::kGeneralDigits);
        ASSERT_EQ(text(fast), text(full)) << std::setprecision(17) << v << " general";
        // Without rounding, the digits must restore the exact double, even at the smallest
        // subnormal and the largest finite value.
        EXPECT_EQ(DecimalDigits::fromDouble(v).toDouble(), v);
    }
}
