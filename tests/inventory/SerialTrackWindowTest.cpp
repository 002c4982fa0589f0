// The serials of book stock offscreen against a real server holding the
// demonstration business, on both engines: a serial followed from its
// purchase through its sale to its return, and in the service mode only
// the bills strictly within the date range; the serials of a goods in
// stock listed; the adjustment refusing a serial in stock already and
// asking on closing while the serials differ from the stock.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/BillStorage.h"
#include "modules/inventory/TfrmJobNumberDetail.h"
#include "modules/inventory/TfrmJobNumberSerialAdjust.h"
#include "modules/inventory/TfrmJxcSeriNoTrack.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// A goods code of the fixture's own, so that the counts by goods are not mixed with serials of
// other goods.
constexpr char16_t kSerialGoods[] = u"000000000900077";
// The store the bills are posted to. The stock list is expected to show it as 主仓库.
constexpr char16_t kStore[] = u"0000000001";
constexpr int kTypeNameKind = 1, kBillKind = 97, kSerialKind = 14;

// Unlike rows written by hand, the bills here go through SaveBill, so stock and serials in stock
// follow from them. The setting with conid 64 is on while a test runs and is put to 0 afterwards.
class SerialTrackWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        // TearDown does not delete the goods, so they are inserted when they are not there yet; a
        // second insert would repeat the dataid.
        if (!sqlValue(QStringLiteral("SELECT 1 FROM gtion WHERE dataid = :p1"), {QString::fromUtf16(kSerialGoods)}).isValid())
            sql(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py, unit_mc1, Unit_pec1, hz_pz) "
                               "VALUES ('%1', '00000', 1, 0, 'SN-TRACK', '序列号跟踪商品', 'XLHGZSP', '台', 100000000, 2)")
                    .arg(QString::fromUtf16(kSerialGoods)));
        sql(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 64"));
    }
    void TearDown() override
    {
        // A skipped run has switched nothing on, and without demo there is no database to write
        // to. The base TearDown follows the update for the same reason.
        if (demo && !IsSkipped())
            sql(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 64"));
        BillTest::TearDown();
    }
    // A bill of one unit of the serial goods with its serial, posted; its code.
    int post(int billstyle, const QString& partner, const QString& serial, const QString& date)
    {
        bills::TBillTitleData title;
        title.Date = date;
        // Made of style and serial, for example XLH-34-SN-77-01, so the purchase and the sale of
        // one serial get different numbers. The bill is looked up by this number after saving.
        title.Number = QStringLiteral("XLH-%1-%2").arg(billstyle).arg(serial);
        title.billstyle = billstyle;
        title.dcid = partner;
        title.ccid = QString::fromUtf16(kStore);
        title.ZDR = dm().login().LoginOperatorId;
        title.dTotal = 50;
        bills::TBillDetailDatas rows;
        bills::TBillDetailData* r = rows.Add();
        r->billstyle = billstyle;
        r->Date = date;
        r->dcid = partner;
        r->ccid = title.ccid;
        r->scid = QString::fromUtf16(kSerialGoods);
        r->Red_Z = QStringLiteral("F");
        r->Unit = 1;
        r->UsedType = 1;
        r->Qty = 1;
        // One unit at 50 with agi 1: prices and totals come to the same 50, and the title's dTotal
        // set above agrees with its single row.
        r->Price = r->agiPrice = r->HS_Price = 50;
        r->Total = r->agiTotal = r->CJ_Total = 50;
        r->agi = 1;
        bills::TBillSerialDatas serials;
        bills::TBillSerialData* s = serials.Add();
        s->billstyle = billstyle;
        // Goods and store are taken from the row so that the serial belongs to it, and its Qty of
        // 1 matches the row's one unit.
        s->scid = r->scid;
        s->ccid = r->ccid;
        s->dcid = partner;
        s->xlh_no = serial;
        s->Qty = 1;
        s->Tag = 2;
        controls::TParams out;
        const int code = bills::SaveBill(bills::processBillOf(dm()), false, title, rows, &serials,
                                         QVariantList{0, billstyle, QString(), QString()}, &out);
        // A refusal's negative code is passed on as it is. Together with the 0 of a lookup that
        // finds nothing, it fails the callers' check for a value above 0.
        if (code < 0)
            return code;
        // The bill code is read from the saved header, since SaveBill's return value serves here
        // just to tell failure. MAX takes the latest should the number occur more than once.
        return sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE Number = :p1 AND Draft = 2"), {title.Number}).toInt();
    }
};

