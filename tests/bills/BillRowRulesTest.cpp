// The rows and controls of particular bill types, through the real window
// and a real server on both engines: the fee item rows of a fee allocation,
// 指定成本 of an other issue and the cost it lets be typed, the header lock
// of a bill that is only looked at, and the settled lines of a delivery
// settlement picked by a double click on the settled amount.
#include "BillFixture.h"
#include "basedata/BaseDataFixture.h"

#include "common/format/NumberFormat.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "db/procedures/system/SysValues.h"
#include "session/messages/Messages.h"
#include "modules/basedata/TfrmSelectFeeItem.h"
#include "modules/bills/BillCustomItems.h"
#include "modules/bills/BillDeliverySettle.h"
#include "modules/bills/BillHeaderLock.h"
#include "modules/bills/BillSettlement.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::TestEngine;

namespace {

class BillRowRulesTest : public test::BillWindowTest {
protected:
    void TearDown() override
    {
        BillWindowTest::TearDown();
        for (const QString& statement : undo)
            sql(statement);
    }
    // A layout change of the account set, set back after the test.
    void changeLayout(const QString& statement, const QString& back)
    {
        sql(back);
        sql(statement);
        undo.prepend(back);
    }
    // The second grid of a delivery settlement (24) with the delivery bills'
    // columns, for the length of the test.
    void deliverySettlementLayout()
    {
        changeLayout(u"UPDATE J_Dj_style SET SJZD = '10100' WHERE billstyle = 24"_qs,
                     u"UPDATE J_Dj_style SET SJZD = '10000' WHERE billstyle = 24"_qs);
        changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset) VALUES "
                     "(24, 1, 86, '单内编', 1, 'dcode', 0, 0), (24, 1, 87, '单据类型', 2, 'billstyle', 0, 0), "
                     "(24, 1, 29, '金额', 3, 'VchTotal', 1, 0), (24, 1, 88, '金额1', 4, 'total1', 1, 0), "
                     "(24, 1, 89, '金额2', 5, 'JieTotal', 1, 0)"_qs,
                     u"DELETE FROM J_Dj_col WHERE billstyle = 24 AND SJ_dq = 1"_qs);
    }
    billgrid::GeneralWGridModel& other() { return window->OtherGrid->Model(); }

    QStringList undo;
};

// Picks the fee item of `code` in the fee item picker once it shows.
void chooseFeeItem(const QString& code)
{
    test::whenModal<basedata::TfrmSelectFeeItem>([code](basedata::TfrmSelectFeeItem& w) {
        for (int r = 1; r <= w.rowCount(); ++r)
            if (w.cell(u"字符串1"_qs, r) == code) {
                w.MainGrid->SetCurrentRow(r);
                w.btnSelected->click();
                return;
            }
        ADD_FAILURE() << "no fee item " << code.toStdString();
        w.btnCancel->click();
    });
}

} // namespace

TEST_P(BillRowRulesTest, AFeeAllocationRowTakesAFeeItemIntoItsAccountColumns)
{
    sql(u"DELETE FROM J_Fyzu_lx"_qs);
    sql(u"INSERT INTO J_Fyzu_lx (acode, wh_mc, isTax) VALUES ('F01', '运费', 1), ('F02', '保险费', 0)"_qs);
    const QString freight = sqlValue(u"SELECT dataid FROM J_Fyzu_lx WHERE acode = 'F01'"_qs).toString();
    const QString insurance = sqlValue(u"SELECT dataid FROM J_Fyzu_lx WHERE acode = 'F02'"_qs).toString();
    for (int billstyle : {160, 165}) {
        SCOPED_TRACE(billstyle);
        open(billstyle);
        // The code cell and the name cell both pick; the taxable flag goes
        // to 字符串4 and the row counts one piece.
        chooseFeeItem(u"F01"_qs);
        main().SelectBasicRecord(QString(), 54, 1);
        chooseFeeItem(u"F02"_qs);
        main().SelectBasicRecord(QString(), 55, 2);
        const struct {
            int row;
            QString id, code, name, taxable;
        } expected[] = {{1, freight, u"F01"_qs, u"运费"_qs, u"1"_qs}, {2, insurance, u"F02"_qs, u"保险费"_qs, u"0"_qs}};
        for (const auto& e : expected) {
            EXPECT_EQ(main().GetCell(56, e.row), e.id) << e.row;
            EXPECT_EQ(main().GetCell(54, e.row), e.code) << e.row;
            EXPECT_EQ(main().GetCell(55, e.row), e.name) << e.row;
            EXPECT_EQ(main().GetCell(175, e.row), e.taxable) << e.row;
            EXPECT_EQ(main().GetCell(311, e.row), u"1") << e.row;
        }
        // 取消 in the picker leaves the row as it was.
        test::whenModal<basedata::TfrmSelectFeeItem>([](basedata::TfrmSelectFeeItem& w) { w.btnCancel->click(); });
        main().SelectBasicRecord(QString(), 54, 1);
        EXPECT_EQ(main().GetCell(54, 1), u"F01");
        EXPECT_EQ(main().GetCell(56, 1), freight);
        // A viewed bill picks nothing (no picker opens).
        window->document().state().setEditMode(emViewing);
        window->RefreshCommands();
        main().SelectBasicRecord(QString(), 54, 3);
        EXPECT_TRUE(main().GetCell(56, 3).isEmpty());
    }
    sql(u"DELETE FROM J_Fyzu_lx"_qs);
}

