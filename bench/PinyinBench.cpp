// Pinyin codes of a million eight-character names (goal: under 0.5 s).

#include "common/text/Cp936.h"
#include "common/text/Pinyin.h"

#include <benchmark/benchmark.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <random>

namespace {

constexpr int kNames = 1'000'000;

// Names of eight characters drawn from the common characters of GB 2312
// (rows 0xB0..0xD7), with a digit or a Latin letter now and then.
QList<QString> makeNames()
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> lead(0xB0, 0xD6), trail(0xA1, 0xFE), ascii(0, 15);
    QList<QString> names;
    names.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
        QByteArray gbk;
        for (int k = 0; k < 8; ++k) {
            if (ascii(random) == 0) {
                gbk += static_cast<char>('A' + trail(random) % 26);
            } else {
                gbk += static_cast<char>(lead(random));
                gbk += static_cast<char>(trail(random));
            }
        }
        names.append(ledra::cp936::decode(gbk));
    }
    return names;
}

void textToPinyinInitials(benchmark::State& state)
{
    static const QList<QString> names = makeNames();
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(ledra::TextToPinyinInitials(name));
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(textToPinyinInitials)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
