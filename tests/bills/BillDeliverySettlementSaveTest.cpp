// A delivery settlement (24) saved through the window against a real server
// on both engines: the delivery lines it settled are kept as its settled
// lines (not as batch lines), the shipped goods and the customer's sides
// move as the posting says, the settled delivery comes back into the
// second grid when the bill is opened again, and a settled line naming no
// delivery line of the customer, or one another settlement settled, is
// refused with nothing stored.
#include "BillSavedWindowFixture.h"
#include "basedata/BaseDataFixture.h"

#include "common/routines/NumberParsers.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDeliverySettle.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/BillRows.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/TfrmBillParent.h"
#include "session/ClientDataSet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QPushButton>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::TestEngine;

namespace {

const QString kStore = QStringLiteral("0000000003"); // 残次品仓库: no demonstration bill goes there
const QString kSupplier = QStringLiteral("0000000007");
const QString kCustomer = QStringLiteral("0000000001");

class BillDeliverySettlementSave : public test::BillSavedWindowTest {
protected:
    // The settlement's second grid (the delivery bills it settles) is the
    // account set's own.
    // One goods row as the user enters it; `deliveryRow` the delivery line it settles.
    void setRow(TfrmBillParent& w, double qty, double price, qint64 deliveryRow = 0, int row = 1)
    {
        BillDocument& doc = w.document();
        auto& grid = doc.mainGrid();
        const QString amount = QString::number(qty * price, 'f', 2);
        grid.SetCell(doc.formLayout().main.key.idKind, row, goods);
        grid.SetCell(311, row, QString::number(qty));
        for (int kind : {361, 363, 362})
            grid.SetCell(kind, row, QString::number(price, 'f', 2));
        grid.SetCell(187, row, QStringLiteral("1"));
        grid.SetCell(188, row, QStringLiteral("0"));
        for (int kind : {385, 396, 387})
            grid.SetCell(kind, row, amount);
        if (deliveryRow > 0)
            grid.SetDataCell(173, row, QString::number(deliveryRow));
        doc.state().noteChange();
    }
    int post(int billstyle, const QString& partner, double qty, double price)
    {
        TfrmBillParent* w = newBill(billstyle);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        w->document().setHeadValue(hfPartner, partner);
        w->document().setHeadValue(hfWarehouse, kStore);
        setRow(*w, qty, price);
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        return w->billStatus() == bsPosted ? w->dcode() : 0;
    }
    // A delivery of two lines to the customer: 4 at 10.00 and 2 at 5.00.
    int postTwoLineDelivery()
    {
        TfrmBillParent* d = newBill(23);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        d->document().setHeadValue(hfPartner, kCustomer);
        d->document().setHeadValue(hfWarehouse, kStore);
        setRow(*d, 4, 10);
        setRow(*d, 2, 5, 0, 2);
        EXPECT_TRUE(d->SaveCurrentBill()) << messages.all().toStdString();
        return d->billStatus() == bsPosted ? d->dcode() : 0;
    }
    qint64 side(const char* column)
    {
        return sqlValue(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {kCustomer}).toLongLong();
    }
    // A settlement of the whole delivery: its row, and in the second grid
    // the delivery with the line ticked in 发货结算明细.
    TfrmBillParent* enterSettlement(int delivery, qint64 deliveryRow, double qty = 4, double price = 10, int line = 1,
                                    const QString& deliveryTotal = u"40"_qs)
    {
        TfrmBillParent* w = newBill(24);
        if (!w)
            return nullptr;
        w->document().setHeadValue(hfPartner, kCustomer);
        w->document().setHeadValue(hfWarehouse, kStore);
        setRow(*w, qty, price, deliveryRow);
        auto& other = w->OtherGrid->Model();
        other.SetDataCell(97, 1, QString::number(delivery));
        other.SetDataCell(98, 1, u"23"_qs);
        other.SetDataCell(385, 1, deliveryTotal);
        other.SetDataCell(418, 1, deliveryTotal);
        tickInDialog(*w, {line});
        return w;
    }
    // A double click on the delivery's 金额2 with the lines `toggled` of
    // 发货结算明细 clicked (1 the delivery's first line), then 确定.
    void tickInDialog(TfrmBillParent& w, QList<int> toggled)
    {
        test::whenModal<TfrmVchSendJie>([toggled](TfrmVchSendJie& d) {
            for (int line : toggled)
                d.toggle(line);
            d.GBitbtn1->click();
        });
        bool handled = false;
        w.rowFill().otherGridDblClickCol(419, 1, handled);
        EXPECT_TRUE(handled);
    }
    // What is still open of the delivery for another settlement
    // ("sy_GetSendBalance"; 0 when it is settled whole and left out), and
    // which of its lines another settlement could not tick any more.
    double openOf(int delivery)
    {
        client::ClientDataSet rows(QStringLiteral("cds"));
        EXPECT_GE(dm().OpenProcData(u"sy_GetSendBalance"_qs, {u"@szdcid"_qs, u"@zdy1"_qs, u"@zdy2"_qs}, {kCustomer, 4, 0}, rows), 0);
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.fieldByName(u"dcode").asInteger() == delivery)
                return rows.fieldByName(u"BalanceTotal").asFloat();
        return 0;
    }
    // The delivery's lines as 发货结算明细 offers them for choosing: "used
    // qty amount" each, and their `used` marks alone.
    QStringList offered(int delivery, bool usedOnly = false)
    {
        client::ClientDataSet rows(QStringLiteral("cds"));
        EXPECT_GE(dm().OpenProcData(u"Suc_HQ_djSendDetail"_qs, {u"@dcode"_qs, u"@cMode"_qs, u"@zdy1"_qs, u"@zdy9"_qs},
                                    {delivery, u"ALL"_qs, 0, 0}, rows),
                  0);
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next()) {
            const QString used = rows.fieldByName(u"used").asString().trimmed();
            out << (usedOnly ? used
                             : QStringLiteral("%1 %2 %3")
                                   .arg(used)
                                   .arg(rows.fieldByName(u"qty").asFloat())
                                   .arg(rows.fieldByName(u"total").asFloat()));
        }
        return out;
    }
    QString settledElsewhere(int delivery) { return offered(delivery, true).join(QString()); }
    // The settled lines a settlement keeps: "line=amount", whole amounts.
    QStringList storedLines(int settlement)
    {
        db::SqlQuery q(*demo->db, u"SELECT dj_jlid, HS_total FROM J_Fhjs_dj WHERE jsdcode = :p1 ORDER BY dj_jlid"_qs);
        q.bind(u"p1"_qs, settlement);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'=' + QString::number(q.value(1).toLongLong() / 10000);
        return out;
    }
};