TEST_P(BillRowRulesTest, SetCostOfAnOtherIssueLetsThePriceBeTypedAndGoesWithTheBill)
{
    // Without the cost given by hand the layout keeps the price closed.
    changeLayout(u"UPDATE J_Dj_col SET Readonly = 1 WHERE billstyle = 141 AND SJ_dq = 0 AND columnno = 28"_qs,
                 u"UPDATE J_Dj_col SET Readonly = 0 WHERE billstyle = 141 AND SJ_dq = 0 AND columnno = 28"_qs);
    open(141);
    QCheckBox* box = window->cbSetCost;
    ASSERT_TRUE(box->isVisibleTo(window));
    EXPECT_EQ(box->text(), u"指定成本");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(window->editMode(), emNew);
    for (int kind : {361, 362, 363})
        EXPECT_FALSE(main().CanModifyKind(kind)) << kind;

    box->click();
    for (int kind : {361, 362, 363})
        EXPECT_TRUE(main().CanModifyKind(kind)) << kind;
    EXPECT_EQ(window->editMode(), emChanged);
    TBillTitleData title;
    window->document().fillTitle(title);
    EXPECT_EQ(title.XJ_JS, 1);
    // Unticked on a new bill: the price is closed again and nothing is set.
    box->click();
    EXPECT_FALSE(main().CanModifyKind(361));
    window->document().fillTitle(title);
    EXPECT_EQ(title.XJ_JS, 0);

    // Where issues are costed together the box is not shown.
    db::writeSysValue(*demo->db, u"UseSameCostMode"_qs, u"1"_qs, db::SysValueSide::Finance);
    open(141);
    const bool shownUnderSameCost = window->cbSetCost->isVisibleTo(window);
    db::writeSysValue(*demo->db, u"UseSameCostMode"_qs, u"0"_qs, db::SysValueSide::Finance);
    EXPECT_FALSE(shownUnderSameCost);
    // Another issue type has no such box.
    open(139);
    EXPECT_FALSE(window->cbSetCost->isVisibleTo(window));
}

// A posted other issue stored with its cost given by hand keeps 指定成本
// ticked and disabled when it is opened for change, also after the first
// edit; one stored without keeps the box clickable while it is changed.
TEST_P(BillRowRulesTest, APostedIssueWithASetCostKeepsTheBoxDisabledWhenChanged)
{
    db::SqlQuery q(*demo->db,
                   u"SELECT k.scid, k.ccid FROM sckgoods k JOIN gtion g ON g.dataid = k.scid "
                   "WHERE k.qty >= 500000000 AND g.hz_pz = 0 AND k.ccid NOT LIKE '99999%' ORDER BY k.scid, k.ccid"_qs);
    q.exec();
    ASSERT_TRUE(q.next());
    const QString goods = q.text(0), store = q.text(1);
    const bool option21 = dm().SysOption(21);
    dm().tables().setSysOption(21, false);
    const auto restore = qScopeGuard([&] { dm().tables().setSysOption(21, option21); });
    for (const bool setCost : {true, false}) {
        SCOPED_TRACE(setCost);
        open(141);
        ASSERT_TRUE(window->cbSetCost->isVisibleTo(window));
        BillDocument& doc = window->document();
        doc.setHeadValue(hfWarehouse, store);
        main().SetCell(doc.formLayout().main.key.idKind, 1, goods);
        main().SetCell(311, 1, u"1"_qs);
        if (setCost) {
            window->cbSetCost->click();
            main().SetCell(361, 1, u"3.00"_qs);
            main().SetCell(385, 1, u"3.00"_qs);
        }
        doc.state().noteChange();
        ASSERT_TRUE(window->SaveCurrentBill()) << messages.all().toStdString();
        ASSERT_EQ(window->billStatus(), bsPosted);
        const int issue = window->dcode();
        delete window;
        window = OpenBill(dm(), issue, false, false);
        ASSERT_TRUE(window) << messages.all().toStdString();
        QCheckBox* box = window->cbSetCost;
        EXPECT_EQ(box->isChecked(), setCost);
        EXPECT_FALSE(box->isEnabled()) << "viewed";
        ASSERT_TRUE(window->BeginModify()) << messages.all().toStdString();
        EXPECT_EQ(box->isChecked(), setCost);
        EXPECT_EQ(box->isEnabled(), !setCost);
        main().CellEdited(311, 1, u"2"_qs);
        ASSERT_EQ(window->editMode(), emChanged);
        EXPECT_EQ(box->isEnabled(), !setCost) << "after the first edit";
    }
}

