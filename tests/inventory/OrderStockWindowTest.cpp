// The order stock status offscreen against a real server holding the
// demonstration business, on both engines: each goods' book stock and open
// order quantities with the value of the user's formula (parentheses
// included), checked against the stock rows and order rows; the formula
// check's refusals and values as a table.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/QuantityFormula.h"
#include "modules/inventory/TfrmQryOrderStock.h"

#include <QtWidgets/QPlainTextEdit>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// The order counts as well as the wording: the dialog callback compares the whole list, and the
// formula table picks its values by position in it.
const QStringList kItems{QStringLiteral("账面库存数量"), QStringLiteral("进货订货数量"), QStringLiteral("销售订货数量")};
// kFormulaKind is the column that holds the computed formula; the three before it hold the figures
// the formula may name, and kCodeKind finds the goods' row.
constexpr int kCodeKind = 1, kStockKind = 334, kInKind = 331, kOutKind = 332, kFormulaKind = 333;

class OrderStockWindow : public BillTest {};

TEST_P(OrderStockWindow, ShowsStockAndOpenOrdersWithTheFormulasValue)
{
    // child = 0 leaves the classes out, so the goods can stand on an order row; MIN makes the
    // choice repeatable.
    const QString goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND dataid LIKE '00000%'")).toString();
    ASSERT_GT(storedSalesOrder(QStringLiteral("DDKC-01"), goods), 0) << messages.all().toStdString();

    inventory::TfrmQryOrderStock w(dm());
    w.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    w.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    // The dates go in first because the test calls no Query(): the rows are expected in the grid
    // as soon as SetFormula returns.
    w.SetFormula(QStringLiteral("(账面库存数量+进货订货数量)*2-销售订货数量"));
    auto& m = w.GrdMain->Model();
    const QString code = sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods}).toString();
    int row = -1;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (w.Cell(kCodeKind, r) == code)
            row = r;
    ASSERT_GT(row, 0) << messages.all().toStdString();
    // Our own sums: the stock rows of the real stores and the open rows of the stored orders.
    const double stock = sqlValue(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND dcid = '' "
                                                 "AND ccid NOT LIKE '99999%'"),
                                  {goods})
                             .toDouble()
        / 1e8;
    // Open is ordered less executed, over posted orders that are neither completed nor stopped.
    // Stored quantities are scaled by 1e8: 200000000 ordered and 0 executed gives 2.
    auto open = [&](int style) {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(ABS(d.qty) - ABS(d.toqty)), 0) FROM cddraftorder d JOIN sd_leadorder h "
                                       "ON h.dcode = d.dcode WHERE d.scid = :p1 AND h.billstyle = :p2 AND h.Draft = 2 "
                                       "AND h.ORDEROVER = 0 AND h.USEROVER = 0"),
                        {goods, style})
                   .toDouble()
            / 1e8;
    };
    const double in = open(150), out = open(151);
    // The order stored above contributes 2; other open orders of the goods may add to it, hence at
    // least 2 and not exactly 2.
    EXPECT_GE(out, 2);
    EXPECT_DOUBLE_EQ(w.Cell(kStockKind, row).toDouble(), stock);
    EXPECT_DOUBLE_EQ(w.Cell(kInKind, row).toDouble(), in);
    EXPECT_DOUBLE_EQ(w.Cell(kOutKind, row).toDouble(), out);
    // With stock 10, 0 on purchase order and 2 on sales order this is 18; multiplying before
    // adding would give 8.
    EXPECT_DOUBLE_EQ(w.Cell(kFormulaKind, row).toDouble(), (stock + in) * 2 - out) << "parentheses first";

    // The formula from the dialog as it returns it, the items from the system value.
    w.editExpression = [](const QStringList& items, QString& formula) {
        EXPECT_EQ(items, kItems);
        formula = QStringLiteral("账面库存数量-销售订货数量");
        return true;
    };
    // The row number found earlier is used again afterwards, so recalculating must leave the goods
    // in the same row.
    w.btnCalFieldClick();
    EXPECT_DOUBLE_EQ(w.Cell(kFormulaKind, row).toDouble(), stock - out);
}

