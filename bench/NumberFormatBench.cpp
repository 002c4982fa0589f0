// Number formatting throughput: the texts every grid cell, edit and voucher
// line goes through. Goal: at least 5,000,000 values per second per routine.

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Amounts, quantities and prices of the sizes the windows show.
const std::vector<double>& sampleValues()
{
    // The values are built once, on the first call, and the fixed seed gives every routine and
    // every run the same numbers, so their rates can be compared.
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(20040101);
        // The draw is the exponent, not the amount: from 10^-2 up to 10^7, so each power of ten
        // between 0.01 and 10,000,000 is equally likely and short and long texts both occur.
        std::uniform_real_distribution<double> magnitude(-2.0, 7.0);
        std::uniform_int_distribution<int> sign(0, 4);
        // The count must stay a power of two, because the benchmark loops wrap their index with a
        // bit mask.
        std::vector<double> v(4096);
        for (double& x : v) {
            x = std::pow(10.0, magnitude(rng));
            x = std::round(x * 10000) / 10000; // typed values carry a few decimals
            // The range 0 to 4 includes both ends, so about one value in five turns negative.
            if (sign(rng) == 0)
                x = -x;
        }
        return v;
    }();
    return values;
}

template <typename Fn> void runFormat(benchmark::State& state, Fn fn)
{
    const std::vector<double>& values = sampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(values[i]));
        // The mask wraps without a division: 4095 + 1 = 4096, and 4096 & 4095 is 0.
        i = (i + 1) & (values.size() - 1);
    }
    // One value is formatted per iteration, so the reported items per second are values per
    // second.
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatMoneyGrouped(benchmark::State& state)
{
    runFormat(state, [](double v) { return ledra::FormatMoneyGrouped(v); });
}
void BM_FormatQtyGrouped(benchmark::State& state)
{
    runFormat(state, [](double v) { return ledra::FormatQtyGrouped(v); });
}
void BM_RoundTo4Str(benchmark::State& state)
{
    runFormat(state, [](double v) { return ledra::RoundTo4Str(v); });
}
void BM_FormatFloatRound(benchmark::State& state)
{
    runFormat(state, [](double v) { return ledra::FormatFloatRound(u"0.00", v); });
}
void BM_FloatToStrBlank(benchmark::State& state)
{
    runFormat(state, [](double v) { return ledra::FloatToStrBlank(v); });
}
void BM_GeneralText(benchmark::State& state)
{
    runFormat(state, [](double v) { return ledra::generalText(v); });
}
void BM_RoundTo2(benchmark::State& state)
{
    runFormat(state, [](double v) { return ledra::RoundTo2(v); });
}

void BM_StrToFloat4(benchmark::State& state)
{
    // The texts are made before the timed loop, so that only the reading is measured.
    std::vector<QString> texts;
    for (double v : sampleValues())
        texts.push_back(ledra::RoundTo4Str(v));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ledra::StrToFloat4(texts[i]));
        i = (i + 1) & (texts.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_FormatMoneyGrouped);
BENCHMARK(BM_FormatQtyGrouped);
BENCHMARK(BM_RoundTo4Str);
BENCHMARK(BM_FormatFloatRound);
BENCHMARK(BM_FloatToStrBlank);
BENCHMARK(BM_GeneralText);
BENCHMARK(BM_RoundTo2);
BENCHMARK(BM_StrToFloat4);

BENCHMARK_MAIN();
