// What one request may cost the server: the after-log-in frame limit holds
// the largest real request, and no frame decodes into many times its size.
#include "common/data/DataPacket.h"
#include "protocol/wire/Frame.h"
#include "protocol/wire/Message.h"
#include "protocol/wire/VariantCodec.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::wire;

namespace {

// An update of bill lines as a client sends it: 40 columns, eight of them
// texts of twelve Chinese characters, the rest numbers and dates.
DataPacket wideUpdate(int rows)
{
    QList<FieldInfo> fields;
    for (int i = 0; i < 8; ++i)
        fields.append({QStringLiteral("text%1").arg(i), FieldType::String, 60, 0, 0});
    for (int i = 0; i < 12; ++i)
        fields.append({QStringLiteral("amount%1").arg(i), FieldType::Decimal, 0, 18, 4});
    for (int i = 0; i < 10; ++i)
        fields.append({QStringLiteral("id%1").arg(i), FieldType::Integer, 0, 0, 0});
    for (int i = 0; i < 5; ++i)
        fields.append({QStringLiteral("date%1").arg(i), FieldType::Date, 0, 0, 0});
    for (int i = 0; i < 5; ++i)
        fields.append({QStringLiteral("rate%1").arg(i), FieldType::Float, 0, 0, 0});
    DataPacket p(fields);
    p.reserveRows(rows);
    // Twelve characters at three bytes each in UTF-8 make 36 bytes a cell. The text is converted
    // once and reused for every row.
    const QByteArray name = QStringLiteral("华东区域第一分公司仓库商品").left(12).toUtf8();
    const qint64 day = QDate(2026, 12, 17).toJulianDay();
    for (int r = 0; r < rows; ++r) {
        // Cells go in by position, without a field name, so these five loops must keep the order
        // and the counts of the column loops above: 8, 12, 10, 5 and 5.
        p.beginRow();
        for (int i = 0; i < 8; ++i)
            p.appendText(name);
        // The row is widened to qint64 before multiplying, because from row 1740 on the product no
        // longer fits 32 bits.
        for (int i = 0; i < 12; ++i)
            p.appendInteger(qint64(r) * 1234567 + i);
        for (int i = 0; i < 10; ++i)
            p.appendInteger(100000 + r + i);
        // Dates are stored as Julian day numbers; the five columns run from 2026-12-17 back to
        // 2026-12-13.
        for (int i = 0; i < 5; ++i)
            p.appendInteger(day - i);
        for (int i = 0; i < 5; ++i)
            p.appendFloat(r * 0.17 + i);
    }
    return p;
}

// The delta is the second of five arguments, which is why the test finds it again in args[1].
QByteArray applyUpdates(const QVariant& delta)
{
    return encodeRequest(Request{1, QStringLiteral("AS_ApplyUpdates"), 0, {QStringLiteral("dsp"), delta, -1, QVariant(), QVariant()}});
}

// A request whose argument array holds `count` copies of the CBOR item `item`.
QByteArray requestOf(const QByteArray& argumentHeader, const QByteArray& item, qsizetype count)
{
    QByteArray payload = QByteArray::fromHex("a2 616d 6752656672657368 6161"); // {"m": "Refresh", "a": ...
    // The header opens the argument array. For an open-ended one (9f) the caller has to add the
    // closing ff itself; a header with a length must agree with `count`.
    payload += argumentHeader;
    payload += item.repeated(count);
    return payload;
}

} // namespace

TEST(RequestBudget, TheLargestRealRequestPassesTheAfterLoginLimit)
{
    const DataPacket update = wideUpdate(100000);
    const QByteArray payload = applyUpdates(QVariant::fromValue(update));
    RecordProperty("update_of_100000_rows_bytes", std::to_string(payload.size()));
    EXPECT_LT(payload.size(), qsizetype(kMaxRequestFrameBytes)); // about 51 MiB
    // The lower bound matters as well: it shows that a real update does not fit the limit before
    // log-in and depends on the larger one.
    EXPECT_GT(payload.size(), qsizetype(kMaxFrameBytesBeforeLogin));

    Request back;
    QString error;
    ASSERT_TRUE(decodeRequest(payload, back, error)) << error.toStdString();
    ASSERT_EQ(back.args.size(), 5);
    EXPECT_TRUE(back.args[1].value<DataPacket>() == update);
}

TEST(RequestBudget, NoFrameDecodesIntoManyTimesItsSize)
{
    // This is 0x01000000, the length spelled out by hand in the headers 9a01000000 and 7a01000000
    // below; change them together.
    constexpr qsizetype n = 16 * 1024 * 1024;
    struct Case {
        const char* what;
        QByteArray payload;
        bool passes;
    };
    const QByteArray nullRowsPacket = [] {
        // A data packet of 40 columns and rows of nulls: 41 bytes a row on the wire.
        QByteArray p = QByteArray::fromHex("d9d9f8 a2 666669656c6473 98 28");
        // One field is an array of five items: the name "a", the number 3 and three zeros. The 40
        // columns all share that name.
        for (int i = 0; i < 40; ++i)
            p += QByteArray::fromHex("85 6161 03 00 00 00");
        p += QByteArray::fromHex("64726f7773 9f");
        p += (QByteArray::fromHex("98 28") + QByteArray(40, char(0xf6))).repeated(100000);
        p += QByteArray::fromHex("ff");
        return p;
    }();
    // The refused payloads hold 16777216 items of one byte each, where a decoded value takes far
    // more room than its byte. The text of the same size is a single value, and the rows come to
    // 4,000,000 cells, so both pass. The open-ended arrays announce no count, so they can only be
    // stopped while decoding.
    const Case cases[] = {
        {"16 MiB of zeros in one array", requestOf(QByteArray::fromHex("9a01000000"), QByteArray(1, '\0'), n), false},
        {"16 MiB of zeros in an open-ended array", requestOf(QByteArray::fromHex("9f"), QByteArray(1, '\0'), n) + QByteArray::fromHex("ff"),
         false},
        {"arrays of empty arrays", requestOf(QByteArray::fromHex("9f"), QByteArray::fromHex("80"), n) + QByteArray::fromHex("ff"), false},
        {"one text of 16 MiB", requestOf(QByteArray::fromHex("81 7a01000000"), QByteArray(1, 'x'), n), true},
        {"100,000 rows of 40 null cells", requestOf(QByteArray::fromHex("9f"), nullRowsPacket, 1) + QByteArray::fromHex("ff"), true},
    };
    for (const Case& c : cases) {
        Request rq;
        QString error;
        EXPECT_EQ(decodeRequest(c.payload, rq, error), c.passes) << c.what << ": " << error.toStdString();
        // Either wording will do, so the test does not fix whether the count of values or the
        // memory runs out first.
        if (!c.passes) {
            EXPECT_TRUE(error.contains(u"too many values") || error.contains(u"too much memory")) << c.what << ": " << error.toStdString();
        }
    }
}
