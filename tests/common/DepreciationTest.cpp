// The four depreciation methods: the figures of each formula at the first,
// a middle and the last month, the residual value, a life already used up
// and the refused inputs; and whole schedules that end exactly at the
// salvage value.
#include "common/assets/Depreciation.h"

#include <gtest/gtest.h>

#include <stdexcept>

using ledra::Decimal;
using namespace ledra::assets;

namespace {

Decimal dec(const char* text)
{
    const auto d = Decimal::parse(QString::fromUtf8(text));
    if (!d)
        throw std::invalid_argument(text);
    return *d;
}

DepreciationInputs inputs(const char* initial, const char* net, const char* salvage, const char* life, const char* used,
                          const char* workload = "0")
{
    DepreciationInputs in;
    in.initialValue = dec(initial);
    in.netValue = dec(net);
    in.accumulated = dec(initial) - dec(net);
    in.salvageValue = dec(salvage);
    in.salvageRate = dec(initial).isZero() ? dec("0") : Decimal::mulDiv(dec(salvage), dec("100"), dec(initial), 4);
    in.life = dec(life);
    in.used = dec(used);
    in.periodWorkload = dec(workload);
    return in;
}

} // namespace

TEST(Depreciation, FormulasGiveTheirExactFigures)
{
    struct Case {
        const char* what;
        QString method;
        DepreciationInputs in;
        const char* amount;
        const char* rate;
    };
    const Case cases[] = {
        // Double declining balance: 2 / 5 years of the net value a year, the
        // same amount for the twelve months of a year, the last two years
        // straight-line on what is left above the salvage value.
        {"ddb first month", kDoubleDeclining, inputs("10000", "10000", "400", "60", "0"), "333.333333", "3.333333"},
        {"ddb month 6 of year 1", kDoubleDeclining, inputs("10000", "8333.333335", "400", "60", "5"), "333.333333", "3.333333"},
        {"ddb year 2", kDoubleDeclining, inputs("10000", "6000", "400", "60", "12"), "200", "2"},
        {"ddb last two years", kDoubleDeclining, inputs("10000", "2160", "400", "60", "36"), "73.333333", "0.733333"},
        {"ddb last month", kDoubleDeclining, inputs("10000", "410.5", "400", "60", "59"), "10.5", "0.105"},
        // Sum of the years' digits: the remaining depreciable amount x n / (n(n+1)/2) / 12.
        {"syd first month", kSumOfYears, inputs("10000", "10000", "500", "60", "0"), "263.888889", "2.638889"},
        {"syd within year 1", kSumOfYears, inputs("10000", "9736.111111", "500", "60", "1"), "263.888889", "2.638889"},
        {"syd last month", kSumOfYears, inputs("10000", "600", "500", "60", "59"), "100", "1"},
        {"syd of twelve months is straight-line", kSumOfYears, inputs("10000", "7000", "100", "12", "3"), "766.666667", "7.666667"},
        // Workload: the remaining depreciable amount per remaining unit times the period's workload.
        {"workload", kWorkload, inputs("10000", "7500", "0", "10000", "2500", "300"), "300", "3"},
        {"workload with decimals", kWorkload, inputs("10000", "7500", "0", "10000", "2500", "12.7"), "12.7", "0.127"},
        {"workload none this period", kWorkload, inputs("10000", "7500", "0", "10000", "2500", "0"), "0", "0"},
        // Straight-line under every one of its names, with and without a residual value.
        {"straight-line (two)", kStraightLineTwo, inputs("12000", "12000", "0", "120", "0"), "100", "0.833333"},
        {"straight-line", kStraightLine, inputs("10000", "9500", "500", "60", "10"), "180", "1.8"},
        {"straight-line (one)", kStraightLineOne, inputs("10000", "9500", "500", "60", "10"), "180", "1.8"},
        {"straight-line last month", kStraightLine, inputs("10000", "500.01", "500", "60", "59"), "0.01", "0.0001"},
    };
    for (const Case& c : cases) {
        const MonthlyDepreciation r = CalcMonthlyDepreciation(c.method, c.in);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.refusal.toStdString();
        EXPECT_EQ(r.amount, dec(c.amount)) << c.what << ": " << r.amount.toString().toStdString();
        EXPECT_EQ(r.rate, dec(c.rate)) << c.what << ": " << r.rate.toString().toStdString();
        EXPECT_EQ(r.amount.scale(), kDepreciationScale) << c.what;
    }
}

