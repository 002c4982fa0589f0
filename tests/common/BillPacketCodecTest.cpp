// The bill packet codec that client and server share: what the client packs
// is what the server reads back, element by element.
#include "common/bills/BillPacket.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace ledra;
using namespace ledra::bills;

namespace {

// Brings a value to the quantity scale, as the decoder does, so that expected and decoded values
// can be compared. The parse result is dereferenced unchecked: text must be a valid number.
Decimal q(const char* text)
{
    return Decimal::parse(QString::fromLatin1(text))->rescaled(Decimal::kQuantityScale);
}
// The same for money, which keeps four places: 3.14159 becomes 3.1416.
Decimal m(const char* text)
{
    return Decimal::parse(QString::fromLatin1(text))->rescaled(Decimal::kMoneyScale);
}

// A head with its fields filled in, so one that the codec loses shows up as a difference. zcid and
// zcid2 differ because both travel under the name @zcid and could otherwise be swapped unnoticed.
BillHead sampleHead()
{
    BillHead h;
    h.dcode = 17;
    h.date = QStringLiteral("2026-03-05");
    h.number = QStringLiteral("XS20260305008");
    h.billstyle = 11;
    h.zy = QStringLiteral("销售 A4 纸");
    h.bz = -1;
    h.dcid = QStringLiteral("0000000001");
    h.zcid = QStringLiteral("0000000002");
    h.ccid = QStringLiteral("0000000001");
    h.ccid2 = QStringLiteral("0000000002");
    h.ifDjsh = QStringLiteral("00001");
    h.period = 3;
    h.zdr = QStringLiteral("0000000001");
    h.draft = 3;
    h.redZ = QStringLiteral("F");
    h.attach = 2;
    h.djsjRq = QStringLiteral("2026-04-05");
    h.proctid = QStringLiteral("0000000002");
    // z1 to z5, one text per place, so a value taken from the neighbouring place is noticed.
    for (int i = 0; i < 5; ++i)
        h.zdy[i] = QStringLiteral("z%1").arg(i + 1);
    h.zcid2 = QStringLiteral("0000000003");
    h.sourceNumber = QStringLiteral("JH-1");
    h.sourceDcode = 9;
    h.sourceBillstyle = 34;
    h.dTotal = m("1234.5678");
    h.temp1 = QStringLiteral("2");
    h.xjJs = 1;
    return h;
}

// n keeps the rows of a packet apart through scid, notes and usedType; one digit keeps scid at 15
// characters. originalRow and symbol stay at their defaults, because only a change packet carries
// them.
BillRow sampleRow(int n)
{
    BillRow r;
    r.dcode = 17;
    r.billstyle = 11;
    r.date = QStringLiteral("2026-03-05");
    r.acid = QStringLiteral("0000100001");
    r.dcid = QStringLiteral("0000000001");
    r.ccid = QStringLiteral("0000000001");
    r.scid = QStringLiteral("00000000010000%1").arg(n);
    r.redZ = QStringLiteral("F");
    r.zdy[0] = QStringLiteral("行自定义");
    r.spPh = QStringLiteral("B-7");
    r.goodsNo = -9999;
    r.scRq = QStringLiteral("2026-01-01");
    r.cbsf = 1;
    r.xlBh = 5;
    r.sourceRow = 44;
    r.unit = 2;
    r.qty = q("-12.5");
    r.price = q("18.12345678");
    r.total = m("-226.5432");
    r.agi = q("0.95");
    r.agiPrice = q("17.216");
    r.agiTotal = m("-215.2");
    r.cbTotal = m("-200");
    r.cbPrice = q("16");
    r.tax = q("17");
    r.hsPrice = q("20.14");
    r.hsTotal = m("-36.58");
    r.cjTotal = m("-251.78");
    r.kpTotal = m("10");
    r.notes = QStringLiteral("备注 %1").arg(n);
    r.usedType = n == 1 ? 1 : 3;
    r.toQty = q("2");
    return r;
}

BillSerial sampleSerial()
{
    BillSerial s;
    s.billstyle = 11;
    s.dcid = QStringLiteral("0000000001");
    s.ccid = QStringLiteral("0000000001");
    s.scid = QStringLiteral("000000000200004");
    s.xlhNo = QStringLiteral("SN-001");
    s.qty = q("1");
    s.tag = 2;
    s.lineNo = 3;
    s.dcode = 17;
    s.sdcode = 4;
    s.total = m("99.99");
    s.taxRate = q("13");
    s.type = 3;
    s.bz = QStringLiteral("费用");
    s.feeGroup = 7;
    s.hsTotal = m("1.5");
    s.usedType = 2;
    return s;
}

} // namespace