TEST_P(BillDeliverySettlementSave, TheSettledLinesAreKeptAsSettledAndComeBackIntoTheSecondGrid)
{
    ASSERT_GT(post(34, kSupplier, 10, 6), 0);
    const qint64 shippedBefore = side("FC_SPJ"), receivableBefore = side("SKTOTAL");
    const int delivery = post(23, kCustomer, 4, 10);
    ASSERT_GT(delivery, 0);
    EXPECT_EQ(side("FC_SPJ") - shippedBefore, 400000) << "the delivery raises the shipped side at price";
    const qint64 deliveryRow = sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {delivery, goods}).toLongLong();

    TfrmBillParent* w = enterSettlement(delivery, deliveryRow);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->document().batches(false).size(), 1);
    w->document().setSettlementTaxRate(u"13"_qs);
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(w->billStatus(), bsPosted);
    const int settlement = w->dcode();

    // One settled line: the delivery's line, its quantity from the row, its
    // amount, the settlement tax rate.
    db::SqlQuery q(*demo->db, u"SELECT sdcode, scid, dj_jlid, Qty, HS_total, type, dcid, tax FROM J_Fhjs_dj WHERE jsdcode = :p1"_qs);
    q.bind(u"p1"_qs, settlement);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), delivery);
    EXPECT_EQ(q.value(1).toString().trimmed(), goods);
    EXPECT_EQ(q.value(2).toLongLong(), deliveryRow);
    EXPECT_EQ(q.value(3).toLongLong(), 4 * 100000000LL);
    EXPECT_EQ(q.value(4).toLongLong(), 400000);
    EXPECT_EQ(q.value(5).toInt(), 24);
    EXPECT_EQ(q.value(6).toString().trimmed(), kCustomer);
    EXPECT_EQ(q.value(7).toLongLong(), 13 * 100000000LL) << "the settlement tax rate goes with the line";
    EXPECT_FALSE(q.next()) << "the row settling the same line adds no second one";
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM D_djxlh WHERE dcode = :p1"_qs, {settlement}).toInt(), 0) << "no batch lines";
    // The customer's sides: receivable up, shipped down by the amount.
    EXPECT_EQ(side("SKTOTAL") - receivableBefore, 400000);
    EXPECT_EQ(side("FC_SPJ"), shippedBefore);
    EXPECT_EQ(sqlValue(u"SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid = '9999900001'"_qs, {goods}).toLongLong(), 0)
        << "nothing of the delivery is left in the shipped store";

    // Opened again, the second grid shows the delivery and what was settled of it.
    TfrmBillParent* again = track(OpenBill(dm(), settlement, false, false));
    ASSERT_NE(again, nullptr);
    auto& other = again->OtherGrid->Model();
    EXPECT_EQ(other.GetDataCell(97, 1).trimmed(), QString::number(delivery));
    EXPECT_DOUBLE_EQ(other.GetDataCell(385, 1).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(other.GetDataCell(419, 1).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(other.GetDataCell(418, 1).toDouble(), 40.0) << "no other settlement settled any of it";
}

TEST_P(BillDeliverySettlementSave, ASettledLineOfNoDeliveryOfTheCustomerOrSettledAlreadyIsRefusedAndNothingIsStored)
{
    ASSERT_GT(post(34, kSupplier, 10, 6), 0);
    const int delivery = post(23, kCustomer, 4, 10);
    ASSERT_GT(delivery, 0);
    const int purchase = post(34, kSupplier, 1, 6);
    ASSERT_GT(purchase, 0);
    const qint64 deliveryRow = sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {delivery, goods}).toLongLong();
    struct Case {
        const char* what;
        QString bill, line;
        bool settledBefore = false; // a settlement of the line is posted first
    } cases[] = {{"a purchase, not a delivery", QString::number(purchase), QString::number(deliveryRow)},
                 {"a line of another bill", QString::number(delivery), QString::number(deliveryRow + 100000)},
                 {"a line another settlement settled", QString::number(delivery), QString::number(deliveryRow), true}};
    for (const Case& c : cases) {
        if (c.settledBefore) {
            TfrmBillParent* first = enterSettlement(delivery, deliveryRow);
            ASSERT_NE(first, nullptr);
            ASSERT_TRUE(first->SaveCurrentBill()) << messages.all().toStdString();
        }
        const qint64 settlements = sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24"_qs).toLongLong();
        const qint64 lines = sqlValue(u"SELECT COUNT(*) FROM J_Fhjs_dj"_qs).toLongLong();
        const qint64 receivable = side("SKTOTAL");
        TfrmBillParent* w = enterSettlement(delivery, deliveryRow);
        ASSERT_NE(w, nullptr) << c.what;
        // The dialog ticks no line another settlement settled: the line goes in as a client could send it.
        SideLines& settled = w->document().sideLines(false, false);
        if (settled.isEmpty())
            settled.append(BillDocument::SideLine{QString(), QString(), goods, QString(), u"40"_qs});
        ASSERT_EQ(settled.size(), 1) << c.what;
        settled[0][1] = c.bill;
        settled[0][3] = c.line;
        messages.shown.clear();
        EXPECT_FALSE(w->SaveCurrentBill()) << c.what;
        const QString goodsName = sqlValue(u"SELECT wh_mc FROM gtion WHERE dataid = :p1"_qs, {goods}).toString().trimmed();
        // A line settled already leaves the settlement grid with nothing
        // allocated: the window's own allocation check refuses it first.
        const QString refusal = c.settledBefore ? QStringLiteral("款项没有作任何结算分配，请先进行分配！")
                                                : QStringLiteral("商品[%1]的发货或代销数量不足！").arg(goodsName);
        EXPECT_TRUE(messages.contains(refusal)) << c.what << ": " << messages.all().toStdString();
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24"_qs).toLongLong(), settlements) << c.what;
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM J_Fhjs_dj"_qs).toLongLong(), lines) << c.what;
        EXPECT_EQ(side("SKTOTAL"), receivable) << c.what;
    }
}

