// The bill window's commands on rows and on orders against a real server on
// both engines: 删除一行 takes the current row out of the grid with the
// footer following, 终止执行 ends a stored order on the server, and the
// 功能 menu opens the other areas' windows.
#include "BillFixture.h"
#include "basedata/BaseDataFixture.h"

#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "common/misc/BasicTypes.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/bills/BillSourcePick.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmGetBillByVchType.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"

#include "session/AreaContext.h"

#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class BillWindowCommands : public BillTest {
protected:
    void TearDown() override
    {
        client::setAreaRoutineRunner({});
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
    }
    // The entry routines the window runs, each as "routine arg …", instead
    // of the other areas' windows.
    QStringList& recordRoutineCalls()
    {
        client::setAreaRoutineRunner([this](const QString& routine, const QVariantList& args, const QString&) {
            QStringList parts{routine};
            for (const QVariant& a : args)
                parts.append(a.toString());
            routineCalls.append(parts.join(u' '));
            return QVariant();
        });
        return routineCalls;
    }
    QStringList routineCalls;
    TfrmBillParent* keep(TfrmBillParent* w)
    {
        windows.append(w);
        return w;
    }
    // Goods of the demonstration set, first by id.
    QStringList someGoods(int count)
    {
        QStringList out;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000' "
                                      "ORDER BY dataid"));
        q.exec();
        while (q.next() && out.size() < count)
            out.append(q.text(0));
        return out;
    }
    static void setRow(TfrmBillParent& w, int row, const QString& goods, double qty, double price)
    {
        BillDocument& doc = w.document();
        auto& grid = doc.mainGrid();
        grid.SetCell(doc.formLayout().main.key.idKind, row, goods);
        grid.SetCell(311, row, QString::number(qty));
        for (int kind : {361, 363, 362})
            grid.SetCell(kind, row, QString::number(price, 'f', 2));
        for (int kind : {385, 396, 387})
            grid.SetCell(kind, row, QString::number(qty * price, 'f', 2));
        doc.state().noteChange();
    }
    QList<QPointer<TfrmBillParent>> windows;
};

} // namespace

// 删除一行 takes the current row out and moves the rows below up; the footer
// total follows and the bill counts as changed. A stored bill being viewed
// offers no 删除一行 and keeps its rows.
TEST_P(BillWindowCommands, DeleteRowTakesTheCurrentRowOutAndTheTotalsFollow)
{
    const QStringList goods = someGoods(3);
    ASSERT_EQ(goods.size(), 3);
    TfrmBillParent* w = keep(NewBill(dm(), 34));
    ASSERT_TRUE(w) << messages.all().toStdString();
    ASSERT_TRUE(w->acDeleteRow->isEnabled());
    setRow(*w, 1, goods[0], 1, 10);
    setRow(*w, 2, goods[1], 2, 10);
    setRow(*w, 3, goods[2], 3, 10);
    auto& grid = w->document().mainGrid();
    const int key = w->document().formLayout().main.key.idKind;
    EXPECT_EQ(grid.GetColumnTotal(385), 60);

    grid.SetCurrentRow(2);
    w->acDeleteRow->trigger();
    EXPECT_EQ(grid.CountFilledRows(key), 2);
    EXPECT_EQ(grid.GetCell(key, 1), goods[0]);
    EXPECT_EQ(grid.GetCell(key, 2), goods[2]) << "the rows below move up";
    EXPECT_EQ(grid.GetColumnTotal(385), 40);
    EXPECT_EQ(w->editMode(), emChanged);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    // Viewing a stored bill: the command is off and does nothing.
    const int sale = storedBill(11, 2);
    TfrmBillParent* s = keep(OpenBill(dm(), sale, false, false));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->acDeleteRow->isEnabled());
    const int rows = s->document().mainRowCount();
    s->document().mainGrid().SetCurrentRow(1);
    EXPECT_FALSE(s->DeleteCurrentRow());
    EXPECT_EQ(s->document().mainRowCount(), rows);
}