TEST(BillPacketCodec, EveryFieldOfHeadRowsAndSerialsComesBackAsSent)
{
    const BillHead head = sampleHead();
    const QList<BillRow> rows{sampleRow(1), sampleRow(2)};
    const QList<BillSerial> serials{sampleSerial()};
    // dcode, billstyle, operator id and date in this order, which come back in info. The date is a
    // day later than the head's, so the two cannot be mixed up unseen.
    const QVariant extra = QVariantList{17, 11, QStringLiteral("0000000001"), QStringLiteral("2026-03-06")};

    // The head goes in by pointer because null has a meaning of its own: no head, and then no rows
    // or serials either.
    const BillPacket back = decodeBillPacket(encodeBillPacket(&head, rows, serials, extra));
    ASSERT_TRUE(back.hasHead);
    EXPECT_EQ(back.head, head);
    ASSERT_EQ(back.rows.size(), 2);
    EXPECT_EQ(back.rows.at(0), rows.at(0));
    EXPECT_EQ(back.rows.at(1), rows.at(1));
    ASSERT_EQ(back.serials.size(), 1);
    EXPECT_EQ(back.serials.at(0), serials.at(0));
    EXPECT_EQ(back.info.dcode, 17);
    EXPECT_EQ(back.info.billstyle, 11);
    EXPECT_EQ(back.info.operatorId, u"0000000001"_qs);
    EXPECT_EQ(back.info.date, u"2026-03-06"_qs);
    // The caller does not pass this mark; the encoder adds it as the fifth part.
    EXPECT_EQ(back.flag, u"e"_qs);
}

TEST(BillPacketCodec, TheWireShapeIsTheAgreedOne)
{
    const BillHead head = sampleHead();
    // The five parts are head, rows, serials, the extra value and the mark. They are told apart by
    // position only, so a part that is missing is sent as null.
    const QVariantList packet = encodeBillPacket(&head, {sampleRow(1)}, {}, QVariant()).toList();
    ASSERT_EQ(packet.size(), 5);
    const QVariantList h = packet.at(0).toList();
    ASSERT_EQ(h.size(), 35);
    // [name, value, type, direction]; BZ an integer sent as text, the other
    // handler under the repeated "@zcid", Attach2 under the repeated "@Attach".
    EXPECT_EQ(h.at(5).toList(), (QVariantList{u"@BZ"_qs, -1, int(ptText), 1}));
    // The head's names have one @ in front, the row's names one at each end. The decoder expects
    // each name at its own position, so the order and the count must stay as checked here.
    EXPECT_EQ(h.at(15).toList().at(0).toString(), u"@Draft"_qs);
    EXPECT_EQ(h.at(26).toList().at(0).toString(), u"@zcid"_qs);
    EXPECT_EQ(h.at(26).toList().at(1).toString(), u"0000000003"_qs);
    EXPECT_EQ(h.at(34).toList().at(0).toString(), u"@Attach"_qs);
    EXPECT_EQ(h.at(30).toList().at(2).toInt(), int(ptFloat));
    const QVariantList row = packet.at(1).toList().at(0).toList();
    EXPECT_EQ(row.size(), 43);
    EXPECT_EQ(row.at(42).toList().at(0).toString(), u"@toqty@"_qs);
    EXPECT_TRUE(packet.at(2).isNull()); // no serials: null, not an empty list
    EXPECT_TRUE(packet.at(3).isNull());
    EXPECT_EQ(packet.at(4).toString(), u"e"_qs);
}

