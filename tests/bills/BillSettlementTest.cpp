// A receipt settling the partner's open sales in the bill window against a
// real server on both engines: the open bills listed when the partner is
// picked, the allocation checked before the post and stored after it, and
// the open amounts after each step.
#include "BillFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/edits/BtnEdit.h"
#include "modules/bills/BillReceiptTypes.h"
#include "modules/bills/BillRowFill.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmRPProcess.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

const QString kCash = QStringLiteral("0000100001");

class BillSettlement : public BillTest {
protected:
    void TearDown() override
    {
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
    }
    // The partner's sales and their open amounts by code (scale 4).
    QMap<int, qint64> openSales(const QString& partner)
    {
        QMap<int, qint64> out;
        {
            db::SqlQuery q(*demo->db,
                           QStringLiteral("SELECT b.dcode, SUM(w.Amount) FROM sd_lead b JOIN wl_mx w ON w.dcode = b.dcode "
                                          "WHERE b.dcid = :p1 AND b.billstyle = 11 AND w.Side = 'R' AND w.Kind IN ('B', 'G') "
                                          "GROUP BY b.dcode ORDER BY b.dcode"));
            q.bind(QStringLiteral("p1"), partner);
            q.exec();
            while (q.next())
                out.insert(int(q.integer(0)), q.integer(1));
        }
        // Less what other bills settled of each.
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() -= sqlValue(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Mflow_Gather WHERE dcode = :p1 AND dcoded <> :p2"),
                                   {it.key(), it.key()})
                              .toLongLong();
        return out;
    }
    // The row of the second grid listing the bill.
    static int rowOf(TfrmBillParent& w, int dcode)
    {
        auto& g = w.document().otherGrid();
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.GetDataCell(97, r).trimmed() == QString::number(dcode))
                return r;
        return -1;
    }
    TfrmBillParent* receipt(const QString& partner)
    {
        TfrmBillParent* w = NewBill(dm(), 4);
        windows.append(w);
        if (!w)
            return nullptr;
        w->document().setHeadValue(hfPartner, partner);
        w->rowFill().afterHeaderPick(hfPartner, partner);
        w->document().setHeadValue(hfAccount, kCash);
        return w;
    }
    // Two new sales of the partner, their open amounts before, and a posted
    // receipt of 2.50 settling 1.00 of the first and 1.50 of the second.
    struct TwoSalesSettled {
        QList<int> sales;
        QMap<int, qint64> before;
        int dcode = 0;
    };
    TwoSalesSettled receiptOfTwoSales(const QString& partner)
    {
        TwoSalesSettled t;
        t.sales = {postSale(partner), postSale(partner)};
        t.before = openSales(partner);
        TfrmBillParent* w = t.sales[1] > 0 ? receipt(partner) : nullptr;
        if (!w)
            return t;
        auto& g = w->document().otherGrid();
        g.SetDataCell(419, rowOf(*w, t.sales[0]), QStringLiteral("1.00"));
        g.SetDataCell(419, rowOf(*w, t.sales[1]), QStringLiteral("1.50"));
        w->document().setHeadValue(hfAccountTotal, QStringLiteral("2.50"));
        w->document().state().noteChange();
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        t.dcode = w->dcode();
        return t;
    }
    QList<QPointer<TfrmBillParent>> windows;
};

} // namespace

