// The order windows offscreen against a real server holding the
// demonstration business, on both engines: a sales order executed in part
// by a sale, stopped and resumed from the order list (a stopped order is
// not deleted), and an order never executed deleted; its goods in the
// order summary, its list and detail ledger, and the order detail table
// with the goods' subtotal.
#include "bills/BillFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/bills/BillStorage.h"
#include "modules/inventory/OrderSummaryWindows.h"
#include "modules/inventory/TfrmVchOrderQuery.h"

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// kBillKind holds the order's code, by which rowOf finds it; the other two are flags shown as the
// texts T and F.
constexpr int kBillKind = 97, kDoneKind = 158, kStoppedKind = 171;

// The helpers build on each other: goods() picks something the store can deliver, saleFromOrder()
// executes part of an order for it, and rowOf() finds that order in the list and makes it current
// for the buttons.
class OrderWindows : public BillTest {
protected:
    QString goods()
    {
        // Above 500000000 means more than 5 in stock at the 1e8 scale, so the sale of 1 made from
        // an order is covered.
        return sqlValue(QStringLiteral("SELECT MIN(k.scid) FROM sckgoods k JOIN gtion g ON g.dataid = k.scid WHERE k.ccid = '0000000001' "
                                       "AND k.dcid = '' AND k.qty > 500000000 AND g.hz_pz = 0"))
            .toString();
    }
    // A sale of `qty` taking the first row of the order; its code.
    int saleFromOrder(int order, double qty)
    {
        const int row = sqlValue(QStringLiteral("SELECT MIN(dj_jlid) FROM cddraftorder WHERE dcode = :p1"), {order}).toInt();
        bills::TBillTitleData title;
        title.Date = dm().login().LoginDateText;
        // The order's code in the number makes the sale findable: the lookup after saving goes by
        // this number, as SaveBill's result is used only to detect failure.
        title.Number = QStringLiteral("DDZX-%1").arg(order);
        title.billstyle = 11;
        title.dcid = QStringLiteral("0000000001");
        title.ccid = QStringLiteral("0000000001");
        title.ZDR = dm().login().LoginOperatorId;
        title.Sourcedcode = order;
        title.Sourcebillstyle = 151;
        title.dTotal = 18.5 * qty;
        bills::TBillDetailDatas rows;
        bills::TBillDetailData* r = rows.Add();
        r->billstyle = 11;
        // The row repeats the header's date, partner and store, so the two must be changed
        // together.
        r->Date = title.Date;
        r->dcid = title.dcid;
        r->ccid = title.ccid;
        r->scid = sqlValue(QStringLiteral("SELECT scid FROM cddraftorder WHERE dj_jlid = :p1"), {row}).toString();
        r->Red_Z = QStringLiteral("F");
        r->Unit = 1;
        r->UsedType = 1;
        r->Qty = qty;
        // All three prices are equal and agi is 1, so the three totals agree with each other and
        // with the header's dTotal; a quantity of 1 gives 18.5 throughout.
        r->Price = r->agiPrice = r->HS_Price = 18.5;
        r->Total = r->agiTotal = r->CJ_Total = 18.5 * qty;
        r->agi = 1;
        // The order row goes in with its id negated: row 57 becomes -57. It complements the order
        // code and style in the header, which name the order but not the row.
        r->Sourcedj_jlid = -row;
        controls::TParams out;
        const int code = bills::SaveBill(bills::processBillOf(dm()), false, title, rows, nullptr, QVariantList{0, 11, QString(), QString()},
                                         &out);
        // A negative code from saving is passed on, and a sale that cannot be found reads as 0, so
        // a caller's check for a result above 0 catches both.
        return code < 0 ? code : sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE Number = :p1"), {title.Number}).toInt();
    }
    // Finding the order also makes its row current, which CurrentCell and the button handlers rely
    // on. Call it again after anything that refills the list; on -1 the current row is left as it
    // was.
    int rowOf(inventory::TfrmVchOrderQuery& w, int order)
    {
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
            if (w.Cell(kBillKind, r).toInt() == order) {
                w.GrdMain->SetCurrentRow(r);
                return r;
            }
        return -1;
    }
};

