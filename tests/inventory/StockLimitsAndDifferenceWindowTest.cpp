// The stock limits set-up and its input, the book and warehouse stock
// difference, the shelf-life query and the bill-type picker offscreen
// against a real server holding the demonstration business, on both
// engines.
#include "bills/BillFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/bills/Tzz_frmGetVchType.h"
#include "modules/inventory/StockWarnings.h"
#include "modules/inventory/TfrmGoodsWarnsSetup.h"
#include "modules/inventory/TfrmQrystocksQtyDiff.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Kinds by which the grid's cells are addressed. The two windows share the numbers: in the limits
// set-up 331 and 332 hold the upper and lower limit, while in the difference window the same kinds
// hold the book and the warehouse quantity, which is why that test writes them as plain numbers.
constexpr int kId = 78, kUpper = 331, kLower = 332, kDifference = 333;

// Adds the row lookup and the warehouse stock switch to the bill fixture. The tests write to the
// business's own tables, so each one that changes data puts it back itself, mostly through a scope
// guard that also runs when an ASSERT leaves the test early.
class StockLimitsAndDifferenceWindow : public BillTest {
protected:
    // Gives the first row whose trimmed id equals `id`, or -1. Data rows count from 1, so "> 0"
    // means found and "< 0" means absent.
    int rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return -1;
    }
    // Warehouse stock kept ("factstocks" "1") or not; the value it had.
    QString setWarehouseStock(bool on)
    {
        // Read before the switch is written, since the update overwrites it; callers hand the
        // result to setWarehouseStockValue to restore the setting.
        const QString was = sqlValue(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = 'factstocks'")).toString();
        setWarehouseStockValue(on ? QStringLiteral("1") : QStringLiteral("0"));
        return was;
    }
    // Writes the value to both tables that carry the setting. Taking the text itself rather than a
    // bool lets a test put back exactly what it read.
    void setWarehouseStockValue(const QString& value)
    {
        for (const char* table : {"SysData", "Xb_xtdata_cw"})
            sql(QStringLiteral("UPDATE %1 SET SubValue = '%2' WHERE lower(SubName) = 'factstocks'").arg(QLatin1StringView(table), value));
    }
};