TEST_P(BillSettlement, AReceiptSettlesTwoSalesInPartAndItsDeleteOpensThemAgain)
{
    const QString partner = QStringLiteral("0000000001");
    QList<int> sales{postSale(partner), postSale(partner)};
    ASSERT_GT(sales[0], 0) << messages.all().toStdString();
    ASSERT_GT(sales[1], 0);
    const QMap<int, qint64> before = openSales(partner);
    ASSERT_EQ(before[sales[0]], 10 * 10000);

    TfrmBillParent* w = receipt(partner);
    ASSERT_TRUE(w) << messages.all().toStdString();
    const int first = rowOf(*w, sales[0]), second = rowOf(*w, sales[1]);
    ASSERT_GT(first, 0) << "the open sales are listed when the partner is picked";
    ASSERT_GT(second, 0);
    auto& g = w->document().otherGrid();

    // More than the bill's open amount is refused, nothing is stored.
    w->document().setHeadValue(hfAccountTotal, QString::number(before[sales[0]] / 10000.0 + 1, 'f', 2));
    g.SetDataCell(419, first, QString::number(before[sales[0]] / 10000.0 + 1, 'f', 2));
    w->document().state().noteChange();
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(6042));
    EXPECT_EQ(w->dcode(), 0);

    // 1.00 of the first and 1.50 of the second.
    g.SetDataCell(419, first, QStringLiteral("1.00"));
    g.SetDataCell(419, second, QStringLiteral("1.50"));
    w->document().setHeadValue(hfAccountTotal, QStringLiteral("2.50"));
    messages.shown.clear();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    const int dcode = w->dcode();
    ASSERT_GT(dcode, 0);
    QMap<int, qint64> after = openSales(partner);
    EXPECT_EQ(after[sales[0]], before[sales[0]] - 10000);
    EXPECT_EQ(after[sales[1]], before[sales[1]] - 15000);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Mflow_Gather WHERE dcoded = :p1"), {dcode}).toInt(), 2);

    // 收款过程 of the second sale: the sale's head with what is received of
    // it, the receipt with the 1.50 it settled; opened from the sale's window.
    TfrmBillParent* sale = OpenBill(dm(), sales[1], false, false);
    windows.append(sale);
    ASSERT_TRUE(sale);
    ASSERT_TRUE(sale->acRPProcess->isVisible());
    ASSERT_TRUE(sale->acRPProcess->isEnabled());
    EXPECT_EQ(sale->acRPProcess->text(), QStringLiteral("收款过程"));
    sale->acRPProcess->trigger();
    auto* process = [] {
        for (QWidget* top : QApplication::allWidgets())
            if (auto* p = qobject_cast<TfrmRPProcess*>(top))
                return p;
        return static_cast<TfrmRPProcess*>(nullptr);
    }();
    ASSERT_TRUE(process);
    const QPointer<TfrmRPProcess> processGuard(process);
    EXPECT_EQ(process->lblHeadTitle->text(), QStringLiteral("销售单情况"));
    EXPECT_EQ(process->headCaption[TfrmRPProcess::Settled]->text(), QStringLiteral("已收金额"));
    EXPECT_EQ(process->headValue[TfrmRPProcess::Number]->text(),
              sqlValue(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {sales[1]}).toString());
    EXPECT_DOUBLE_EQ(process->headValue[TfrmRPProcess::Settled]->text().toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(process->headValue[TfrmRPProcess::Amount]->text().toDouble(), before[sales[1]] / 10000.0);
    ASSERT_EQ(process->Cell(97, 1).toInt(), dcode) << "the receipt";
    EXPECT_DOUBLE_EQ(process->Cell(418, 1).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(process->Cell(385, 1).toDouble(), 2.5);
    delete processGuard.data();

    // Deleted, the receipt takes its settlement with it.
    messages.answers = {forms::mrYes};
    w->DeleteCurrentBill();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 0)
        << messages.all().toStdString();
    after = openSales(partner);
    EXPECT_EQ(after[sales[0]], before[sales[0]]);
    EXPECT_EQ(after[sales[1]], before[sales[1]]);
}

