// Bill packets the posting stores as they are meant or refuses with a
// message, on a real server: negative quantities, texts beyond their
// columns, packets too large or of the wrong shape (the session goes on),
// and drafts that need the bill type's right as posting does.
#include "PostingFixture.h"

#include <gtest/gtest.h>

namespace {

class BillPacketBounds : public PostingFixture {
protected:
    // The refusal text of a ProcessBill call, "" when it was answered.
    QString refusalOf(int mode, const QVariant& packet, ServerConnection* s = nullptr)
    {
        return refusal(s ? *s : *c, u"ProcessBill", {mode, false, packet, QVariant()});
    }
    QVariant bill(int billstyle, const QVariantList& rows, const QVariant& head = {})
    {
        return ownerData(head.isValid() ? head : headPacket(billstyle, kDate, billstyle == 34 || billstyle == 6 ? kS1 : kC1), rows);
    }
    QVariant row(int billstyle, const Line& l) { return rowPacket(billstyle, kDate, billstyle == 34 || billstyle == 6 ? kS1 : kC1, l); }
    // The packet element named `name` set to value.
    static QVariant withElement(const QVariant& part, const QString& name, const QVariant& value)
    {
        QVariantList elements = part.toList();
        for (QVariant& e : elements) {
            QVariantList pair = e.toList();
            if (pair.value(0).toString() == name) {
                pair[1] = value;
                e = pair;
            }
        }
        return elements;
    }
    qint64 bills() { return count("sd_lead"); }
    const QString kDate = QStringLiteral("2026-03-10");
};

TEST_P(BillPacketBounds, ANegativeQuantityIsRefusedNotTurned)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int sale = sell(kP, 2);
    ASSERT_GT(sale, 0);
    const qint64 before = bills();
    for (const int billstyle : {34, 11, 6, 45, 9, 14, 17}) {
        SCOPED_TRACE(billstyle);
        Line first{kP, 1, 5}, negative{kP, -5, 5};
        first.store2 = negative.store2 = kW2; // the transfer's second store
        const QString refused = refusalOf(pmSave, bill(billstyle, {row(billstyle, first), row(billstyle, negative)}));
        EXPECT_TRUE(refused.contains(QStringLiteral("第 2 行 (商品 %1) 的数量 -5 小于 0").arg(kP))) << refused.toStdString();
    }
    EXPECT_EQ(bills(), before) << "nothing of the refused bills is stored";
    EXPECT_EQ(pool(kP), (Stock{8 * kQty, 40 * kMoney}));

    // Nor does a change turn it.
    const QVariant change = ownerData(headPacket(11, QStringLiteral("2026-03-11"), kC1),
                                      {rowPacket(11, QStringLiteral("2026-03-11"), kC1, {kP, -5, 10})},
                                      QVariantList{sale, 11, kManager, QStringLiteral("2026-03-11")});
    for (const char16_t* how : {u"ProcessBill", u"ModifyBill"}) {
        const QString refused = refusal(*c, how, {pmUpdate, false, change, QVariant()});
        EXPECT_TRUE(refused.contains(QStringLiteral("的数量 -5 小于 0"))) << refused.toStdString();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1"), {sale}).toLongLong(), -2 * kQty);
    EXPECT_EQ(pool(kP), (Stock{8 * kQty, 40 * kMoney}));
}

TEST_P(BillPacketBounds, ATextBeyondItsColumnIsRefusedByItsName)
{
    const qint64 before = bills();
    const QString megabyte(1 << 19, u'字');
    struct Case {
        bool inHead;
        const char* element;
        int width;
    };
    const Case cases[] = {
        {true, "@ZY", 250},      {true, "@number", 60},  {true, "@zdy3", 100},   {true, "@dcid", 25},
        {false, "@Notes@", 250}, {false, "@SP_PH@", 60}, {false, "@zdy1@", 100}, {false, "@scid@", 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.element);
        const QString name = QString::fromLatin1(k.element);
        for (const QString& text : {QString(k.width + 1, u'长'), megabyte}) {
            const QVariant head = headPacket(34, kDate, kS1);
            const QVariant line = row(34, {kP, 1, 5});
            const QVariant packet = k.inHead ? bill(34, {line}, withElement(head, name, text))
                                             : bill(34, {withElement(line, name, text)}, head);
            const QString refused = refusalOf(pmSave, packet);
            EXPECT_TRUE(refused.contains(QStringLiteral("(%1) 有 %2 个字符，最多 %3 个").arg(name).arg(text.size()).arg(k.width)))
                << refused.toStdString();
            EXPECT_TRUE(refusalOf(pmDraft, packet).contains(name)) << "a draft is held to its columns too";
        }
    }
    EXPECT_EQ(bills(), before);

    // At their widths the texts are stored whole, characters beyond the
    // basic plane counting one each as in the engines' columns.
    const QString abstract = QString(249, u'摘') + QString::fromUtf8("\xF0\xA0\x80\x80"); // 250 characters, 251 UTF-16 units
    const QString note(250, u'注');
    QVariant line = withElement(row(34, {kP, 1, 5}), QStringLiteral("@Notes@"), note);
    const QVariant head = withElement(headPacket(34, kDate, kS1), QStringLiteral("@ZY"), abstract);
    CallResult r = process(pmSave, bill(34, {line}, head));
    const int dcode = r.result.toInt();
    ASSERT_GT(dcode, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ZY FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), abstract);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Notes FROM dly WHERE dcode = :p1"), {dcode}).toString(), note);
}