// A draft keeps its settled lines and shows them again; changed, the lines
// it stores replace the old ones; posted from the draft it settles them (a
// line it dropped stays open for another settlement). A post the server
// refuses leaves the draft's lines and the customer as they were.
TEST_P(BillDeliverySettlementSave, ADraftKeepsItsSettledLinesAndAChangeReplacesTheStoredOnes)
{
    ASSERT_GT(post(34, kSupplier, 10, 6), 0);
    const int delivery = postTwoLineDelivery();
    ASSERT_GT(delivery, 0);
    db::SqlQuery lq(*demo->db, u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid <> '' ORDER BY dj_jlid"_qs);
    lq.bind(u"p1"_qs, delivery);
    lq.exec();
    QList<qint64> line;
    while (lq.next())
        line << lq.value(0).toLongLong();
    ASSERT_EQ(line.size(), 2);
    const QString first = QString::number(line[0]), second = QString::number(line[1]);
    const qint64 shipped = side("FC_SPJ"), receivable = side("SKTOTAL");
    EXPECT_DOUBLE_EQ(openOf(delivery), 50.0);
    auto reopen = [&](int dcode) { return track(OpenBill(dm(), dcode, false, false)); };
    auto keptLines = [](TfrmBillParent& w) {
        QStringList out;
        for (const BillDocument::SideLine& l : w.document().batches(false))
            out << QStringList{l[1], l[2], l[3], l[4]}.join(u'/');
        return out;
    };
    const QString deliveryCode = QString::number(delivery);

    // Kept as a draft with the first line: nothing is settled yet.
    TfrmBillParent* w = enterSettlement(delivery, line[0], 4, 10, 1, u"50"_qs);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->StoreAsDraft()) << messages.all().toStdString();
    const int draft = w->dcode();
    EXPECT_EQ(storedLines(draft), QStringList{first + u"=40"_qs});
    EXPECT_DOUBLE_EQ(openOf(delivery), 50.0) << "a draft settles nothing";
    EXPECT_EQ(settledElsewhere(delivery), u"FF"_qs);
    EXPECT_EQ(side("SKTOTAL"), receivable);

    // Opened again: its settled lines and the second grid are back. Changed
    // to the second line (the dialog shows the first ticked) and kept again.
    TfrmBillParent* opened = reopen(draft);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(keptLines(*opened), QStringList{deliveryCode + u'/' + goods + u'/' + first + u"/40"_qs});
    EXPECT_EQ(opened->OtherGrid->Model().GetDataCell(97, 1).trimmed(), deliveryCode);
    EXPECT_DOUBLE_EQ(opened->OtherGrid->Model().GetDataCell(419, 1).toDouble(), 40.0);
    ASSERT_TRUE(opened->BeginModify()) << messages.all().toStdString();
    setRow(*opened, 2, 5, line[1]);
    tickInDialog(*opened, {1, 2});
    EXPECT_DOUBLE_EQ(opened->OtherGrid->Model().GetDataCell(419, 1).toDouble(), 10.0);
    ASSERT_TRUE(opened->StoreAsDraft()) << messages.all().toStdString();
    EXPECT_EQ(opened->dcode(), draft);
    EXPECT_EQ(storedLines(draft), QStringList{second + u"=10"_qs});
    // A copy of the draft (the bill list's 复制) keeps its lines too.
    const int copy = CopyBill(processBillOf(dm()), draft, true);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(storedLines(copy), QStringList{second + u"=10"_qs});
    ASSERT_GE(DeleteBill(dm(), copy, true, false), 0);
    EXPECT_TRUE(storedLines(copy).isEmpty()) << "deleted with the copy";

    // Another settlement settles the second line; posting the draft is then
    // refused, and the draft keeps its lines.
    TfrmBillParent* other = enterSettlement(delivery, line[1], 2, 5, 2, u"50"_qs);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(openOf(delivery), 40.0);
    EXPECT_EQ(settledElsewhere(delivery), u"FT"_qs);
    const qint64 receivableBefore = side("SKTOTAL"), shippedBefore = side("FC_SPJ");
    const qint64 settlements = sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24 AND Draft = 2"_qs).toLongLong();
    TfrmBillParent* refused = reopen(draft);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(keptLines(*refused), QStringList{deliveryCode + u'/' + goods + u'/' + second + u"/10"_qs});
    ASSERT_TRUE(refused->BeginModify()) << messages.all().toStdString();
    messages.shown.clear();
    EXPECT_FALSE(refused->SaveCurrentBill());
    const QString goodsName = sqlValue(u"SELECT wh_mc FROM gtion WHERE dataid = :p1"_qs, {goods}).toString().trimmed();
    EXPECT_TRUE(messages.contains(QStringLiteral("商品[%1]的发货或代销数量不足！").arg(goodsName))) << messages.all().toStdString();
    EXPECT_EQ(storedLines(draft), QStringList{second + u"=10"_qs});
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24 AND Draft = 2"_qs).toLongLong(), settlements);
    EXPECT_EQ(side("SKTOTAL"), receivableBefore);
    EXPECT_EQ(side("FC_SPJ"), shippedBefore);

    // Changed back to the first line, the draft posts: the line is settled,
    // the draft goes with its lines, and the posted bill shows its line.
    TfrmBillParent* posted = reopen(draft);
    ASSERT_NE(posted, nullptr);
    ASSERT_TRUE(posted->BeginModify()) << messages.all().toStdString();
    setRow(*posted, 4, 10, line[0]);
    tickInDialog(*posted, {2, 1});
    ASSERT_TRUE(posted->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(posted->billStatus(), bsPosted);
    const int settlement = posted->dcode();
    EXPECT_EQ(storedLines(settlement), QStringList{first + u"=40"_qs});
    EXPECT_TRUE(storedLines(draft).isEmpty());
    EXPECT_FALSE(sqlValue(u"SELECT dcode FROM sd_lead WHERE dcode = :p1"_qs, {draft}).isValid());
    EXPECT_DOUBLE_EQ(openOf(delivery), 0.0);
    EXPECT_EQ(settledElsewhere(delivery), u"TT"_qs);
    EXPECT_EQ(side("SKTOTAL") - receivable, 500000);
    EXPECT_EQ(side("FC_SPJ") - shipped, -500000);
    TfrmBillParent* shown = reopen(settlement);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(keptLines(*shown), QStringList{deliveryCode + u'/' + goods + u'/' + first + u"/40"_qs});
    // A posted delivery settlement is not changed: its lines stay as posted.
    EXPECT_FALSE(shown->acModify->isEnabled() && shown->acModify->isVisible());
    EXPECT_FALSE(shown->BeginModify());
    EXPECT_EQ(storedLines(settlement), QStringList{first + u"=40"_qs});
}

// Money received on a settlement, typed into the header (账户, 金额): the
// window sends it as a money row beside the goods rows, and the server
// receives it: the customer owes the goods less the money, the money is
// booked as paid on the settlement, and its entry debits the cash account
// by it. The same for a settlement of goods consigned out (26). Both show
// the money fields where their layout has them.
TEST_P(BillDeliverySettlementSave, MoneyReceivedInTheHeaderOfASettlementIsReceived)
{
    changeLayout(
        u"INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible) VALUES "
        "(24, 22, '收款账户', 0, 1, 1), (24, 23, '金    额', 0, 30, 0), (26, 22, '收款账户', 0, 1, 1), (26, 23, '金    额', 0, 30, 0)"_qs,
        u"DELETE FROM J_Dj_head WHERE billstyle IN (24, 26) AND head_ord IN (22, 23)"_qs);
    ASSERT_GT(post(34, kSupplier, 20, 6), 0);
    const QString cash = dm().GetFirstLeafSubject(dm().AccountIdByNo(2)).trimmed();
    ASSERT_FALSE(cash.isEmpty());
    for (const auto& [deliveryType, settlementType] : {std::pair{23, 24}, std::pair{25, 26}}) {
        SCOPED_TRACE(settlementType);
        const int delivery = post(deliveryType, kCustomer, 4, 10);
        ASSERT_GT(delivery, 0);
        const qint64 deliveryRow = sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {delivery, goods}).toLongLong();
        TfrmBillParent* w = nullptr;
        if (settlementType == 24) {
            w = enterSettlement(delivery, deliveryRow);
        } else {
            w = newBill(26);
            ASSERT_NE(w, nullptr);
            w->document().setHeadValue(hfPartner, kCustomer);
            w->document().setHeadValue(hfWarehouse, kStore);
            setRow(*w, 4, 10, deliveryRow);
        }
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->document().formLayout().head[hfAccount].visible);
        w->document().setHeadValue(hfAccount, cash);
        w->document().setHeadValue(hfAccountTotal, u"15"_qs);

        // What the window sends besides the goods row: the money row.
        TBillDetailDatas rows;
        BuildDetailRows(w->document(), dm(), rows);
        QStringList sent;
        for (int i = 0; i < rows.Count(); ++i)
            if (const TBillDetailData* r = rows.Items(i); r->scid.trimmed().isEmpty())
                sent << QStringLiteral("%1 %2 %3").arg(r->acid.trimmed()).arg(r->Total).arg(r->UsedType);
        EXPECT_EQ(sent, QStringList{cash + u" 15 2"_qs});

        const qint64 receivable = side("SKTOTAL");
        ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        ASSERT_EQ(w->billStatus(), bsPosted);
        const int settlement = w->dcode();
        EXPECT_EQ(side("SKTOTAL") - receivable, 250000) << "40.00 owed, 15.00 received";
        EXPECT_EQ(sqlValue(u"SELECT total FROM Mflow_Gather WHERE dcode = :p1 AND dcoded = :p1"_qs, {settlement}).toLongLong(), 150000);
        EXPECT_EQ(sqlValue(u"SELECT SUM(q.JF_Ttotal - q.DF_Ttotal) FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode "
                           "WHERE e.Origindcode = :p1 AND e.deled = 0 AND q.acid = :p2"_qs,
                           {settlement, cash})
                      .toLongLong(),
                  150000)
            << "the entry debits the cash account";
    }
}