TEST(BillPacketCodec, AChangePacketCarriesTheStoredRowAndItsMark)
{
    const BillHead head = sampleHead();
    BillRow changed = sampleRow(1);
    // With true as the last argument the row gets two more elements, originalRow and symbol: 43 +
    // 2 = 45.
    changed.originalRow = 812;
    changed.symbol = QStringLiteral("M");
    const QVariantList packet = encodeBillPacket(&head, {changed}, {}, QVariant(), true).toList();
    EXPECT_EQ(packet.at(1).toList().at(0).toList().size(), 45);
    // The decoder is not told that this is a change packet. It has to see it from the row itself.
    const BillPacket back = decodeBillPacket(packet);
    EXPECT_EQ(back.rows.at(0).originalRow, 812);
    EXPECT_EQ(back.rows.at(0).symbol, u"M"_qs);
}

TEST(BillPacketCodec, WithoutAHeadOnlyTheExtraValueTravels)
{
    const QVariant extra = QVariantList{17, 0, QStringLiteral("0000000001"), QStringLiteral("2026-03-06")};
    // Row and serial are passed on purpose: without a head the encoder drops them and sends null
    // in their places.
    const QVariantList packet = encodeBillPacket(nullptr, {sampleRow(1)}, {sampleSerial()}, extra).toList();
    EXPECT_TRUE(packet.at(0).isNull());
    EXPECT_TRUE(packet.at(1).isNull());
    EXPECT_TRUE(packet.at(2).isNull());
    const BillPacket back = decodeBillPacket(packet);
    EXPECT_FALSE(back.hasHead);
    EXPECT_TRUE(back.rows.isEmpty());
    EXPECT_EQ(back.info.dcode, 17);
}