TEST(BillHeaderLockRules, SetCostIsClickableOnNewBillsAndDraftsAndNeverUntickedOnAStoredCost)
{
    const struct {
        BillStatus status;
        EditMode mode;
        bool readOnly, costSpecified, ticked, enabled;
    } cases[] = {
        {bsNew, emNew, false, false, true, true},
        {bsDraft, emModifying, false, false, true, true},
        {bsDraft, emViewing, true, false, false, false},
        // A posted bill being changed that was stored without a set cost.
        {bsPosted, emChanged, false, false, true, true},
        // Stored with a set cost: it can no longer be taken back.
        {bsPosted, emChanged, false, true, true, false},
        {bsPosted, emModifying, false, true, true, false},
        {bsPosted, emModifying, false, false, false, true},
        {bsPosted, emViewing, true, false, false, false},
        {bsInAudit, emModifying, false, false, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setCostEnabled(c.status, c.mode, c.readOnly, c.costSpecified, c.ticked), c.enabled)
            << int(c.status) << "/" << int(c.mode) << " ticked " << c.ticked << " stored " << c.costSpecified;
}

TEST_P(BillRowRulesTest, AViewedBillLocksTheHeaderButtonsTypingAndGrids)
{
    // 收款账户 of a receipt closed by its layout keeps its button off even
    // on a new bill; the other fields open.
    changeLayout(u"UPDATE J_Dj_head SET Readonly = 1 WHERE billstyle = 4 AND head_ord = 22"_qs,
                 u"UPDATE J_Dj_head SET Readonly = 0 WHERE billstyle = 4 AND head_ord = 22"_qs);
    open(4);
    ASSERT_NE(window->headPicker(hfAccount), nullptr);
    EXPECT_FALSE(window->headPicker(hfAccount)->BtnEnabled());
    EXPECT_FALSE(window->headPicker(hfAccount)->RunSelectBasic);
    EXPECT_TRUE(window->headPicker(hfAccount)->ReadOnly());
    EXPECT_TRUE(window->headPicker(hfPartner)->BtnEnabled());
    EXPECT_TRUE(window->headPicker(hfPartner)->RunSelectBasic);
    EXPECT_TRUE(window->HeaderEditable());

    // A posted sale shown: every button, typing and both grids are locked.
    delete window;
    window = OpenBill(dm(), storedBill(11, 2), false, false);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    ASSERT_EQ(window->editMode(), emViewing);
    EXPECT_FALSE(window->HeaderEditable());
    for (int field : {hfNumber, hfPartner, hfWarehouse, hfDepartment, hfEmployee, hfSummary}) {
        controls::TLabelBtnEdit* p = window->headPicker(field);
        ASSERT_NE(p, nullptr) << field;
        EXPECT_FALSE(p->BtnEnabled()) << field;
        EXPECT_TRUE(p->ReadOnly()) << field;
        EXPECT_FALSE(p->RunSelectBasic) << field;
    }
    EXPECT_FALSE(window->headEdit(hfBillDate)->isEnabled());
    EXPECT_TRUE(window->MainGrid->Model().ReadOnly());
    EXPECT_TRUE(window->OtherGrid->Model().ReadOnly());
    // Enter in the partner field opens no picker and changes nothing.
    const QString partner = window->document().headValue(hfPartner);
    window->headEdit(hfPartner)->setText(u"C002"_qs);
    window->PickHeaderField(hfPartner);
    EXPECT_EQ(window->document().headValue(hfPartner), partner);

    // A new bill in the same window opens them again.
    ASSERT_TRUE(window->StartNewBill());
    EXPECT_TRUE(window->HeaderEditable());
    EXPECT_TRUE(window->headPicker(hfPartner)->BtnEnabled());
    EXPECT_FALSE(window->headPicker(hfPartner)->ReadOnly());
    EXPECT_TRUE(window->headEdit(hfBillDate)->isEnabled());
    EXPECT_FALSE(window->MainGrid->Model().ReadOnly());
}

TEST_P(BillRowRulesTest, ADeliverySettlementPicksTheSettledLinesOfEachDeliveryBill)
{
    // The settlement's second grid lists delivery bills with their open and
    // settled amounts (the settlement list fills it; here the test does).
    deliverySettlementLayout();
    // A stored sale stands for the delivery bill: its goods lines are listed.
    const int delivery = storedBill(11, 2);
    QList<double> amounts;
    {
        db::SqlQuery q(*demo->db, u"SELECT ABS(CJ_total) FROM dly WHERE dcode = :p1 AND scid <> '' ORDER BY dj_jlid"_qs);
        q.bind(u"p1"_qs, delivery);
        q.exec();
        while (q.next())
            amounts.append(q.value(0).toDouble() / 10000); // money at four decimals
    }
    ASSERT_GE(amounts.size(), 2);
    open(24);
    ASSERT_TRUE(window->grpOther->isVisibleTo(window));
    other().SetDataCell(97, 1, QString::number(delivery));
    other().SetDataCell(98, 1, u"11"_qs);
    other().SetDataCell(385, 1, u"5000"_qs);
    other().SetDataCell(418, 1, u"5000"_qs);
    other().SetDataCell(97, 2, u"777"_qs);
    other().SetDataCell(98, 2, u"52"_qs);
    other().SetDataCell(385, 2, u"50"_qs);
    other().SetDataCell(418, 2, u"50"_qs);
    // A row without a bill type and amount is passed over.
    bool handled = false;
    window->rowFill().otherGridDblClickCol(419, 3, handled);
    EXPECT_FALSE(handled);
    SideLines& settled = window->document().sideLines(false, false);

    // The price adjustment row is settled whole, then taken back.
    window->rowFill().otherGridDblClickCol(419, 2, handled);
    EXPECT_TRUE(handled);
    EXPECT_DOUBLE_EQ(other().GetCell(419, 2).toDouble(), 50);
    ASSERT_EQ(settled.size(), 1);
    EXPECT_EQ(settled[0][1], u"777");
    EXPECT_EQ(settled[0][2], u"99999");
    EXPECT_EQ(settled[0][3], u"0");
    EXPECT_DOUBLE_EQ(settled[0][4].toDouble(), 50);
    window->rowFill().otherGridDblClickCol(419, 2, handled);
    EXPECT_TRUE(other().GetCell(419, 2).trimmed().isEmpty() || other().GetCell(419, 2).toDouble() == 0);
    EXPECT_TRUE(settled[0][1].isEmpty());

    // The delivery bill's lines: the first and the last ticked.
    int listed = 0;
    test::whenModal<TfrmVchSendJie>([&](TfrmVchSendJie& w) {
        listed = w.lineCount();
        w.toggle(1);
        w.toggle(listed);
        w.GBitbtn1->click();
    });
    window->rowFill().otherGridDblClickCol(419, 1, handled);
    EXPECT_TRUE(handled);
    ASSERT_EQ(listed, amounts.size());
    EXPECT_NEAR(other().GetCell(419, 1).toDouble(), amounts.first() + amounts.last(), 0.0001);
    QStringList lines;
    for (const auto& l : settled)
        if (!l[1].isEmpty())
            lines << l[1] + u'/' + QString::number(l[4].toDouble());
    EXPECT_EQ(lines,
              (QStringList{QString::number(delivery) + u'/' + QString::number(amounts.first()),
                           QString::number(delivery) + u'/' + QString::number(amounts.last())}));

    // Opened again the choice is ticked; the first line untick leaves the last.
    QStringList ticked;
    test::whenModal<TfrmVchSendJie>([&](TfrmVchSendJie& w) {
        for (int r = 1; r <= w.lineCount(); ++r)
            ticked << w.maingrid->Model().GetCell(158, r);
        w.toggle(1);
        w.GBitbtn1->click();
    });
    window->rowFill().otherGridDblClickCol(419, 1, handled);
    ASSERT_EQ(ticked.size(), amounts.size());
    EXPECT_EQ(ticked.first(), u"T");
    EXPECT_EQ(ticked.last(), u"T");
    EXPECT_NEAR(other().GetCell(419, 1).toDouble(), amounts.last(), 0.0001);
    int left = 0;
    for (const auto& l : settled)
        left += l[1] == QString::number(delivery) ? 1 : 0;
    EXPECT_EQ(left, 1);

    // 取消 changes nothing.
    test::whenModal<TfrmVchSendJie>([](TfrmVchSendJie& w) {
        w.toggle(2);
        w.GBitbtn2->click();
    });
    window->rowFill().otherGridDblClickCol(419, 1, handled);
    EXPECT_NEAR(other().GetCell(419, 1).toDouble(), amounts.last(), 0.0001);
}

// 结算税率 of a delivery settlement, shown for 24 only: typed into the bill
// and checked with the allocation, nothing settled and a rate outside
// 0 .. 100 refused with their texts, the ends and an empty rate passing;
// the save refuses a bad rate before anything reaches the server.
TEST_P(BillRowRulesTest, ADeliverySettlementChecksItsSettlementTaxRateWithTheAllocation)
{
    deliverySettlementLayout();
    open(11);
    EXPECT_FALSE(window->pnlTax->isVisibleTo(window));
    open(24);
    ASSERT_TRUE(window->pnlTax->isVisibleTo(window));
    const QString badRate = u"您录入的结算税率有误，结算税率值应在(0-100)之间。"_qs;
    struct Case {
        const char16_t* settled;
        const char16_t* rate;
        QString told;
    };
    const Case cases[] = {
        {u"", u"17", u"款项没有作任何结算分配，请先进行分配！"_qs},
        {u"50", u"101", badRate},
        {u"50", u"-0.5", badRate},
        {u"50", u"0", {}},
        {u"50", u"100", {}},
        {u"50", u"", {}},
    };
    auto typeRate = [&](const QString& rate) {
        window->edittax->selectAll();
        QTest::keyClick(window->edittax, Qt::Key_Backspace);
        QTest::keyClicks(window->edittax, rate);
    };
    other().SetDataCell(97, 1, u"777"_qs);
    other().SetDataCell(98, 1, u"52"_qs);
    other().SetDataCell(385, 1, u"50"_qs);
    other().SetDataCell(418, 1, u"50"_qs);
    for (const Case& c : cases) {
        other().SetDataCell(419, 1, QString::fromUtf16(c.settled));
        typeRate(QString::fromUtf16(c.rate));
        EXPECT_EQ(window->document().settlementTaxRate(), QString::fromUtf16(c.rate));
        messages.shown.clear();
        EXPECT_EQ(bills::checkSettlementSplit(window->document(), true), c.told.isEmpty()) << QString::fromUtf16(c.rate).toStdString();
        EXPECT_EQ(messages.all(), c.told);
    }
    EXPECT_EQ(window->editMode(), bills::emChanged) << "a typed rate changes the bill";

    other().SetDataCell(419, 1, u"50"_qs);
    typeRate(u"150"_qs);
    window->document().setHeadValue(bills::hfPartner, u"0000000001"_qs);
    window->document().setHeadValue(bills::hfWarehouse, u"0000000003"_qs);
    const qint64 before = sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24"_qs).toLongLong();
    messages.shown.clear();
    EXPECT_FALSE(window->SaveCurrentBill());
    EXPECT_TRUE(messages.contains(badRate)) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 24"_qs).toLongLong(), before);
}

// The receivable part of a delivery settlement, for 24 only: the customer's
// current receivable shown when he is picked, the panel of the receivable used to settle kept hidden, its amount
// enabled only while 用应收款结算 is ticked and counted in 合计 and
// 可分配金额 as the grid's totals and the leaving of the field count it.
TEST_P(BillRowRulesTest, ADeliverySettlementShowsTheCustomersReceivableAndCountsTheReceivableUsed)
{
    deliverySettlementLayout();
    open(11);
    EXPECT_FALSE(window->btypear->isVisibleTo(window));
    open(24);
    ASSERT_TRUE(window->btypear->isVisibleTo(window));
    EXPECT_FALSE(window->pnlBtypeCheck->isVisibleTo(window));
    EXPECT_TRUE(window->btypear2->text().isEmpty()) << "no customer yet";
    EXPECT_FALSE(window->btypeedit->isEnabled());
    window->btypecheck->click();
    EXPECT_TRUE(window->btypeedit->isEnabled());
    window->btypecheck->click();
    EXPECT_FALSE(window->btypeedit->isEnabled());

    // The customer picked as the clerk does it: his receivable as the
    // partners' table keeps it.
    const QString customer = u"0000000001"_qs;
    auto receivable = [&](const QString& partner) {
        return RoundTo4Str(sqlValue(u"SELECT SKTOTAL FROM ction WHERE dataid = :p1"_qs, {partner}).toLongLong() / 10000.0);
    };
    ASSERT_NE(receivable(customer), u"0"_qs) << "the customer owes something";
    // 300 of the receivable used (typed into the hidden field, which does
    // not change the bill), goods of 1000 (1170 with tax), 800 settled.
    window->btypecheck->click();
    QTest::keyClicks(window->btypeedit, u"300"_qs);
    EXPECT_EQ(window->document().settledReceivable(), u"300"_qs);
    EXPECT_NE(window->editMode(), bills::emChanged);

    window->headEdit(hfPartner)->setText(sqlValue(u"SELECT ACode FROM ction WHERE dataid = :p1"_qs, {customer}).toString());
    window->PickHeaderField(hfPartner);
    ASSERT_EQ(window->document().headValue(hfPartner), customer) << messages.all().toStdString();
    EXPECT_EQ(window->btypear2->text(), receivable(customer));
    const QString goods = sqlValue(u"SELECT MIN(dataid) FROM gtion WHERE child = 0 AND dataid <> '00000'"_qs).toString();
    main().SetDataCell(13, 1, goods);
    main().SetDataCell(385, 1, u"1000"_qs);
    main().SetDataCell(387, 1, u"1170"_qs);
    other().SetDataCell(97, 1, u"777"_qs);
    other().SetDataCell(418, 1, u"900"_qs);
    other().SetDataCell(419, 1, u"800"_qs);
    main().CalcHejiEvent();
    auto label = [&](const char* name) { return window->findChild<QLabel*>(QLatin1StringView(name))->text(); };
    EXPECT_EQ(label("lblTotal"), u"1300"_qs);
    EXPECT_EQ(label("lblSumAssignableTotal"), u"-500"_qs) << "|800| - |1000| - |300|";
    EXPECT_EQ(label("lblSumTotal1"), u"1170"_qs) << "the line total stays";
    emit window->btypeedit->editingFinished();
    EXPECT_EQ(label("lblTotal"), u"1300"_qs);
    EXPECT_EQ(label("lblSumAssignableTotal"), u"500"_qs) << "1000 + 300 - 800 on leaving the field";
    EXPECT_DOUBLE_EQ(bills::deliveryAmountToAllocate(window->document()), 1470);
}

// The settled deliveries against the goods with tax and the receivable used:
// beyond the last ten-thousandth refused, up to it asked with server message
// 6047 (取消 stops, 确定 goes on: once 确定 led to a refusal whatever the
// amounts), not above it passing.
TEST_P(BillRowRulesTest, ADeliverySettlementSettlingALittleMoreThanItsAmountIsAsked)
{
    deliverySettlementLayout();
    open(24);
    const QString goods = sqlValue(u"SELECT MIN(dataid) FROM gtion WHERE child = 0 AND dataid <> '00000'"_qs).toString();
    main().SetDataCell(13, 1, goods);
    other().SetDataCell(97, 1, u"777"_qs);
    other().SetDataCell(418, 1, u"60"_qs);
    const QString over = u"结算金额超过了发货单已选择的结算金额,请修改。"_qs;
    const QString asked = dm().GetServerMessage(6047);
    ASSERT_FALSE(asked.isEmpty());
    // The goods' total with tax, what the deliveries take, the receivable used.
    struct Case {
        const char16_t* goodsWithTax;
        const char16_t* settled;
        const char16_t* receivableUsed;
        int answer;
        bool passes;
        QStringList told;
    };
    const Case cases[] = {
        {u"49.9999", u"49.99", u"", forms::mrOk, false, {over}},
        {u"49.9999", u"50.01", u"", forms::mrOk, false, {over}},
        {u"49.9999", u"50", u"", forms::mrCancel, false, {asked}},
        {u"49.9999", u"50", u"", forms::mrOk, true, {asked}},
        {u"49.9999", u"60", u"10", forms::mrOk, true, {asked}},
        {u"49.9999", u"60", u"10.01", forms::mrOk, false, {over}},
        {u"50", u"50", u"", forms::mrOk, true, {}},
        {u"50", u"60", u"10", forms::mrOk, true, {}},
        {u"50", u"59.99", u"10", forms::mrOk, false, {over}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.settled).toStdString());
        main().SetDataCell(387, 1, QString::fromUtf16(c.goodsWithTax));
        other().SetDataCell(419, 1, QString::fromUtf16(c.settled));
        window->document().setSettledReceivable(QString::fromUtf16(c.receivableUsed));
        messages.shown.clear();
        messages.answers = {c.answer};
        EXPECT_EQ(bills::checkDeliverySettledAmount(dm(), window->document()), c.passes);
        EXPECT_EQ(messages.all(), c.told.join(u" | "_qs));
    }
}