TEST_P(OrderWindows, AnOrderExecutedInPartIsStoppedAndResumedFromTheList)
{
    const int order = storedSalesOrder(QStringLiteral("DDLB-01"), goods());
    ASSERT_GT(order, 0) << messages.all().toStdString();
    ASSERT_GT(saleFromOrder(order, 1), 0) << messages.all().toStdString();
    // Executed quantity is stored at the 1e8 scale, so the sale of 1 out of 2 reads 100000000.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT toqty FROM cddraftorder WHERE dcode = :p1"), {order}).toLongLong(), 100000000)
        << "one of two executed";

    forms::TConditions c;
    c.set(btCType, QStringLiteral("0000000001"));
    c.set(btEtype, QStringLiteral("00000"));
    c.set(btLMode, 0);
    inventory::TfrmVchOrderQuery w(dm(), u'S', c);
    ASSERT_GE(w.Load(), 0) << messages.all().toStdString();
    ASSERT_GT(rowOf(w, order), 0);
    EXPECT_EQ(w.CurrentCell(kDoneKind), QStringLiteral("F")) << "executed in part, not completed";

    // Resume of an open order is refused; stop asks, then stops it.
    messages.shown.clear();
    w.hfbtnClick();
    EXPECT_TRUE(messages.contains(u"该订单没有完成！")) << messages.all().toStdString();
    // Answers are queued before the click, since the handler asks while it runs.
    messages.answers = {forms::mrOk};
    w.btnfinishClick();
    // No Load() in between: the click itself must bring the list up to date, and the row is
    // selected again for the cells read next.
    ASSERT_GT(rowOf(w, order), 0);
    // A stopped order counts as completed although only 1 of 2 was delivered; the second flag
    // tells it from one completed by delivery.
    EXPECT_EQ(w.CurrentCell(kDoneKind), QStringLiteral("T"));
    EXPECT_EQ(w.CurrentCell(kStoppedKind), QStringLiteral("T"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT USEROVER FROM sd_leadorder WHERE dcode = :p1"), {order}).toInt(), 1);
    messages.shown.clear();
    // Deletion acts on the row selected after the stop, and must report false as well as show the
    // message.
    EXPECT_FALSE(w.btnDelClick());
    EXPECT_TRUE(messages.contains(u"已被终止执行，不能删除!")) << messages.all().toStdString();

    // Only the completed orders: it is listed; resumed, it is open again.
    w.Conditions.set(btLMode, 1);
    ASSERT_GE(w.Load(), 0);
    ASSERT_GT(rowOf(w, order), 0);
    messages.answers = {forms::mrOk};
    w.hfbtnClick();
    EXPECT_EQ(rowOf(w, order), -1) << "no longer completed";
    w.Conditions.set(btLMode, 2);
    // A changed condition takes effect only through Load(), and the row has to be found anew after
    // it.
    ASSERT_GE(w.Load(), 0);
    ASSERT_GT(rowOf(w, order), 0);
    EXPECT_EQ(w.CurrentCell(kDoneKind), QStringLiteral("F"));

    // An order nothing executed is deleted.
    const int other = storedSalesOrder(QStringLiteral("DDLB-02"), goods());
    ASSERT_GT(other, 0);
    // The list was filled before this order existed, so it is loaded again; it still shows the
    // open orders.
    ASSERT_GE(w.Load(), 0);
    ASSERT_GT(rowOf(w, other), 0);
    messages.answers = {forms::mrOk};
    EXPECT_TRUE(w.btnDelClick()) << messages.all().toStdString();
    EXPECT_EQ(rowOf(w, other), -1);
    // A query without a row yields an invalid value, which here proves the posted order is gone
    // from the table and not just from the grid.
    EXPECT_FALSE(sqlValue(QStringLiteral("SELECT 1 FROM sd_leadorder WHERE dcode = :p1 AND Draft = 2"), {other}).isValid());
}

TEST_P(OrderWindows, TheSummaryAndTheDetailTablesShowWhatWasOrderedExecutedAndIsOpen)
{
    // A goods in stock no other order names, ordered 2 and executed 1.
    const QString goods = sqlValue(QStringLiteral(
                                       "SELECT MIN(k.scid) FROM sckgoods k JOIN gtion g ON g.dataid = k.scid WHERE k.ccid = '0000000001' "
                                       "AND k.dcid = '' AND k.qty > 500000000 AND g.hz_pz = 0 "
                                       "AND NOT EXISTS (SELECT 1 FROM cddraftorder o WHERE o.scid = k.scid)"))
                              .toString();
    // The goods must be on no other order, because the summary adds up all orders of a goods and
    // the expected 2, 1 and 1 would no longer hold.
    ASSERT_FALSE(goods.isEmpty());
    const int order = storedSalesOrder(QStringLiteral("DDHZ-01"), goods);
    ASSERT_GT(order, 0) << messages.all().toStdString();
    ASSERT_GT(saleFromOrder(order, 1), 0) << messages.all().toStdString();
    const QString number = sqlValue(QStringLiteral("SELECT Number FROM sd_leadorder WHERE dcode = :p1"), {order}).toString();
    const QString code = sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods}).toString();
    const QString goodsClass = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
    // The figures are compared as displayed text: ordered 2, executed 1, open 2 - 1 = 1.
    auto figures = [](forms::TfrmQueryWindow& w, int row) { return QStringList{w.Cell(331, row), w.Cell(332, row), w.Cell(333, row)}; };
    const QStringList twoOneOne{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")};

    forms::TConditions c;
    c.set(btDateBegin, QStringLiteral("2000-01-01"));
    c.set(btDateEnd, QStringLiteral("2099-12-31"));
    inventory::TfrmVchOrderStat summary(dm(), u'S', 0, c);
    ASSERT_GE(summary.Load(), 0) << messages.all().toStdString();
    EXPECT_FALSE(summary.tbtReturn->isEnabled()) << "at the top";
    // Column 78 carries the id of the row's goods, class or customer. As with rowOf, a hit becomes
    // the current row, on which drilling down and the buttons then act.
    auto rowOfId = [](forms::TfrmQueryWindow& w, const QString& id) {
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
            if (w.Cell(78, r) == id) {
                w.GrdMain->SetCurrentRow(r);
                return r;
            }
        return -1;
    };
    ASSERT_GT(rowOfId(summary, goodsClass), 0) << "the goods' class at the top level";
    summary.DrillDown();
    EXPECT_EQ(summary.Depth(), 1);
    EXPECT_EQ(summary.DimensionId(), goodsClass);
    // Drilling down replaces the class rows with their children, so the goods is looked up afresh.
    const int row = rowOfId(summary, goods);
    ASSERT_GT(row, 0);
    EXPECT_EQ(figures(summary, row), twoOneOne) << "ordered, delivered, not delivered";

    // The caller owns the window the button returns; the same goes for the ledger and the
    // customer's goods summary below.
    std::unique_ptr<forms::TfrmQueryWindow> list(summary.btnListClick(true));
    ASSERT_TRUE(list);
    const int listed = rowOfId(*list, goods);
    ASSERT_GT(listed, 0);
    EXPECT_EQ(figures(*list, listed), twoOneOne);

    // Selects the goods again in the summary, because the ledger opens for its current row.
    rowOfId(summary, goods);
    std::unique_ptr<forms::TfrmQueryWindow> ledger(summary.btnBDetailClick());
    ASSERT_TRUE(ledger);
    ASSERT_EQ(ledger->GrdMain->Model().DataRowCount(), 1) << messages.all().toStdString();
    EXPECT_EQ(ledger->Cell(99, 1), number);
    EXPECT_EQ(figures(*ledger, 1), twoOneOne);

    EXPECT_TRUE(summary.btnReturnClick());
    EXPECT_EQ(summary.Depth(), 0);
    EXPECT_EQ(summary.DimensionId(), QStringLiteral("00000"));
    EXPECT_TRUE(summary.tlbPHuiZong->isHidden()) << "the summary by goods has no 按商品汇总";

    // 按商品汇总 of the order's customer: the goods summary of that customer
    // over the window's dates, loaded at once.
    const QString customer = QStringLiteral("0000000001");
    inventory::TfrmVchOrderStat byCustomer(dm(), u'S', 1, c);
    ASSERT_GE(byCustomer.Load(), 0) << messages.all().toStdString();
    EXPECT_FALSE(byCustomer.tlbPHuiZong->isHidden());
    // Walks down the classes until the customer is listed, five levels at most. The loop condition
    // itself does the search on each level.
    for (int depth = 0; depth < 5 && rowOfId(byCustomer, customer) < 0; ++depth) {
        bool down = false;
        for (int r = 1; r <= byCustomer.GrdMain->Model().DataRowCount() && !down; ++r) {
            const QString id = byCustomer.Cell(78, r).trimmed();
            // An id begins with the ids of its classes, so a prefix of the customer's id lies on
            // the way to it. An empty id is a prefix of everything and must be skipped; column 77
            // above 0 means there is something to open.
            if (!id.isEmpty() && customer.startsWith(id) && byCustomer.Cell(77, r).toInt() > 0) {
                byCustomer.GrdMain->SetCurrentRow(r);
                byCustomer.DrillDown();
                // Ends the row loop at once, since the rows it was running over are no longer
                // those of this level.
                down = true;
            }
        }
        ASSERT_TRUE(down) << "no class on the way to the customer";
    }
    // Besides checking the walk, this makes the customer current for the button that follows.
    ASSERT_GT(rowOfId(byCustomer, customer), 0);
    std::unique_ptr<inventory::TfrmVchOrderStat> goodsOfCustomer(byCustomer.btnPHuiZongClick());
    ASSERT_TRUE(goodsOfCustomer);
    EXPECT_EQ(goodsOfCustomer->windowTitle(), QStringLiteral("商品销售订单汇总表"));
    EXPECT_TRUE(goodsOfCustomer->tlbPHuiZong->isHidden());
    EXPECT_EQ(goodsOfCustomer->Conditions.text(btCType).trimmed(), customer);
    ASSERT_GT(rowOfId(*goodsOfCustomer, goodsClass), 0) << messages.all().toStdString();
    goodsOfCustomer->DrillDown();
    const int goodsRow = rowOfId(*goodsOfCustomer, goods);
    ASSERT_GT(goodsRow, 0);
    EXPECT_EQ(figures(*goodsOfCustomer, goodsRow), twoOneOne);

    // The detail table by goods: the order's row, then the goods' subtotal.
    inventory::TfrmVchOrderStatBillDetail table(dm(), u'S', 0);
    table.Conditions.set(btPtype, goods);
    table.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    table.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(table.Query(), 0) << messages.all().toStdString();
    int orderRow = -1, subtotal = -1;
    for (int r = 1; r <= table.GrdMain->Model().DataRowCount(); ++r) {
        if (table.Cell(99, r) == number)
            orderRow = r;
        // Takes only the first 小计 from the order's row onwards; an earlier one belongs to other
        // rows.
        if (orderRow > 0 && subtotal < 0 && table.Cell(83, r) == u"小计")
            subtotal = r;
    }
    ASSERT_GT(orderRow, 0);
    EXPECT_EQ(figures(table, orderRow), twoOneOne);
    ASSERT_GT(subtotal, orderRow);
    // With a single order for the goods, its subtotal must repeat that order's figures.
    EXPECT_EQ(figures(table, subtotal), twoOneOne);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
