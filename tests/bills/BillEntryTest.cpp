// Filling a bill as a clerk does, against a real server on both engines: a
// purchase and a sale of the demonstration set filled through the real
// pickers (header and rows), the prices the row fill takes, the footer
// totals, the batch and serial reads of the server and their dialogs, and
// every check before saving refusing with its message.
#include "BillFixture.h"
#include "basedata/BaseDataFixture.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "db/procedures/system/SysValues.h"
#include "session/messages/Messages.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/BillChecks.h"
#include "modules/bills/BillRowFill.h"
#include "modules/bills/BillTrackingDialogs.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

const QString kStore = QStringLiteral("0000000001");
const QString kBatchGoods = QStringLiteral("000000000100091");
const QString kSerialGoods = QStringLiteral("000000000100092");

// Public: the cases of the refusal table reach the window through it.
class BillEntryTest : public test::BillWindowTest {
public:
    using BillTest::dm;
    using BillTest::sql;
    using BillWindowTest::main;
    using BillWindowTest::window;
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        for (int option : {14, 28, 43, 64, 68, 70, 76, 79, 81, 82, 98, 103, 108})
            dm().tables().setSysOption(option, false);
        sysValue("BuyPriceDiffer", QStringLiteral("10"));
        // A batch-tracked and a serial-tracked goods with stock in the main store.
        sql(QStringLiteral("DELETE FROM gtion WHERE dataid IN ('%1', '%2')").arg(kBatchGoods, kSerialGoods));
        sql(QStringLiteral("DELETE FROM sckgoods WHERE scid IN ('%1', '%2')").arg(kBatchGoods, kSerialGoods));
        sql(QStringLiteral("DELETE FROM xb_xlhno WHERE scid = '%1'").arg(kSerialGoods));
        sql(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py, unit_mc1, Unit_pec1, hz_pz, xlh_pz) VALUES "
                           "('%1', '0000000001', 2, 0, '0191', '批号墨盒', 'PHMH', '个', 100000000, 1, 0), "
                           "('%2', '0000000001', 2, 0, '0192', '序列号打印机', 'XLHDYJ', '台', 100000000, 2, 1)")
                .arg(kBatchGoods, kSerialGoods));
        sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total, KC_SP_BH, KC_SC_RQ) VALUES "
                           "('%1', '%2', '', 500000000, 1000000000, 500000, 'B2', '2027-06-30'), "
                           "('%1', '%2', '', 300000000, 1000000000, 300000, 'B1', '2027-03-31'), "
                           "('%1', '%2', '', 0, 0, 0, 'B0', '2027-01-31'), "
                           "('%1', '0000000002', '', 700000000, 1000000000, 700000, 'B9', '2027-01-01')")
                .arg(kBatchGoods, kStore));
        sql(QStringLiteral("INSERT INTO xb_xlhno (scid, xlh_no, ccid, Orderid) VALUES ('%1', 'SN001', '%2', 0), ('%1', 'SN002', '%2', 0), "
                           "('%1', 'SN003', '0000000002', 0)")
                .arg(kSerialGoods, kStore));
    }
    void TearDown() override
    {
        BillWindowTest::TearDown();
        if (IsSkipped())
            return; // no demonstration client was opened
        for (int option : {14, 28, 43, 64, 68, 70, 76, 78, 79, 81, 82, 98, 103, 108})
            dm().tables().setSysOption(option, false);
    }
    void sysValue(const char* name, const QString& value)
    {
        db::writeSysValue(*demo->db, QString::fromLatin1(name), value, db::SysValueSide::Trade);
    }

    // A header field picked as the user does it: the text typed, then the
    // field's picker (a code that is one record's is taken at once).
    void pickHeader(int field, const QString& typed)
    {
        window->headEdit(field)->setText(typed);
        window->PickHeaderField(field);
        ASSERT_FALSE(window->document().headValue(field).isEmpty()) << field << " " << typed.toStdString() << messages.all().toStdString();
    }
    // A goods picked into a row by its typed code, then a quantity typed.
    void pickRow(int row, const QString& code, const QString& qty)
    {
        main().SelectBasicRecord(code, 1, row);
        ASSERT_FALSE(main().GetCell(13, row).isEmpty()) << code.toStdString() << messages.all().toStdString();
        main().CellEdited(311, row, qty);
    }
    // A sale of 10 A4 paper and 5 pens to 博远科技 from the main store.
    void fillSale()
    {
        open(11);
        window->document().setHeadValue(hfNumber, QStringLiteral("XS-T-1"));
        pickHeader(hfPartner, QStringLiteral("C001"));
        pickHeader(hfWarehouse, QStringLiteral("01"));
        pickRow(1, QStringLiteral("0101"), QStringLiteral("10"));
        pickRow(2, QStringLiteral("0102"), QStringLiteral("5"));
    }
    bool check() { return window->CheckBillBeforeSave(0, 0); }
};

} // namespace