TEST(Depreciation, RefusesWhatItCannotCompute)
{
    struct Case {
        const char* what;
        QString method;
        DepreciationInputs in;
        const char* refusal;
    };
    const Case cases[] = {
        {"initial value 0", kStraightLine, inputs("0", "0", "0", "60", "0"), "入账原值必须大于0。"},
        {"negative initial value", kStraightLine, inputs("-100", "-100", "0", "60", "0"), "入账原值必须大于0。"},
        {"life 0", kStraightLine, inputs("10000", "10000", "0", "0", "0"), "预计使用月份(工作量)必须大于0。"},
        {"negative life", kStraightLine, inputs("10000", "10000", "0", "-12", "0"), "预计使用月份(工作量)必须大于0。"},
        {"negative used", kStraightLine, inputs("10000", "10000", "0", "60", "-1"), "已计提月份(工作量)不能为负数。"},
        {"life used up", kDoubleDeclining, inputs("10000", "400", "400", "60", "60"),
         "已计提月份(工作量)已达到预计使用月份(工作量)，没有可计提的折旧。"},
        {"used beyond life", kSumOfYears, inputs("10000", "500", "500", "60", "61"),
         "已计提月份(工作量)已达到预计使用月份(工作量)，没有可计提的折旧。"},
        {"negative workload", kWorkload, inputs("10000", "7500", "0", "10000", "2500", "-5"), "本期工作量不能为负数。"},
        {"less than one unit left", kWorkload, inputs("10000", "100", "0", "10", "9.5", "1"), "剩余使用月份(工作量)不足1，不能计算折旧。"},
        {"less than one month left", kSumOfYears, inputs("10000", "600", "500", "60", "59.5"), "剩余使用月份(工作量)不足1，不能计算折旧。"},
        {"unknown method", QStringLiteral("直线法"), inputs("10000", "10000", "0", "60", "0"), "未知的折旧方法：直线法"},
        {"method with a blank", kStraightLine + QLatin1Char(' '), inputs("10000", "10000", "0", "60", "0"), "未知的折旧方法：平均年限法 "},
        {"empty method", QString(), inputs("10000", "10000", "0", "60", "0"), "未知的折旧方法："},
    };
    for (const Case& c : cases) {
        const MonthlyDepreciation r = CalcMonthlyDepreciation(c.method, c.in);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.amount.isZero() && r.rate.isZero()) << c.what;
        EXPECT_EQ(r.refusal.toStdString(), c.refusal) << c.what;
    }
}

// A whole life month by month, the amount rounded to cents as the run
// stores it: the schedule depreciates exactly down to the salvage value, and
// its first and last months and yearly sums are those of the textbook
// formulas (computed here from the definitions, not from the routine).
TEST(Depreciation, SchedulesEndAtTheSalvageValue)
{
    struct Case {
        QString method;
        const char* initial;
        const char* salvage;
        int life;
        const char* first;
        const char* firstYear; // sum of months 1..12, to the cent
        const char* last;
    };
    const Case cases[] = {
        // 10000 x 2/5 = 4000 the first year (cents rounded month by month).
        {kDoubleDeclining, "10000", "400", 60, "333.33", "3999.97", "73.33"},
        // 9500 x 5/15 = 3166.67 the first year.
        {kSumOfYears, "10000", "500", 60, "263.89", "3166.68", "52.77"},
        {kStraightLine, "12000", "600", 120, "95", "1140", "95"},
    };
    for (const Case& c : cases) {
        Decimal net = dec(c.initial);
        Decimal firstYear = dec("0");
        Decimal first, last;
        for (int used = 0; used < c.life; ++used) {
            DepreciationInputs in;
            in.initialValue = dec(c.initial);
            in.netValue = net;
            in.salvageValue = dec(c.salvage);
            in.life = Decimal::fromInt(c.life);
            in.used = Decimal::fromInt(used);
            const MonthlyDepreciation r = CalcMonthlyDepreciation(c.method, in);
            ASSERT_TRUE(r.ok) << c.method.toStdString() << " month " << used + 1;
            const Decimal month = r.amount.rescaled(2);
            if (used == 0)
                first = month;
            if (used < 12)
                firstYear += month;
            last = month;
            net -= month;
        }
        EXPECT_EQ(first, dec(c.first)) << c.method.toStdString();
        EXPECT_EQ(firstYear, dec(c.firstYear)) << c.method.toStdString();
        EXPECT_EQ(last, dec(c.last)) << c.method.toStdString();
        EXPECT_EQ(net, dec(c.salvage)) << c.method.toStdString() << " ends at " << net.toString().toStdString();
    }
}

TEST(Depreciation, MethodsInTheCardsOrder)
{
    EXPECT_EQ(depreciationMethods(), (QStringList{kStraightLine, kWorkload, kDoubleDeclining, kSumOfYears}));
}

// What the run books: the formula in cents, cut to what is left above the
// salvage value and the impairment, the last cent taken whole.
TEST(Depreciation, PeriodAmountIsCutToWhatIsLeft)
{
    struct Case {
        const char* what;
        QString method;
        DepreciationInputs in;
        const char* impairment;
        const char* amount;
    };
    const Case cases[] = {
        {"the formula in cents", kDoubleDeclining, inputs("10000", "10000", "400", "60", "0"), "0", "333.33"},
        {"cut by the impairment", kDoubleDeclining, inputs("10000", "10000", "400", "60", "0"), "9500", "100"},
        {"the last cent taken whole", kStraightLine, inputs("10000", "500.01", "500", "60", "50"), "0", "0.01"},
        {"a life used up with a cent left", kStraightLine, inputs("10000", "500.01", "500", "60", "60"), "0", "0.01"},
        {"nothing left", kStraightLine, inputs("10000", "500", "500", "60", "60"), "0", "0"},
        {"a workload without its workload", kWorkload, inputs("10000", "7500", "0", "10000", "2500"), "0", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodDepreciation(c.method, c.in, dec(c.impairment)), dec(c.amount)) << c.what;
}
