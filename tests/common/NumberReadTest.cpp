/*
 * Checks how typed text is read as integers and doubles, and what happens when it holds no usable
 * number. The integer readers differ in whether they accept a sign, trailing characters or
 * hexadecimal. Some readers answer bad input with a plain 0, which looks the same as a real zero;
 * others return a Converted, whose ok() and error tell the two apart. The floating point readers
 * round the digits as typed, so their results can differ from rounding the nearest double.
 */
#include "common/format/NumberRead.h"

#include <gtest/gtest.h>

namespace ledra {
namespace {

struct IntCase {
    const char16_t* text;
    qint32 expected;
};

TEST(NumberReadTest, StrToIntSafeReadsLeadingDigitsOnly)
{
    // Leading spaces are skipped but a tab is not, and either sign stops the reading at once. Too
    // large a number gives 0 and is not clamped. The range applies to the value, not to the digit
    // count, so a long run of leading zeros still reads 7.
    for (const IntCase& c : {IntCase{u"  42abc", 42}, IntCase{u"-42", 0}, IntCase{u"99999999999", 0}, IntCase{u"", 0}, IntCase{u"   ", 0},
                             IntCase{u"12kg", 12}, IntCase{u"abc", 0}, IntCase{u"2147483647", 2147483647}, IntCase{u"2147483648", 0},
                             IntCase{u"0000000000000007", 7}, IntCase{u"\t5", 0}, IntCase{u"+5", 0}}) {
        EXPECT_EQ(StrToIntSafe(c.text), c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(NumberReadTest, StrToUIntRefusesDigitsBeyondTheRange)
{
    EXPECT_EQ(StrToUInt(u" 12kg").value, 12);
    // An empty text counts as a successful 0; only digits that overflow are refused.
    EXPECT_TRUE(StrToUInt(u"").ok());
    EXPECT_EQ(StrToUInt(u"-5").value, 0);
    const Converted<qint32> nines = StrToUInt(u"99999999999");
    EXPECT_FALSE(nines.ok());
    EXPECT_EQ(nines.error, u"'99999999999' is not a valid integer value");
}

TEST(NumberReadTest, StrToIntSignedKeepsTheSign)
{
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    // Text without any number, such as abc, is a successful 0.
    for (const IntCase& c : {IntCase{u"-12-3", -12}, IntCase{u"   ", 0}, IntCase{u" -7x", -7}, IntCase{u"15", 15}, IntCase{u"abc", 0},
                             IntCase{u"-2147483648", -2147483647 - 1}, IntCase{u"2147483647", 2147483647}}) {
        const Converted<qint32> r = StrToIntSigned(c.text);
        EXPECT_TRUE(r.ok()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(r.value, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
    // A minus sign commits the reader to a number, so digits must follow it directly.
    for (const char16_t* bad : {u"-", u"  -x", u"- 5", u"2147483648", u"-2147483649"})
        EXPECT_FALSE(StrToIntSigned(bad).ok()) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(StrToIntSigned(u"-").error, u"'-' is not a valid integer value");
}

TEST(NumberReadTest, StrToIntOrZeroNeedsTheWholeTextToBeAnInteger)
{
    // The prefixes $, x and 0x mark hexadecimal, which may fill all 32 bits: $FFFFFFFF wraps to
    // -1, while decimal 2147483648 is out of range and gives 0. Spaces are allowed before the
    // number but not after it.
    for (const IntCase& c :
         {IntCase{u"42", 42}, IntCase{u"  -42", -42}, IntCase{u"+7", 7}, IntCase{u"$1F", 31}, IntCase{u"x10", 16}, IntCase{u"0x10", 16},
          IntCase{u"-$10", -16}, IntCase{u"$FFFFFFFF", -1}, IntCase{u"-2147483648", -2147483647 - 1}, IntCase{u"12kg", 0},
          IntCase{u"42 ", 0}, IntCase{u"", 0}, IntCase{u"$", 0}, IntCase{u"2147483648", 0}, IntCase{u"$100000000", 0}, IntCase{u"1F", 0}}) {
        EXPECT_EQ(StrToIntOrZero(c.text), c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

struct FloatCase {
    const char16_t* text;
    double expected;
};

TEST(NumberReadTest, StrToFloat4ScansTheNumberAtTheStart)
{
    // A bare e after the number is ignored, so 2e reads 2, but a sign without digits or a point
    // after the exponent voids the whole number. The 30-digit row keeps fifteen significant
    // digits: 123456789012345 followed by 6 rounds up to 123456789012346, and zeros fill the rest.
    for (const FloatCase& c : {FloatCase{u"1.23456789", 1.2346},
                               FloatCase{u"1.2.3", 1.2},
                               FloatCase{u"e5", 0},
                               FloatCase{u".", 0},
                               FloatCase{u"12.50元", 12.5},
                               FloatCase{u"", 0},
                               FloatCase{u"  -3.5", -3.5},
                               FloatCase{u"-", 0},
                               FloatCase{u"- 5", 0},
                               FloatCase{u"1e3", 1000},
                               FloatCase{u"1E-2x", 0.01},
                               FloatCase{u"2e", 2},
                               FloatCase{u"1e+", 0},
                               FloatCase{u"1e5.3", 0},
                               FloatCase{u".5", 0.5},
                               FloatCase{u"5.", 5},
                               FloatCase{u"-.25", -0.25},
                               FloatCase{u"abc1", 0},
                               FloatCase{u"2.00005", 2.0001},
                               FloatCase{u"-2.00005", -2.0001},
                               FloatCase{u"1e400", 0},
                               FloatCase{u"1e-400", 0},
                               FloatCase{u"0.000000000000000000000000000000000000000000012345", 0},
                               FloatCase{u"123456789012345678901234567890", 123456789012346000000000000000.0}}) {
        EXPECT_EQ(StrToFloat4(c.text), c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(NumberReadTest, StrToFloatDigitsRoundsToTheGivenDecimals)
{
    EXPECT_EQ(StrToFloatDigits(u"3.14159", 2), 3.14);
    // As in RoundFloatDigits, a count outside 1 to 8 gives 0.
    EXPECT_EQ(StrToFloatDigits(u"3.14159", 0), 0);
    EXPECT_EQ(StrToFloatDigits(u"3.14159", 9), 0);
    EXPECT_EQ(StrToFloatDigits(u"2.675", 2), 2.68);
    EXPECT_EQ(StrToFloatDigits(u"1.123456785", 8), 1.12345679);
    EXPECT_EQ(StrToFloatDigits(u"-0.5", 1), -0.5);
}

TEST(NumberReadTest, StrToFloatFmtRoundsWithThePatternAndRefusesUnconvertibleNumbers)
{
    EXPECT_EQ(StrToFloatFmt(u"3.14159", u"0.00").value, 3.14);
    EXPECT_EQ(StrToFloatFmt(u"1.005", u"0.00").value, 1.01); // the typed digits, not a double's
    EXPECT_EQ(StrToFloatFmt(u"0.004", u"#.##").value, 0);    // an empty shown text reads 0
    // Literal text and group separators in the pattern must not disturb the resulting number.
    EXPECT_EQ(StrToFloatFmt(u"12.345元", u"0.00元").value, 12.35);
    EXPECT_EQ(StrToFloatFmt(u"1234.5", u"#,##0.0").value, 1234.5);
    EXPECT_EQ(StrToFloatFmt(u"0.1", u"").value, 0.1);
    // Text in which no number starts is a successful 0, whereas a number begun but not completed
    // is an error.
    EXPECT_TRUE(StrToFloatFmt(u"", u"0.00").ok());
    EXPECT_TRUE(StrToFloatFmt(u"abc", u"0.00").ok());
    const Converted<double> point = StrToFloatFmt(u".", u"0.00");
    EXPECT_FALSE(point.ok());
    EXPECT_EQ(point.error, u"'.' is not a valid floating point value");
    EXPECT_FALSE(StrToFloatFmt(u" 1e+kg", u"0.00").ok());
    // The message quotes only the scanned part, without the leading space and the trailing kg.
    EXPECT_EQ(StrToFloatFmt(u" 1e+kg", u"0.00").error, u"'1e+' is not a valid floating point value");
    // Overflow is an error here, where StrToFloat4 answers 0 for 1e400.
    EXPECT_FALSE(StrToFloatFmt(u"1e999", u"0.00").ok());
}

} // namespace
} // namespace ledra