TEST_P(BillRowRulesTest, ALineSettledByAnotherSettlementCannotBeTicked)
{
    const int delivery = storedBill(11, 2);
    const qint64 line = sqlValue(u"SELECT MIN(dj_jlid) FROM dly WHERE dcode = :p1 AND scid <> ''"_qs, {delivery}).toLongLong();
    // A posted settlement (a stored bill of the set stands for it) settled the first line.
    const int settlement = storedBill(34, 2);
    sql(u"DELETE FROM J_Fhjs_dj"_qs);
    sql(QStringLiteral("INSERT INTO J_Fhjs_dj (jsdcode, sdcode, dj_jlid) VALUES (%1, %2, %3)").arg(settlement).arg(delivery).arg(line));
    forms::TConditions k;
    k.set(btVchCode, delivery);
    k.set(btCMode, u"ALL"_qs);
    SideLines lines;
    QStringList marks;
    test::whenModal<TfrmVchSendJie>([&](TfrmVchSendJie& w) {
        w.toggle(1);
        w.toggle(2);
        // S: settled elsewhere, T: ticked now.
        const auto& g = w.maingrid->Model();
        for (int r = 1; r <= w.lineCount(); ++r)
            marks << QString(g.GetCell(159, r) == u"T" ? u'S' : u'-') + QString(g.GetCell(158, r) == u"T" ? u'T' : u'-');
        w.GBitbtn1->click();
    });
    double amount = 0;
    EXPECT_TRUE(SelectSettleDetails(dm(), k, lines, 0, amount));
    sql(u"DELETE FROM J_Fhjs_dj"_qs);
    ASSERT_GE(marks.size(), 2);
    // The first line is marked settled elsewhere and stays unticked.
    EXPECT_EQ(marks[0], u"S-");
    EXPECT_EQ(marks[1], u"-T");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_NE(lines[0][3], QString::number(line));
}

