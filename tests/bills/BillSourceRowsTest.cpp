// 选单 with the rows of the chosen bill against a real server on both
// engines: the picker's line grid (the open lines of the bill under the
// cursor, all ticked, 全选 / 取消全选), only the ticked lines taken into the
// new bill, what the post then executes or returns of the source, the
// picker's 查询条件 and 刷新, and a return's condition box keeping the
// partner of the bill it already returns.
#include "BillFixture.h"
#include "basedata/BaseDataFixture.h"

#include "common/misc/BasicTypes.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/bills/BillChecks.h"
#include "modules/bills/BillRowFill.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmGetBillByVchType.h"
#include "session/ClientTables.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

const QString kStore = QStringLiteral("0000000003");
const QString kSupplier = QStringLiteral("0000000007");
const QString kCustomer = QStringLiteral("0000000001");

// One line of the picker's line grid as shown.
struct Line {
    QString code;
    double qty = 0, returned = 0;
    bool ticked = false;
    bool operator==(const Line&) const = default;
};

class BillSourceRows : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        option21 = dm().SysOption(21);
        dm().tables().setSysOption(21, false); // the saved bill stays on screen
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid, ACode FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000' "
                                      "AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM cddraft) "
                                      "AND dataid NOT IN (SELECT scid FROM cddraftorder) "
                                      "AND dataid NOT IN (SELECT scid FROM qsckgoods) ORDER BY dataid"));
        q.exec();
        while (q.next() && goods.size() < 2) {
            goods.append(q.value(0).toString());
            codes.append(q.value(1).toString().trimmed());
        }
        ASSERT_EQ(goods.size(), 2);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
        dm().tables().setSysOption(21, option21);
    }
    TfrmBillParent* newBill(int billstyle)
    {
        TfrmBillParent* w = NewBill(dm(), billstyle);
        windows.append(w);
        return w;
    }
    static QString key(TfrmBillParent& w, int row)
    {
        return w.document().mainGrid().GetDataCell(w.document().formLayout().main.key.idKind, row).trimmed();
    }
    static double qty(TfrmBillParent& w, int row) { return w.document().mainGrid().GetDataCell(311, row).toDouble(); }
    double stored(const QString& sql, const QVariantList& values) { return sqlValue(sql, values).toDouble() / 1e8; }
    double stockOf(const QString& g)
    {
        return stored(u"SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"_qs, {g, kStore});
    }

    // Posts a purchase of each goods and quantity at 5.00 into the store; its window.
    TfrmBillParent* purchase(const QList<std::pair<QString, double>>& lines)
    {
        TfrmBillParent* buy = newBill(34);
        BillDocument& doc = buy->document();
        doc.setHeadValue(hfPartner, kSupplier);
        doc.setHeadValue(hfWarehouse, kStore);
        auto& grid = doc.mainGrid();
        for (int i = 0; i < lines.size(); ++i) {
            const QString amount = QString::number(lines[i].second * 5, 'f', 2);
            grid.SetCell(doc.formLayout().main.key.idKind, i + 1, lines[i].first);
            grid.SetCell(311, i + 1, QString::number(lines[i].second));
            for (const int kind : {361, 363, 362})
                grid.SetCell(kind, i + 1, u"5.00"_qs);
            grid.SetCell(187, i + 1, u"1"_qs);
            grid.SetCell(188, i + 1, u"0"_qs);
            for (const int kind : {385, 396, 387})
                grid.SetCell(kind, i + 1, amount);
        }
        doc.state().noteChange();
        EXPECT_TRUE(buy->SaveCurrentBill()) << messages.all().toStdString();
        return buy;
    }

    static QList<Line> linesOf(const TfrmGetBillByVchType& p)
    {
        QList<Line> out;
        const auto& g = p.Detail_GenGrid->Model();
        for (int r = 1; r <= p.lineCount(); ++r)
            out.append({g.GetCell(g.KindOfCaption(u"商品编号"_qs), r).trimmed(), g.GetCell(311, r).toDouble(),
                        g.GetCell(g.KindOfCaption(u"到货数量"_qs), r).toDouble(), g.GetCell(158, r).trimmed() == u"T"});
        return out;
    }
    static int rowOf(const TfrmGetBillByVchType& p, int dcode)
    {
        for (int r = 1; r <= p.rowCount(); ++r)
            if (p.cell(u"单内编"_qs, r).toInt() == dcode)
                return r;
        return 0;
    }

    // 选单 through the condition box (OK) and the picker in its row mode:
    // `inPicker` sees the picker with `dcode` under the cursor and says
    // whether to choose it.
    bool pick(TfrmBillParent& w, int dcode, const std::function<bool(TfrmGetBillByVchType&)>& inPicker)
    {
        test::whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { box.btnOKClick(); });
        test::whenModal<TfrmGetBillByVchType>([&](TfrmGetBillByVchType& p) {
            const int row = rowOf(p, dcode);
            if (row > 0)
                p.MainGrid->SetCurrentRow(row);
            (row > 0 && inPicker(p) ? p.btnSelected : p.btnCancel)->click();
        });
        return w.LoadFromOther();
    }

    bool option21 = false;
    QStringList goods, codes;
    QList<QPointer<TfrmBillParent>> windows;
};

