// 选单 of an outsourced-processing payment (164) against a real server on
// both engines: with a layout that shows a goods grid it lists the goods of
// the posted outsourced-processing receipt (163) it pays for, each naming
// its receipt and row, and the payment still posts its account rows only
// (the partner's payable and the voucher queue move, the stock does not);
// with the account set's own layout (no goods grid) it takes nothing. A
// fee allocation of outsourced processing (165) spreads its fee over the
// goods of such a receipt and raises their stock cost.
#include "BillSavedWindowFixture.h"
#include "basedata/BaseDataFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmGetBillByVchType.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "common/format/NumberRead.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::TestEngine;

namespace {

// Receives outsourced goods once per test, then pays for them or loads a fee on them, and compares
// stock, payable and postings with the figures taken before. receipt() returns the dcode by which
// the lambda given to whenModal finds the row in the picker; LoadFromOther then fills the goods
// grid from it. whenModal has to come before LoadFromOther, because that call returns only when
// the picker is closed. Quantities are stored with eight decimals and money with four: 3 is
// 300000000, 15.00 is 150000.
const QString kStore = QStringLiteral("0000000003");
const QString kSupplier = QStringLiteral("0000000007");
const QString kCash = QStringLiteral("0000100001"); // 库存现金

class BillOutsourcedPayment : public test::BillSavedWindowTest {
protected:
    // A posted outsourced-processing receipt of 3 of the goods at 5.00.
    int receipt()
    {
        TfrmBillParent* w = newBill(163);
        EXPECT_NE(w, nullptr);
        // ASSERT cannot be used in a function that returns a value, so a missing window is
        // reported by EXPECT and answered with 0, which the tests stop on.
        if (!w)
            return 0;
        BillDocument& doc = w->document();
        doc.setHeadValue(hfPartner, kSupplier);
        doc.setHeadValue(hfWarehouse, kStore);
        auto& grid = doc.mainGrid();
        grid.SetCell(doc.formLayout().main.key.idKind, 1, goods);
        grid.SetCell(311, 1, u"3"_qs);
        for (int kind : {361, 363, 362, 364})
            grid.SetCell(kind, 1, u"5.00"_qs);
        grid.SetCell(187, 1, u"1"_qs);
        grid.SetCell(188, 1, u"0"_qs);
        // The amount columns are filled directly and agree with quantity and price: 3 × 5.00 =
        // 15.00.
        for (int kind : {385, 396, 387, 391})
            grid.SetCell(kind, 1, u"15.00"_qs);
        doc.state().noteChange();
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        // A bill that was saved but not posted also gives 0, since the tests need the stock that
        // posting brings.
        return w->billStatus() == bsPosted ? w->dcode() : 0;
    }
    std::pair<qint64, qint64> stock()
    {
        // SUM over no rows is NULL, which COALESCE turns into 0. The query yields one row even
        // then, so next() needs no check. The sum runs over all stores.
        db::SqlQuery q(*demo->db, u"SELECT COALESCE(SUM(qty), 0), COALESCE(SUM(total), 0) FROM sckgoods WHERE scid = :p1"_qs);
        q.bind(u"p1"_qs, goods);
        q.exec();
        q.next();
        return {q.value(0).toLongLong(), q.value(1).toLongLong()};
    }
    qint64 payable() { return sqlValue(u"SELECT FKTOTAL FROM ction WHERE dataid = :p1"_qs, {kSupplier}).toLongLong(); }
};

TEST_P(BillOutsourcedPayment, ThePaymentListsTheGoodsOfItsReceiptAndPostsItsAccountRowsOnly)
{
    const int paidFor = receipt();
    ASSERT_GT(paidFor, 0);
    const auto stockAfterReceipt = stock();
    // Exactly 3, so the goods had no stock before the receipt.
    ASSERT_EQ(stockAfterReceipt.first, 3 * 100000000LL);

    // The account set's layout has no goods grid: 选单 is not offered and takes nothing.
    {
        TfrmBillParent* w = newBill(164);
        ASSERT_NE(w, nullptr) << messages.all().toStdString();
        ASSERT_FALSE(w->document().formLayout().other.visible);
        EXPECT_FALSE(w->acLoadFromOther->isVisible());
        // No picker is prepared here: the call has to come back without opening one.
        EXPECT_FALSE(w->LoadFromOther());
        EXPECT_EQ(w->document().sourceDcode(), 0);
    }

    // A layout showing the goods of the receipt paid for.
    changeLayout(u"UPDATE J_Dj_style SET SJZD = '10100' WHERE billstyle = 164"_qs,
                 u"UPDATE J_Dj_style SET SJZD = '10000' WHERE billstyle = 164"_qs);
    // Copies the goods columns of the FEE template to type 164. A new window is needed afterwards,
    // as the one opened above was built with the old layout.
    changeLayout(
        u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset) "
        "SELECT 164, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset FROM J_Dj_colmb WHERE family = 'FEE' AND SJ_dq = 1"_qs,
        u"DELETE FROM J_Dj_col WHERE billstyle = 164 AND SJ_dq = 1"_qs);
    TfrmBillParent* w = newBill(164);
    ASSERT_NE(w, nullptr) << messages.all().toStdString();
    BillDocument& doc = w->document();
    ASSERT_TRUE(doc.formLayout().other.visible);
    doc.setHeadValue(hfPartner, kSupplier);
    doc.setHeadValue(hfWarehouse, kStore);
    int listed = 0;
    // Rows count from 1. If no row matched, whatever row is current would be taken, which the
    // sourceDcode check below would show.
    test::whenModal<TfrmGetBillByVchType>([&](TfrmGetBillByVchType& p) {
        for (int r = 1; r <= p.rowCount(); ++r) {
            ++listed;
            if (p.cell(u"单内编"_qs, r).toInt() == paidFor)
                p.MainGrid->SetCurrentRow(r);
        }
        p.btnSelected->click();
    });
    ASSERT_TRUE(w->LoadFromOther()) << messages.all().toStdString();
    // At least one, not exactly one, as other receipts may be listed too.
    EXPECT_GE(listed, 1);
    EXPECT_EQ(doc.sourceDcode(), paidFor);
    EXPECT_EQ(doc.sourceBillstyle(), 163);
    auto& other = doc.otherGrid();
    EXPECT_EQ(other.GetDataCell(13, 1).trimmed(), goods); // the goods id
    EXPECT_EQ(other.GetDataCell(172, 1).toInt(), paidFor);
    // Column 173 names the row by its dj_jlid, column 172 the bill by its dcode; together they
    // point to one line of the receipt.
    EXPECT_EQ(other.GetDataCell(173, 1).toLongLong(),
              sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {paidFor, goods}).toLongLong());
    EXPECT_DOUBLE_EQ(other.GetDataCell(311, 1).toDouble(), 3.0);
    EXPECT_TRUE(other.GetDataCell(13, 2).trimmed().isEmpty()) << "one goods row";

    // Paid: the supplier's payable settled from cash, nothing of the goods moves.
    const QString payableAccount = dm().GetFirstLeafSubject(dm().AccountIdByNo(10));
    doc.setHeadValue(hfAccount, kCash);
    doc.setHeadValue(hfAccountTotal, u"15"_qs);
    auto& grid = doc.mainGrid();
    grid.SetCell(doc.formLayout().main.key.idKind, 1, payableAccount);
    // The kind of the fourth column is asked from the layout, not written as a number; it takes
    // the same account id as the id column.
    grid.SetCell(kindOfLayoutColumn(doc.layout().Columns[3]), 1, payableAccount);
    grid.SetCell(385, 1, u"15"_qs);
    doc.state().noteChange();
    // Read after the receipt and just before saving, so the difference is the payment's own: 15 ×
    // 10000 = 150000 less.
    const qint64 owed = payable();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
    const int dcode = w->dcode();
    // An entry reads account, then debit/credit: the payable is debited with 15 and cash credited
    // with 15.
    EXPECT_EQ(postings(dcode), (QStringList{payableAccount + u" 15/0"_qs, kCash + u" 0/15"_qs}));
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM dly WHERE dcode = :p1 AND scid <> ''"_qs, {dcode}).toInt(), 0);
    EXPECT_EQ(payable(), owed - 15 * 10000);
    EXPECT_EQ(stock(), stockAfterReceipt);
    EXPECT_GT(sqlValue(u"SELECT COUNT(*) FROM pz_qsd_lead WHERE Origindcode = :p1 AND deled = 0"_qs, {dcode}).toInt(), 0)
        << "its prepared voucher is queued";
}

