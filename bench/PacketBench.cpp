// Encoding and decoding a data packet of 100,000 rows by 10 columns, with
// the heap peak of each direction relative to the packet's wire size.
#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "protocol/wire/VariantCodec.h"
#include "support/HeapCounter.h"

#include <QtCore/QDate>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// A sales-detail shaped packet: ids, a code, a name, quantities, prices and
// amounts, a date, a flag and a comment.
DataPacket makePacket(int rows)
{
    DataPacket p({{"vchcode", FieldType::Integer},
                  {"ptypeid", FieldType::String, 25},
                  {"usercode", FieldType::String, 26},
                  {"fullname", FieldType::String, 66},
                  {"qty", FieldType::Decimal, 0, 18, 8},
                  {"price", FieldType::Decimal, 0, 18, 8},
                  {"total", FieldType::Decimal, 0, 18, 4},
                  {"date", FieldType::Date},
                  {"draft", FieldType::Integer},
                  {"comment", FieldType::String, 256}});
    p.reserveRows(rows);
    const QDate day(2026, 1, 1);
    // Each row appends one value per field, in the order of the field list above; a new field
    // needs its append at the same position.
    for (int i = 0; i < rows; ++i) {
        p.beginRow();
        p.appendInteger(100000 + i);
        // The id is ten fixed digits and a five-digit number, 15 characters of the 25 allowed; i %
        // 997 repeats the same 997 goods through the rows.
        p.appendText(QStringLiteral("0000100001%1").arg(i % 997, 5, 10, QLatin1Char('0')).toUtf8());
        p.appendText(QStringLiteral("SP-%1").arg(i % 997).toUtf8());
        p.appendText(QStringLiteral("商品名称%1号").arg(i % 997).toUtf8());
        // Decimals go in as scaled integers, eight places for quantity and price and four for the
        // total. In row 0 the quantity 1 is 100000000, the price 19.99 is 1999000000 and the total
        // 19.99 is 199900.
        p.appendInteger(qint64(i % 50 + 1) * 100000000);
        p.appendInteger(qint64(1999 + i % 300) * 1000000);
        p.appendInteger(qint64(i % 50 + 1) * (1999 + i % 300) * 100);
        // The date travels as its Julian day number; i % 365 keeps it within 2026.
        p.appendInteger(day.addDays(i % 365).toJulianDay());
        p.appendInteger(2);
        // Three rows in four have a null comment, so the null path is measured too.
        if (i % 4 == 0)
            p.appendText("备注");
        else
            p.appendNull();
    }
    return p;
}

void BM_PacketEncode(benchmark::State& state)
{
    const QVariant packet = QVariant::fromValue(makePacket(int(state.range(0))));
    std::size_t wire = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        bench::resetHeapPeak();
        // The source packet is already on the heap here, so subtracting this level leaves only
        // what the encoding adds.
        const std::size_t before = bench::heapInUse();
        QByteArray bytes = wire::encodeVariant(packet);
        // The peak is read while the encoded bytes are still alive, so the ratio to the wire size
        // includes the result itself.
        peak = std::max(peak, bench::heapPeak() - before);
        wire = std::size_t(bytes.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["wire_MB"] = double(wire) / 1e6;
    state.counters["peak_x_wire"] = double(peak) / double(wire);
}

void BM_PacketDecode(benchmark::State& state)
{
    const QByteArray bytes = wire::encodeVariant(QVariant::fromValue(makePacket(int(state.range(0)))));
    std::size_t peak = 0;
    for (auto _ : state) {
        bench::resetHeapPeak();
        const std::size_t before = bench::heapInUse();
        // Declared inside the loop, the result is freed after each pass and the next one starts
        // from the same heap level.
        QVariant out;
        QString error;
        if (!wire::decodeVariant(bytes, out, error))
            state.SkipWithError("decode failed");
        peak = std::max(peak, bench::heapPeak() - before);
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["wire_MB"] = double(bytes.size()) / 1e6;
    state.counters["peak_x_wire"] = double(peak) / double(bytes.size());
}

} // namespace

BENCHMARK(BM_PacketEncode)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacketDecode)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
