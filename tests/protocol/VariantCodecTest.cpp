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
        QVariant(), QVariant(true), QVariant(qlonglong(-5)), QVariant(qlonglong(1) << 40), QVariant(2.5),
        QVariant(QStringLiteral("小计 total")), QVariant(QByteArray("\x00\x01", 2)), QVariant(when),
        QVariant(QDate(2026, 12, 16)), QVariant::fromValue(*Decimal::parse(u"-1234.5678")),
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
    DataPacket p({{"id", FieldType::String, 10}, {"qty", FieldType::Integer}, {"price", FieldType::Float},
                  {"total", FieldType::Decimal, 0, 18, 4}, {"day", FieldType::Date}, {"at", FieldType::DateTime},
                  {"ok", FieldType::Boolean}, {"raw", FieldType::Blob}});
    p.appendRow({"00001", 3, 2.5, QVariant::fromValue(*Decimal::parse(u"7.5")), QDate(2024, 2, 29),
                 QDateTime::fromMSecsSinceEpoch(1000), true, QByteArray("\xff", 1)});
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
    const QList<FieldInfo> fields{{"id", FieldType::String, 10}, {"qty", FieldType::Integer}, {"price", FieldType::Float},
                                  {"total", FieldType::Decimal, 0, 18, 4}, {"day", FieldType::Date}, {"at", FieldType::DateTime},
                                  {"ok", FieldType::Boolean}, {"raw", FieldType::Blob}, {"memo", FieldType::Memo}};
    DataPacket p(fields);
    p.appendRow({"商品", 3, 2.5, QVariant::fromValue(*Decimal::parse(u"7.5")), QDate(2024, 2, 29),
                 QDateTime::fromMSecsSinceEpoch(1000), true, QByteArray("\xff\x00", 2), "x"});
    p.appendRow({});
    const QList<QVariantList> wireRows{
        {QStringLiteral("商品"), qlonglong(3), 2.5, qlonglong(75000), qlonglong(QDate(2024, 2, 29).toJulianDay()), qlonglong(1000), true,
         QByteArray("\xff\x00", 2), QStringLiteral("x")},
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
    for (const QVariantList& row : wireRows)
        writeVariant(w, row);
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
    const QByteArray cases[] = {
        QByteArray(),                                  // nothing
        QByteArray::fromHex("82 01"),                  // array announces 2, holds 1
        QByteArray::fromHex("9b 7fffffffffffffff"),    // array announces 2^63 elements
        QByteArray::fromHex("7a 7fffffff 41"),         // text announces 2 GiB
        QByteArray::fromHex("d9 ffff 00"),             // unknown tag
        QByteArray::fromHex("a1 01 02"),               // a map is not a value
        QByteArray::fromHex("01 02"),                  // trailing bytes
        QByteArray::fromHex("1b ffffffffffffffff"),    // integer beyond 64-bit signed
        QByteArray::fromHex("c4 82 01 01"),            // decimal with a positive exponent
        QByteArray::fromHex("d9 d9f8 a1 64 726f7773 80"), // packet rows before fields
        deep,
    };
    for (const QByteArray& bytes : cases) {
        QVariant out;
        QString error;
        EXPECT_FALSE(decodeVariant(bytes, out, error)) << bytes.toHex().toStdString();
        EXPECT_FALSE(error.isEmpty());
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
    ASSERT_TRUE(decodeVariant(QByteArray::fromHex("c100"), out, error)); // the epoch itself is fine
    EXPECT_EQ(out.toDateTime().toMSecsSinceEpoch(), 0);
}