TEST_P(BillOutsourcedPayment, AFeeOfOutsourcedProcessingRaisesTheCostOfTheReceivedGoods)
{
    sql(u"DELETE FROM J_Fyzu_lx"_qs);
    sql(u"INSERT INTO J_Fyzu_lx (acode, wh_mc, isTax) VALUES ('F09', '加工运费', 0)"_qs);
    const auto removeFee = qScopeGuard([this] { sql(u"DELETE FROM J_Fyzu_lx"_qs); });
    // The INSERT gives no dataid, so the one the table assigned is read back.
    const QString fee = sqlValue(u"SELECT dataid FROM J_Fyzu_lx WHERE acode = 'F09'"_qs).toString();
    const int received = receipt();
    ASSERT_GT(received, 0);
    const auto before = stock();
    ASSERT_EQ(before.second, 150000) << "15.00 at four decimals";

    TfrmBillParent* w = newBill(165);
    ASSERT_NE(w, nullptr) << messages.all().toStdString();
    BillDocument& doc = w->document();
    ASSERT_TRUE(doc.formLayout().other.visible);
    doc.setHeadValue(hfPartner, kSupplier);
    doc.setHeadValue(hfWarehouse, kStore);
    auto& fees = doc.mainGrid();
    // Columns 56, 54 and 55 take the fee's id, code and name; 385 takes the amount of 6.00.
    fees.SetCell(56, 1, fee);
    fees.SetCell(54, 1, u"F09"_qs);
    fees.SetCell(55, 1, u"加工运费"_qs);
    fees.SetCell(175, 1, u"0"_qs);
    fees.SetCell(385, 1, u"6.00"_qs);
    fees.RefreshRow(1);
    doc.state().noteChange();
    test::whenModal<TfrmGetBillByVchType>([&](TfrmGetBillByVchType& p) {
        for (int r = 1; r <= p.rowCount(); ++r)
            if (p.cell(u"单内编"_qs, r).toInt() == received)
                p.MainGrid->SetCurrentRow(r);
        p.btnSelected->click();
    });
    ASSERT_TRUE(w->LoadFromOther()) << messages.all().toStdString();
    ASSERT_EQ(doc.otherGrid().GetDataCell(172, 1).toInt(), received);
    // The basis is chosen before allotting. With one goods row any basis gives it the full 6.00,
    // so this checks that the share arrives, not how it is divided.
    w->rdoTotalScale->click();
    w->btnFeeAllot->click();
    EXPECT_DOUBLE_EQ(StrToFloat4(doc.otherGrid().GetCell(419, 1)), 6.0) << "the whole fee on the one goods row";
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(w->billStatus(), bsPosted);
    const int dcode = w->dcode();
    // The share row names the receipt's row; the fee item line keeps the fee.
    EXPECT_EQ(sqlValue(u"SELECT SUM(total) FROM J_Dj_fy WHERE dcode = :p1"_qs, {dcode}).toLongLong(), 60000);
    EXPECT_EQ(sqlValue(u"SELECT MIN(originaldj_jlid) FROM J_Dj_fy WHERE dcode = :p1"_qs, {dcode}).toLongLong(),
              sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {received, goods}).toLongLong());
    EXPECT_EQ(sqlValue(u"SELECT SUM(total) FROM J_FYtoMx WHERE dcode = :p1"_qs, {dcode}).toLongLong(), 60000);
    EXPECT_EQ(sqlValue(u"SELECT MIN(feeitem_id) FROM J_FYtoMx WHERE dcode = :p1"_qs, {dcode}).toString(), fee);
    // 150000 + 60000 = 210000 for the same 3 pieces, so a piece now costs 7.00 instead of 5.00.
    EXPECT_EQ(stock(), std::make_pair(before.first, before.second + 60000)) << "the same quantity at 21.00";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillOutsourcedPayment, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