TEST_P(BillEntryTest, TheTrackingReadsAnswerFromTheMaintainedStock)
{
    client::ClientDataSet rows(QStringLiteral("cds"));
    ASSERT_GE(dm().OpenProcData(QStringLiteral("Suc_hq_dj_ph"), {u"@szscid"_qs, u"@szccid"_qs, u"@cMode"_qs, u"@zdy1"_qs},
                                {kBatchGoods, kStore, u"OUT"_qs, u"STOCK"_qs}, rows),
              0);
    // The store's batches that hold stock, the oldest expiry first.
    QStringList batches;
    for (rows.first(); !rows.eof(); rows.next())
        batches << rows.fieldByName(u"KC_SP_BH").asString() + u'=' + QString::number(rows.fieldByName(u"QTY").asFloat());
    EXPECT_EQ(batches, (QStringList{u"B1=3"_qs, u"B2=5"_qs}));

    ASSERT_GE(dm().OpenProcData(QStringLiteral("Suc_HQ_xlhdj"), {u"@szscID"_qs, u"@szccID"_qs, u"@cMode"_qs, u"@dcode"_qs, u"@zdy1"_qs},
                                {kSerialGoods, kStore, u"1"_qs, 0, u"S"_qs}, rows),
              0);
    QStringList serials;
    for (rows.first(); !rows.eof(); rows.next())
        serials << rows.fieldByName(u"xlh_no").asString();
    EXPECT_EQ(serials, (QStringList{u"SN001"_qs, u"SN002"_qs}));

    ASSERT_GE(dm().OpenProcData(QStringLiteral("Suc_HQ_sphz_pz"), {u"@szscIDList"_qs},
                                {kSerialGoods + QStringLiteral(",nogoods,") + kBatchGoods + QStringLiteral(",")}, rows),
              0);
    QStringList flags;
    for (rows.first(); !rows.eof(); rows.next())
        flags << QStringLiteral("%1/%2").arg(rows.fieldByName(u"hz_pz").asInteger()).arg(rows.fieldByName(u"xlh_pz").asInteger());
    EXPECT_EQ(flags, (QStringList{u"2/1"_qs, u"0/0"_qs, u"1/0"_qs}));
}

TEST_P(BillEntryTest, APurchaseIsFilledThroughThePickersAndPasses)
{
    open(34);
    window->document().setHeadValue(hfNumber, QStringLiteral("JH-T-1"));
    pickHeader(hfPartner, QStringLiteral("S001"));
    pickHeader(hfWarehouse, QStringLiteral("01"));
    pickHeader(hfEmployee, QStringLiteral("004"));
    // The employee brings the department.
    EXPECT_EQ(window->document().headValue(hfDepartment), u"0000000003");
    pickRow(1, QStringLiteral("0101"), QStringLiteral("10"));
    // The second row through the picker window: found, then chosen.
    test::whenModal<basedata::TfrmBaseSelect>([](basedata::TfrmBaseSelect& w) {
        w.edtFind->setText(u"中性笔"_qs);
        w.btnFind->click();
        w.MainGrid->SetCurrentRow(1);
        w.btnSelect->click();
    });
    main().SelectBasicRecord(QString(), 1, 2);
    ASSERT_EQ(main().GetCell(13, 2), u"000000000100002") << messages.all().toStdString();
    main().CellEdited(311, 2, u"100"_qs);

    // A supplier without a price choice takes the goods' last purchase price.
    EXPECT_EQ(main().GetCell(2, 1), u"A4复印纸");
    EXPECT_DOUBLE_EQ(main().GetCell(361, 1).toDouble(), 18.5);
    EXPECT_DOUBLE_EQ(main().GetCell(385, 1).toDouble(), 185);
    EXPECT_DOUBLE_EQ(main().GetCell(361, 2).toDouble(), 1.2);
    EXPECT_EQ(main().GetCell(441, 1), u"-9999");
    EXPECT_EQ(window->footerText(hfSumQty), u"110");
    EXPECT_DOUBLE_EQ(window->footerText(hfSumBeforeDiscount).toDouble(), 305);
    messages.shown.clear();
    EXPECT_TRUE(check()) << messages.all().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}