TEST_P(StockLimitsAndDifferenceWindow, LimitsAreSetPerGoodsAndWarehouseAndCheckedBeforeTheyAreSaved)
{
    // The lowest entry without children, leaving out the root '00000', so the same goods is picked
    // on every run.
    const QString goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND dataid <> '00000'")).toString();
    const QString store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
    const QString parent = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
    // Starts from an empty table: the refused case below is proved by a row count of 0.
    sql(QStringLiteral("DELETE FROM Xb_spwar"));
    const auto cleanUp = qScopeGuard([this] { sql(QStringLiteral("DELETE FROM Xb_spwar")); });

    // All warehouses: no limit can be set.
    inventory::TfrmGoodsWarnsSetup all(dm(), QStringLiteral("00000"));
    all.Conditions.set(btParID, parent);
    ASSERT_GE(all.Query(), 0) << messages.all().toStdString();
    all.GrdMain->SetCurrentRow(rowOf(all.GrdMain->Model(), goods));
    bool asked = false;
    // The callback stands in for the input dialog and only records that it was reached; `asked`
    // staying false shows that the refusal comes before any input opens.
    all.btnSetupClick([&](const QString&, const QString&, double, double) { return asked = true; });
    EXPECT_FALSE(asked);
    EXPECT_EQ(messages.last(), QStringLiteral("不能对一类仓库或全部仓库设置上下限!"));

    inventory::TfrmGoodsWarnsSetup setup(dm(), store);
    setup.Conditions.set(btParID, parent);
    ASSERT_GE(setup.Query(), 0) << messages.all().toStdString();
    EXPECT_TRUE(setup.btnReturn->isEnabled());
    const int r = rowOf(setup.GrdMain->Model(), goods);
    ASSERT_GT(r, 0);
    setup.GrdMain->SetCurrentRow(r);
    // The input dialog itself: equal limits are refused and nothing is
    // stored; 10 over 5 is stored; either limit 0 goes with any other.
    struct Case {
        const char *upper, *lower;
        bool saved;
    };
    // The refused case has to come first. It expects no row at all in the table, which no longer
    // holds once a later case has been stored.
    for (const Case& k : {Case{"10", "10", false}, Case{"10", "5", true}, Case{"0", "8", true}, Case{"3", "0", true}}) {
        // The callback receives the lower limit before the upper. It opens the real input, types
        // over both limits and returns what the OK click answers, so the set-up learns whether
        // anything was saved.
        setup.btnSetupClick([&](const QString& w, const QString& g, double lower, double upper) {
            inventory::TfrmGoodsWarnsInput input(dm(), w, g, lower, upper);
            input.lbeUp->setText(QString::fromLatin1(k.upper));
            input.lbeDown->setText(QString::fromLatin1(k.lower));
            return input.btnOkClick();
        });
        if (!k.saved) {
            EXPECT_EQ(messages.last(), QStringLiteral("库存上限必须大于库存下限。"));
            EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xb_spwar")).toInt(), 0);
            continue;
        }
        // Limits are stored as whole numbers scaled by 100000000, so an upper limit of 10 is read
        // back as 1000000000. The 64-bit type keeps larger limits from overflowing.
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT w_up FROM Xb_spwar WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong(),
                  QString::fromLatin1(k.upper).toLongLong() * 100000000)
            << k.upper;
        // The set-up queried again and shows the stored limits.
        const auto& m = setup.GrdMain->Model();
        // Looked up again because the grid was refilled after saving; the row number from before
        // need not hold.
        const int shown = rowOf(m, goods);
        ASSERT_GT(shown, 0);
        EXPECT_NEAR(m.GetDataCell(kUpper, shown).toDouble(), QString::fromLatin1(k.upper).toDouble(), 1e-9);
        EXPECT_NEAR(m.GetDataCell(kLower, shown).toDouble(), QString::fromLatin1(k.lower).toDouble(), 1e-9);
        // Puts the current row back on the goods, as the next case's click works on the current
        // row.
        setup.GrdMain->SetCurrentRow(shown);
    }
    // A class row: no limits of its own.
    ASSERT_TRUE(setup.WalkUp());
    // One level up the class is itself a row, found by the id that was the condition before.
    setup.GrdMain->SetCurrentRow(rowOf(setup.GrdMain->Model(), parent));
    asked = false;
    setup.btnSetupClick([&](const QString&, const QString&, double, double) { return asked = true; });
    EXPECT_FALSE(asked);
    EXPECT_EQ(messages.last(), QStringLiteral("不能对某类商品设置库存上下限。"));
}

