// Reading a local dBASE table of 100,000 records record by record (goal:
// well under 0.2 s for the whole table).
#include "common/dbase/DATABASEFILE.h"

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The table is written once into a temporary directory; each iteration then opens it afresh, so
// opening and closing are timed with the reads. Writer and reader share only the folder and the
// file name. Fields are numbered from 1 in the order they were added.
constexpr int kRecords = 100000;

// A table of ID (integer 8), NAME (character 20) and QTY (integer 6).
const QTemporaryDir& table()
{
    // Must stand before made, whose initializer writes into this folder.
    static QTemporaryDir dir;
    static const bool made = [] {
        ledra::DATABASEFILE t;
        const QString path = dir.filePath(QStringLiteral("bench.dbf"));
        t.f_new(path);
        t.f_addfield(QStringLiteral("ID"), u'N', 0, 8);
        t.f_addfield(QStringLiteral("NAME"), u'C', 0, 20);
        t.f_addfield(QStringLiteral("QTY"), u'N', 0, 6);
        t.f_open(dir.path(), QStringLiteral("bench.dbf"), QStringLiteral("readwrite"));
        for (int i = 1; i <= kRecords; ++i) {
            t.f_appendblank();
            t.ReplaceNoLongint(1, i);
            t.ReplaceNoString(2, QStringLiteral("商品%1").arg(i));
            t.ReplaceNoLongint(3, i % 1000);
        }
        return t.f_Close();
    }();
    (void)made;
    return dir;
}

void BM_ReadAllRecords(benchmark::State& state)
{
    // Called before the loop so that building the table stays out of the timing.
    const QString folder = table().path();
    for (auto _ : state) {
        ledra::DATABASEFILE t;
        t.f_open(folder, QStringLiteral("bench.dbf"), QStringLiteral("READONLY"));
        const int count = t.RecCount();
        const int qty = t.FieldNo(QStringLiteral("QTY"));
        // Needs 64 bits: the IDs alone add up to 5,000,050,000, and the quantities add another
        // 49,950,000.
        qint64 sum = 0;
        for (int n = 1; n <= count; ++n) {
            t.f_go(n);
            sum += t.FieldNOLongint(1) + t.FieldNOLongint(qty);
        }
        t.f_Close();
        benchmark::DoNotOptimize(sum);
        state.counters["records"] = count;
    }
}
BENCHMARK(BM_ReadAllRecords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