// With option 78 a sale's goods bring the gift lines of their rules into
// the second grid as the quantities change: 1 pen per 10 sheets sold, the
// rows of the same goods added up, none below 10; the sale posts its gift
// line as a row of no amount that takes the pens out of the store, and
// shows it again when opened.
TEST_P(BillEntryTest, ASaleBringsTheGiftLinesOfItsGoods)
{
    const auto [paper, pen] = penPerTenSheetsRule();
    ASSERT_FALSE(paper.isEmpty() || pen.isEmpty());
    dm().tables().setSysOption(78, true);
    open(11);
    pickHeader(hfPartner, QStringLiteral("C001"));
    pickHeader(hfWarehouse, QStringLiteral("01"));
    auto& gifts = window->document().otherGrid();
    ASSERT_TRUE(window->document().formLayout().other.visible);
    auto giftQty = [&] { return gifts.GetDataCell(13, 1) == pen ? gifts.GetDataCell(311, 1).toDouble() : 0.0; };

    pickRow(1, QStringLiteral("0101"), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(giftQty(), 1.0) << messages.all().toStdString();
    EXPECT_EQ(gifts.GetDataCell(2, 1), sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {pen}).toString());
    main().CellEdited(311, 1, u"9"_qs);
    EXPECT_DOUBLE_EQ(giftQty(), 0.0);
    EXPECT_TRUE(gifts.GetDataCell(13, 1).isEmpty());
    main().CellEdited(311, 1, u"25"_qs);
    EXPECT_DOUBLE_EQ(giftQty(), 2.0);
    // The second row typed where the user types it: its own quantity cell.
    main().SelectBasicRecord(u"0101"_qs, 1, 2);
    main().SetCurrentCell(main().ColumnOfKind(311), 2);
    main().CellEdited(311, 2, u"5"_qs);
    EXPECT_DOUBLE_EQ(giftQty(), 3.0) << "both rows of the paper count";

    const qint64 pensBefore =
        sqlValue(QStringLiteral("SELECT SUM(qty) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {pen, kStore}).toLongLong();
    ASSERT_TRUE(window->SaveCurrentBill()) << messages.all().toStdString();
    const int sale = window->dcode();
    ASSERT_GT(sale, 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1 AND usedtype = 5 AND scid = :p2"), {sale, pen}).toLongLong(),
              -300000000);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT total FROM dly WHERE dcode = :p1 AND usedtype = 5"), {sale}).toLongLong(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT SUM(qty) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {pen, kStore}).toLongLong(),
              pensBefore - 300000000);

    TfrmBillParent* shown = OpenBill(dm(), sale, false, false);
    ASSERT_TRUE(shown);
    const QPointer<TfrmBillParent> guard(shown);
    const auto close = qScopeGuard([&] { delete guard.data(); });
    EXPECT_EQ(shown->document().otherGrid().GetDataCell(13, 1), pen);
    EXPECT_DOUBLE_EQ(shown->document().otherGrid().GetDataCell(311, 1).toDouble(), 3.0);
}

// A new bill empties the gift lists of the bill before, once leaving that
// bill is allowed: 取消 at the question keeps the bill and its lists, 否
// starts the new bill without them.
TEST_P(BillEntryTest, ANewBillEmptiesTheGiftListsOnceLeavingTheBillIsAllowed)
{
    const auto [paper, pen] = penPerTenSheetsRule();
    ASSERT_FALSE(paper.isEmpty() || pen.isEmpty());
    const auto dropRule = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM Sale_Gifts WHERE scid = '%1'").arg(paper)); });
    dm().tables().setSysOption(78, true);
    open(11);
    pickHeader(hfPartner, QStringLiteral("C001"));
    pickHeader(hfWarehouse, QStringLiteral("01"));
    pickRow(1, QStringLiteral("0101"), QStringLiteral("10"));
    BillRowFill& fill = window->rowFill();
    ASSERT_EQ(fill.gifts.size(), 1) << messages.all().toStdString();
    ASSERT_EQ(fill.giftRows.size(), 1);

    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(window->StartNewBill());
    EXPECT_EQ(fill.gifts.size(), 1);
    EXPECT_EQ(fill.giftRows.size(), 1);
    EXPECT_EQ(window->document().mainGrid().GetDataCell(13, 1), paper);

    messages.answers = {forms::mrNo};
    ASSERT_TRUE(window->StartNewBill()) << messages.all().toStdString();
    EXPECT_TRUE(fill.gifts.isEmpty());
    EXPECT_TRUE(fill.giftRows.isEmpty());
    EXPECT_TRUE(window->document().mainGrid().GetDataCell(13, 1).isEmpty());
}

// A stored bill opened for change reads its partner's price level again:
// a level changed since the bill was shown is the one the rows then take.
TEST_P(BillEntryTest, AChangeReadsThePartnersPriceLevelAgain)
{
    const int sale = storedBill(11, 2);
    ASSERT_GT(sale, 0);
    delete window;
    window = OpenBill(dm(), sale, false, false);
    ASSERT_TRUE(window) << messages.all().toStdString();
    const QString partner = window->document().headValue(hfPartner);
    ASSERT_FALSE(partner.isEmpty());
    const int level = sqlValue(QStringLiteral("SELECT COALESCE(ysPrice, -1) FROM ction WHERE dataid = :p1"), {partner}).toInt();
    ASSERT_EQ(window->rowFill().partnerPriceLevel, level);
    const int changed = level == 3 ? 4 : 3;
    sql(QStringLiteral("UPDATE ction SET ysPrice = %1 WHERE dataid = '%2'").arg(changed).arg(partner));
    const auto restore = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE ction SET ysPrice = %1 WHERE dataid = '%2'")
                .arg(level < 0 ? u"NULL"_qs : QString::number(level), partner));
    });
    EXPECT_EQ(window->rowFill().partnerPriceLevel, level) << "read when shown";
    ASSERT_TRUE(window->BeginModify()) << messages.all().toStdString();
    EXPECT_EQ(window->rowFill().partnerPriceLevel, changed);
}