TEST_P(BillRowRulesTest, ACustomBillRowPicksAnItemOfItsTypeThatHasAnAccount)
{
    const QString account = sqlValue(u"SELECT MIN(dataid) FROM ation_pz WHERE child = 0"_qs).toString();
    const QString accountName = sqlValue(u"SELECT wh_mc FROM ation_pz WHERE dataid = :p1"_qs, {account}).toString();
    ASSERT_FALSE(account.isEmpty());
    // A custom bill type of direction "D" with the money bills' header and
    // an item column.
    // Its rows are keyed by 单位ID (the grid of the partner kind).
    changeLayout(u"INSERT INTO Xb_billstyle (billstyle, dataid, Name, wh_mc, DJ_head, DJBH_FORT, ZY_gridtype, ZDR_name2) "
                 "SELECT 1001, 'T1001', '服务单', '服务单', DJ_head, DJBH_FORT, 3, 'D' FROM Xb_billstyle WHERE billstyle = 3"_qs,
                 u"DELETE FROM Xb_billstyle WHERE billstyle = 1001"_qs);
    changeLayout(u"INSERT INTO J_Dj_style (billstyle, family, SJZD) VALUES (1001, 'MONEY', '10000')"_qs,
                 u"DELETE FROM J_Dj_style WHERE billstyle = 1001"_qs);
    changeLayout(u"INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible) "
                 "SELECT 1001, head_ord, dis_fsName, 0, DataType, BtnVisible FROM J_Dj_headmb WHERE family = 'MONEY'"_qs,
                 u"DELETE FROM J_Dj_head WHERE billstyle = 1001"_qs);
    changeLayout(u"INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset) VALUES "
                 "(1001, 0, 86, '单位编号', 1, 'aCode', 1, 0), (1001, 0, 87, '单位全名', 2, 'wh_mc', 1, 0), "
                 "(1001, 0, 29, '金额', 3, 'total', 1, 1)"_qs,
                 u"DELETE FROM J_Dj_col WHERE billstyle = 1001"_qs);
    // Offered: the items of the type not of its direction; X02 has no account.
    changeLayout(QStringLiteral("INSERT INTO xt_dj_zdy (billstyle, aCode, wh_mc, acid, direct) VALUES "
                                "(1001, 'X01', '咨询服务', '%1', 'L'), (1001, 'X02', '未设科目', '', 'L'), "
                                "(1001, 'X03', '同向项目', '%1', 'D'), (1002, 'Y01', '别的类型', '%1', 'L')")
                     .arg(account),
                 u"DELETE FROM xt_dj_zdy"_qs);
    open(1001);
    QStringList offered;
    bool stayedWithoutAccount = false;
    test::whenModal<TfrmSelectCustomVch>([&](TfrmSelectCustomVch& w) {
        for (int r = 1; r <= w.rowCount(); ++r)
            offered << w.cell(u"字符串1"_qs, r);
        w.MainGrid->SetCurrentRow(int(offered.indexOf(u"X02"_qs)) + 1);
        w.btnSelected->click();
        stayedWithoutAccount = w.isVisible();
        w.MainGrid->SetCurrentRow(int(offered.indexOf(u"X01"_qs)) + 1);
        w.btnSelected->click();
    });
    main().SelectBasicRecord(QString(), 26, 1);
    EXPECT_EQ(offered, (QStringList{u"X01"_qs, u"X02"_qs}));
    EXPECT_TRUE(stayedWithoutAccount);
    EXPECT_EQ(main().GetCell(26, 1), u"X01");
    EXPECT_EQ(main().GetCell(27, 1), u"咨询服务");
    EXPECT_EQ(main().GetCell(40, 1), account);
    EXPECT_EQ(main().GetCell(56, 1), account);
    EXPECT_EQ(main().GetCell(55, 1), accountName);

    // 取消 leaves the row.
    test::whenModal<TfrmSelectCustomVch>([](TfrmSelectCustomVch& w) { w.btnCancel->click(); });
    main().SelectBasicRecord(QString(), 27, 1);
    EXPECT_EQ(main().GetCell(26, 1), u"X01");

    // A custom bill's line needs an amount above 0.
    window->document().setHeadValue(hfNumber, QStringLiteral("ZDY-T-1"));
    messages.shown.clear();
    EXPECT_FALSE(window->CheckBillBeforeSave(0, 0));
    EXPECT_EQ(messages.last(), u"第1行金额为负数，不能过账！") << messages.all().toStdString();
    main().CellEdited(385, 1, u"80"_qs);
    messages.shown.clear();
    EXPECT_TRUE(window->CheckBillBeforeSave(0, 0)) << messages.all().toStdString();
    EXPECT_EQ(window->footerText(hfCustomSum), u"80");
}

