// A bill packed by the shared codec, as the client's save sends it, is
// posted by the server; one it cannot read is refused before anything is
// written.
#include "PostingFixture.h"

#include "common/bills/BillPacket.h"

namespace {

class EncodedBillPacket : public PostingFixture {};

// The head for goods type 34 carries the total of the first test's two rows: 4 * 10 + 2 * 10 = 60,
// held at money scale like the row totals.
bills::BillHead head34()
{
    bills::BillHead h;
    h.date = QStringLiteral("2026-03-10");
    h.number = QStringLiteral("JH-ENC-1");
    h.billstyle = 34;
    h.dcid = kS1;
    h.ccid = kW1;
    h.draft = 3;
    h.redZ = QStringLiteral("F");
    h.dTotal = Decimal(60 * kMoney, Decimal::kMoneyScale);
    return h;
}

// Takes quantity and price in whole units and scales them here. Prices use the quantity scale and
// only totals the money scale, so row34(kP, 4, 10) holds quantity 4, price 10 and total 40.
bills::BillRow row34(const QString& goods, qint64 qty, qint64 price)
{
    bills::BillRow r;
    r.billstyle = 34;
    r.date = QStringLiteral("2026-03-10");
    r.dcid = kS1;
    r.ccid = kW1;
    r.scid = goods;
    r.redZ = QStringLiteral("F");
    r.qty = Decimal(qty * kQty, Decimal::kQuantityScale);
    r.price = r.agiPrice = r.hsPrice = Decimal(price * kQty, Decimal::kQuantityScale);
    r.total = r.agiTotal = r.cjTotal = Decimal(qty * price * kMoney, Decimal::kMoneyScale);
    r.agi = Decimal(kQty, Decimal::kQuantityScale);
    return r;
}

} // namespace

TEST_P(EncodedBillPacket, APurchasePackedByTheCodecIsPosted)
{
    const bills::BillHead h = head34();
    const QVariant packet = bills::encodeBillPacket(&h, {row34(kP, 4, 10), row34(kQ, 2, 10)}, {},
                                                    QVariantList{0, 34, QString(), QString()});
    const CallResult r = process(pmSave, packet);
    const int dcode = r.result.toInt();
    ASSERT_GT(dcode, 0) << r.args.value(3).toString().toStdString();
    // The head went in with draft 3; the stored 2 shows that the server sets this state itself on
    // posting.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), u"JH-ENC-1"_qs);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1"), {dcode}).toInt(), 2);
    // Only the kP row counts here: 4 units worth 4 * 10 = 40, whatever kQ received.
    EXPECT_EQ(pool(kP), (Stock{4 * kQty, 40 * kMoney}));
}

TEST_P(EncodedBillPacket, ARowWithAMisplacedElementIsRefusedAndNothingIsWritten)
{
    const bills::BillHead h = head34();
    QVariantList packet = bills::encodeBillPacket(&h, {row34(kP, 1, 10)}, {}, QVariant()).toList();
    // QVariantList is a value type, so rows and row are copies. Each changed level has to be put
    // back into the one above it, or the packet would go out unchanged.
    QVariantList rows = packet.at(1).toList();
    QVariantList row = rows.at(0).toList();
    row.swapItemsAt(25, 26); // quantity and price change places
    rows[0] = row;
    packet[1] = rows;
    // Comparing with the count taken before the call keeps the check independent of bills that
    // already exist.
    const qint64 before = count("sd_lead");
    // The server's refusal reaches the caller as the call's error, naming the element.
    try {
        process(pmSave, packet);
        // Without this line an accepted packet would skip the handler and its message check.
        ADD_FAILURE() << "the packet was accepted";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"@Qty@")) << e.what();
    }
    EXPECT_EQ(count("sd_lead"), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, EncodedBillPacket, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
