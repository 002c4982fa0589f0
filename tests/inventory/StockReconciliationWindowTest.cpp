// The stock reconciliation against a real server on both engines: a goods'
// book bills (sales of 10 each) and the warehouse bills that carried them
// out (4 and 6 for the first, 4 and 5 for the second), written as the
// posting leaves them, before a reconciliation is made; a receipt on each
// side after it. The list adds, chooses and deletes reconciliations; the
// summary shows the stock as those bills left it; the detail groups the
// bills on the server (the first group balances at "0", the second leaves
// 1 against -1), keeps its numbers when pressed again, refuses bad groups,
// and marks the goods done.
#include "basedata/BaseDataFixture.h"
#include "bills/BillFixture.h"
#include "receivables/ClerkSession.h"

#include "common/format/NumberFormat.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/LabelEdits.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/plain/TSupGrids.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/inventory/StockReconciliation.h"
#include "modules/inventory/TfrmQryStocksGoodsQtyCompare.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr qint64 kUnit = 100000000; // a quantity of 1 as the tables keep it
constexpr int kFirstBill = 990101;
constexpr int kStateKind = 190, kQtyKind = 311, kQty1Kind = 331, kQty2Kind = 332, kIdKind = 78;
using inventory::reconcile::kBillIdColumn;
using inventory::reconcile::kBookColumns;
using inventory::reconcile::kWarehouseColumns;

struct Bill {
    int dcode;
    int style;
    const char* number;
    const char* source;
    int qty; // the move of the goods in the store
    bool book;
};

// Before the reconciliation: two sales and the warehouse-out bills that carried them out.
const Bill kCovered[] = {{kFirstBill, 11, "RC-0001", "", -10, true},
                         {kFirstBill + 1, 47, "CK-0001", "RC-0001", -4, false},
                         {kFirstBill + 2, 47, "CK-0002", "RC-0001", -6, false},
                         {kFirstBill + 3, 11, "RC-0002", "", -10, true},
                         {kFirstBill + 4, 47, "CK-0003", "RC-0002", -4, false},
                         {kFirstBill + 5, 47, "CK-0004", "RC-0002", -5, false}};
// After it: a purchase and a warehouse-in bill.
const Bill kLater[] = {{kFirstBill + 6, 34, "JH-0001", "", 3, true}, {kFirstBill + 7, 46, "RK-0001", "", 2, false}};

class StockReconciliationWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        goods =
            sqlValue(
                QStringLiteral(
                    "SELECT MIN(dataid) FROM gtion WHERE child = 0 AND deled = 0 AND Pid <> '00000' AND "
                    "dataid NOT IN (SELECT scid FROM sw_kc) AND dataid NOT IN (SELECT scid FROM kc_mx) AND dataid NOT IN (SELECT scid FROM sckgoods) "
                    "AND dataid NOT IN (SELECT scid FROM qsckgoods) AND dataid NOT IN (SELECT scid FROM Qsw_kc)"))
                .toString();
        store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000' AND dataid NOT LIKE '99999%'"))
                    .toString();
        ASSERT_FALSE(goods.isEmpty());
        ASSERT_FALSE(store.isEmpty());
        for (const Bill& b : kCovered)
            write(b);
        // The stock now: 30 at the start less what the covered bills issued, plus the later receipts.
        sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty) VALUES ('%1', '%2', %3)").arg(goods, store).arg(13 * kUnit));
        sql(QStringLiteral("INSERT INTO sw_kc (scid, ccid, Qty) VALUES ('%1', '%2', %3)").arg(goods, store).arg(13 * kUnit));
        sql(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty) VALUES ('%1', '%2', %3)").arg(goods, store).arg(30 * kUnit));
        sql(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES ('%1', '%2', %3)").arg(goods, store).arg(30 * kUnit));
    }
    void TearDown() override
    {
        if (!goods.isEmpty()) {
            for (const char* t : {"kc_mx", "sw_mx", "sckgoods", "sw_kc", "qsckgoods", "Qsw_kc", "KC_DZ_zu", "KC_DZ_over"})
                sql(QStringLiteral("DELETE FROM %1 WHERE scid = '%2'").arg(QLatin1StringView(t), goods));
            sql(QStringLiteral("DELETE FROM sd_lead WHERE dcode >= %1 AND dcode < %2").arg(kFirstBill).arg(kFirstBill + 100));
            sql(QStringLiteral("DELETE FROM KC_DZ"));
        }
        BillTest::TearDown();
    }
    void write(const Bill& b)
    {
        sql(QStringLiteral("INSERT INTO sd_lead (dcode, Date, Number, billstyle, SourceNumber, ccid, Period, Draft, PostSeq) "
                           "VALUES (%1, '2026-03-10', '%2', %3, '%4', '%5', 3, 2, %1)")
                .arg(b.dcode)
                .arg(QLatin1StringView(b.number))
                .arg(b.style)
                .arg(QLatin1StringView(b.source), store));
        if (b.book)
            sql(QStringLiteral(
                    "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                    "VALUES (%1, 2, %1, %1, %2, '2026-03-10', 3, '%3', '%4', 0, %5, 0)")
                    .arg(b.dcode)
                    .arg(b.style)
                    .arg(goods, store)
                    .arg(b.qty * kUnit));
        else
            sql(QStringLiteral("INSERT INTO sw_mx (dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Qty) "
                               "VALUES (%1, %1, %2, '2026-03-10', 3, '%3', '%4', %5)")
                    .arg(b.dcode)
                    .arg(b.style)
                    .arg(goods, store)
                    .arg(b.qty * kUnit));
    }
    // A new reconciliation through the list window, chosen: (id, highest bill id).
    std::pair<qint64, qint64> newReconciliation(const QString& name)
    {
        inventory::TfrmQryStocksGoodsQtyCompareCond list(dm());
        EXPECT_GE(list.AddNamed(name, QStringLiteral("2026-03-31")), 0) << messages.all().toStdString();
        const auto& m = list.GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(233, r) == name) {
                list.GrdMain->SetCurrentRow(r);
                EXPECT_TRUE(list.btnSelectClick());
                return {list.ChosenId(), list.ChosenHighestBill()};
            }
        ADD_FAILURE() << "the new reconciliation is not listed";
        return {};
    }
    int rowOfBill(controls::TSupGrids& grid, int bill)
    {
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(kBillIdColumn, r).toInt() == bill)
                return r;
        return -1;
    }
    int save(const QString& mode, qint64 id, const QString& goodsId, const QString& storeId, int value)
    {
        return dm().ExecProc(QStringLiteral("Suc_KCBJsave"),
                             {QStringLiteral("@Mode"), QStringLiteral("@dcode"), QStringLiteral("@scID"), QStringLiteral("@ccID"),
                              QStringLiteral("@QTY1")},
                             {mode, id, goodsId, storeId, value});
    }

    QString goods, store;
};