TEST_P(BillEntryTest, ASaleTakesThePartnersPriceLevelAndThePickedWarehouseGoesToTheRows)
{
    fillSale();
    // 博远科技 uses the first wholesale price (its choice 2).
    EXPECT_DOUBLE_EQ(main().GetCell(361, 1).toDouble(), 23);
    EXPECT_DOUBLE_EQ(main().GetCell(361, 2).toDouble(), 1.8);
    // The second row copies the tax rate of the first.
    EXPECT_EQ(main().GetCell(188, 2), main().GetCell(188, 1));
    EXPECT_EQ(window->footerText(hfSumQty), u"15");
    pickHeader(hfWarehouse, QStringLiteral("02"));
    EXPECT_EQ(main().GetCell(48, 1), u"0000000002");
    EXPECT_EQ(main().GetCell(48, 2), u"0000000002");
    EXPECT_TRUE(check()) << messages.all().toStdString();

    // With prices with tax, the preset price goes to 含税单价 and the price
    // leaves the tax out.
    dm().tables().setSysOption(76, true);
    main().SelectBasicRecord(u"0103"_qs, 1, 3);
    const double rate = main().GetCell(188, 3).toDouble();
    EXPECT_DOUBLE_EQ(main().GetCell(362, 3).toDouble(), 6.5);
    EXPECT_NEAR(main().GetCell(361, 3).toDouble(), rate == 0 ? 6.5 : 6.5 / (1 + rate / 100), 0.0001);
}