TEST_P(BillPacketBounds, APacketTooLargeOrOfTheWrongShapeIsRefusedAndTheSessionGoesOn)
{
    const qint64 before = bills();
    QVariantList many;
    const QVariant line = row(34, {kP, 1, 5});
    for (int i = 0; i < 100000; ++i)
        many.append(line);
    const QString tooMany = refusalOf(pmSave, bill(34, many));
    EXPECT_TRUE(tooMany.contains(QStringLiteral("服务器没有执行这个请求"))) << tooMany.toStdString();
    EXPECT_EQ(bills(), before);

    // ProcessBill(0, false, [null, {"1": 1}, null, [0, 0, "", ""], "e"], null) as id 1000000:
    // the rows as a map, a kind no argument has.
    c->sendRawFrame(QByteArray::fromHex("a3 6269641a000f4240 616d 6b50726f6365737342696c6c 6161 84 00 f4 "
                                        "85 f6 a1613101 f6 8400006060 6165 f6"));
    EXPECT_GT(buy(kP, 1, 5), 0) << "the session goes on";
    // A row as text where an array belongs: the posting's own refusal.
    const QString textRow = refusalOf(pmSave, bill(34, {QStringLiteral("row")}));
    EXPECT_TRUE(textRow.contains(QStringLiteral("第 1 行不是数组"))) << textRow.toStdString();
    EXPECT_EQ(bills(), before + 1);
    EXPECT_EQ(rebuildDifferences(), 0);
    c.reset(); // checked here: the server stops to give its whole log
    server->stop();
    EXPECT_TRUE(server->log().contains(QStringLiteral("refused a malformed request"))) << server->log().toStdString();
    EXPECT_TRUE(server->log().contains(QStringLiteral("maps are not values")));
}

TEST_P(BillPacketBounds, ADraftNeedsTheBillTypesRightAsPostingDoes)
{
    const QString clerk = QStringLiteral("0000000009");
    db->addOperator(clerk, QStringLiteral("009"), QStringLiteral("Clerk"), QStringLiteral("clerk-Pass 9"));
    auto session = openSession(*server, clerk, QStringLiteral("clerk-Pass 9"));
    const qint64 before = bills();
    const QVariant purchase = bill(34, {row(34, {kP, 1, 5})});
    for (const int mode : {pmSave, pmDraft}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(process(mode, purchase, session.get()).result.toInt(), -8044);
    }
    const QVariant order = ownerData(headPacket(150, kDate, kS1), {rowPacket(150, kDate, kS1, {kP, 1, 5})});
    for (const int mode : {pmSave, pmDraft})
        EXPECT_EQ(session->call(u"ProcessBill", {mode, true, order, QVariant()}).result.toInt(), -8044) << "an order, mode " << mode;
    EXPECT_EQ(bills(), before);
    EXPECT_EQ(count("sd_leadorder"), 0);

    db->grant(clerk, 1091); // the purchase bill's function
    EXPECT_GT(process(pmDraft, purchase, session.get()).result.toInt(), 0);
    EXPECT_GT(process(pmSave, purchase, session.get()).result.toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillPacketBounds, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const testing::TestParamInfo<TestEngine>& i) { return std::string(engineLabel(i.param)); });

} // namespace