TEST_P(StockLimitsAndDifferenceWindow, TheDifferenceIsBookLessWarehouseStockAndEqualRowsCanBeHidden)
{
    // Without warehouse stock the table refuses.
    const QString was = setWarehouseStock(false);
    EXPECT_TRUE(inventory::RefusedWithoutWarehouseStock(dm()));
    EXPECT_EQ(messages.last(), QStringLiteral("没有启用仓库库存,不能使用该模块!"));
    // The returned value is dropped on purpose: by now it is the "0" set above, and `was` already
    // holds the original.
    setWarehouseStock(true);
    db::SqlQuery held(*demo->db,
                      QStringLiteral("SELECT scid, ccid, qty FROM sckgoods WHERE qty > 0 AND ccid NOT LIKE '99999%' ORDER BY scid"));
    held.exec();
    QList<QVariantList> stocked;
    while (held.next())
        stocked.append({held.value(0), held.value(1), held.value(2)});
    ASSERT_GE(stocked.size(), 2);
    const QString goods = stocked[0][0].toString(), store = stocked[0][1].toString();
    // No break, so the last match wins: another goods with stock in the same store, to serve as
    // the row without a difference.
    QString same;
    for (const QVariantList& s : stocked)
        if (s[0].toString() != goods && s[1].toString() == store)
            same = s[0].toString();
    ASSERT_FALSE(same.isEmpty());
    // The warehouse holds 2 of the first goods, and the book stock of the
    // other (the demonstration keeps no warehouse stock: the rows are ours).
    ASSERT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sw_kc")).toInt(), 0);
    // Quantities carry the factor 100000000 here too, so 200000000 is the 2 expected in the grid.
    sql(QStringLiteral("INSERT INTO sw_kc (scid, ccid, SP_PH, SC_RQ, Qty) VALUES ('%1', '%2', '', '', 200000000)").arg(goods, store));
    // Summed because a goods may have several stock rows in one store; copying just one could
    // leave a difference.
    sql(QStringLiteral(
            "INSERT INTO sw_kc (scid, ccid, SP_PH, SC_RQ, Qty) SELECT scid, ccid, '', '', SUM(qty) FROM sckgoods WHERE scid = '%1' "
            "AND ccid = '%2' GROUP BY scid, ccid")
            .arg(same, store));
    // Deleting every row is allowed only because the table was found empty above.
    const auto cleanUp = qScopeGuard([this, was] {
        sql(QStringLiteral("DELETE FROM sw_kc"));
        setWarehouseStockValue(was);
    });

    inventory::TfrmQrystocksQtyDiff window(dm());
    window.Conditions.set(btKtype, store);
    window.Conditions.set(btPtype, sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString());
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    // GetCurTotal fills both variables; only the quantity is compared. With a book stock of 7 the
    // difference cell would have to show 5.
    double book = 0, total = 0;
    dm().GetCurTotal(QStringLiteral("gtion"), QString(), goods, QString(), QString(), store, QString(), book, total);
    int r = rowOf(m, goods);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(m.GetDataCell(331, r).toDouble(), book, 1e-6);
    EXPECT_NEAR(m.GetDataCell(332, r).toDouble(), 2, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kDifference, r).toDouble(), book - 2, 1e-6);
    // The second goods may belong to another class and so not be listed at all. What was seen
    // before ticking decides what can be expected afterwards.
    const bool sameShown = rowOf(m, same) > 0;
    // Ticked, the rows without a difference go.
    window.chkDispalyZero->setChecked(true);
    // Read without another Query call: ticking the box alone must change the rows.
    EXPECT_GT(rowOf(m, goods), 0);
    if (sameShown)
        EXPECT_LT(rowOf(m, same), 0);
    window.chkDispalyZero->setChecked(false);
    EXPECT_EQ(rowOf(m, same) > 0, sameShown);

    // "列表" with all goods lists them flat; the group command returns to the class.
    const QString treeClass = window.Conditions.text(btPtype);
    window.btnListClick(1);
    EXPECT_FALSE(window.IsTree());
    r = rowOf(m, goods);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(m.GetDataCell(kDifference, r).toDouble(), book - 2, 1e-6);
    window.btnListClick();
    EXPECT_TRUE(window.IsTree());
    EXPECT_EQ(window.Conditions.text(btPtype), treeClass);
    // "退出" inside a class walks up and stays open.
    EXPECT_FALSE(window.btnExitClick());
    // Either outcome counts as walking up: the tree is at its top, or the class in the conditions
    // has changed.
    EXPECT_TRUE(window.Tree().atTop() || window.Conditions.text(btPtype) != treeClass);
}

