#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "protocol/wire/VariantCodec.h"

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QCborStreamWriter>
#include <QtCore/QCborValue>
#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ledra;
using namespace ledra::wire;

namespace {

QVariant roundTrip(const QVariant& v)
{
    QVariant out;
    QString error;
    EXPECT_TRUE(decodeVariant(encodeVariant(v), out, error)) << error.toStdString();
    return out;
}

} // namespace

TEST(VariantCodec, RoundTripsTheValueModel)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123);
    const QVariant cases[] = {
        QVariant(),
        QVariant(true),
        QVariant(qlonglong(-5)),
        QVariant(qlonglong(1) << 40),
        QVariant(2.5),
        QVariant(QStringLiteral("小计 total")),
        QVariant(QByteArray("\x00\x01", 2)),
        QVariant(when),
        QVariant(QDate(2026, 12, 16)),
        QVariant::fromValue(*Decimal::parse(u"-1234.5678")),
        QVariant(QVariantList{QStringLiteral("@szName"), QVariant(), QVariantList{qlonglong(1), 2.0}}),
    };
    for (const QVariant& v : cases) {
        const QVariant back = roundTrip(v);
        EXPECT_EQ(back, v) << v.typeName();
        EXPECT_EQ(back.metaType(), v.metaType()) << v.typeName();
    }
    // Narrow integers come back as 64-bit, string lists as variant arrays.
    EXPECT_EQ(roundTrip(QVariant(int(7))), QVariant(qlonglong(7)));
    EXPECT_EQ(roundTrip(QStringList{"a", "b"}), QVariant(QVariantList{"a", "b"}));
}

TEST(VariantCodec, RoundTripsDataPacketsOfEveryFieldType)
{
    DataPacket p({{"id", FieldType::String, 10},
                  {"qty", FieldType::Integer},
                  {"price", FieldType::Float},
                  {"total", FieldType::Decimal, 0, 18, 4},
                  {"day", FieldType::Date},
                  {"at", FieldType::DateTime},
                  {"ok", FieldType::Boolean},
                  {"raw", FieldType::Blob}});
    p.appendRow({"00001", 3, 2.5, QVariant::fromValue(*Decimal::parse(u"7.5")), QDate(2024, 2, 29), QDateTime::fromMSecsSinceEpoch(1000),
                 true, QByteArray("\xff", 1)});
    p.appendRow({}); // all null
    p.appendRow({"商品", -1, 0.1, "12.34567", "bad date", QVariant(), false, QByteArray()});

    const QVariant back = roundTrip(QVariant::fromValue(p));
    ASSERT_EQ(back.metaType(), QMetaType::fromType<DataPacket>());
    const DataPacket q = back.value<DataPacket>();
    EXPECT_TRUE(q == p);
    EXPECT_EQ(q.value(0, 3).value<Decimal>().toString(), "7.5000");
    EXPECT_EQ(q.value(2, 3).value<Decimal>().toString(), "12.3457"); // rounded to the field's scale
    EXPECT_TRUE(q.isNull(2, 4));
    EXPECT_TRUE(q.isNull(1, 0));
    EXPECT_EQ(q.value(2, 0), QVariant(QStringLiteral("商品")));
    EXPECT_EQ(q.fieldIndex(u"TOTAL"), 3);
}

// The cells travel as the values docs/protocol.md names for each field type,
// byte for byte what writing each cell as such a value gives.
TEST(VariantCodec, DataPacketCellsTravelAsTheDocumentedValues)
{
    const QList<FieldInfo> fields{{"id", FieldType::String, 10}, {"qty", FieldType::Integer},
                                  {"price", FieldType::Float},   {"total", FieldType::Decimal, 0, 18, 4},
                                  {"day", FieldType::Date},      {"at", FieldType::DateTime},
                                  {"ok", FieldType::Boolean},    {"raw", FieldType::Blob},
                                  {"memo", FieldType::Memo}};
    DataPacket p(fields);
    p.appendRow({"商品", 3, 2.5, QVariant::fromValue(*Decimal::parse(u"7.5")), QDate(2024, 2, 29), QDateTime::fromMSecsSinceEpoch(1000),
                 true, QByteArray("\xff\x00", 2), "x"});
    p.appendRow({});
    const QList<QVariantList> wireRows{{QStringLiteral("商品"), qlonglong(3), 2.5, qlonglong(75000),
                                        qlonglong(QDate(2024, 2, 29).toJulianDay()), qlonglong(1000), true, QByteArray("\xff\x00", 2),
                                        QStringLiteral("x")},
                                       QVariantList(9)};

    QByteArray expected;
    QCborStreamWriter w(&expected);
    w.append(QCborTag(kDataPacketTag));
    w.startMap(2);
    w.append(QLatin1StringView("fields"));
    w.startArray(fields.size());
    for (const FieldInfo& f : fields) {
        w.startArray(5);
        w.append(f.name);
        for (qint64 n : {qint64(f.type), qint64(f.size), qint64(f.precision), qint64(f.scale)})
            w.append(n);
        w.endArray();
    }
    w.endArray();
    w.append(QLatin1StringView("rows"));
    w.startArray(wireRows.size());
    for (const QVariantList& row : wireRows) {
        w.startArray(row.size());
        for (const QVariant& cell : row) {
            switch (cell.metaType().id()) {
            case QMetaType::QString:
                w.append(cell.toString());
                break;
            case QMetaType::LongLong:
                w.append(cell.toLongLong());
                break;
            case QMetaType::Double:
                w.append(cell.toDouble());
                break;
            case QMetaType::Bool:
                w.append(cell.toBool());
                break;
            case QMetaType::QByteArray:
                w.append(cell.toByteArray());
                break;
            default:
                w.appendNull();
            }
        }
        w.endArray();
    }
    w.endArray();
    w.endMap();
    EXPECT_EQ(encodeVariant(QVariant::fromValue(p)).toHex().toStdString(), expected.toHex().toStdString());
}