// 终止执行 asks, ends the order on the server ("Suc_BB_wcorder") and shows
// it as 执行完毕; cancelled it does nothing, and an ended order is told so.
TEST_P(BillWindowCommands, ForceCloseEndsAStoredOrderAfterTheQuestion)
{
    const int order = storedSalesOrder(QStringLiteral("XSDD-STOP-1"), someGoods(1).value(0));
    ASSERT_GT(order, 0);
    TfrmBillParent* w = keep(OpenBill(dm(), order, true, false));
    ASSERT_TRUE(w) << messages.all().toStdString();
    ASSERT_TRUE(w->acForceClose->isVisible());
    ASSERT_TRUE(w->acForceClose->isEnabled());

    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(w->ForceCloseOrder());
    EXPECT_EQ(messages.last(), u"请您确认是否终止当前订单？"_qs);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT USEROVER FROM sd_leadorder WHERE dcode = :p1"), {order}).toInt(), 0);

    messages.shown.clear();
    messages.answers = {forms::mrOk};
    w->acForceClose->trigger();
    EXPECT_EQ(messages.last(), u"终止订单【XSDD-STOP-1】成功。"_qs) << messages.all().toStdString();
    EXPECT_EQ(w->billStatus(), bsOrderDone);
    EXPECT_FALSE(w->acForceClose->isEnabled());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT USEROVER FROM sd_leadorder WHERE dcode = :p1"), {order}).toInt(), 1);

    messages.shown.clear();
    EXPECT_FALSE(w->ForceCloseOrder());
    EXPECT_EQ(messages.all(), u"订单已完成。"_qs);
}

// 功能's record commands go through the dispatcher's entry routines: the
// records of the bill's partner, employee and of the current row's goods;
// without a record they open nothing.
TEST_P(BillWindowCommands, TheFunctionMenuOpensTheRecordsThroughTheEntryRoutines)
{
    QStringList& calls = recordRoutineCalls();
    const int sale = storedBill(11, 2);
    TfrmBillParent* w = keep(OpenBill(dm(), sale, false, false));
    ASSERT_TRUE(w);
    const QString partner = sqlValue(QStringLiteral("SELECT dcid FROM sd_lead WHERE dcode = :p1"), {sale}).toString();
    const QString employee = sqlValue(QStringLiteral("SELECT zcid FROM sd_lead WHERE dcode = :p1"), {sale}).toString();
    const QString goods = w->document().mainGrid().GetDataCell(13, 1).trimmed();
    ASSERT_FALSE(goods.isEmpty());
    const bool client = dm().GetUnitIsClient(partner) > 0;

    w->acBType->trigger();
    w->acEType->trigger();
    w->document().mainGrid().SetCurrentRow(1);
    w->acPType->trigger();
    w->acBillStat->trigger();
    QStringList expected{QStringLiteral("ShowBaseInfoView %1 %2").arg(client ? 3 : 4).arg(partner)};
    if (!employee.trimmed().isEmpty())
        expected.append(QStringLiteral("ShowBaseInfoView 11 %1").arg(employee));
    expected.append(QStringLiteral("ShowBaseInfoView 1 %1").arg(goods));
    expected.append(QStringLiteral("ShowBillStat 0"));
    EXPECT_EQ(calls, expected);

    // A new bill without a partner: 单位 opens nothing.
    calls.clear();
    TfrmBillParent* n = keep(NewBill(dm(), 34));
    ASSERT_TRUE(n);
    n->acBType->trigger();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
}