// A purchase order of two goods taken line by line: the picker shows both
// open lines ticked, 取消全选 unticks them, the purchase takes only the line
// ticked again; posted, it executes that line alone and brings its goods in,
// and the next 选单 offers the order with the other line only, which 全选
// takes.
TEST_P(BillSourceRows, OnlyTheTickedLinesOfAnOrderAreTakenAndExecuted)
{
    const int order = storedOrder(150, u"CGDD-ROWS-1"_qs, {{goods[0], 4}, {goods[1], 6}}, 5, kSupplier, kStore);
    ASSERT_GT(order, 0);
    TfrmBillParent* buy = newBill(34);
    buy->document().setHeadValue(hfPartner, kSupplier);
    buy->document().setHeadValue(hfWarehouse, kStore);
    QList<Line> shown, unticked;
    ASSERT_TRUE(pick(*buy, order, [&](TfrmGetBillByVchType& p) {
        if (!p.Detail_GenGrid)
            return false;
        shown = linesOf(p);
        p.actClearSelect->trigger();
        unticked = linesOf(p);
        p.Detail_GenGrid->Model().SetCell(158, 2, u"T"_qs);
        return true;
    })) << messages.all().toStdString();
    EXPECT_EQ(shown, (QList<Line>{{codes[0], 4, 0, true}, {codes[1], 6, 0, true}}));
    EXPECT_EQ(unticked, (QList<Line>{{codes[0], 4, 0, false}, {codes[1], 6, 0, false}}));
    EXPECT_EQ(key(*buy, 1), goods[1]);
    EXPECT_DOUBLE_EQ(qty(*buy, 1), 6);
    EXPECT_TRUE(key(*buy, 2).isEmpty());
    ASSERT_TRUE(buy->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(stockOf(goods[1]), 6);
    EXPECT_DOUBLE_EQ(stockOf(goods[0]), 0);
    const QString executed = u"SELECT ABS(toqty) FROM cddraftorder WHERE dcode = :p1 AND scid = :p2"_qs;
    EXPECT_DOUBLE_EQ(stored(executed, {order, goods[1]}), 6);
    EXPECT_DOUBLE_EQ(stored(executed, {order, goods[0]}), 0);

    TfrmBillParent* next = newBill(34);
    next->document().setHeadValue(hfPartner, kSupplier);
    next->document().setHeadValue(hfWarehouse, kStore);
    ASSERT_TRUE(pick(*next, order, [&](TfrmGetBillByVchType& p) {
        shown = linesOf(p);
        p.actClearSelect->trigger();
        p.actSelectAll->trigger();
        return true;
    })) << messages.all().toStdString();
    EXPECT_EQ(shown, (QList<Line>{{codes[0], 4, 0, true}}));
    EXPECT_EQ(key(*next, 1), goods[0]);
    EXPECT_DOUBLE_EQ(qty(*next, 1), 4);
    EXPECT_TRUE(key(*next, 2).isEmpty());

    // Nothing ticked: the bill is chosen, but none of its lines comes.
    TfrmBillParent* none = newBill(34);
    none->document().setHeadValue(hfPartner, kSupplier);
    EXPECT_TRUE(pick(*none, order, [](TfrmGetBillByVchType& p) {
        p.actClearSelect->trigger();
        return true;
    }));
    EXPECT_TRUE(key(*none, 1).isEmpty());
}

// With option 6 a purchase taken from an order and left without a summary
// is stored with the order's number as its summary; a typed one stays.
TEST_P(BillSourceRows, ABillTakenFromAnOrderIsSummedUpByTheOrdersNumber)
{
    const bool option6 = dm().SysOption(6);
    dm().tables().setSysOption(6, true);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(6, option6); });
    const int order = storedOrder(150, u"CGDD-ZY-1"_qs, {{goods[0], 4}}, 5, kSupplier, kStore);
    ASSERT_GT(order, 0);
    TfrmBillParent* buy = newBill(34);
    buy->document().setHeadValue(hfPartner, kSupplier);
    buy->document().setHeadValue(hfWarehouse, kStore);
    EXPECT_TRUE(buy->document().summaryText().isEmpty()); // the type has no template
    ASSERT_TRUE(pick(*buy, order, [](TfrmGetBillByVchType&) { return true; })) << messages.all().toStdString();
    EXPECT_EQ(buy->document().summaryText(), u"订单号:【CGDD-ZY-1】"_qs);
    const QString number = buy->document().billNumber();
    ASSERT_TRUE(buy->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT ZY FROM sd_lead WHERE Number = :p1 AND billstyle = 34"_qs, {number}).toString().trimmed(),
              u"订单号:【CGDD-ZY-1】"_qs);

    const int second = storedOrder(150, u"CGDD-ZY-2"_qs, {{goods[1], 3}}, 5, kSupplier, kStore);
    TfrmBillParent* typed = newBill(34);
    typed->document().setHeadValue(hfPartner, kSupplier);
    typed->document().setHeadValue(hfWarehouse, kStore);
    typed->document().setHeadValue(hfSummary, u"补货"_qs);
    ASSERT_TRUE(pick(*typed, second, [](TfrmGetBillByVchType&) { return true; })) << messages.all().toStdString();
    EXPECT_EQ(typed->document().summaryText(), u"补货"_qs);
}