TEST_P(StockReconciliationWindow, TheDetailGroupsTheBillsOnTheServerAndTheGroupsBalance)
{
    const auto [id, highest] = newReconciliation(QStringLiteral("三月对账"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(highest, sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE Draft = 2")).toLongLong());
    EXPECT_EQ(highest, kFirstBill + 5);
    for (const Bill& b : kLater)
        write(b);

    inventory::TfrmuQryStocksGoodsQtyCompareMx detail(dm(), store, goods, QStringLiteral("对账商品的很长的全名"), id, highest,
                                                      QStringLiteral("10"), QStringLiteral("11"));
    controls::TSupGrids& book = *detail.GrdMainG;
    controls::TSupGrids& fact = *detail.GrdMainF;
    // The bills up to the reconciliation's highest bill, as the bills show their quantities, and the total rows.
    ASSERT_EQ(book.RowCount(), 2 + 2);
    ASSERT_EQ(fact.RowCount(), 4 + 2);
    EXPECT_EQ(book.Cells(2, 1), u"RC-0001");
    EXPECT_EQ(book.Cells(4, 1), u"出库");
    EXPECT_EQ(book.Cells(kBookColumns.qty, 1), u"10");
    EXPECT_EQ(book.Cells(1, 3), u"合计");
    EXPECT_EQ(book.Cells(kBookColumns.qty, 3), u"20");
    EXPECT_EQ(fact.Cells(3, 1), u"RC-0001");
    EXPECT_EQ(fact.Cells(kWarehouseColumns.qty, 5), u"19");
    EXPECT_EQ(rowOfBill(book, kFirstBill + 6), -1) << "a bill after the reconciliation";
    EXPECT_EQ(detail.lblFullName->text(), u"对账商品的...");
    EXPECT_EQ(detail.lblGqty->text(), u"30");
    EXPECT_EQ(detail.lblFqty->text(), u"30");

    // The server pairs each warehouse bill with the book bill it carried out.
    EXPECT_EQ(detail.btnAutoGroupClick(), 4);
    const int b1 = rowOfBill(book, kFirstBill), b2 = rowOfBill(book, kFirstBill + 3);
    const int w1 = rowOfBill(fact, kFirstBill + 1), w2 = rowOfBill(fact, kFirstBill + 2), w3 = rowOfBill(fact, kFirstBill + 4),
              w4 = rowOfBill(fact, kFirstBill + 5);
    const struct {
        controls::TSupGrids* grid;
        int row;
        inventory::reconcile::SideColumns columns;
        const char16_t* group;
        const char16_t* remaining;
    } expected[] = {
        {&book, b1, kBookColumns, u"1", u"0"}, {&fact, w1, kWarehouseColumns, u"1", u"0"},  {&fact, w2, kWarehouseColumns, u"1", u"0"},
        {&book, b2, kBookColumns, u"2", u"1"}, {&fact, w3, kWarehouseColumns, u"2", u"-1"}, {&fact, w4, kWarehouseColumns, u"2", u""},
    };
    for (const auto& e : expected) {
        ASSERT_GT(e.row, 0);
        EXPECT_EQ(e.grid->Cells(e.columns.group, e.row), QString::fromUtf16(e.group)) << e.row;
        EXPECT_EQ(e.grid->Cells(e.columns.remaining, e.row), QString::fromUtf16(e.remaining)) << e.row;
    }
    auto storedGroup = [&](const char* side, int bill) {
        return sqlValue(QStringLiteral("SELECT zu_id FROM KC_DZ_zu WHERE scid = :p1 AND ccid = :p2 AND Side = :p3 AND dcode = :p4"),
                        {goods, store, QString::fromLatin1(side), bill})
            .toInt();
    };
    EXPECT_EQ(storedGroup("G", kFirstBill), 1);
    EXPECT_EQ(storedGroup("F", kFirstBill + 5), 2);

    // Unticked, the rows whose remaining difference is 0 are cleared (the
    // balanced first group); ticked, both grids are loaded again.
    detail.chkDisplayHide->setChecked(false);
    EXPECT_EQ(rowOfBill(book, kFirstBill), -1);
    EXPECT_EQ(rowOfBill(fact, kFirstBill + 2), -1);
    EXPECT_GT(rowOfBill(book, kFirstBill + 3), 0);
    detail.chkDisplayHide->setChecked(true);
    EXPECT_EQ(rowOfBill(book, kFirstBill), b1);
    EXPECT_EQ(book.Cells(kBookColumns.remaining, b1), u"0");

    // Pressed again nothing is regrouped; a warehouse bill taken out of its
    // group joins its book bill's group again, under the number it has.
    EXPECT_EQ(detail.btnAutoGroupClick(), 0);
    EXPECT_TRUE(detail.SetGroup(false, w4, QStringLiteral("0")));
    EXPECT_EQ(storedGroup("F", kFirstBill + 5), 0);
    EXPECT_EQ(detail.btnAutoGroupClick(), 1);
    EXPECT_EQ(storedGroup("F", kFirstBill + 5), 2);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT MAX(zu_id) FROM KC_DZ_zu WHERE scid = :p1"), {goods}).toInt(), 2);

    // Groups typed by hand: both sales and all four warehouse bills in
    // group 1 leave 1 (20 against 19) on its first rows.
    EXPECT_TRUE(detail.SetGroup(true, b2, QStringLiteral("1")));
    EXPECT_TRUE(detail.SetGroup(false, w3, QStringLiteral("1")));
    EXPECT_TRUE(detail.SetGroup(false, w4, QStringLiteral("1")));
    EXPECT_EQ(storedGroup("G", kFirstBill + 3), 1);
    EXPECT_EQ(book.Cells(kBookColumns.remaining, b1), u"1");
    EXPECT_EQ(book.Cells(kBookColumns.remaining, b2), u"");
    EXPECT_EQ(fact.Cells(kWarehouseColumns.remaining, w1), u"-1");
    EXPECT_EQ(fact.Cells(kWarehouseColumns.remaining, w4), u"");

    // "隐藏组" clears the group's rows on both sides.
    detail.HideGroup(QStringLiteral("1"));
    EXPECT_EQ(rowOfBill(book, kFirstBill), -1);
    EXPECT_EQ(rowOfBill(fact, kFirstBill + 5), -1);

    // "完成" marks the goods done in the reconciliation.
    EXPECT_TRUE(detail.btnSetOverClick());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_DZ_over WHERE DZ_id = :p1 AND scid = :p2 AND ccid = :p3"),
                       {id, goods, store})
                  .toInt(),
              1);
}

// Bad groups and marks are refused with their texts and store nothing;
// an operator without the reconciliation's right changes nothing.
TEST_P(StockReconciliationWindow, RefusesBadGroupsAndOperatorsWithoutTheRight)
{
    const auto [id, highest] = newReconciliation(QStringLiteral("拒绝"));
    ASSERT_GT(id, 0);
    const QString goodsClass = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
    const struct {
        const char* mode;
        qint64 bill;
        QString goods, store;
        int value;
        int refusal;
    } cases[] = {
        {"G", kFirstBill, goods, store, -1, 3591},                  // a group below 0
        {"G", kFirstBill + 1, goods, store, 3, 3592},               // a warehouse bill on the book side
        {"F", kFirstBill, goods, store, 3, 3592},                   // a book bill on the warehouse side
        {"F", kFirstBill + 6, goods, store, 3, 3592},               // no such bill
        {"O", 987654, goods, store, 1, 3593},                       // no such reconciliation
        {"G", kFirstBill, goodsClass, store, 3, 3594},              // a class of goods
        {"G", kFirstBill, goods, QStringLiteral("00000"), 3, 3594}, // all warehouses
    };
    for (const auto& c : cases) {
        EXPECT_EQ(save(QString::fromLatin1(c.mode), c.bill, c.goods, c.store, c.value), c.refusal) << c.mode << " " << c.bill;
        EXPECT_FALSE(dm().GetLibString(c.refusal).isEmpty());
    }
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_DZ_zu WHERE scid = :p1"), {goods}).toInt(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_DZ_over")).toInt(), 0);

    // A window's group that the server refuses keeps its old text.
    inventory::TfrmuQryStocksGoodsQtyCompareMx detail(dm(), store, goods, QStringLiteral("商品"), id, highest, QString(), QString());
    messages.shown.clear();
    EXPECT_FALSE(detail.SetGroup(true, 1, QStringLiteral("-3")));
    EXPECT_EQ(detail.GrdMainG->Cells(kBookColumns.group, 1), u"");
    EXPECT_EQ(messages.last(), dm().GetLibString(3591));
    // "完成" with all warehouses is refused before the server.
    inventory::TfrmuQryStocksGoodsQtyCompareMx all(dm(), QStringLiteral("00000"), goods, QStringLiteral("商品"), id, highest, QString(),
                                                   QString());
    EXPECT_FALSE(all.btnSetOverClick());
    EXPECT_EQ(messages.last(), u"对不起只能对单仓库对帐，和设置完成");

    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    const QList<std::pair<QString, QVariant>> group{{QStringLiteral("@Mode"), QStringLiteral("G")},
                                                    {QStringLiteral("@dcode"), QString::number(kFirstBill)},
                                                    {QStringLiteral("@scID"), goods},
                                                    {QStringLiteral("@ccID"), store},
                                                    {QStringLiteral("@QTY1"), 4}};
    EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_KCBJsave"), group).first.isEmpty());
    EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_CKDZXX"),
                                    {{QStringLiteral("@cMode"), QStringLiteral("D")}, {QStringLiteral("@dcode"), QString::number(id)}})
                     .first.isEmpty());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_DZ_zu WHERE scid = :p1"), {goods}).toInt(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_DZ WHERE dcode = :p1"), {id}).toInt(), 1);
    auto allowed = test::clerkSession(*demo->client->server, GetParam(), {3129});
    ASSERT_TRUE(allowed);
    const auto [error, code] = test::runProcedure(*allowed, QStringLiteral("Suc_KCBJsave"), group);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT zu_id FROM KC_DZ_zu WHERE scid = :p1 AND Side = 'G'"), {goods}).toInt(), 4);
}