TEST_P(BillRowRulesTest, ANegativeQuantityIsUndoneAndARefusingCheckSendsNothing)
{
    open(11);
    window->document().setHeadValue(hfNumber, QStringLiteral("XS-R-1"));
    for (const auto& [field, code] : {std::pair{int(hfPartner), u"C001"_qs}, {int(hfWarehouse), u"01"_qs}}) {
        window->headEdit(field)->setText(code);
        window->PickHeaderField(field);
        ASSERT_FALSE(window->document().headValue(field).isEmpty()) << messages.all().toStdString();
    }
    main().SelectBasicRecord(u"0101"_qs, 1, 1);
    ASSERT_FALSE(main().GetCell(13, 1).isEmpty()) << messages.all().toStdString();
    main().CellEdited(311, 1, u"2"_qs);
    main().CellEdited(311, 1, u"-3"_qs);
    EXPECT_EQ(main().GetCell(311, 1), u"2");
    EXPECT_EQ(window->footerText(hfSumQty), u"2");

    // A discount of 10 is refused by the checks: no bill reaches the server.
    main().SetCell(187, 1, u"10"_qs);
    const int bills = sqlValue(u"SELECT COUNT(*) FROM sd_lead"_qs).toInt();
    messages.shown.clear();
    EXPECT_FALSE(window->SaveCurrentBill());
    EXPECT_TRUE(messages.contains(u"必须小于10")) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead"_qs).toInt(), bills);
    EXPECT_EQ(window->dcode(), 0);
    EXPECT_EQ(window->billStatus(), bsNew);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillRowRulesTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