// A row element replaced by another spelling of its value: what each
// spelling the clients send decodes to, and what is refused.
TEST(BillPacketCodec, EachSpellingOfAValueDecodesToTheSameFieldOrIsRefused)
{
    const BillHead head = sampleHead();
    const QVariantList row = encodeBillRow(sampleRow(1));
    // Works on a copy of the encoded row, so every case starts from the same valid one. Only the
    // value slot is exchanged; the type slot still holds what the encoder wrote, so a text can
    // arrive under an integer's type.
    auto decodedWith = [&](int element, const QVariant& value) {
        QVariantList changed = row;
        QVariantList e = changed[element].toList();
        e[1] = value;
        changed[element] = e;
        // The QVariant around a list makes it one nested element. Without it the braces may be
        // taken as a copy of the list, and the packet loses a level.
        return decodeBillPacket(QVariantList{QVariant(encodeBillHead(head)), QVariantList{QVariant(changed)}, QVariant(), QVariant(),
                                             QStringLiteral("e")})
            .rows.at(0);
    };
    // Positions in the encoded row, counted from 0. They must follow the encoder's order when that
    // changes.
    constexpr int kGoodsNo = 19, kXlBh = 22, kQty = 25, kTotal = 27, kDate = 2, kScid = 9;
    struct Case {
        const char* what;
        int element;
        QVariant value;
        std::function<bool(const BillRow&)> holds; // empty: refused
    };
    // Null counts as zero, and so does an empty text for an integer, but words, infinity and a
    // fraction for an integer are refused. Numbers are rounded to the field's scale: 1.00005 as
    // money gives 1.0001. 1 << 40 does not fit 32 bits, so xlBh has to be read as 64 bits. A time
    // after a date is dropped, and the day must exist: 2026-02-30 has the right form and is still
    // refused. "yesterday!" has exactly the ten characters of a date, so a length check alone
    // would let it through.
    const Case cases[] = {
        {"an int", kGoodsNo, 7, [](const BillRow& r) { return r.goodsNo == 7; }},
        {"a long long", kXlBh, qlonglong(1) << 40, [](const BillRow& r) { return r.xlBh == qint64(1) << 40; }},
        {"a whole double", kXlBh, 12.0, [](const BillRow& r) { return r.xlBh == 12; }},
        {"an integer as text", kGoodsNo, QStringLiteral(" -3 "), [](const BillRow& r) { return r.goodsNo == -3; }},
        {"an empty text as integer", kGoodsNo, QString(), [](const BillRow& r) { return r.goodsNo == 0; }},
        {"a null integer", kGoodsNo, QVariant(), [](const BillRow& r) { return r.goodsNo == 0; }},
        {"a fraction as integer", kGoodsNo, 1.5, {}},
        {"a word as integer", kGoodsNo, QStringLiteral("x"), {}},
        {"a list as integer", kGoodsNo, QVariantList{1}, {}},
        {"a double quantity", kQty, 2.5, [](const BillRow& r) { return r.qty == q("2.5"); }},
        {"a double rounded to the scale", kTotal, 1.00005, [](const BillRow& r) { return r.total == m("1.0001"); }},
        {"a negative whole double", kQty, -4.0, [](const BillRow& r) { return r.qty == q("-4"); }},
        {"an exact decimal", kTotal, QVariant::fromValue(q("3.14159")), [](const BillRow& r) { return r.total == m("3.1416"); }},
        {"a number as text", kQty, QStringLiteral("-0.125"), [](const BillRow& r) { return r.qty == q("-0.125"); }},
        {"an int quantity", kQty, 3, [](const BillRow& r) { return r.qty == q("3"); }},
        {"a null quantity", kQty, QVariant(), [](const BillRow& r) { return r.qty.isZero() && r.qty.scale() == Decimal::kQuantityScale; }},
        {"a word as number", kQty, QStringLiteral("many"), {}},
        {"an infinite number", kQty, std::numeric_limits<double>::infinity(), {}},
        {"a number out of range", kTotal, 1e14, {}},
        {"a text with blanks", kScid, QStringLiteral(" 0001 "), [](const BillRow& r) { return r.scid == u"0001"_qs; }},
        {"an int as text", kScid, 12, [](const BillRow& r) { return r.scid == u"12"_qs; }},
        {"another day than the head's", kDate, QStringLiteral("2026-03-06"), [](const BillRow& r) { return r.date == u"2026-03-06"_qs; }},
        {"a date with a time", kDate, QStringLiteral("2026-03-05 10:00:00"), [](const BillRow& r) { return r.date == u"2026-03-05"_qs; }},
        {"a date of one-digit month", kDate, QStringLiteral("2026-3-05"), {}},
        {"a day that does not exist", kDate, QStringLiteral("2026-02-30"), {}},
        {"a date that is a word", kDate, QStringLiteral("yesterday!"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.holds) {
            EXPECT_TRUE(c.holds(decodedWith(c.element, c.value)));
        } else {
            EXPECT_THROW(decodedWith(c.element, c.value), BillPacketError);
        }
    }
}

// The names are matched ignoring case and blanks, but must be the names.
TEST(BillPacketCodec, AnElementUnderAnotherNameIsRefused)
{
    const BillHead head = sampleHead();
    // Renames element 25, the quantity, and leaves its value alone. The position picks the field
    // and the name has to confirm it, so @Price@ in this place is refused and not read as a price.
    auto withName = [&](const QVariant& name) {
        QVariantList row = encodeBillRow(sampleRow(1));
        QVariantList e = row[25].toList();
        e[0] = name;
        row[25] = e;
        return decodeBillPacket(
            QVariantList{QVariant(encodeBillHead(head)), QVariantList{QVariant(row)}, QVariant(), QVariant(), QStringLiteral("e")});
    };
    EXPECT_EQ(withName(QStringLiteral(" @QTY@ ")).rows.at(0).qty, q("-12.5"));
    EXPECT_EQ(withName(QStringLiteral("@qty@")).rows.at(0).qty, q("-12.5"));
    // A name may also arrive as bytes instead of text.
    EXPECT_EQ(withName(QByteArray("@Qty@")).rows.at(0).qty, q("-12.5"));
    // One @ short and, on the next line, one too many: a name that merely begins like the right
    // one does not match.
    EXPECT_THROW(withName(QStringLiteral("@Qty")), BillPacketError);
    EXPECT_THROW(withName(QStringLiteral("@Qty@@")), BillPacketError);
    EXPECT_THROW(withName(QStringLiteral("@Price@")), BillPacketError);
    EXPECT_THROW(withName(QVariant()), BillPacketError);
}

// What a refusal says: the part, the element's position and expected name,
// and what was wrong, whichever way the decoder reached it.
TEST(BillPacketCodec, ARefusalNamesThePartTheElementAndTheFault)
{
    const BillHead head = sampleHead();
    const QVariantList headPart = encodeBillHead(head);
    const QVariantList rowPart = encodeBillRow(sampleRow(1));
    const QVariantList serialPart = encodeBillSerial(sampleSerial());
    // field is 0 for the name and 1 for the value. part is taken by value, so the valid parts
    // above stay as they are for the next case.
    auto replaced = [](QVariantList part, int element, int field, const QVariant& value) {
        QVariantList e = part[element].toList();
        e[field] = value;
        part[element] = e;
        return part;
    };
    // One row and one serial, no extra value; a case thus spoils one part while the others stay
    // valid.
    auto packet = [&](const QVariantList& h, const QVariantList& row, const QVariantList& serial) {
        return QVariantList{QVariant(h), QVariantList{QVariant(row)}, QVariantList{QVariant(serial)}, QVariant(), QStringLiteral("e")};
    };
    QVariantList shortRow = rowPart;
    shortRow.removeLast();
    // Two ways to miss the four-field form: element 25 as a bare number, and as a list with
    // nothing but the name.
    QVariantList bareElement = rowPart;
    bareElement[25] = 5;
    QVariantList namelessElement = rowPart;
    namelessElement[25] = QVariantList{QStringLiteral("@Qty@")};
    struct Case {
        QVariant packet;
        const char16_t* message;
    };
    // Rows and serials are numbered from 1 in the messages but elements from 0, so 第 25 项 is index
    // 25, @Qty@. Counts come from the data: a head cut by mid(0, 34) has 34 of 35 elements. Three
    // of the length cases go just one over their widths of 250, 50 and 10, while 1 << 20
    // characters appear as 1048576 in the message. "1,5" is refused because a decimal comma is not
    // taken.
    const Case cases[] = {
        {QStringLiteral("x"), u"单据数据包不正确：单据数据包不是数组。"},
        {QVariantList{QVariant(), QVariant(), QVariant()}, u"单据数据包不正确：有 3 项，应为 5 项。"},
        {packet(headPart.mid(0, 34), rowPart, serialPart), u"单据数据包不正确：表头有 34 项，应为 35 项。"},
        {packet(headPart, shortRow, serialPart), u"单据数据包不正确：第 1 行有 42 项，应为 43 项。"},
        {packet(headPart, rowPart, serialPart.mid(1)), u"单据数据包不正确：第 1 条第二行有 20 项，应为 21 项。"},
        {QVariantList{QVariant(headPart), QVariantList{7}, QVariant(), QVariant(), QStringLiteral("e")},
         u"单据数据包不正确：第 1 行不是数组。"},
        {QVariantList{QVariant(headPart), QStringLiteral("rows"), QVariant(), QVariant(), QStringLiteral("e")},
         u"单据数据包不正确：明细行不是数组。"},
        {packet(headPart, bareElement, serialPart), u"单据数据包不正确：第 1 行第 25 项 (@Qty@) 不是 [名称, 值, 类型, 方向] 形式。"},
        {packet(headPart, namelessElement, serialPart), u"单据数据包不正确：第 1 行第 25 项 (@Qty@) 不是 [名称, 值, 类型, 方向] 形式。"},
        {packet(headPart, replaced(rowPart, 25, 0, QStringLiteral("@Price@")), serialPart),
         u"单据数据包不正确：第 1 行第 25 项 (@Qty@) 的名称是 '@Price@'。"},
        {packet(headPart, replaced(rowPart, 25, 0, 25), serialPart), u"单据数据包不正确：第 1 行第 25 项 (@Qty@) 的名称是 '25'。"},
        {packet(headPart, replaced(rowPart, 25, 1, QStringLiteral("many")), serialPart),
         u"单据数据包不正确：第 1 行第 25 项 (@Qty@) 不是数值。"},
        {packet(headPart, replaced(rowPart, 25, 1, QVariantList{1}), serialPart), u"单据数据包不正确：第 1 行第 25 项 (@Qty@) 不是数值。"},
        {packet(headPart, replaced(rowPart, 27, 1, 1e14), serialPart), u"单据数据包不正确：第 1 行第 27 项 (@Total@) 超出范围。"},
        {packet(headPart, replaced(rowPart, 19, 1, 1.5), serialPart), u"单据数据包不正确：第 1 行第 19 项 (@GoodsNo@) 不是整数。"},
        {packet(headPart, replaced(rowPart, 9, 1, QVariantList{1}), serialPart), u"单据数据包不正确：第 1 行第 9 项 (@scid@) 不是文字。"},
        {packet(headPart, replaced(rowPart, 2, 1, QStringLiteral("2026-02-30")), serialPart),
         u"单据数据包不正确：第 1 行第 2 项 (@Date@) 不是日期 (yyyy-mm-dd)。"},
        {packet(replaced(headPart, 3, 1, QStringLiteral("x")), rowPart, serialPart),
         u"单据数据包不正确：表头第 3 项 (@billstyle) 不是整数。"},
        {packet(replaced(headPart, 26, 0, QStringLiteral("@zcid2")), rowPart, serialPart),
         u"单据数据包不正确：表头第 26 项 (@zcid) 的名称是 '@zcid2'。"},
        {packet(headPart, rowPart, replaced(serialPart, 9, 1, QStringLiteral("1,5"))),
         u"单据数据包不正确：第 1 条第二行第 9 项 (@Qty@) 不是数值。"},
        {QVariantList{QVariant(headPart), QVariant(), QVariant(), QVariantList{1.5, 0}, QStringLiteral("e")},
         u"单据数据包不正确：单据信息的单据号或单据类型不是整数。"},
        {packet(replaced(headPart, 4, 1, QString(251, u'摘')), rowPart, serialPart),
         u"单据数据包不正确：表头第 4 项 (@ZY) 有 251 个字符，最多 250 个。"},
        {packet(headPart, replaced(rowPart, 40, 1, QString(1 << 20, u'注')), serialPart),
         u"单据数据包不正确：第 1 行第 40 项 (@Notes@) 有 1048576 个字符，最多 250 个。"},
        {packet(headPart, replaced(rowPart, 9, 1, QString(51, u'1')), serialPart),
         u"单据数据包不正确：第 1 行第 9 项 (@scid@) 有 51 个字符，最多 50 个。"},
        {packet(headPart, rowPart, replaced(serialPart, 17, 1, QStringLiteral("费用说明超过十个字符了"))),
         u"单据数据包不正确：第 1 条第二行第 17 项 (@BZ@) 有 11 个字符，最多 10 个。"},
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf16(c.message);
        SCOPED_TRACE(expected.toStdString());
        // EXPECT_THROW would not give access to the text, so the exception is caught here and its
        // whole message compared.
        try {
            decodeBillPacket(c.packet);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const BillPacketError& e) {
            EXPECT_EQ(e.message(), expected);
        }
    }
}

// A text at its column's width is taken whole; characters beyond the basic
// plane count one each, as the engines count them, and blanks around a text
// are trimmed before it is measured.
TEST(BillPacketCodec, TextsUpToTheirColumnsWidthAreTakenWhole)
{
    BillHead head = sampleHead();
    BillRow row = sampleRow(1);
    QString wide;
    // U+20000 takes four bytes in UTF-8 and two UTF-16 units, so QString::size() reports 500 for
    // these 250 characters. A limit of 250 on size() would refuse them.
    for (int i = 0; i < 250; ++i)
        wide += QString::fromUtf8("\xF0\xA0\x80\x80"); // 500 UTF-16 units
    head.zy = wide;
    row.notes = QString(250, u'注');
    // Like the notes at 250, scid at 50 sits exactly on its limit; one character more is refused.
    row.scid = QString(50, u'9');
    QVariantList rowPart = encodeBillRow(row);
    QVariantList notes = rowPart[40].toList();
    // With two blanks at each end the text has 254 characters. It passes only because it is
    // trimmed to 250 before it is measured.
    notes[1] = QStringLiteral("  ") + row.notes + QStringLiteral("  ");
    rowPart[40] = notes;
    const BillPacket back = decodeBillPacket(
        QVariantList{QVariant(encodeBillHead(head)), QVariantList{QVariant(rowPart)}, QVariant(), QVariant(), QStringLiteral("e")});
    EXPECT_EQ(back.head.zy, wide);
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows[0].notes, row.notes);
    EXPECT_EQ(back.rows[0].scid, row.scid);
}