TEST_P(OrderStockWindow, TheEditorRefusesAFaultyFormulaAndFallsBackToTheStartingOne)
{
    inventory::TfrmQryEditExpressions dialog(dm(), kItems, QStringLiteral("账面库存数量"));
    dialog.memExpressions->setPlainText(QStringLiteral("账面库存数量+"));
    messages.shown.clear();
    EXPECT_FALSE(dialog.btnOKClick());
    EXPECT_TRUE(messages.contains(dm().GetServerMessage(2144))) << messages.all().toStdString();
    // The answer has to be queued before CloseAllowed, which asks its question while it runs. No
    // keeps the dialog open and puts back the formula given to the constructor.
    messages.answers = {forms::mrNo};
    EXPECT_FALSE(dialog.CloseAllowed()) << "No: the formula is entered again";
    EXPECT_EQ(dialog.memExpressions->toPlainText(), QStringLiteral("账面库存数量"));
    dialog.memExpressions->setPlainText(QStringLiteral("账面库存数量 + 进货订货数量"));
    EXPECT_TRUE(dialog.btnOKClick());
    EXPECT_EQ(dialog.Result(), QStringLiteral("账面库存数量+进货订货数量")) << "without blanks";
    EXPECT_TRUE(dialog.CloseAllowed());
}

// A plain TEST, since these functions work on their arguments alone and need neither server nor
// engine.
TEST(QuantityFormula, ChecksAndEvaluatesWithParentheses)
{
    struct Case {
        const char16_t* formula;
        int fault;
        double value; // with stock 10, purchase-ordered 4, sales-ordered 6
    };
    const QHash<QString, double> values{{kItems[0], 10}, {kItems[1], 4}, {kItems[2], 6}};
    // Worked values: (10+4)*2-6 is 22 and 10-(4-6) is 12. A literal divisor 0 is refused by the
    // check, but 4/(10-10) shows its zero only when evaluated, so it passes the check and yields
    // 0.
    for (const Case& c :
         {Case{u"账面库存数量+进货订货数量-销售订货数量", 0, 8}, Case{u"账面库存数量+", 2144, 0},
          Case{u"账面库存数量+-进货订货数量", 6058, 0}, Case{u"(账面库存数量)+()", 2144, 0}, Case{u"销售订货数量/账面库存数量", 0, 0.6},
          Case{u"账面库存数量/0", 2139, 0}, Case{u"账面库存数量*10", 2140, 0}, Case{u"", 6064, 0}, Case{u"账面库存数量%2", 2142, 0},
          Case{u"(账面库存数量+进货订货数量", 2143, 0}, Case{u"账面库存数量)", 2143, 0}, Case{u"-账面库存数量", 2144, 0},
          Case{u"(账面库存数量+进货订货数量)*2-销售订货数量", 0, 22}, Case{u"账面库存数量-(进货订货数量-销售订货数量)", 0, 12},
          Case{u"账面库存数量*0.5", 0, 5}, Case{u"进货订货数量/(账面库存数量-账面库存数量)", 0, 0}}) {
        const QString f = QString::fromUtf16(c.formula);
        EXPECT_EQ(inventory::formulaFault(f, kItems), c.fault) << f.toStdString();
        // Only a formula that passed the check is evaluated; the value beside a fault is a filler.
        if (c.fault == 0)
            EXPECT_DOUBLE_EQ(inventory::formulaValue(f, kItems, values), c.value) << f.toStdString();
    }
    EXPECT_EQ(inventory::formulaItems(QStringLiteral("账面库存数量+ 进货订货数量-销售订货数量")), kItems);
    EXPECT_EQ(inventory::formulaItems(QString()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderStockWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