// 单据查找 as the user runs it: the dates asked, then the posted bills of the
// window's type in the source-bill picker (of the header's partner when one
// is picked); the chosen bill is shown in the window. Without a partner,
// employee or warehouse the finder asks for all of them.
TEST_P(BillWindowCommands, TheBillFinderShowsTheChosenBillOfTheTypeInTheWindow)
{
    const BillFinderHeader none{QString(), QString(), QString(), u"0000000001"_qs};
    const forms::TConditions asked = [] {
        forms::TConditions c;
        c.setAllNull();
        return c;
    }();
    const forms::TConditions sent = billFinderConditions(11, none, asked);
    EXPECT_EQ(sent.text(btBtype), u"00000"_qs);
    EXPECT_EQ(sent.text(btEtype), u"00000"_qs);
    EXPECT_EQ(sent.text(btKtype), u"00000"_qs);
    EXPECT_EQ(sent.integer(btVchType), 11);
    EXPECT_EQ(sent.text(btCMode), u"Y"_qs);
    EXPECT_EQ(sent.integer(btLMode), 2);

    const int sale = storedBill(11, 2);
    ASSERT_GT(sale, 0);
    const QString partner = sqlValue(QStringLiteral("SELECT dcid FROM sd_lead WHERE dcode = :p1"), {sale}).toString();
    auto findThrough = [&](TfrmBillParent& w, int choose, QList<int>& listed) {
        w.Conditions.set(btDateBegin, QDate(2000, 1, 1));
        w.Conditions.set(btDateEnd, QDate(2099, 12, 31));
        test::whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { box.btnOKClick(); });
        test::whenModal<TfrmGetBillByVchType>([&listed, choose](TfrmGetBillByVchType& p) {
            for (int r = 1; r <= p.rowCount(); ++r) {
                listed.append(p.cell(u"单内编"_qs, r).toInt());
                if (listed.last() == choose)
                    p.MainGrid->SetCurrentRow(r);
            }
            p.btnSelected->click();
        });
        return w.OpenBillFinder();
    };

    TfrmBillParent* w = keep(NewBill(dm(), 11));
    ASSERT_TRUE(w) << messages.all().toStdString();
    QList<int> listed;
    EXPECT_EQ(findThrough(*w, sale, listed), sale) << messages.all().toStdString();
    EXPECT_EQ(w->dcode(), sale);
    EXPECT_EQ(w->billStatus(), bsPosted);
    EXPECT_EQ(w->document().headValue(hfPartner), partner);
    const int posted = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 11 AND Draft = 2")).toInt();
    EXPECT_EQ(listed.size(), posted) << "every posted sale, none of another type";
    EXPECT_TRUE(listed.contains(sale));

    // With the partner picked: that partner's sales only.
    TfrmBillParent* n = keep(NewBill(dm(), 11));
    ASSERT_TRUE(n);
    n->document().setHeadValue(hfPartner, partner);
    listed.clear();
    EXPECT_EQ(findThrough(*n, sale, listed), sale);
    const int ofPartner =
        sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 11 AND Draft = 2 AND dcid = :p1"), {partner}).toInt();
    EXPECT_EQ(listed.size(), ofPartner);
    EXPECT_LT(ofPartner, posted) << "the demonstration set has sales of other partners";
}