// A page of a packet is its rows from..from+count-1, cut at the end.
TEST(VariantCodec, PagesOfADataPacketHoldItsRows)
{
    DataPacket p({{"id", FieldType::String, 10}, {"qty", FieldType::Integer}, {"price", FieldType::Float}});
    for (int i = 0; i < 7; ++i)
        p.appendRow(i == 3 ? QVariantList{QVariant(), QVariant(), QVariant()} : QVariantList{QStringLiteral("行%1").arg(i), i, i / 2.0});
    struct Case {
        qsizetype from, count, first, rows;
    };
    for (const Case& k : {Case{0, 3, 0, 3}, Case{2, 3, 2, 3}, Case{5, 10, 5, 2}, Case{7, 3, 0, 0}, Case{0, 100, 0, 7}, Case{6, 1, 6, 1}}) {
        SCOPED_TRACE(testing::Message() << k.from << "+" << k.count);
        const DataPacket page = p.rows(k.from, k.count);
        ASSERT_EQ(page.rowCount(), k.rows);
        EXPECT_EQ(page.fields().size(), 3);
        for (qsizetype r = 0; r < k.rows; ++r)
            EXPECT_EQ(page.row(r), p.row(k.first + r)) << r;
        const QVariant back = roundTrip(QVariant::fromValue(page));
        EXPECT_TRUE(back.value<DataPacket>() == page);
    }
}