TEST_P(BillSettlement, AutomaticAllocationTakesCreditsFirstThenTheOldestBills)
{
    TfrmBillParent* w = NewBill(dm(), 4);
    windows.append(w);
    ASSERT_TRUE(w);
    auto& g = w->document().otherGrid();
    const double open[] = {60, -10, 80};
    for (int r = 1; r <= 3; ++r) {
        g.SetDataCell(83, r, QStringLiteral("2026-01-0%1").arg(r));
        g.SetDataCell(97, r, QString::number(100 + r));
        g.SetDataCell(418, r, QString::number(open[r - 1]));
    }
    g.RenderView();
    w->document().setHeadValue(hfAccountTotal, QStringLiteral("100"));
    w->acAutoAllocate->trigger();

    EXPECT_EQ(g.GetDataCell(419, 1).toDouble(), 60);
    EXPECT_EQ(g.GetDataCell(419, 2).toDouble(), -10);
    EXPECT_EQ(g.GetDataCell(419, 3).toDouble(), 50);
}

// The receipt types of receipts and payments in their order, none for
// another bill type, and each type's default account: a leaf account under
// the key account of its rule (cash or bank for 1 and 2, the side's advance
// account for 3 and 4), changeable and settled as the rule says.
TEST_P(BillSettlement, ReceiptTypesAndTheirDefaultAccounts)
{
    auto names = [&](int billstyle) {
        QStringList out;
        for (const ReceiptType& t : LoadDetailTypes(dm(), billstyle))
            out.append(QStringLiteral("%1 %2").arg(t.no).arg(t.name));
        return out;
    };
    EXPECT_EQ(names(4), (QStringList{u"1 收款并结算"_qs, u"2 收款不结算"_qs, u"3 预收款并结算"_qs, u"4 预收款"_qs}));
    EXPECT_EQ(names(66), (QStringList{u"1 付款并结算"_qs, u"2 付款不结算"_qs, u"3 预付款并结算"_qs, u"4 预付款"_qs}));
    EXPECT_TRUE(names(11).isEmpty());

    const struct {
        int billstyle, no, key;
        bool changeable, settles;
    } cases[] = {{4, 1, 6, true, true},  {4, 2, 6, true, false},   {4, 3, 40, false, true},  {4, 4, 40, false, false},
                 {66, 1, 6, true, true}, {66, 3, 41, false, true}, {66, 4, 41, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.billstyle << "/" << c.no);
        const auto rule = receiptTypeRule(c.billstyle, c.no);
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(rule->systemAccount, c.key);
        EXPECT_EQ(rule->accountChangeable, c.changeable);
        EXPECT_EQ(rule->settles, c.settles);
        const QString key = dm().AccountIdByNo(c.key);
        const QString account = defaultReceiptAccount(dm(), c.billstyle, c.no);
        ASSERT_FALSE(key.isEmpty());
        EXPECT_TRUE(account.startsWith(key)) << account.toStdString() << " under " << key.toStdString();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT child FROM ation_pz WHERE dataid = :p1"), {account}).toInt(), 0);
    }
    EXPECT_FALSE(receiptTypeRule(4, 5).has_value());
    EXPECT_FALSE(receiptTypeRule(11, 1).has_value());
    EXPECT_TRUE(defaultReceiptAccount(dm(), 11, 1).isEmpty());
}