// 编辑's 复制 / 剪切 / 粘贴 act on the text field that had the focus: a cut or
// paste into a header field is the user's edit of the bill, a field of a
// viewed bill takes neither. 工具's 计算器 and 日历 run the program's routines.
TEST_P(BillWindowCommands, TheEditCommandsActOnTheFocusedFieldAndTheToolsRunTheirRoutines)
{
    TfrmBillParent* w = keep(NewBill(dm(), 34));
    ASSERT_TRUE(w) << messages.all().toStdString();
    w->show();
    QApplication::setActiveWindow(w);
    QLineEdit* summary = w->headEdit(hfSummary);
    summary->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), summary);
    summary->setText(u"月末补货"_qs);
    summary->selectAll();
    w->acCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"月末补货"_qs);
    summary->selectAll();
    w->acCut->trigger();
    EXPECT_TRUE(summary->text().isEmpty());
    EXPECT_TRUE(w->document().headValue(hfSummary).isEmpty());
    w->acPaste->trigger();
    EXPECT_EQ(w->document().headValue(hfSummary), u"月末补货"_qs);
    EXPECT_TRUE(w->document().state().isModified());

    TfrmBillParent* viewed = keep(OpenBill(dm(), storedBill(11, 2), false, false));
    ASSERT_TRUE(viewed);
    viewed->show();
    QApplication::setActiveWindow(viewed);
    viewed->headEdit(hfSummary)->setFocus();
    QApplication::processEvents();
    const QString before = viewed->document().headValue(hfSummary);
    EXPECT_FALSE(viewed->EditCommand(TfrmBillParent::TextEdit::Paste));
    EXPECT_EQ(viewed->document().headValue(hfSummary), before);
    EXPECT_TRUE(viewed->EditCommand(TfrmBillParent::TextEdit::Copy));

    QStringList& calls = recordRoutineCalls();
    w->acCalculator->trigger();
    w->acCalendar->trigger();
    EXPECT_EQ(calls, (QStringList{u"RunCalculator"_qs, u"ShowCalendar"_qs}));
}

// 科目详情 (a hidden command of 功能, enabled for posted bills) opens the
// posted bill's account postings through the vouchers area's routine with
// that bill; a new bill not stored yet has no postings and opens nothing.
TEST_P(BillWindowCommands, AccountDetailOpensThePostingsOfTheStoredBill)
{
    QStringList& calls = recordRoutineCalls();
    const int sale = storedBill(11, 2);
    TfrmBillParent* w = keep(OpenBill(dm(), sale, false, false));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->billStatus(), bsPosted);
    ASSERT_TRUE(w->acAccountDetail);
    EXPECT_FALSE(w->acAccountDetail->isVisible());
    w->acAccountDetail->trigger();
    EXPECT_EQ(calls, QStringList{QStringLiteral("ShowBillPostings %1").arg(sale)});
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    calls.clear();
    TfrmBillParent* n = keep(NewBill(dm(), 11));
    ASSERT_TRUE(n) << messages.all().toStdString();
    EXPECT_FALSE(n->ViewBillPostings());
    n->acAccountDetail->trigger();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
}

// 估价冲回转采购 turns a posted estimate receipt into a purchase after the
// question: the purchase opens in its own window, the estimate is reversed.
TEST_P(BillWindowCommands, AnEstimateReceiptTurnsIntoAPurchase)
{
    TfrmBillParent* estimate = keep(NewBill(dm(), 161));
    ASSERT_TRUE(estimate) << messages.all().toStdString();
    estimate->document().setHeadValue(hfPartner, QStringLiteral("0000000007"));
    estimate->document().setHeadValue(hfWarehouse, QStringLiteral("0000000003"));
    // A goods no bill moved yet (its purchase price is the other tests' too).
    const QString goods = sqlValue(QStringLiteral("SELECT MAX(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000'"
                                                  " AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM cddraft)"))
                              .toString();
    ASSERT_FALSE(goods.isEmpty());
    setRow(*estimate, 1, goods, 2, 10);
    ASSERT_TRUE(estimate->SaveCurrentBill()) << messages.all().toStdString();
    const int dcode = estimate->dcode();
    ASSERT_GT(dcode, 0);
    ASSERT_TRUE(estimate->acESTurn->isVisible());
    ASSERT_TRUE(estimate->acESTurn->isEnabled());

    messages.shown.clear();
    messages.answers = {forms::mrOk};
    const int purchase = estimate->TurnEstimateToPurchase();
    ASSERT_GT(purchase, 0) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"成功转为进货单")) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :p1"), {purchase}).toInt(), 34);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), u"T"_qs);
    TfrmBillParent* opened = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillParent*>(top); b && b->isVisible() && b->dcode() == purchase)
            opened = b;
    ASSERT_TRUE(opened) << "the purchase opens in its own window";
    keep(opened);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillWindowCommands, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