// A purchase returned line by line: the lines show what was returned of
// them; the return takes the rest of a line, and once it holds rows of the
// purchase its condition box keeps the supplier (the entry is locked).
// The picker's 刷新 lists again by its conditions and 查询条件 asks them.
TEST_P(BillSourceRows, AReturnTakesWhatIsLeftAndKeepsItsSupplier)
{
    const int bought = purchase({{goods[0], 10}, {goods[1], 10}})->dcode();
    ASSERT_GT(bought, 0);

    // The first return takes 4 of the first line.
    TfrmBillParent* first = newBill(6);
    first->document().setHeadValue(hfWarehouse, kStore);
    ASSERT_TRUE(pick(*first, bought, [](TfrmGetBillByVchType& p) {
        p.Detail_GenGrid->Model().SetCell(158, 2, u"F"_qs);
        return true;
    })) << messages.all().toStdString();
    EXPECT_EQ(key(*first, 1), goods[0]);
    EXPECT_TRUE(key(*first, 2).isEmpty());
    first->document().mainGrid().SetCell(311, 1, u"4"_qs);
    for (const int kind : {385, 396, 387})
        first->document().mainGrid().SetCell(kind, 1, u"20.00"_qs);
    ASSERT_TRUE(first->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(stockOf(goods[0]), 6);

    TfrmBillParent* second = newBill(6);
    second->document().setHeadValue(hfWarehouse, kStore);
    QList<Line> shown;
    bool supplierEntry = false;
    ASSERT_TRUE(pick(*second, bought, [&](TfrmGetBillByVchType& p) {
        shown = linesOf(p);
        return true;
    })) << messages.all().toStdString();
    EXPECT_EQ(shown, (QList<Line>{{codes[0], 10, 4, true}, {codes[1], 10, 0, true}}));
    EXPECT_EQ(key(*second, 1), goods[0]);
    EXPECT_DOUBLE_EQ(qty(*second, 1), 6);
    EXPECT_EQ(key(*second, 2), goods[1]);
    EXPECT_DOUBLE_EQ(qty(*second, 2), 10);
    ASSERT_TRUE(second->document().returnFromSource());
    // The return keeps the purchase's partner, employee, department and store.
    for (const int field : {hfPartner, hfEmployee, hfDepartment, hfWarehouse}) {
        SCOPED_TRACE(field);
        controls::TLabelBtnEdit* edit = second->headPicker(field);
        if (!edit || !second->document().formLayout().head[size_t(field)].visible)
            continue;
        EXPECT_TRUE(edit->ReadOnly());
        EXPECT_FALSE(edit->BtnEnabled());
        EXPECT_FALSE(edit->RunSelectBasic);
    }
    EXPECT_FALSE(second->headPicker(hfNumber)->ReadOnly()) << "a return keeps its own number";

    // Asked again, the supplier is shown and cannot be changed.
    test::whenModal<forms::TfrmCondBox>([&](forms::TfrmCondBox& box) {
        for (QWidget* c : box.createdControls())
            if (auto* e = dynamic_cast<controls::TCustomLabelBtnEdit*>(c); e && e->Binding().BasicType == btStype)
                supplierEntry = !c->isEnabled();
        box.btnCancelClick();
    });
    EXPECT_FALSE(second->LoadFromOther());
    EXPECT_TRUE(supplierEntry);

    // In the picker: 刷新 by another supplier lists nothing, by the purchase's
    // supplier the purchase again; 查询条件 confirmed lists by what it holds.
    TfrmBillParent* third = newBill(6);
    QList<int> counts;
    pick(*third, bought, [&](TfrmGetBillByVchType& p) {
        p.Conditions.set(btBtype, kCustomer);
        p.btnRefresh->click();
        counts.append(rowOf(p, bought));
        p.Conditions.set(btBtype, kSupplier);
        p.btnRefresh->click();
        counts.append(rowOf(p, bought) > 0 ? 1 : 0);
        test::whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { box.btnOKClick(); });
        p.btnQueryCond->click();
        counts.append(rowOf(p, bought) > 0 ? 1 : 0);
        return false;
    });
    EXPECT_EQ(counts, (QList<int>{0, 1, 1}));
}