TEST_P(BillEntryTest, EveryCheckRefusesWithItsMessage)
{
    struct Case {
        const char* name;
        std::function<void(BillEntryTest&)> change;
        const char* message;
        QList<int> answers;
    };
    const Case cases[] = {
        {"before the opening date",
         [](BillEntryTest& t) { t.window->document().setHeadValue(hfBillDate, u"2000-01-01"_qs); },
         "对不起，不能录入开账日期之前的单据！",
         {}},
        {"no bill number", [](BillEntryTest& t) { t.window->document().setHeadValue(hfNumber, QString()); }, "单据编号", {}},
        {"discount of 10", [](BillEntryTest& t) { t.main().SetCell(187, 1, u"10"_qs); }, "必须小于10", {}},
        {"tax rate of 100", [](BillEntryTest& t) { t.main().SetCell(188, 2, u"100"_qs); }, "必须小于100", {}},
        {"negative quantity", [](BillEntryTest& t) { t.main().SetCell(311, 2, u"-1"_qs); }, "不能小于0", {}},
        {"no rows", [](BillEntryTest& t) { t.main().ClearData(); }, "单据没有明细行", {}},
        {"below the last purchase price",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(108, true);
             t.main().SetDataCell(374, 1, u"30"_qs);
         },
         "低于最近进价",
         {forms::mrCancel}},
        {"over the credit limit, refused",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(28, true);
             t.main().CellEdited(311, 1, u"5000"_qs);
         },
         "超过了它允许的最大限额",
         {}},
        {"over the credit limit, not confirmed",
         [](BillEntryTest& t) { t.main().CellEdited(311, 1, u"5000"_qs); },
         "是否继续过账",
         {forms::mrNo}},
        {"over the employee's limit",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(81, true);
             t.sql(u"UPDATE etion SET XY_MAX_LMT = 1000000, YH_MAX_LMT = 0 WHERE dataid = '0000000002'"_qs);
             t.pickHeader(hfEmployee, u"002"_qs);
         },
         "职员",
         {}},
        {"an issue without stock",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(43, true);
             t.dm().tables().setSysOption(14, true);
             t.main().CellEdited(311, 2, u"99999"_qs);
         },
         "库存数量不足",
         {forms::mrCancel}},
        {"a batch goods without batches",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(64, true);
             t.pickRow(3, u"0191"_qs, u"2"_qs);
         },
         "没有录入批号",
         {}},
        {"a batch goods whose batches differ from its quantity",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(64, true);
             t.pickRow(3, u"0191"_qs, u"2"_qs);
             SideLines& lines = t.window->document().sideLines(false, false);
             lines.append({QString(), u"1"_qs, u"B1"_qs, u"2027-03-31"_qs, kBatchGoods, kStore, QString(), QString()});
         },
         "与录入的批号数量",
         {}},
        {"a negative price", [](BillEntryTest& t) { t.main().SetDataCell(361, 2, u"-1"_qs); }, "第2行单价为负数，不能过账！", {}},
        {"an oddment over the receivable",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(70, true);
             t.window->document().setHeadValue(hfOddment, u"99999"_qs);
         },
         "抹零金额(99999",
         {}},
        {"an oddment without a business type",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(70, true);
             t.window->document().setHeadValue(hfOddment, u"0.5"_qs);
         },
         "请选择",
         {}},
        {"a serial goods whose serials differ from its quantity",
         [](BillEntryTest& t) {
             t.dm().tables().setSysOption(64, true);
             t.pickRow(3, u"0192"_qs, u"2"_qs);
             SideLines& lines = t.window->document().sideLines(false, true);
             lines.append({QString(), u"1"_qs, QString(), QString(), kSerialGoods, kStore, QString(), u"SN001"_qs});
         },
         "序列号个数(1)",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(u"UPDATE etion SET XY_MAX_LMT = 0, YH_MAX_LMT = 0"_qs);
        fillSale();
        c.change(*this);
        messages.shown.clear();
        messages.answers = c.answers;
        EXPECT_FALSE(check());
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_TRUE(messages.shown.last().text.contains(QString::fromUtf8(c.message))) << messages.all().toStdString();
        for (int option : {14, 28, 43, 64, 70, 81, 108})
            dm().tables().setSysOption(option, false);
    }
    sql(u"UPDATE etion SET XY_MAX_LMT = 0, YH_MAX_LMT = 0"_qs);
}