// The receipt type box of a receipt: every type of the bill type, the first
// chosen on a new bill with its account; a type that does not settle
// empties and locks the second grid, one that settles lists the partner's
// open bills again; the advance types fix their account. The type is stored
// with the bill and chosen again when the bill is shown.
TEST_P(BillSettlement, TheReceiptTypeBoxSetsTheAccountAndTheSettlementGrid)
{
    const QString partner = QStringLiteral("0000000001");
    const int sale = postSale(partner);
    ASSERT_GT(sale, 0) << messages.all().toStdString();
    TfrmBillParent* w = NewBill(dm(), 4);
    windows.append(w);
    ASSERT_TRUE(w) << messages.all().toStdString();
    QComboBox* box = w->cbxDetailType;
    ASSERT_EQ(box->count(), 4);
    EXPECT_TRUE(w->headField(hfDetailType)->isVisibleTo(w));
    EXPECT_EQ(w->GetDetailType(), 1);
    EXPECT_EQ(w->document().headValue(hfAccount), defaultReceiptAccount(dm(), 4, 1));
    w->document().setHeadValue(hfPartner, partner);
    w->rowFill().afterHeaderPick(hfPartner, partner);
    ASSERT_GT(rowOf(*w, sale), 0);

    auto choose = [&](int no) {
        box->setCurrentIndex(box->findData(no));
        emit box->activated(box->currentIndex());
    };
    const struct {
        int no;
        bool listed, accountFixed;
    } steps[] = {{2, false, false}, {1, true, false}, {4, false, true}, {3, true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.no);
        choose(step.no);
        EXPECT_EQ(w->document().receiptType(), step.no);
        EXPECT_EQ(w->document().headValue(hfAccount), defaultReceiptAccount(dm(), 4, step.no));
        EXPECT_EQ(rowOf(*w, sale) > 0, step.listed);
        EXPECT_EQ(w->document().otherGrid().ReadOnly(), !step.listed);
        EXPECT_EQ(w->acAutoAllocate->isVisible(), step.listed);
        EXPECT_EQ(w->headPicker(hfAccount)->Edit()->isReadOnly(), step.accountFixed);
    }

    // Enter in the box moves on to the next control.
    w->show();
    QApplication::setActiveWindow(w);
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_NE(QApplication::focusWidget(), box);

    // An advance received (预收款) posts without settling and keeps its type.
    choose(4);
    w->document().setHeadValue(hfAccountTotal, QStringLiteral("7.00"));
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    const int dcode = w->dcode();
    ASSERT_GT(dcode, 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT TS_type FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 4);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Mflow_Gather WHERE dcoded = :p1 AND dcode <> :p2"), {dcode, dcode}).toInt(), 0);
    TfrmBillParent* shown = OpenBill(dm(), dcode, false, false);
    windows.append(shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetDetailType(), 4);
    EXPECT_FALSE(shown->cbxDetailType->isEnabled()) << "a posted bill is viewed";
}

// Nothing allocated yet: the post asks whether to allocate automatically;
// 取消 stores nothing, 是 allocates the amount to the open bills in list
// order, the last one taking what is left. An allocation beyond the amount
// is refused by the question's own message.
TEST_P(BillSettlement, ThePostAsksToAllocateWhatIsNotAllocated)
{
    const QString partner = QStringLiteral("0000000001");
    QList<int> sales{postSale(partner), postSale(partner)};
    ASSERT_GT(sales[1], 0) << messages.all().toStdString();
    const QMap<int, qint64> before = openSales(partner);
    TfrmBillParent* w = receipt(partner);
    ASSERT_TRUE(w);
    auto& g = w->document().otherGrid();
    // The open bills listed before the first sale (older ones of the
    // demonstration set) are settled in full first.
    const int first = rowOf(*w, sales[0]);
    ASSERT_GT(first, 0);
    ASSERT_EQ(rowOf(*w, sales[1]), first + 1);
    double upToFirst = 0;
    for (int r = 1; r <= first; ++r)
        upToFirst += g.GetDataCell(418, r).toDouble();
    w->document().setHeadValue(hfAccountTotal, QString::number(upToFirst + 2, 'f', 2));
    w->document().state().noteChange();
    const QString question = QStringLiteral("您还没有将可分配金额分配到单据上,是否自动分配?");

    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_EQ(messages.last(), question);
    EXPECT_EQ(w->dcode(), 0);

    g.SetDataCell(419, first, QString::number(upToFirst + 3, 'f', 2));
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_EQ(messages.last(), QStringLiteral("您录入的结算金额超过了单据的可分配金额,请调整您的数据。"));
    g.SetDataCell(419, first, QString());

    messages.answers = {forms::mrYes};
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_GT(w->dcode(), 0);
    const QMap<int, qint64> after = openSales(partner);
    EXPECT_EQ(after[sales[0]], 0) << "the older bills are settled in full";
    EXPECT_EQ(after[sales[1]], before[sales[1]] - 20000);
}