// 选单's copy runs its before-hook once the bill is chosen (refusing,
// nothing is copied) and its after-hook once the rows are in. An order of another customer and store
// brings what follows them: the rows entered before move to the order's
// store, and the price level is the order's customer's.
TEST_P(BillSourceRows, TheHooksRunAroundTheCopyAndAnOrdersPartnerAndStoreFollowIt)
{
    const QString other = sqlValue(u"SELECT MIN(dataid) FROM ction WHERE dataid <> :p1 AND child = 0 AND deled = 0 "
                                   "AND dataid NOT LIKE '9999%' AND ysprice <> (SELECT ysprice FROM ction WHERE dataid = :p1)"_qs,
                                   {kCustomer})
                              .toString();
    ASSERT_FALSE(other.isEmpty());
    const QString firstStore = u"0000000001"_qs;
    ASSERT_NE(firstStore, kStore);
    const int order = storedOrder(151, u"XSDD-OTHER-1"_qs, {{goods[0], 2}}, 9, other, kStore);
    ASSERT_GT(order, 0);
    TfrmBillParent* sale = newBill(11);
    BillDocument& doc = sale->document();
    doc.setHeadValue(hfPartner, kCustomer);
    doc.setHeadValue(hfWarehouse, firstStore);
    auto& grid = doc.mainGrid();
    grid.SetCell(doc.formLayout().main.key.idKind, 1, goods[1]);
    grid.SetCell(311, 1, u"1"_qs);
    grid.SetDataCell(48, 1, firstStore);

    int after = 0;
    sale->actions().hooks.beforeLoadFromOther = [](BillActions::Action, int, bool& allow, int) { allow = false; };
    EXPECT_FALSE(pick(*sale, order, [](TfrmGetBillByVchType&) { return true; }));
    EXPECT_TRUE(key(*sale, 2).isEmpty());
    EXPECT_EQ(doc.headValue(hfPartner), kCustomer);
    sale->actions().InitHooks();
    const BillActions::Hook shown = sale->actions().hooks.afterLoadFromOther;
    sale->actions().hooks.afterLoadFromOther = [&](BillActions::Action a, int d, bool& allow, int b) {
        ++after;
        shown(a, d, allow, b);
    };
    ASSERT_TRUE(pick(*sale, order, [](TfrmGetBillByVchType&) { return true; })) << messages.all().toStdString();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(doc.headValue(hfPartner), other);
    EXPECT_EQ(doc.headValue(hfWarehouse), kStore);
    EXPECT_EQ(key(*sale, 2), goods[0]);
    EXPECT_EQ(grid.GetDataCell(48, 1), kStore) << "the row entered before follows the order's store";
    EXPECT_EQ(sale->rowFill().partnerPriceLevel, dm().GetUnitYsPrice(other));
}