TEST_P(SerialTrackWindow, FollowsASerialFromItsPurchaseThroughItsSaleToItsReturn)
{
    const QString day = dm().login().LoginDateText;
    // Style 34 buys, 11 sells and 45 takes back. The order of posting matters: the sale needs the
    // serial bought before, and the window must list the three codes in this order.
    const int purchase = post(34, QStringLiteral("0000000008"), QStringLiteral("SN-77-01"), day);
    ASSERT_GT(purchase, 0) << messages.all().toStdString();
    ASSERT_GT(post(34, QStringLiteral("0000000008"), QStringLiteral("SN-77-02"), day), 0);
    const int sale = post(11, QStringLiteral("0000000001"), QStringLiteral("SN-77-01"), day);
    ASSERT_GT(sale, 0) << messages.all().toStdString();
    const int back = post(45, QStringLiteral("0000000001"), QStringLiteral("SN-77-01"), day);
    ASSERT_GT(back, 0) << messages.all().toStdString();

    inventory::TfrmJxcSeriNoTrack window(dm(), u'C');
    // 'C' is the tracking mode of this window. SN-77-02 was bought as well, so that a search which
    // does not tell the serials apart would give more than three rows.
    window.Conditions.set(btCustom01, QStringLiteral("SN-77-01"));
    window.Conditions.set(btCustom02, QStringLiteral("1"));
    window.Conditions.set(btPtype, QStringLiteral("00000"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    window.EndSetup();
    auto& m = window.GrdMain->Model();
    m.FetchAllRows();
    ASSERT_EQ(m.DataRowCount(), 3) << "its purchase, its sale and its return, not the other serial";
    QList<int> bills;
    for (int r = 1; r <= 3; ++r) {
        bills.append(window.Cell(kBillKind, r).toInt());
        EXPECT_EQ(window.Cell(kSerialKind, r), QStringLiteral("SN-77-01"));
    }
    EXPECT_EQ(bills, (QList<int>{purchase, sale, back}));
    EXPECT_EQ(window.Conditions.text(btPtype), QString()) << "all goods sent as no goods";

    // A part of the serial finds both serials of the goods.
    window.Conditions.set(btCustom01, QStringLiteral("SN-77"));
    window.Conditions.set(btCustom02, QStringLiteral("0"));
    window.Conditions.set(btPtype, QString::fromUtf16(kSerialGoods));
    ASSERT_GE(window.Query(), 0);
    m.FetchAllRows();
    // Three bills of SN-77-01 and the one purchase of SN-77-02.
    EXPECT_EQ(m.DataRowCount(), 4);

    // The service mode keeps only the bills dated strictly inside its range.
    inventory::TfrmJxcSeriNoTrack service(dm(), u' ');
    service.Conditions.set(btCustom01, QStringLiteral("SN-77-01"));
    service.Conditions.set(btDateBegin, day);
    // With a log-in date of 2006-03-10 the first range is the 10th to the 11th and finds nothing,
    // as the bills lie on its begin. Moving the begin to the 9th, with the end kept from before,
    // puts them strictly inside and finds three.
    service.Conditions.set(btDateEnd, QDate::fromString(day, Qt::ISODate).addDays(1).toString(Qt::ISODate));
    ASSERT_GE(service.Query(), 0) << messages.all().toStdString();
    service.GrdMain->Model().FetchAllRows();
    EXPECT_EQ(service.GrdMain->Model().DataRowCount(), 0) << "bills on the begin date are not inside the range";
    service.Conditions.set(btDateBegin, QDate::fromString(day, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
    ASSERT_GE(service.Query(), 0);
    service.GrdMain->Model().FetchAllRows();
    EXPECT_EQ(service.GrdMain->Model().DataRowCount(), 3);
}

TEST_P(SerialTrackWindow, AdjustsTheSerialsOfAStoreButRefusesOneInStockAlready)
{
    const QString day = dm().login().LoginDateText, goods = QString::fromUtf16(kSerialGoods), store = QString::fromUtf16(kStore);
    ASSERT_GT(post(34, QStringLiteral("0000000008"), QStringLiteral("AD-01"), day), 0) << messages.all().toStdString();
    ASSERT_GT(post(34, QStringLiteral("0000000008"), QStringLiteral("AD-02"), day), 0);
    // The raw quantity, scaled by 100000000: two units are stored as 200000000 and the window
    // shows 2. Stock and serial count are read after the posts rather than fixed, so serials of
    // earlier bills do no harm.
    const qint64 stock =
        sqlValue(QStringLiteral("SELECT SUM(qty) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong();
    const int serials = sqlValue(QStringLiteral("SELECT COUNT(*) FROM xb_xlhno WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toInt();

    // In stock: the goods' serials in every store, with the store's name.
    inventory::TfrmGoodStockPh inStock(dm(), goods, QStringLiteral("00000"), u'S');
    ASSERT_GE(inStock.Query(), 0) << messages.all().toStdString();
    // Store 00000 asks for all stores, so this count has no condition on ccid, unlike the one
    // above.
    EXPECT_EQ(inStock.GrdMain->Model().DataRowCount(),
              sqlValue(QStringLiteral("SELECT COUNT(*) FROM xb_xlhno WHERE scid = :p1"), {goods}).toInt());
    EXPECT_EQ(inStock.Cell(47, 1), QStringLiteral("主仓库"));

    inventory::TfrmJobNumberSerialAdjust w(dm(), store, goods);
    ASSERT_TRUE(w.Load()) << messages.all().toStdString();
    EXPECT_EQ(w.Kind(), 2);
    EXPECT_EQ(w.GrdMain->Model().DataRowCount(), serials);
    EXPECT_DOUBLE_EQ(w.Stock(), double(stock) / 1e8);
    messages.shown.clear();
    // One serial in stock and one new in the same call: the refusal of AD-01 must give a single
    // message and not keep AD-09 from being added.
    w.AddSerials({QStringLiteral("AD-01"), QStringLiteral("AD-09")});
    EXPECT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"新增序列号\"AD-01\"在本仓库或其它仓库已存在，不能保存。")) << messages.all().toStdString();
    EXPECT_EQ(w.GrdMain->Model().DataRowCount(), serials + 1) << "the new serial added, the one in stock not";
    // Serials listed less the stock: with two in stock, adding AD-09 gives 3 - 2 = 1, and deleting
    // it brings back 0.
    EXPECT_DOUBLE_EQ(w.Difference(), 1);

    // A difference left asks on closing; OK keeps the window open.
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(w.CloseAllowed());
    // The row is searched for by its serial, so the test does not depend on where the window puts
    // a new one.
    for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
        if (w.Cell(kSerialKind, r) == u"AD-09")
            w.GrdMain->SetCurrentRow(r);
    // Deleting asks a question too, so an answer is laid ready again. The last CloseAllowed needs
    // none, as the difference is 0 by then.
    messages.answers = {forms::mrOk};
    w.btnDelClick();
    EXPECT_EQ(w.GrdMain->Model().DataRowCount(), serials);
    EXPECT_DOUBLE_EQ(w.Difference(), 0);
    EXPECT_TRUE(w.CloseAllowed());
}

// The modal lists of batches and serials are owned by their callers: closed
// by the user (or by 退出), none of them frees itself under its caller.
TEST_P(SerialTrackWindow, TheModalBatchAndSerialListsCloseWithoutFreeingThemselves)
{
    const QString goods = QString::fromUtf16(kSerialGoods), store = QString::fromUtf16(kStore);
    // The two functions take store and goods in opposite order; both are strings, so the compiler
    // would not notice a swap.
    const std::function<void()> shows[] = {
        [&] { inventory::ShowJobNumberDetail(dm(), store, goods, QStringLiteral("R")); },
        [&] { inventory::ShowGoodStockPh(dm(), goods, store, u'S'); },
    };
    for (const auto& show : shows) {
        bool closed = false;
        // Started before show, which blocks in the dialog's own event loop, where the timer then
        // fires. If no modal window is up, closed stays false and the test fails.
        QTimer::singleShot(100, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                w->close();
                closed = true;
            }
        });
        show();
        // Deferred deletes are asked for by name because processEvents does not deliver them
        // itself. A list that had scheduled its own deletion would thus be freed here and not in
        // some later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(closed);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SerialTrackWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