// A posted receipt that settled two sales in part, changed (the amounts it
// settles typed anew), settled again through 重新结算 / 保存结算 (the
// reversal refused while the new settlement is not stored, an allocation
// beyond a bill's open amount refused) and deleted: the open amounts of
// the sales after each step.
TEST_P(BillSettlement, AReceiptIsChangedSettledAgainAndDeleted)
{
    const QString partner = QStringLiteral("0000000001");
    const TwoSalesSettled t = receiptOfTwoSales(partner);
    ASSERT_GT(t.dcode, 0) << messages.all().toStdString();
    const QList<int>& sales = t.sales;
    const QMap<int, qint64>& before = t.before;
    const int dcode = t.dcode;
    auto expectOpen = [&](qint64 first, qint64 second) {
        const QMap<int, qint64> now = openSales(partner);
        EXPECT_EQ(now[sales[0]], before[sales[0]] - first);
        EXPECT_EQ(now[sales[1]], before[sales[1]] - second);
    };
    expectOpen(10000, 15000);

    // Changed: 3.00 of the first, nothing of the second.
    TfrmBillParent* c = OpenBill(dm(), dcode, false, false);
    windows.append(c);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->BeginModify()) << messages.all().toStdString();
    auto& cg = c->document().otherGrid();
    ASSERT_GT(rowOf(*c, sales[0]), 0) << "the stored settlement is shown";
    cg.SetDataCell(419, rowOf(*c, sales[0]), QStringLiteral("3.00"));
    cg.SetDataCell(419, rowOf(*c, sales[1]), QStringLiteral("0"));
    c->document().setHeadValue(hfAccountTotal, QStringLiteral("3.00"));
    c->document().state().noteChange();
    messages.shown.clear();
    ASSERT_TRUE(c->SaveCurrentBill()) << messages.all().toStdString();
    expectOpen(30000, 0);

    // Settled again: the stored settlement goes at once, the open bills are listed.
    ASSERT_TRUE(c->ShowBill());
    ASSERT_TRUE(c->acReSettle->isVisible());
    ASSERT_TRUE(c->ReSettle()) << messages.all().toStdString();
    expectOpen(0, 0);
    EXPECT_TRUE(c->acSaveSettle->isVisible());
    EXPECT_FALSE(cg.ReadOnly());
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(c->RedReverse());
    EXPECT_EQ(messages.last(), QStringLiteral("对不起，请先保存结算，然后再做红冲操作。"));
    cg.SetDataCell(419, rowOf(*c, sales[1]), QString::number(before[sales[1]] / 10000.0 + 1, 'f', 2));
    EXPECT_FALSE(c->SaveSettle());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(6042));
    cg.SetDataCell(419, rowOf(*c, sales[0]), QStringLiteral("0.50"));
    cg.SetDataCell(419, rowOf(*c, sales[1]), QStringLiteral("2.50"));
    ASSERT_TRUE(c->SaveSettle()) << messages.all().toStdString();
    EXPECT_FALSE(c->AllocationPending);
    expectOpen(5000, 25000);

    // Deleted, the receipt takes its settlement with it.
    messages.answers = {forms::mrYes};
    ASSERT_TRUE(c->DeleteCurrentBill()) << messages.all().toStdString();
    expectOpen(0, 0);
}