// With two units (option 33) an order row entered in the goods' second unit
// (a box of 12) comes into the purchase in boxes at the box price; posted,
// the purchase brings the pieces in.
TEST_P(BillSourceRows, WithTwoUnitsARowOfTheSecondUnitComesInThatUnit)
{
    sql(QStringLiteral("UPDATE gtion SET Unit_pec1 = 1200000000, unit_mc2 = '箱' WHERE dataid = '%1'").arg(goods[0]));
    const bool option33 = dm().SysOption(33);
    dm().tables().setSysOption(33, true);
    const auto restore = qScopeGuard([&] {
        dm().tables().setSysOption(33, option33);
        sql(QStringLiteral("UPDATE gtion SET Unit_pec1 = 100000000 WHERE dataid = '%1'").arg(goods[0]));
    });
    const int order = storedOrder(150, u"CGDD-BOX-1"_qs, {{goods[0], 24}}, 5, kSupplier, kStore, 2);
    ASSERT_GT(order, 0);
    TfrmBillParent* buy = newBill(34);
    buy->document().setHeadValue(hfPartner, kSupplier);
    buy->document().setHeadValue(hfWarehouse, kStore);
    ASSERT_TRUE(pick(*buy, order, [](TfrmGetBillByVchType&) { return true; })) << messages.all().toStdString();
    auto& grid = buy->document().mainGrid();
    EXPECT_EQ(key(*buy, 1), goods[0]);
    EXPECT_DOUBLE_EQ(qty(*buy, 1), 2);
    EXPECT_EQ(grid.GetDataCell(6, 1), u"箱");
    EXPECT_EQ(grid.GetDataCell(158, 1), u"0");
    EXPECT_DOUBLE_EQ(grid.GetDataCell(361, 1).toDouble(), 60);
    EXPECT_DOUBLE_EQ(grid.GetDataCell(385, 1).toDouble(), 120);
    ASSERT_TRUE(buy->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(stockOf(goods[0]), 24);
    EXPECT_DOUBLE_EQ(stored(u"SELECT ABS(toqty) FROM cddraftorder WHERE dcode = :p1"_qs, {order}), 24);
}

// With option 78 a sale taken from a sales order brings the gift lines of
// the goods it took: 1 of the gift per 10 sold, 20 taken give 2; the post
// takes the gifts out of the store with the sale.
TEST_P(BillSourceRows, ASaleTakenFromAnOrderBringsItsGifts)
{
    purchase({{goods[0], 30}, {goods[1], 5}});
    sql(QStringLiteral("INSERT INTO Sale_Gifts (scid, gtionqty, zdataid, ztypeqty, begindate, enddate) "
                       "VALUES ('%1', 1000000000, '%2', 100000000, '2000-01-01', '2099-12-31')")
            .arg(goods[0], goods[1]));
    const bool option78 = dm().SysOption(78);
    dm().tables().setSysOption(78, true);
    const auto restore = qScopeGuard([&] {
        dm().tables().setSysOption(78, option78);
        sql(QStringLiteral("DELETE FROM Sale_Gifts WHERE scid = '%1'").arg(goods[0]));
    });
    const int order = storedOrder(151, u"XSDD-GIFT-1"_qs, {{goods[0], 20}}, 9, kCustomer, kStore);
    ASSERT_GT(order, 0);
    TfrmBillParent* sale = newBill(11);
    sale->document().setHeadValue(hfPartner, kCustomer);
    sale->document().setHeadValue(hfWarehouse, kStore);
    ASSERT_TRUE(pick(*sale, order, [](TfrmGetBillByVchType&) { return true; })) << messages.all().toStdString();
    auto& gifts = sale->document().otherGrid();
    EXPECT_EQ(gifts.GetDataCell(13, 1), goods[1]);
    EXPECT_DOUBLE_EQ(gifts.GetDataCell(311, 1).toDouble(), 2);
    EXPECT_TRUE(gifts.GetDataCell(13, 2).isEmpty());
    ASSERT_TRUE(sale->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(stored(u"SELECT qty FROM dly WHERE dcode = :p1 AND usedtype = 5 AND scid = :p2"_qs, {sale->dcode(), goods[1]}), -2);
    EXPECT_DOUBLE_EQ(stockOf(goods[1]), 3);
    EXPECT_DOUBLE_EQ(stockOf(goods[0]), 10);
}

// With batches kept (option 64) a goods that keeps batches taken from an
// order into a purchase asks for its batch before the save, as a picked one
// does; nothing is posted without it.
TEST_P(BillSourceRows, ACopiedRowOfABatchGoodsAsksForItsBatch)
{
    sql(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = '%1'").arg(goods[0]));
    const bool option64 = dm().SysOption(64);
    dm().tables().setSysOption(64, true);
    const auto restore = qScopeGuard([&] {
        dm().tables().setSysOption(64, option64);
        sql(QStringLiteral("UPDATE gtion SET hz_pz = 0 WHERE dataid = '%1'").arg(goods[0]));
    });
    const int order = storedOrder(150, u"CGDD-BATCH-1"_qs, {{goods[0], 3}}, 5, kSupplier, kStore);
    ASSERT_GT(order, 0);
    TfrmBillParent* buy = newBill(34);
    buy->document().setHeadValue(hfPartner, kSupplier);
    buy->document().setHeadValue(hfWarehouse, kStore);
    ASSERT_TRUE(pick(*buy, order, [](TfrmGetBillByVchType&) { return true; })) << messages.all().toStdString();
    EXPECT_EQ(buy->document().mainGrid().GetLineTracking(1).batchMode, 1);
    messages.shown.clear();
    EXPECT_FALSE(buy->SaveCurrentBill());
    EXPECT_EQ(messages.last(), serverMessage(dm(), 6039, {1, sqlValue(u"SELECT wh_mc FROM gtion WHERE dataid = :p1"_qs, {goods[0]})}))
        << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(stockOf(goods[0]), 0);
}

// A sale whose layout hides the tax amount takes an order's remainder with
// the tax of that remainder, worked out again from the rate: 1 of 2 at
// 18.50 and 13% carries 2.41, not the 4.81 of the order row.
TEST_P(BillSourceRows, AHiddenTaxIsWorkedOutAgainForTheRemainderTaken)
{
    const int order = storedOrder(151, u"XSDD-TAX-1"_qs, {{goods[0], 2}}, 18.5, kCustomer, kStore);
    ASSERT_GT(order, 0);
    sql(QStringLiteral("UPDATE cddraftorder SET tax = 1300000000, HS_price = 2090500000, HS_total = 48100, CJ_total = 418100, "
                       "toqty = 100000000 WHERE dcode = %1")
            .arg(order));
    const QString column = u"FROM J_Dj_col WHERE billstyle = 11 AND SJ_dq = 0 AND columnno = 37"_qs;
    const int visible = sqlValue(u"SELECT visible "_qs + column).toInt();
    ASSERT_EQ(visible, 1);
    sql(u"UPDATE J_Dj_col SET visible = 0 WHERE billstyle = 11 AND SJ_dq = 0 AND columnno = 37"_qs);
    const auto restore = qScopeGuard(
        [&] { sql(u"UPDATE J_Dj_col SET visible = 1 WHERE billstyle = 11 AND SJ_dq = 0 AND columnno = 37"_qs); });
    TfrmBillParent* sale = newBill(11);
    sale->document().setHeadValue(hfPartner, kCustomer);
    ASSERT_TRUE(pick(*sale, order, [](TfrmGetBillByVchType&) { return true; })) << messages.all().toStdString();
    auto& grid = sale->document().mainGrid();
    EXPECT_DOUBLE_EQ(qty(*sale, 1), 1);
    EXPECT_NEAR(grid.GetDataCell(386, 1).toDouble(), 2.41, 0.005);
    EXPECT_NEAR(grid.GetDataCell(385, 1).toDouble(), 18.5, 0.005);
}

// A material return (167) takes back the rows of a posted material issue
// (166) through 选单: the picker lists the issue, its rows come in, and the
// posted return brings the goods back into the store at the issue's cost.
TEST_P(BillSourceRows, AMaterialReturnTakesTheRowsOfItsIssue)
{
    purchase({{goods[0], 10}});
    TfrmBillParent* issue = newBill(166);
    ASSERT_TRUE(issue) << messages.all().toStdString();
    BillDocument& doc = issue->document();
    doc.setHeadValue(hfWarehouse, kStore);
    auto& grid = doc.mainGrid();
    grid.SetCell(doc.formLayout().main.key.idKind, 1, goods[0]);
    grid.SetCell(311, 1, u"4"_qs);
    doc.state().noteChange();
    ASSERT_TRUE(issue->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(issue->billStatus(), bsPosted);
    EXPECT_DOUBLE_EQ(stockOf(goods[0]), 6);

    TfrmBillParent* back = newBill(167);
    ASSERT_TRUE(back) << messages.all().toStdString();
    ASSERT_TRUE(back->acLoadFromOther->isVisible());
    back->document().setHeadValue(hfWarehouse, kStore);
    QString title;
    test::whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { box.btnOKClick(); });
    test::whenModal<TfrmGetBillByVchType>([&](TfrmGetBillByVchType& p) {
        title = p.windowTitle();
        const int row = rowOf(p, issue->dcode());
        EXPECT_FALSE(p.Detail_GenGrid) << "one source type, the whole bill";
        if (row > 0)
            p.MainGrid->SetCurrentRow(row);
        (row > 0 ? p.btnSelected : p.btnCancel)->click();
    });
    ASSERT_TRUE(back->LoadFromOther()) << messages.all().toStdString();
    EXPECT_TRUE(title.endsWith(dm().tables().billStyleName(166))) << title.toStdString();
    EXPECT_EQ(back->document().sourceBillstyle(), 166);
    EXPECT_EQ(key(*back, 1), goods[0]);
    EXPECT_DOUBLE_EQ(qty(*back, 1), 4);
    ASSERT_TRUE(back->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(stockOf(goods[0]), 10);
    EXPECT_DOUBLE_EQ(
        sqlValue(u"SELECT COALESCE(SUM(total), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"_qs, {goods[0], kStore}).toDouble() / 1e4,
        50);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillSourceRows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