// The footer amounts typed by the user: leaving 抹零 shows 实收金额 anew,
// leaving 实收金额 gives the oddment, leaving 金额 of a receipt the
// assignable amount; and a save that starts while one of them still has
// the focus counts what was typed (the sale is then refused for its oddment
// without a business type, which only a typed 实收金额 that counted gives).
TEST_P(BillEntryTest, AFooterAmountTypedCountsWhenLeftOrWhenTheSaveStartsOnIt)
{
    dm().tables().setSysOption(70, true);
    // The sale's layout shows 实收金额 and 抹零 (the seeded one does not).
    sql(u"INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, DataType, BtnVisible) VALUES "
        "(11, 25, '实收金额', 30, 0), (11, 26, '抹零', 30, 0)"_qs);
    const auto layoutBack = qScopeGuard([this] { sql(u"DELETE FROM J_Dj_head WHERE billstyle = 11 AND head_ord IN (25, 26)"_qs); });
    const qint64 bills = sqlValue(u"SELECT COUNT(*) FROM sd_lead"_qs).toLongLong();
    struct Case {
        const char* what;
        int billstyle, field;
        double typed;    // below 0: the bill total less that
        bool saves;      // the save starts on the field, else the field is left
        int follows;     // the field, or the footer label, that follows
        double expected; // below 0: the bill total less that
    } cases[] = {{"抹零 left", 11, hfOddment, 0.3, false, hfRealTotal, -0.3},
                 {"实收金额 left", 11, hfRealTotal, -0.5, false, hfOddment, 0.5},
                 {"实收金额 focused when the save starts", 11, hfRealTotal, -0.5, true, hfOddment, 0.5},
                 {"金额 of a receipt left", 4, hfAccountTotal, 12.5, false, hfAssignable, 12.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.billstyle == 11)
            fillSale();
        else
            open(c.billstyle);
        const double total = window->document().billTotal();
        auto amount = [&](double v) { return v < 0 ? total + v : v; };
        window->show();
        QApplication::setActiveWindow(window);
        QLineEdit* e = window->headEdit(c.field);
        ASSERT_TRUE(e);
        e->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), e);
        e->selectAll();
        QTest::keyClicks(e, RoundTo4Str(amount(c.typed)));
        messages.shown.clear();
        if (c.saves) {
            EXPECT_FALSE(window->SaveCurrentBill());
            EXPECT_TRUE(messages.contains(u"请选择"_qs)) << messages.all().toStdString();
        } else {
            window->headEdit(hfSummary)->setFocus();
            QApplication::processEvents();
        }
        const QString followed = c.follows == hfAssignable ? window->footerText(c.follows) : window->headEdit(c.follows)->text();
        EXPECT_DOUBLE_EQ(StrToMoney(followed), amount(c.expected));
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead"_qs).toLongLong(), bills) << "nothing stored";
        window->hide();
    }
}

TEST_P(BillEntryTest, TransfersAndFeeAllocationsRefuseWithTheirMessages)
{
    // A transfer into the store it leaves.
    open(17);
    window->document().setHeadValue(hfNumber, QStringLiteral("DB-T-1"));
    pickHeader(hfWarehouse, QStringLiteral("01"));
    pickHeader(hfWarehouse2, QStringLiteral("01"));
    pickRow(1, QStringLiteral("0101"), QStringLiteral("1"));
    messages.shown.clear();
    EXPECT_FALSE(check());
    EXPECT_TRUE(messages.last().contains(u"不能相同")) << messages.all().toStdString();
    pickHeader(hfWarehouse2, QStringLiteral("02"));
    messages.shown.clear();
    EXPECT_TRUE(check()) << messages.all().toStdString();

    // A fee allocation whose fees are not all allocated.
    open(160);
    window->document().setHeadValue(hfNumber, QStringLiteral("FY-T-1"));
    main().SetDataCell(56, 1, u"1"_qs);
    main().SetDataCell(385, 1, u"100"_qs);
    main().RefreshRow(1);
    messages.shown.clear();
    EXPECT_FALSE(check());
    EXPECT_EQ(messages.last(), serverMessage(dm(), 6125, {100.0, 0.0})) << messages.all().toStdString();
}

TEST_P(BillEntryTest, APurchasePriceOutsideTheToleranceAsks)
{
    // With 10 % and a last purchase price of 100: 110 passes, 110.01 asks.
    for (const auto& [price, asks] : {std::pair{u"110"_qs, false}, {u"110.01"_qs, true}, {u"89.99"_qs, true}}) {
        SCOPED_TRACE(price.toStdString());
        open(34);
        window->document().setHeadValue(hfNumber, QStringLiteral("JH-T-2"));
        pickHeader(hfPartner, QStringLiteral("S001"));
        pickHeader(hfWarehouse, QStringLiteral("01"));
        pickRow(1, QStringLiteral("0101"), QStringLiteral("1"));
        main().SetDataCell(374, 1, u"100"_qs);
        main().CellEdited(361, 1, price);
        main().SetDataCell(363, 1, price);
        main().RefreshRow(1);
        messages.shown.clear();
        messages.answers = {forms::mrCancel};
        EXPECT_EQ(check(), !asks) << messages.all().toStdString();
        EXPECT_EQ(messages.contains(u"超出了允许的差价范围"), asks) << messages.all().toStdString();
        messages.answers.clear();
    }
}