// The summary: the stock as the reconciliation's bills left it (the later
// receipts taken back out of the maintained stock), the difference and the
// done mark; "明细账" needs one warehouse and shows "完成" for a goods done.
TEST_P(StockReconciliationWindow, TheSummaryShowsTheStockTheReconciliationCoversAndTheDoneMark)
{
    const auto [id, highest] = newReconciliation(QStringLiteral("汇总"));
    ASSERT_GT(id, 0);
    for (const Bill& b : kLater)
        write(b);
    inventory::TfrmQryStocksGoodsQtyCompare window(dm(), id, highest);
    window.Conditions.set(btKtype, store);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    int row = -1;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kIdKind, r).trimmed() == goods)
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kQtyKind, row).toDouble(), 10);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kQty1Kind, row).toDouble(), 11);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kQty2Kind, row).toDouble(), -1);
    EXPECT_EQ(m.GetDataCell(kStateKind, row), u"未完成");
    // The same figures from the tables: the stock now less the moves of the later bills.
    const double later =
        sqlValue(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM kc_mx WHERE scid = :p1 AND dcode > :p2"), {goods, highest}).toDouble()
        / kUnit;
    EXPECT_DOUBLE_EQ(sqlValue(QStringLiteral("SELECT qty FROM sckgoods WHERE scid = :p1"), {goods}).toDouble() / kUnit - later, 10);

    window.GrdMain->SetCurrentRow(row);
    QStringList asked;
    window.openDetail = [&](const QString& w, const QString& g, const QString&, qint64 r, qint64 h, const QString& bookQty,
                            const QString& factQty) {
        asked = {w, g, QString::number(r), QString::number(h), bookQty, factQty};
        return true;
    };
    window.btnDetailClick();
    EXPECT_EQ(asked,
              (QStringList{store, goods, QString::number(id), QString::number(highest), QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(m.GetDataCell(kStateKind, row), u"完成");

    window.Conditions.set(btKtype, QString());
    asked.clear();
    window.btnDetailClick();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(messages.last(), u"库存对账明细只能对单仓库进行对账,请选择仓库");

    // Marked done on the server, the query shows it; another reconciliation does not.
    ASSERT_EQ(save(QStringLiteral("O"), id, goods, store, 1), 0);
    window.Conditions.set(btKtype, store);
    ASSERT_GE(window.Query(), 0);
    EXPECT_EQ(m.GetDataCell(kStateKind, row), u"完成");
    const auto [other, otherHighest] = newReconciliation(QStringLiteral("四月对账"));
    EXPECT_EQ(otherHighest, kFirstBill + 7);
    // "选择对账": the other one chosen from the list, the summary queried for it.
    test::whenModal<inventory::TfrmQryStocksGoodsQtyCompareCond>([&](inventory::TfrmQryStocksGoodsQtyCompareCond& list) {
        const auto& rows = list.GrdMain->Model();
        for (int r = 1; r <= rows.DataRowCount(); ++r)
            if (rows.GetDataCell(97, r).toLongLong() == other)
                list.GrdMain->SetCurrentRow(r);
        EXPECT_TRUE(list.btnSelectClick());
    });
    window.btnQueryCondClick();
    EXPECT_EQ(window.Conditions.text(btVchCode).toLongLong(), other);
    EXPECT_EQ(window.HighestBill(), otherHighest);
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kIdKind, r).trimmed() == goods) {
            EXPECT_EQ(m.GetDataCell(kStateKind, r), u"未完成");
            EXPECT_DOUBLE_EQ(m.GetDataCell(kQtyKind, r).toDouble(), 13);
        }
}

// The list: a new one without its name is refused, one deleted goes with
// its done marks; the entry refuses while warehouse stock is not kept.
TEST_P(StockReconciliationWindow, TheListAddsAndDeletesAndTheEntryNeedsWarehouseStock)
{
    {
        inventory::TfrmQryStocksGoodsQtyCompareCond list(dm());
        ASSERT_GE(list.Query(), 0);
        messages.shown.clear();
        EXPECT_LT(list.AddNamed(QString(), QStringLiteral("2026-03-31")), 0);
        EXPECT_TRUE(messages.contains(dm().GetServerMessage(2446))) << messages.all().toStdString();
        ASSERT_GE(list.AddNamed(QStringLiteral("删除的对账"), QStringLiteral("2026-03-31")), 0);
        const auto& m = list.GrdMain->Model();
        ASSERT_EQ(m.DataRowCount(), 1);
        const qint64 id = m.GetDataCell(97, 1).toLongLong();
        ASSERT_EQ(save(QStringLiteral("O"), id, goods, store, 1), 0);
        list.GrdMain->SetCurrentRow(1);
        ASSERT_GE(list.btnDelClick(), 0);
        EXPECT_EQ(m.DataRowCount(), 0);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_DZ_over WHERE DZ_id = :p1"), {id}).toInt(), 0);
        EXPECT_FALSE(list.btnSelectClick()) << "no row: nothing chosen";

        // "新增" asks the name and the date.
        test::whenModal<forms::TfrmCondBox>([&](forms::TfrmCondBox& box) {
            ASSERT_EQ(box.createdControls().size(), 2);
            auto* name = dynamic_cast<controls::TCustomLabelBtnEdit*>(box.createdControls().at(0));
            auto* date = qobject_cast<QDateTimeEdit*>(box.createdControls().at(1));
            ASSERT_TRUE(name && date);
            name->SetText(QStringLiteral("年末对账"));
            date->setDate(QDate(2026, 12, 31));
            box.btnOKClick();
        });
        list.btnAddClick();
        ASSERT_EQ(m.DataRowCount(), 1) << messages.all().toStdString();
        EXPECT_EQ(m.GetDataCell(233, 1), u"年末对账");
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT Date FROM KC_DZ")).toString(), u"2026-12-31");
    }

    const QString was = sqlValue(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = 'factstocks'")).toString();
    const auto restore = qScopeGuard([&] {
        for (const char* table : {"SysData", "Xb_xtdata_cw"})
            sql(QStringLiteral("UPDATE %1 SET SubValue = '%2' WHERE lower(SubName) = 'factstocks'").arg(QLatin1StringView(table), was));
    });
    for (const char* table : {"SysData", "Xb_xtdata_cw"})
        sql(QStringLiteral("UPDATE %1 SET SubValue = '0' WHERE lower(SubName) = 'factstocks'").arg(QLatin1StringView(table)));
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    const client::EntryRoutine* entry = registry.find(u"ShowStockReconcile");
    ASSERT_NE(entry, nullptr);
    (*entry)({});
    EXPECT_EQ(messages.last(), u"没有启用仓库库存,不能进行仓库库存对账!");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<inventory::TfrmQryStocksGoodsQtyCompareCond*>(w), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, StockReconciliationWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

// The remaining difference of a group without a window: the book bills
// less the warehouse bills, on the first row and on every row while it is 0.
TEST(StockReconciliationGroups, TheRemainingDifferenceIsShownOnTheFirstRowAndEveryRowAtZero)
{
    auto side = [](int columns, int qtyColumn, int groupColumn, const QList<std::pair<const char*, const char*>>& rows) {
        QList<QStringList> cells{QStringList(columns)};
        for (const auto& [qty, group] : rows) {
            QStringList r(columns);
            r[qtyColumn] = QString::fromLatin1(qty);
            r[groupColumn] = QString::fromLatin1(group);
            cells.append(r);
        }
        cells.append(QStringList(columns)); // the total row
        return RowsCellGrid(cells);
    };
    const int n = inventory::reconcile::kColumnCount;
    RowsCellGrid book = side(n, kBookColumns.qty, kBookColumns.group, {{"10", "1"}, {"10", "2"}, {"3", ""}});
    RowsCellGrid fact = side(n, kWarehouseColumns.qty, kWarehouseColumns.group,
                             {{"4", "1"}, {"6", "1"}, {"4", "2"}, {"5", "2"}, {"7", "0"}});
    inventory::reconcile::recomputeAll(book, fact);
    EXPECT_EQ(book.cell(kBookColumns.remaining, 1), u"0");
    EXPECT_EQ(book.cell(kBookColumns.remaining, 2), u"1");
    EXPECT_EQ(book.cell(kBookColumns.remaining, 3), u"");
    const char16_t* remaining[] = {u"0", u"0", u"-1", u"", u""};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(fact.cell(kWarehouseColumns.remaining, r), QString::fromUtf16(remaining[r - 1])) << r;
    // A group on the warehouse side only shows its whole quantity.
    RowsCellGrid none = side(n, kBookColumns.qty, kBookColumns.group, {});
    inventory::reconcile::recomputeAll(none, fact);
    EXPECT_EQ(fact.cell(kWarehouseColumns.remaining, 1), u"10");
    EXPECT_EQ(inventory::reconcile::doneText(QStringLiteral("F")), u"未完成");
    EXPECT_EQ(inventory::reconcile::doneText(QStringLiteral("T")), u"完成");
    EXPECT_EQ(inventory::reconcile::shortName(QStringLiteral("短名")), u"短名");
}

} // namespace
