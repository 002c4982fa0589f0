// A delivery settlement (24) saved through the window against a real server
// on both engines: the delivery lines it settled are kept as its settled
// lines (not as batch lines), the shipped goods and the customer's sides
// move as the posting says, the settled delivery comes back into the
// second grid when the bill is opened again, and a settled line naming no
// delivery line of the customer, or one another settlement settled, is
// refused with nothing stored.
#include "BillSavedWindowFixture.h"
#include "basedata/BaseDataFixture.h"

#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDeliverySettle.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"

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
    void SetUp() override
    {
        BillSavedWindowTest::SetUp();
        if (IsSkipped())
            return;
        // The settlement's second grid: the delivery bills it settles.
        changeLayout(u"UPDATE J_Dj_style SET SJZD = '10100' WHERE billstyle = 24"_qs,
                     u"UPDATE J_Dj_style SET SJZD = '10000' WHERE billstyle = 24"_qs);
        changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset) VALUES "
                     "(24, 1, 86, '单内编', 1, 'dcode', 0, 0), (24, 1, 87, '单据类型', 2, 'billstyle', 0, 0), "
                     "(24, 1, 29, '金额', 3, 'VchTotal', 1, 0), (24, 1, 88, '金额1', 4, 'total1', 1, 0), "
                     "(24, 1, 89, '金额2', 5, 'JieTotal', 1, 0)"_qs,
                     u"DELETE FROM J_Dj_col WHERE billstyle = 24 AND SJ_dq = 1"_qs);
    }
    // One goods row as the user enters it; `deliveryRow` the delivery line it settles.
    void setRow(TfrmBillParent& w, double qty, double price, qint64 deliveryRow = 0)
    {
        BillDocument& doc = w.document();
        auto& grid = doc.mainGrid();
        const QString amount = QString::number(qty * price, 'f', 2);
        grid.SetCell(doc.formLayout().main.key.idKind, 1, goods);
        grid.SetCell(311, 1, QString::number(qty));
        for (int kind : {361, 363, 362})
            grid.SetCell(kind, 1, QString::number(price, 'f', 2));
        grid.SetCell(187, 1, QStringLiteral("1"));
        grid.SetCell(188, 1, QStringLiteral("0"));
        for (int kind : {385, 396, 387})
            grid.SetCell(kind, 1, amount);
        if (deliveryRow > 0)
            grid.SetDataCell(173, 1, QString::number(deliveryRow));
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
    qint64 side(const char* column)
    {
        return sqlValue(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {kCustomer}).toLongLong();
    }
    // A settlement of the whole delivery: its row, and in the second grid
    // the delivery with the line ticked in 发货结算明细.
    TfrmBillParent* enterSettlement(int delivery, qint64 deliveryRow)
    {
        TfrmBillParent* w = newBill(24);
        if (!w)
            return nullptr;
        w->document().setHeadValue(hfPartner, kCustomer);
        w->document().setHeadValue(hfWarehouse, kStore);
        setRow(*w, 4, 10, deliveryRow);
        auto& other = w->OtherGrid->Model();
        other.SetDataCell(97, 1, QString::number(delivery));
        other.SetDataCell(98, 1, u"23"_qs);
        other.SetDataCell(385, 1, u"40"_qs);
        other.SetDataCell(418, 1, u"40"_qs);
        test::whenModal<TfrmVchSendJie>([](TfrmVchSendJie& d) {
            d.toggle(1);
            d.GBitbtn1->click();
        });
        bool handled = false;
        w->rowFill().otherGridDblClickCol(419, 1, handled);
        EXPECT_TRUE(handled);
        return w;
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

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillDeliverySettlementSave, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
