#include "DecimalText.h"
#include "common/numeric/Decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

using ledra::Decimal;

using ledra::test::dec;

TEST(Decimal, ParsesAndPrintsExactly)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"0", "0"},
        {"-0.50", "-0.50"},
        {"+12.3400", "12.3400"},
        {".5", "0.5"},
        {" 7 ", "7"},
        {"-0.0001", "-0.0001"},
        {"922337203685477.5807", "922337203685477.5807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dec(c.in).toString(), QString::fromLatin1(c.out)) << c.in;
    for (const char* bad : {"", "-", ".", "1.2.3", "1e3", "12a", "99999999999999999999"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad))) << bad;
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    struct Case {
        const char* in;
        int scale;
        const char* out;
    };
    const Case cases[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},    {"1.25", 1, "1.3"},     {"7", 3, "7.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dec(c.in).rescaled(c.scale).toString(), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(Decimal::fromDouble(1.005, 2).toString(), "1.01"); // 1.005 is 1.00499999... in binary
    EXPECT_EQ(Decimal::fromDouble(-2.5, 0).toString(), "-3");
    EXPECT_EQ(Decimal::fromDouble(0.00000005, 7).toString(), "0.0000001");
    // Whole numbers (most quantities and prices, every zero) at any scale,
    // up to where the units no longer fit.
    EXPECT_EQ(Decimal::fromDouble(0.0, 4).toString(), "0.0000");
    EXPECT_EQ(Decimal::fromDouble(-0.0, 2).toString(), "0.00");
    EXPECT_EQ(Decimal::fromDouble(5.0, 8).toString(), "5.00000000");
    EXPECT_EQ(Decimal::fromDouble(-7.0, 0).toString(), "-7");
    EXPECT_EQ(Decimal::fromDouble(123456789012345.0, 2).toString(), "123456789012345.00");
    EXPECT_EQ(Decimal::fromDouble(999999999999999.0, 3).toString(), "999999999999999.000");
    EXPECT_EQ(Decimal::fromDouble(9.0, 18).toString(), "9.000000000000000000");
    EXPECT_THROW(Decimal::fromDouble(10.0, 18), std::overflow_error);
}

// Fractions are converted without building a text; the result must be the
// one of the text route (15 significant digits, then the scale) for every
// double: typed decimals, random bit patterns, and the doubles that lie
// exactly halfway at the 15th digit, where the two roundings differ.
TEST(Decimal, FromDoubleMatchesItsTextRoute)
{
    auto throughText = [](double v, int scale) {
        QString text = QString::number(v, 'g', 15);
        if (text.contains(u'e'))
            text = QString::number(v, 'f', Decimal::kMaxScale);
        const std::optional<Decimal> exact = Decimal::parse(text);
        if (!exact)
            throw std::overflow_error("out of range");
        return exact->rescaled(scale);
    };
    std::mt19937_64 random(7);
    std::vector<double> values{0.1,
                               0.17,
                               12.5,
                               1.005,
                               2.675,
                               -19.99,
                               0.125,
                               99999.995,
                               1e-4,
                               0.00012345678901234,
                               123456.0009765625,
                               2.384185791015625e-07,
                               0.0001220703125,
                               3.0517578125e-05};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(double(std::int64_t(random() % 100000000)) / 100.0); // typed money
        values.push_back(double(std::int64_t(random() % 10000000000)) / 1e8); // typed rates and quantities
        const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | (std::uint64_t(1000 + random() % 80) << 52);
        values.push_back(std::bit_cast<double>(bits)); // about 1e-7 .. 1e17
        // m / 2^k with 16 significant digits, a tie at the 15th
        const int k = 1 + int(random() % 22);
        values.push_back(std::ldexp(double(random() % (std::uint64_t(1) << 40) | 1), -k));
    }
    auto orNothing = [](auto convert) -> std::optional<Decimal> {
        try {
            return convert();
        } catch (const std::overflow_error&) {
            return std::nullopt; // too large for the scale: both routes refuse it
        }
    };
    for (const double v : values)
        for (const int scale : {2, 4, 8})
            ASSERT_EQ(orNothing([&] { return Decimal::fromDouble(v, scale); }), orNothing([&] { return throughText(v, scale); }))
                << std::setprecision(17) << v << " scale " << scale;
}

TEST(Decimal, ArithmeticKeepsCents)
{
    // A thousand additions of 0.1 drift in binary floating point, never here.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += dec("0.1");
    EXPECT_EQ(sum, dec("100"));
    EXPECT_EQ((dec("19.99") * dec("3")).toString(), "59.97");
    EXPECT_EQ(dec("10").divide(dec("3"), 4).toString(), "3.3333");
    EXPECT_EQ(dec("-20").divide(dec("3"), 4).toString(), "-6.6667");
    EXPECT_EQ(dec("1.2345").multiply(dec("2.5"), 2).toString(), "3.09"); // 3.08625
    EXPECT_TRUE(dec("1.50") == dec("1.5"));
    EXPECT_LT(dec("-1"), dec("0.0001"));
    EXPECT_EQ(dec("1.5000").normalized().toString(), "1.5");
}

TEST(Decimal, RefusesOverflowAndZeroDivision)
{
    const Decimal big(std::numeric_limits<std::int64_t>::max(), 0);
    EXPECT_THROW(big + Decimal::fromInt(1), std::overflow_error);
    EXPECT_THROW(big.multiply(Decimal::fromInt(2), 0), std::overflow_error);
    EXPECT_THROW(big.rescaled(4), std::overflow_error);
    EXPECT_THROW(Decimal::fromInt(1).divide(Decimal(), 2), std::domain_error);
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min(), 0).toString(), "-9223372036854775808");
}

TEST(Decimal, MulDivRoundsOnce)
{
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        int scale;
        const char* out;
    };
    const Case cases[] = {
        // q * T / Q of a stock issue: 1 of (3, 10.00) is 3.3333, 2 of (3, 10.00) 6.6667
        {"1", "10.0000", "3", 4, "3.3333"},
        {"2", "10.0000", "3", 4, "6.6667"},
        {"-2", "10.0000", "3", 4, "-6.6667"},
        // two roundings (10/3 -> 3.3333, x 2 -> 6.6666) would lose the last unit
        {"15", "120.0000", "20", 4, "90.0000"},
        {"0.00000001", "0.0001", "3", 4, "0.0000"},
        // products beyond 64 bits still come out exact
        {"9000000000.00000000", "90000000000.0000", "10000000000.00000000", 4, "81000000000.0000"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Decimal::mulDiv(dec(k.a), dec(k.b), dec(k.c), k.scale).toString(), QString::fromLatin1(k.out))
            << k.a << "*" << k.b << "/" << k.c;
    EXPECT_THROW(Decimal::mulDiv(dec("1"), dec("1"), Decimal(), 4), std::domain_error);
    EXPECT_THROW(Decimal::mulDiv(dec("922337203685477.5807"), dec("922337203685477.5807"), dec("0.0001"), 4), std::overflow_error);
}