TEST_P(BillEntryTest, ANewPartnerOfAWarehouseBillEmptiesTheRowsOnlyWhenAgreed)
{
    // The demonstration layout of the warehouse entry shows no partner: one is added.
    sql(u"DELETE FROM J_Dj_head WHERE billstyle = 46 AND head_ord = 2"_qs);
    sql(u"INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, DataType) VALUES (46, 2, '往来单位', 3)"_qs);
    open(46);
    window->document().setHeadValue(hfNumber, QStringLiteral("WT-T-1"));
    pickRow(1, QStringLiteral("0101"), QStringLiteral("2"));
    dm().tables().setSysOption(98, true);
    window->headEdit(hfPartner)->setText(u"C001"_qs);
    messages.answers = {forms::mrCancel};
    window->PickHeaderField(hfPartner);
    EXPECT_TRUE(messages.contains(u"改变往来单位将清空已录入的商品"_qs)) << messages.all().toStdString();
    EXPECT_TRUE(window->document().headValue(hfPartner).isEmpty());
    EXPECT_EQ(main().CountFilledRows(13), 1);

    messages.answers = {forms::mrOk};
    window->PickHeaderField(hfPartner);
    EXPECT_FALSE(window->document().headValue(hfPartner).isEmpty()) << messages.all().toStdString();
    EXPECT_EQ(main().CountFilledRows(13), 0);
    EXPECT_EQ(window->footerText(hfSumQty), u"0");
    messages.answers.clear();
    sql(u"DELETE FROM J_Dj_head WHERE billstyle = 46 AND head_ord = 2"_qs);
}

TEST_P(BillEntryTest, TheCustomFieldsOfAFeeAllocationAskForAnAccountAndItsCostObjects)
{
    sql(u"DELETE FROM J_Dj_head WHERE billstyle = 160 AND head_ord IN (10, 13)"_qs);
    sql(u"INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, DataType) VALUES (160, 10, '费用科目', 1), (160, 13, '成本对象', %1)"_qs
            .arg(int(btCBObject)));
    std::vector<basedata::PickRequest> asked;
    const auto answer = [&](const QString& id, int rec) {
        return [&asked, id, rec](const basedata::PickRequest& request, basedata::TBaseArray& out) {
            asked.push_back(request);
            basedata::TBaseRecord r;
            r.TypeID = id;
            r.FullName = id;
            r.Rec = rec;
            out = {r};
            return true;
        };
    };
    const auto accounts = basedata::registerPickerOverride(iface::sbtAType, answer(u"0000100001"_qs, 42));
    const auto objects = basedata::registerPickerOverride(iface::sbtCBObject, answer(u"CB01"_qs, 7));
    open(160);
    window->PickHeaderField(hfCustom1);
    window->PickHeaderField(hfCustom4);
    basedata::registerPickerOverride(iface::sbtAType, accounts);
    basedata::registerPickerOverride(iface::sbtCBObject, objects);
    sql(u"DELETE FROM J_Dj_head WHERE billstyle = 160 AND head_ord IN (10, 13)"_qs);

    ASSERT_EQ(asked.size(), 2u) << messages.all().toStdString();
    EXPECT_EQ(asked[0].subjectType, 3);
    EXPECT_FALSE(asked[0].options.testFlag(TBaseSelectOption::bopInsert));
    EXPECT_EQ(asked[1].assistant1, u"42");
    EXPECT_EQ(window->document().headValue(hfCustom1), u"0000100001");
    EXPECT_EQ(window->document().headValue(hfCustom4), u"CB01");
}

TEST_P(BillEntryTest, TheBatchDialogTakesFromTheBatchesInStockAndShowsTheChoiceAgain)
{
    forms::TConditions k;
    k.set(btPtype, kBatchGoods);
    k.set(btKtype, kStore);
    k.set(btCMode, u"OUT"_qs);
    k.set(btCustom01, u"STOCK"_qs);
    SideLines lines;
    // Another goods' line stays as it is.
    lines.append({QString(), u"4"_qs, u"X"_qs, QString(), u"other"_qs, kStore, QString(), QString()});
    test::whenModal<TfrmBillBlockNo>([](TfrmBillBlockNo& w) {
        ASSERT_GE(w.maingrid->rowCount(), 15);
        EXPECT_EQ(w.maingrid->item(0, 1)->text(), u"B1");
        w.maingrid->item(1, 3)->setText(u"2"_qs);
        w.btnOK->click();
    });
    ASSERT_TRUE(InputBillBlockNo(dm(), k, lines, false));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0][4], u"other");
    EXPECT_EQ(lines[1][2], u"B2");
    EXPECT_EQ(lines[1][1], u"2");
    EXPECT_EQ(lines[1][3], u"2027-06-30");
    QString shown;
    test::whenModal<TfrmBillBlockNo>([&](TfrmBillBlockNo& w) {
        shown = w.maingrid->item(1, 3)->text();
        w.btnCancel->click();
    });
    EXPECT_FALSE(InputBillBlockNo(dm(), k, lines, false));
    EXPECT_EQ(shown, u"2");
    EXPECT_EQ(lines.size(), 2);
}