// A delivery line a settlement settled only part of (its row took 1 of
// the line's 4 while the line ticked was the other one) is offered again
// with what is left of it, and a second settlement ticks it for the rest;
// then it is settled and offered no more.
TEST_P(BillDeliverySettlementSave, APartlySettledLineIsOfferedAgainWithWhatIsLeft)
{
    ASSERT_GT(post(34, kSupplier, 10, 6), 0);
    const int delivery = postTwoLineDelivery();
    ASSERT_GT(delivery, 0);
    const qint64 first = sqlValue(u"SELECT MIN(dj_jlid) FROM dly WHERE dcode = :p1 AND scid <> ''"_qs, {delivery}).toLongLong();
    const qint64 second = sqlValue(u"SELECT MAX(dj_jlid) FROM dly WHERE dcode = :p1 AND scid <> ''"_qs, {delivery}).toLongLong();
    EXPECT_EQ(offered(delivery), (QStringList{u"F 4 40"_qs, u"F 2 10"_qs}));

    TfrmBillParent* part = enterSettlement(delivery, first, 1, 10, 2, u"50"_qs);
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(part->billStatus(), bsPosted);
    EXPECT_EQ(storedLines(part->dcode()), (QStringList{QStringLiteral("%1=10").arg(first), QStringLiteral("%1=10").arg(second)}));
    EXPECT_EQ(offered(delivery), (QStringList{u"F 3 30"_qs, u"T 2 10"_qs})) << "3 of the first line are left";
    EXPECT_DOUBLE_EQ(openOf(delivery), 30.0);

    TfrmBillParent* rest = enterSettlement(delivery, first, 3, 10, 1, u"30"_qs);
    ASSERT_NE(rest, nullptr);
    EXPECT_DOUBLE_EQ(rest->OtherGrid->Model().GetDataCell(419, 1).toDouble(), 30.0) << "the line ticked for what is left of it";
    ASSERT_TRUE(rest->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(rest->billStatus(), bsPosted);
    EXPECT_EQ(storedLines(rest->dcode()), QStringList{QStringLiteral("%1=30").arg(first)});
    EXPECT_EQ(offered(delivery), (QStringList{u"T 4 40"_qs, u"T 2 10"_qs}));
    EXPECT_DOUBLE_EQ(openOf(delivery), 0.0);
}

// Price adjustments of the delivery are settled whole, each by its own
// line (no goods line): two of them settle in one settlement with the
// delivery's line; the same one named twice is refused.
TEST_P(BillDeliverySettlementSave, TwoPriceAdjustmentsAreSettledWholeInOneSettlement)
{
    ASSERT_GT(post(34, kSupplier, 10, 6), 0);
    const int delivery = post(23, kCustomer, 4, 10);
    ASSERT_GT(delivery, 0);
    const qint64 deliveryRow = sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {delivery, goods}).toLongLong();
    QList<int> adjustments;
    for (int i = 0; i < 2; ++i) {
        TfrmBillParent* a = newBill(52);
        ASSERT_NE(a, nullptr);
        a->document().setHeadValue(hfPartner, kCustomer);
        a->document().setHeadValue(hfWarehouse, kStore);
        auto& grid = a->document().mainGrid();
        grid.SetCell(a->document().formLayout().main.key.idKind, 1, goods);
        for (int kind : {385, 396, 387})
            grid.SetCell(kind, 1, u"2.00"_qs);
        a->document().state().noteChange();
        ASSERT_TRUE(a->SaveCurrentBill()) << messages.all().toStdString();
        adjustments << a->dcode();
    }
    TfrmBillParent* w = enterSettlement(delivery, deliveryRow, 4, 11); // 44: the delivery and both adjustments
    ASSERT_NE(w, nullptr);
    auto& other = w->OtherGrid->Model();
    for (int i = 0; i < 2; ++i) {
        other.SetDataCell(97, 2 + i, QString::number(adjustments[i]));
        other.SetDataCell(98, 2 + i, u"52"_qs);
        other.SetDataCell(385, 2 + i, u"2"_qs);
        other.SetDataCell(418, 2 + i, u"2"_qs);
        bool handled = false;
        w->rowFill().otherGridDblClickCol(419, 2 + i, handled);
        ASSERT_TRUE(handled);
    }
    // The same adjustment named twice is refused, and nothing is stored.
    SideLines& settled = w->document().sideLines(false, false);
    settled.append(BillDocument::SideLine{QString(), QString::number(adjustments[0]), u"99999"_qs, u"0"_qs, u"2"_qs});
    const qint64 stored = sqlValue(u"SELECT COUNT(*) FROM J_Fhjs_dj"_qs).toLongLong();
    messages.shown.clear();
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_TRUE(messages.contains(u"商品[99999]的发货或代销数量不足！"_qs)) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM J_Fhjs_dj"_qs).toLongLong(), stored);
    settled.removeLast();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    const int settlement = w->dcode();
    db::SqlQuery q(*demo->db, u"SELECT sdcode, dj_jlid, HS_total FROM J_Fhjs_dj WHERE jsdcode = :p1 ORDER BY ID"_qs);
    q.bind(u"p1"_qs, settlement);
    q.exec();
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("%1/%2/%3").arg(q.value(0).toLongLong()).arg(q.value(1).toLongLong()).arg(q.value(2).toLongLong() / 10000);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("%1/%2/40").arg(delivery).arg(deliveryRow), QStringLiteral("%1/0/2").arg(adjustments[0]),
                           QStringLiteral("%1/0/2").arg(adjustments[1])}));
}