// 取消 of a posted receipt opened for change: it goes back to the stored
// bill, unless the receipt's settlement was entered again and is not stored
// (the server cleared the old one), when nothing happens until it is stored.
TEST_P(BillSettlement, CancelKeepsASettlementEnteredAgainUntilItIsStored)
{
    const QString partner = QStringLiteral("0000000001");
    const TwoSalesSettled settled = receiptOfTwoSales(partner);
    ASSERT_GT(settled.dcode, 0) << messages.all().toStdString();
    const QList<int>& sales = settled.sales;
    auto settledOf = [&](int sale) { return settled.before[sale] - openSales(partner)[sale]; };

    struct Case {
        const char* what;
        bool settleAgain;
    } cases[] = {{"the stored settlement", false}, {"a settlement entered again", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillParent* shown = OpenBill(dm(), settled.dcode, false, false);
        windows.append(shown);
        ASSERT_TRUE(shown);
        auto& g = shown->document().otherGrid();
        if (c.settleAgain) {
            ASSERT_TRUE(shown->ReSettle()) << messages.all().toStdString();
            EXPECT_EQ(settledOf(sales[0]), 0);
            g.SetDataCell(419, rowOf(*shown, sales[0]), QStringLiteral("2.50"));
        }
        ASSERT_TRUE(shown->BeginModify()) << messages.all().toStdString();
        shown->document().state().noteChange();
        ASSERT_EQ(shown->editMode(), emChanged);
        messages.shown.clear();
        shown->acCancel->trigger();
        if (!c.settleAgain) {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
            EXPECT_EQ(shown->editMode(), emViewing);
            EXPECT_EQ(settledOf(sales[0]), 10000);
            EXPECT_EQ(settledOf(sales[1]), 15000);
            continue;
        }
        const QString button = shown->acSaveSettle->isVisible() ? QStringLiteral("保存结算") : QStringLiteral("保存");
        EXPECT_EQ(messages.last(), QStringLiteral("当前单据的结算金额还未保存，请先进行[%1]操作。").arg(button));
        EXPECT_EQ(shown->editMode(), emChanged) << "nothing happens";
        EXPECT_TRUE(shown->AllocationPending);
        EXPECT_EQ(g.GetDataCell(419, rowOf(*shown, sales[0])), QStringLiteral("2.50"));
        // Stored, the settlement lets the bill go back to viewing.
        ASSERT_TRUE(shown->SaveSettle()) << messages.all().toStdString();
        EXPECT_EQ(settledOf(sales[0]), 25000);
        EXPECT_EQ(settledOf(sales[1]), 0);
        EXPECT_EQ(shown->editMode(), emViewing);
    }
}

// Leaving a receipt whose settlement was entered again with nothing
// allocated asks whether to allocate automatically: 否 stays on the bill,
// 是 allocates the amount, stores it and leaves.
TEST_P(BillSettlement, LeavingASettlementEnteredAgainWithNothingAllocatedOffersTheAutomaticAllocation)
{
    const QString partner = QStringLiteral("0000000001");
    const TwoSalesSettled settled = receiptOfTwoSales(partner);
    ASSERT_GT(settled.dcode, 0) << messages.all().toStdString();
    auto stored = [&] {
        return sqlValue(u"SELECT COALESCE(SUM(total), 0) FROM Mflow_Gather WHERE dcoded = :p1 AND dcode <> dcoded"_qs, {settled.dcode})
            .toLongLong();
    };
    TfrmBillParent* shown = OpenBill(dm(), settled.dcode, false, false);
    windows.append(shown);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->ReSettle()) << messages.all().toStdString();
    EXPECT_EQ(stored(), 0);
    const QString question = QStringLiteral("您还没有将分配金额全部分配到单据上,是否由系统自动完成分配？");
    messages.shown.clear();
    messages.answers = {forms::mrNo};
    EXPECT_FALSE(shown->StartNewBill());
    EXPECT_TRUE(messages.contains(question)) << messages.all().toStdString();
    EXPECT_TRUE(shown->AllocationPending);
    EXPECT_EQ(shown->dcode(), settled.dcode);
    EXPECT_EQ(stored(), 0);
    messages.shown.clear();
    messages.answers = {forms::mrYes};
    EXPECT_TRUE(shown->StartNewBill()) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(question));
    EXPECT_FALSE(shown->AllocationPending);
    EXPECT_EQ(stored(), 25000) << "the receipt's 2.50 allocated and stored";
    EXPECT_EQ(shown->billStatus(), bsNew);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillSettlement, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