TEST(VariantCodec, RefusesMalformedInput)
{
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += char(0x81); // arrays of one element, 100 deep
    deep += char(0x00);
    // data packets in a cell of a data packet, 30,000 deep (the stack ran out)
    QByteArray packets;
    for (int i = 0; i < 30000; ++i)
        packets += QByteArray::fromHex("d9 d9f8 a2 66 6669656c6473 81 85 61 61 01 00 00 00 64 726f7773 81 81");
    packets += char(0xf6);
    const QByteArray cases[] = {
        QByteArray(),                                     // nothing
        QByteArray::fromHex("82 01"),                     // array announces 2, holds 1
        QByteArray::fromHex("9b 7fffffffffffffff"),       // array announces 2^63 elements
        QByteArray::fromHex("7a 7fffffff 41"),            // text announces 2 GiB
        QByteArray::fromHex("d9 ffff 00"),                // unknown tag
        QByteArray::fromHex("a1 01 02"),                  // a map is not a value
        QByteArray::fromHex("01 02"),                     // trailing bytes
        QByteArray::fromHex("1b ffffffffffffffff"),       // integer beyond 64-bit signed
        QByteArray::fromHex("c4 82 01 01"),               // decimal with a positive exponent
        QByteArray::fromHex("d9 d9f8 a1 64 726f7773 80"), // packet rows before fields
        QByteArray::fromHex("9f 01 02"),                  // an array of unannounced length without its break
        QByteArray::fromHex("7f 61 61 41 62 ff"),         // a text chunk that is a byte string
        QByteArray::fromHex("7f 7f 61 61 ff ff"),         // a text chunk of unannounced length
        QByteArray::fromHex("5f 42 00"),                  // a byte string chunk cut short
        QByteArray::fromHex("62 c3 28"),                  // text that is not UTF-8
        QByteArray::fromHex("ff"),                        // a break outside any container
        QByteArray::fromHex("1c"),                        // a reserved length
        QByteArray::fromHex("f8 14"),                     // a simple value in two bytes below 32
        QByteArray::fromHex("c1 f9 3c00"),                // a date-time in half precision
        QByteArray::fromHex("c4 9f 21 ff"),               // a decimal of one part
        // a packet's text cell announcing far more than the data holds
        QByteArray::fromHex("d9 d9f8 a2 66 6669656c6473 81 85 61 61 01 00 00 00 64 726f7773 81 81 7b 00ffffffffffffff 41"),
        deep,
        packets,
    };
    for (const QByteArray& bytes : cases) {
        QVariant out;
        QString error;
        EXPECT_FALSE(decodeVariant(bytes, out, error)) << bytes.toHex().toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// Every encoding of a value reads as the value: lengths and counts in any
// of their sizes, strings and containers of unannounced length (in
// chunks, ended by a break), floats of each precision.
TEST(VariantCodec, ReadsEveryEncodingOfTheValueModel)
{
    const struct {
        const char* hex;
        QVariant value;
    } cases[] = {
        {"18 05", qlonglong(5)},
        {"1b 0000000000000005", qlonglong(5)},
        {"3b 7fffffffffffffff", qlonglong(std::numeric_limits<qint64>::min())},
        {"78 02 6162", QStringLiteral("ab")},
        {"7f 61 61 60 63 e59586 ff", QStringLiteral("a商")},
        {"5f 41 01 42 0203 ff", QByteArray("\x01\x02\x03", 3)},
        {"9f 01 9f ff 61 78 ff", QVariantList{qlonglong(1), QVariantList{}, QStringLiteral("x")}},
        {"98 02 f5 f6", QVariantList{true, QVariant()}},
        {"f9 3e00", 1.5},
        {"fa 3fc00000", 1.5},
        {"fb 3ff8000000000000", 1.5},
        {"f7", QVariant()},
        {"c4 9f 21 19 04d2 ff", QVariant::fromValue(Decimal(1234, 2))},
        {"d9 03ec 6a 323032362d31322d3139", QVariant(QDate(2026, 12, 19))},
        {"c1 1a 00015180", QVariant(QDateTime::fromSecsSinceEpoch(86400))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        QVariant out;
        QString error;
        ASSERT_TRUE(decodeVariant(QByteArray::fromHex(c.hex), out, error)) << error.toStdString();
        EXPECT_EQ(out, c.value);
        EXPECT_EQ(out.metaType(), c.value.metaType());
    }
}

TEST(VariantCodec, DataPacketRowsMustMatchTheFieldList)
{
    DataPacket p({{"a", FieldType::Integer}, {"b", FieldType::String}});
    p.appendRow({1, "x"});
    QByteArray bytes = encodeVariant(QVariant::fromValue(p));
    // Cut the last cell off: the row is short and the packet is refused.
    QCborValue v = QCborValue::fromCbor(bytes);
    QCborArray rows = v.taggedValue().toMap().value(QStringLiteral("rows")).toArray();
    QCborArray shortRow = rows.at(0).toArray();
    shortRow.removeLast();
    QCborMap m = v.taggedValue().toMap();
    m.insert(QStringLiteral("rows"), QCborArray{shortRow});
    QVariant out;
    QString error;
    EXPECT_FALSE(decodeVariant(QCborValue(QCborTag(kDataPacketTag), m).toCbor(), out, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(VariantCodec, AnArrayCutShortEndsInsteadOfGrowing)
{
    // Regression: an array announcing billions of elements over a stream that
    // stopped advancing kept appending until memory ran out.
    QFile f(test::testDataDir() + QStringLiteral("/protocol/array-that-never-ends.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QVariant out;
    QString error;
    EXPECT_FALSE(decodeVariant(f.readAll(), out, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(VariantCodec, DateTimesOutOfRangeAreRefused)
{
    // Regression: a date-time of -2^50 seconds decoded to a value that could not be encoded again.
    QFile f(test::testDataDir() + QStringLiteral("/protocol/date-time-out-of-range.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QVariant out;
    QString error;
    EXPECT_FALSE(decodeVariant(f.readAll(), out, error));
    EXPECT_FALSE(decodeVariant(QByteArray::fromHex("c13b0006fafafa000000"), out, error));
    EXPECT_FALSE(decodeVariant(QByteArray::fromHex("c1fb7ff0000000000000"), out, error)); // infinity
    ASSERT_TRUE(decodeVariant(QByteArray::fromHex("c100"), out, error));                  // the epoch itself is fine
    EXPECT_EQ(out.toDateTime().toMSecsSinceEpoch(), 0);
}
