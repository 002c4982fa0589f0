// The goods data center and detail center offscreen against a real server,
// on both engines: the upper grid's stock equals the stored book stock; the
// panels rank the goods by sales, margin and purchases as the bills hold
// them, with the lists' captions following the ranking range; one goods'
// card, sales, purchases and stock moves by warehouse and by bill type.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/TfrmPtypeCenter.h"
#include "modules/statistics/TfrmPtypeCenterDetail.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Drives the two center windows as a user would, by menu items, edits and buttons, and compares
// their grids with SQL on the bills. Both tests first post one purchase and one sale of the same
// goods, then open the window, set the panel's dates to 2052 and switch from list to list. The
// panel reuses one grid for its lists, so the model is taken once by reference and read again
// after each switch. Cells are found by caption, because one caption can carry different figures
// in different lists.
const QString kGoods = QStringLiteral("000000000100001");
const QString kCustomer = QStringLiteral("0000000001"), kSupplier = QStringLiteral("0000000002");

class GoodsCentersWindow : public test::StatisticsTest {
protected:
    // Has to run before a window is built, as the first test reads the upper grid straight after
    // construction. It leaves a purchase of 2 (16 without tax, 18 with tax) and a sale of 3 for
    // 30.
    void postBusiness()
    {
        postPurchase(QStringLiteral("2052-06-01"), kSupplier, kGoods, 2, 8, 8, 9);
        postGoodsSale(QStringLiteral("2052-06-02"), kCustomer, kGoods, 3, 30);
    }
    // Works on the conditions of the panel, not of the whole window. The new dates show only once
    // a list is loaded again, by ApplyRows, a menu item or ChooseMode.
    static void setYear(forms::TConditions& c)
    {
        c.set(btDateBegin, QStringLiteral("2052-01-01"));
        c.set(btDateEnd, QStringLiteral("2052-12-31"));
    }
    static double cell(const controls::GeneralGridModel& m, const char16_t* caption, int row)
    {
        return m.GetDataCell(m.KindOfCaption(QString::fromUtf16(caption)), row).toDouble();
    }
    static QString text(const controls::GeneralGridModel& m, const char16_t* caption, int row)
    {
        return m.GetDataCell(m.KindOfCaption(QString::fromUtf16(caption)), row).trimmed();
    }
    // The list-mode menu's item of a list (by its caption's start).
    static QAction* item(const QMenu& menu, const QString& start)
    {
        // The first item that starts with the text wins, and the captions passed in begin with a
        // blank that belongs to them. Callers get nullptr when the list is not offered.
        for (QAction* a : menu.actions())
            if (a->text().startsWith(start))
                return a;
        return nullptr;
    }
};

TEST_P(GoodsCentersWindow, TheStockAndTheRankingsEqualTheBooksAndTheBills)
{
    postBusiness();
    statistics::TfrmPtypeCenter window(dm());
    EXPECT_EQ(window.GetTitle(), QStringLiteral("商品数据中心"));
    const auto& top = window.MainGrid->Model();
    int row = 0;
    // Grid rows count from 1, so a row still 0 after the loop means the goods was not found.
    for (int r = 1; r <= top.DataRowCount(); ++r)
        if (top.GetDataCell(78, r).trimmed() == kGoods)
            row = r;
    ASSERT_GT(row, 0) << messages.all().toStdString();
    EXPECT_NEAR(cell(top, u"数量", row),
                sqlValue(QStringLiteral("SELECT SUM(qty) FROM sckgoods WHERE scid = :p1 AND ccid NOT LIKE '99999%'"), {kGoods}).toLongLong()
                    / 1e8,
                1e-6);

    statistics::TfrmPtypeCenterView& panel = *window.leftPanel;
    // One list is offered only when GetSameCostModeCW is 0, so the expected count follows the
    // setting of the database under test. The detail center's menu varies in the same way.
    EXPECT_EQ(panel.pmuSelect->actions().size(), dm().GetSameCostModeCW() == 0 ? 11 : 10);
    EXPECT_FALSE(window.pmuLoad->actions().isEmpty());
    EXPECT_FALSE(window.pmuBill->actions().isEmpty()) << "the business menu of A5";
    setYear(panel.Conditions);
    // The range becomes part of the captions: the menu items looked up below read 前1名 only after
    // ApplyRows has taken over the 1.
    window.edtRows->setText(QStringLiteral("1"));
    window.ApplyRows();
    const auto& m = panel.MainGrid->Model();
    // list, its caption, the figure's caption, the figure as the bills hold it
    struct Ranked {
        const char16_t* caption;
        const char16_t* figure;
        QString sql;
    };
    // Sales are stored negative in dly and purchases positive, hence the minus sign here alone.
    // Money is kept times 1e4: the sale of 30 is stored as -300000 and compared as 30.
    const QString sold = QStringLiteral("SELECT -SUM(total) FROM dly WHERE scid = :p1 AND billstyle = 11 AND date LIKE '2052%'");
    const QString bought = QStringLiteral("SELECT SUM(total) FROM dly WHERE scid = :p1 AND billstyle = 34 AND date LIKE '2052%'");
    const QString taxed = QStringLiteral("SELECT SUM(CJ_total) FROM dly WHERE scid = :p1 AND billstyle = 34 AND date LIKE '2052%'");
    // The same captions change their meaning with the list. For purchases 金额1 is the amount
    // without tax and 金额 the one with tax, 16 against 18; for the margin list both are expected to
    // equal the sales.
    for (const Ranked& k : {Ranked{u" 销售金额前1名的商品", u"金额1", sold}, Ranked{u" 销售利润前1名的商品", u"金额1", sold},
                            Ranked{u" 销售利润前1名的商品", u"金额", sold}, Ranked{u" 采购金额前1名的商品", u"金额1", bought},
                            Ranked{u" 采购金额前1名的商品", u"金额", taxed}}) {
        QAction* a = item(*panel.pmuSelect, QString::fromUtf16(k.caption));
        ASSERT_NE(a, nullptr) << QString::fromUtf16(k.caption).toStdString();
        a->trigger();
        EXPECT_EQ(panel.ToolButton1->text(), QString::fromUtf16(k.caption)) << "the caption alone, no mark";
        // The range of 1 cuts the list to a single row, so finding kGoods in row 1 also proves its
        // rank.
        ASSERT_EQ(m.DataRowCount(), 1) << QString::fromUtf16(k.caption).toStdString();
        EXPECT_EQ(text(m, u"ID号", 1), kGoods);
        EXPECT_NEAR(cell(m, k.figure, 1), sqlValue(k.sql, {kGoods}).toLongLong() / 1e4, 1e-6)
            << QString::fromUtf16(k.caption).toStdString();
    }
    // A new range renames the ranked list shown.
    window.edtRows->setText(QStringLiteral("2"));
    window.ApplyRows();
    // The purchase list is still open from the last round of the loop, so its caption must change
    // without choosing it again.
    EXPECT_EQ(panel.ToolButton1->text(), QStringLiteral(" 采购金额前2名的商品"));
    // Received and issued: the purchase's receipt of 2.
    item(*panel.pmuSelect, QStringLiteral(" 商品收发情况"))->trigger();
    int moved = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (text(m, u"ID号", r) == kGoods)
            moved = r;
    ASSERT_GT(moved, 0);
    // The sale of 3 does not reduce this column: received goods stand apart from issued ones.
    EXPECT_NEAR(cell(m, u"数量", moved), 2, 1e-6);
}