TEST_P(BillEntryTest, TheSerialDialogRefusesRepeatsAndSerialsInStock)
{
    SideLines lines;
    SerialEntry entry(dm(), kSerialGoods, kStore, QString(), u'1', u'W', 0, 1);
    ASSERT_TRUE(entry.open(lines));
    EXPECT_EQ(entry.stockInStore(), (QStringList{u"SN001"_qs, u"SN002"_qs}));
    int current = -1;
    entry.rows = {{u" A1"_qs, u"1"_qs}, {u"A1"_qs, u"1"_qs}};
    EXPECT_FALSE(entry.ok(current));
    EXPECT_EQ(messages.last(), u"序列号不能重复");
    EXPECT_EQ(current, 0);
    // SN003 is in stock only in another store: accepted; SN002 is not.
    entry.rows = {{u"SN003"_qs, u"1"_qs}, {u"SN002"_qs, u"1"_qs}};
    EXPECT_FALSE(entry.ok(current));
    EXPECT_TRUE(messages.last().contains(u"共1个"));
    EXPECT_TRUE(entry.rows[1].inStock);
    entry.rows = {{u"SN003"_qs, u"1"_qs}, {u"NEW9"_qs, u"1"_qs}};
    EXPECT_TRUE(entry.ok(current));
    entry.writeBack(lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1][7], u"NEW9");
    EXPECT_EQ(lines[1][5], kStore);

    // Choosing from stock: the earlier choice comes back ticked, and with
    // setting 1 one that is no longer listed is kept at the end.
    lines.append({QString(), u"1"_qs, QString(), QString(), kSerialGoods, kStore, QString(), u"SN002"_qs});
    SerialEntry out(dm(), kSerialGoods, kStore, QString(), u'1', u'S', 0, 1);
    ASSERT_TRUE(out.open(lines));
    QStringList ticked;
    for (const auto& r : out.rows)
        if (r.ticked)
            ticked << r.serial;
    EXPECT_EQ(ticked, (QStringList{u"SN002"_qs, u"SN003"_qs, u"NEW9"_qs}));
}

TEST(SerialRange, GeneratesPaddedNumbersAndRefusesBadRanges)
{
    QStringList out;
    EXPECT_EQ(generateSerialRange(u"SN"_qs, u"8"_qs, u"11"_qs, 4, out), QString());
    EXPECT_EQ(out, (QStringList{u"SN0008"_qs, u"SN0009"_qs, u"SN0010"_qs, u"SN0011"_qs}));
    EXPECT_EQ(generateSerialRange(QString(), u"998"_qs, u"1001"_qs, 3, out), QString());
    EXPECT_EQ(out.last(), u"1001");
    EXPECT_EQ(out.first(), u"998");
    const struct {
        QString prefix, first, last;
        int width;
        const char* refusal;
    } refused[] = {
        {{}, {}, u"5"_qs, 1, "序列号起始值不能为空"},
        {{}, u"1"_qs, u" "_qs, 1, "序列号终止值不能为空"},
        {u"ABCDEFGHIJKLMNOPQRS"_qs, u"1"_qs, u"2"_qs, 2, "序列号头和数字位数之和不能大于20。"},
        {{}, u"9"_qs, u"2"_qs, 1, "序列号数字位的止数比起数小。"},
        {{}, u"0"_qs, u"10001"_qs, 1, "请不要录入过多的序列号。"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(generateSerialRange(r.prefix, r.first, r.last, r.width, out), QString::fromUtf8(r.refusal));
    EXPECT_EQ(generateSerialRange(QString(), u"0"_qs, u"10000"_qs, 1, out), QString());
    EXPECT_EQ(out.size(), 10001);
    EXPECT_EQ(readRangeNumber(u"  0012ab"_qs), 12);
    EXPECT_EQ(readRangeNumber(u"99999999999"_qs), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillEntryTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