// A settlement's goods must come to what it settles of the listed bills
// (the delivery's line of 40): more or less is refused before anything is
// stored, the same amount posts.
TEST_P(BillDeliverySettlementSave, TheGoodsOfASettlementComeToWhatItSettles)
{
    ASSERT_GT(post(34, kSupplier, 10, 6), 0);
    const int delivery = post(23, kCustomer, 4, 10);
    ASSERT_GT(delivery, 0);
    const qint64 deliveryRow = sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {delivery, goods}).toLongLong();
    for (const double price : {11.0, 9.0, 10.0}) {
        SCOPED_TRACE(price);
        const qint64 settlements = sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24"_qs).toLongLong();
        TfrmBillParent* w = enterSettlement(delivery, deliveryRow, 4, price);
        ASSERT_NE(w, nullptr);
        messages.shown.clear();
        const bool saved = w->SaveCurrentBill();
        EXPECT_EQ(saved, price == 10.0) << messages.all().toStdString();
        EXPECT_EQ(messages.contains(u"结算金额超过了发货单已选择的结算金额,请修改。"), price != 10.0) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24"_qs).toLongLong(), settlements + (saved ? 1 : 0));
    }
    EXPECT_DOUBLE_EQ(openOf(delivery), 0.0);
}

// 自动分配 of a delivery settlement over the customer's listed shipments
// (40 and then 10 open): oldest first, each settled whole by its lines
// while the settlement's amount covers it; one the rest does not cover
// stays at 0. Posted, the shipments taken are settled by their lines.
TEST_P(BillDeliverySettlementSave, AutomaticAllocationSettlesTheShipmentsTheAmountCoversWhole)
{
    ASSERT_GT(post(34, kSupplier, 20, 6), 0);
    const int first = post(23, kCustomer, 4, 10);
    const int second = post(23, kCustomer, 2, 5);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    auto lineOf = [&](int delivery) {
        return sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {delivery, goods}).toString();
    };
    struct Case {
        double qty, price;          // the settlement's row
        double firstNow, secondNow; // 金额2 of the two shipments after 自动分配
    } cases[] = {{4.5, 10, 40, 0}, {5, 10, 40, 10}, {1, 10, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty * c.price);
        TfrmBillParent* w = newBill(24);
        ASSERT_NE(w, nullptr);
        w->document().setHeadValue(hfPartner, kCustomer);
        w->document().setHeadValue(hfWarehouse, kStore);
        w->rowFill().afterHeaderPick(hfPartner, kCustomer);
        setRow(*w, c.qty, c.price);
        ASSERT_TRUE(w->acAutoAllocate->isVisible());
        w->acAutoAllocate->trigger();
        auto& other = w->OtherGrid->Model();
        QMap<int, double> now;
        for (int r = 1; r < other.RowCount(); ++r)
            if (!other.GetDataCell(97, r).trimmed().isEmpty())
                now[other.GetDataCell(97, r).toInt()] = other.GetDataCell(419, r).toDouble();
        EXPECT_DOUBLE_EQ(now.value(first), c.firstNow);
        EXPECT_DOUBLE_EQ(now.value(second), c.secondNow);
        QStringList lines;
        for (const BillDocument::SideLine& l : w->document().batches(false))
            if (!l[1].isEmpty())
                lines << l[1] + u'/' + l[3] + u'/' + QString::number(StrToMoney(l[4]));
        QStringList expected;
        if (c.firstNow > 0)
            expected << QStringLiteral("%1/%2/40").arg(first).arg(lineOf(first));
        if (c.secondNow > 0)
            expected << QStringLiteral("%1/%2/10").arg(second).arg(lineOf(second));
        EXPECT_EQ(lines, expected);
    }
    // The last one posted: its shipment is settled by its line.
    TfrmBillParent* w = newBill(24);
    w->document().setHeadValue(hfPartner, kCustomer);
    w->document().setHeadValue(hfWarehouse, kStore);
    w->rowFill().afterHeaderPick(hfPartner, kCustomer);
    setRow(*w, 1, 10);
    w->acAutoAllocate->trigger();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(storedLines(w->dcode()), QStringList{lineOf(second) + u"=10"_qs});
    EXPECT_DOUBLE_EQ(openOf(second), 0.0);
    EXPECT_DOUBLE_EQ(openOf(first), 40.0);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillDeliverySettlementSave, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