TEST_P(GoodsCentersWindow, OneGoodsCardSalesPurchasesAndMoves)
{
    postBusiness();
    // From the menu: no goods yet, no card, empty lists.
    statistics::TfrmPtypeCenterDetail window(dm(), QStringLiteral(" "));
    // The window was opened with a blank id, which must count as no goods at all: the name, the
    // card and the list stay empty instead of raising an error.
    EXPECT_EQ(window.GetTitle(), QStringLiteral("商品明细数据中心"));
    EXPECT_TRUE(window.edtBtype->text().isEmpty());
    EXPECT_TRUE(window.card[0]->text().isEmpty());
    EXPECT_EQ(window.leftPanel->MainGrid->Model().DataRowCount(), 0);
    statistics::TfrmPtypeDetailCView& panel = *window.leftPanel;
    EXPECT_EQ(panel.pmuSelect->actions().size(), dm().GetSameCostModeCW() == 0 ? 7 : 6);
    setYear(panel.Conditions);
    // Replaces the goods chooser, so the click below opens no dialog that would wait for a user.
    // The name handed back differs from the stored one on purpose.
    window.PickGoods = [](QString& id, QString& name) {
        id = kGoods;
        name = QStringLiteral("picked");
        return true;
    };
    window.findChild<QToolButton*>(QStringLiteral("edtBtypeBtn"))->click();
    // The edit must show the name stored in gtion, not the "picked" returned by the chooser; only
    // the id is taken from the choice.
    EXPECT_EQ(window.edtBtype->text(), sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {kGoods}).toString());
    // The card's labels are addressed by position, so a change in their order has to be followed
    // here: 2 holds the code and 6 the first unit.
    EXPECT_EQ(window.card[2]->text(), sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {kGoods}).toString());
    EXPECT_EQ(window.card[6]->text(), sqlValue(QStringLiteral("SELECT unit_mc1 FROM gtion WHERE dataid = :p1"), {kGoods}).toString());

    const auto& m = panel.MainGrid->Model();
    struct Listed {
        int mode;
        const char16_t* nameCaption;
        QString name;
        double qty;
    };
    const QString customer = sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {kCustomer}).toString();
    const QString supplier = sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {kSupplier}).toString();
    const QString store = sqlValue(QStringLiteral("SELECT wh_mc FROM stion WHERE dataid = '0000000001'")).toString();
    const QString type = sqlValue(QStringLiteral("SELECT Name FROM Xb_billstyle WHERE billstyle = 34")).toString();
    // The name column is shared between lists: 客户全名 holds the customer for sales and the supplier
    // for purchases, and 仓库全名 holds the bill type's name in mode 6.
    for (const Listed& k : {Listed{3, u"客户全名", customer, 3}, Listed{4, u"客户全名", supplier, 2}, Listed{5, u"仓库全名", store, 2},
                            Listed{6, u"仓库全名", type, 2}}) {
        panel.ChooseMode(k.mode);
        ASSERT_EQ(m.DataRowCount(), 1) << k.mode << messages.all().toStdString();
        EXPECT_EQ(text(m, k.nameCaption, 1), k.name) << k.mode;
        EXPECT_NEAR(cell(m, u"数量", 1), k.qty, 1e-6) << k.mode;
        EXPECT_FALSE(panel.ToolButton1->text().startsWith(QStringLiteral("▼")));
    }
    // No open orders of the goods in the year.
    panel.ChooseMode(1);
    // A list was filled just before, so this also shows that switching to an empty list clears the
    // old rows.
    EXPECT_EQ(m.DataRowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsCentersWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