TEST_P(StockLimitsAndDifferenceWindow, TheShelfLifeQueryCountsDaysToTheExpiryDate)
{
    const qint64 row = sqlValue(QStringLiteral("SELECT MIN(ID) FROM sckgoods WHERE qty > 0 AND ccid NOT LIKE '99999%'")).toLongLong();
    const QString old = sqlValue(QStringLiteral("SELECT KC_SC_RQ FROM sckgoods WHERE ID = :p1"), {row}).toString();
    // The row's date is set ten days after the query date below, so the day count must be 10, and
    // the expiry date expected is this same date.
    sql(QStringLiteral("UPDATE sckgoods SET KC_SC_RQ = '2026-03-11' WHERE ID = %1").arg(row));
    const auto cleanUp = qScopeGuard([&] { sql(QStringLiteral("UPDATE sckgoods SET KC_SC_RQ = '%1' WHERE ID = %2").arg(old).arg(row)); });
    inventory::TfrmQryPTypeUsePeriod window(dm(), QStringLiteral("0"));
    window.Conditions.set(btDate, QStringLiteral("2026-03-01"));
    ASSERT_GE(window.QueryWithDateLine(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    // Without this flag the loop would pass silently if no row carried the date.
    bool seen = false;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(m.KindOfCaption(u"到期日期"), r).trimmed() == u"2026-03-11") {
            seen = true;
            EXPECT_NEAR(m.GetDataCell(m.KindOfCaption(u"预设售价1"), r).toDouble(), 10, 1e-9);
        }
    EXPECT_TRUE(seen);
    // Mode 1 reads the warehouse stock: refused while it is not kept.
    const QString was = setWarehouseStock(false);
    inventory::TfrmQryPTypeUsePeriod warning(dm(), QStringLiteral("1"));
    EXPECT_LT(warning.Query(), 0);
    // Restored without a guard: only an EXPECT lies between, and that does not leave the test.
    setWarehouseStockValue(was);
}

TEST_P(StockLimitsAndDifferenceWindow, TheBillTypePickerOffersTheLogisticsBillsAndNeedsAChoice)
{
    // With 'G' the category is preset and locked; with 'A', at the end, it can be changed.
    bills::Tzz_frmGetVchType picker(dm(), u'G');
    EXPECT_EQ(picker.cbVchCategory->currentText(), QStringLiteral("[物流单据]"));
    EXPECT_FALSE(picker.cbVchCategory->isEnabled());
    QList<int> types;
    for (int i = 0; i < picker.lbVchType->count(); ++i)
        types << picker.lbVchType->item(i)->data(Qt::UserRole).toInt();
    // The order counts as well as the content: the key presses below rely on 6 being first and 141
    // last.
    EXPECT_EQ(types, (QList<int>{6, 9, 11, 14, 34, 45, 140, 141}));
    EXPECT_EQ(picker.lbVchType->item(0)->text(), dm().tables().billStyleName(6));
    EXPECT_FALSE(picker.btnOkClick());
    EXPECT_EQ(messages.last(), QStringLiteral("请选择一种单据类型！"));
    QTest::keyClick(picker.btnOk, Qt::Key_Up); // no selection: nothing
    EXPECT_EQ(picker.ChosenType(), 0);
    QTest::keyClick(picker.btnOk, Qt::Key_Down);
    EXPECT_EQ(picker.ChosenType(), 6);
    // More presses than entries: seven steps lead from 6 to 141, and the other three must stay
    // there instead of wrapping round.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(picker.lbVchType, Qt::Key_Down);
    EXPECT_EQ(picker.ChosenType(), 141);
    // Arrow keys sent to the button or the category box move the list's selection too, here from
    // 141 back to 140.
    QTest::keyClick(picker.cbVchCategory, Qt::Key_Up);
    EXPECT_EQ(picker.ChosenType(), 140);
    EXPECT_TRUE(picker.btnOkClick());
    bills::Tzz_frmGetVchType all(dm(), u'A');
    EXPECT_TRUE(all.cbVchCategory->isEnabled());
}

// Runs each TEST_P above once per engine; the plain TESTs below need no server and run once.
INSTANTIATE_TEST_SUITE_P(Engines, StockLimitsAndDifferenceWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

// The menu items of these windows reach their entry routines (no more
// "not part of this build").
TEST(InventoryEntries, TheWindowsOfTheMenuAndTheirDrillsAreRegistered)
{
    // Checks only that the names are registered; no routine is called.
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    for (const char16_t* routine :
         {u"ShowStockDistribution", u"ShowGoodsDistribution", u"ShowGoodsHolders", u"ShowOffBookStock", u"ShowPartnerSearch",
          u"ShowStockWarnSetup", u"ShowStockQtyDiff", u"ShowShelfLifeQuery", u"SelectVchType"})
        EXPECT_TRUE(registry.has(routine)) << QString::fromUtf16(routine).toStdString();
}

// The limits' rules without a window.
TEST(StockLimits, EitherLimitZeroGoesWithAnyOtherElseTheUpperMustLieAbove)
{
    // The upper limit comes first here, unlike in the set-up's callback. An empty text means
    // accepted: 0 over 7 passes only through the zero rule, while 4 over 5 is refused.
    EXPECT_TRUE(inventory::limitsRefusal(0, 7).isEmpty());
    EXPECT_TRUE(inventory::limitsRefusal(7, 0).isEmpty());
    EXPECT_TRUE(inventory::limitsRefusal(10, 5).isEmpty());
    EXPECT_FALSE(inventory::limitsRefusal(10, 10).isEmpty());
    EXPECT_FALSE(inventory::limitsRefusal(4, 5).isEmpty());
}

} // namespace
