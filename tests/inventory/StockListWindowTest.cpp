// The stock status list offscreen against a real server holding the
// demonstration business, on both engines: every goods under a class with
// its stock as the current totals give it, valued at the price of the
// mode, and the zero filter working on the rows it has.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/StockBalance.h"
#include "modules/inventory/TfrmQryGoodsStocksList.h"

#include <QtWidgets/QComboBox>

#include <cmath>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Builds the goods stock window in several price modes, runs its query and compares the grid with
// figures fetched separately through SQL and GetCurTotal. Cells are addressed by the column kinds
// below and rows count from 1. The model is held by reference, so it shows the current rows after
// each filter change or new query, while the id lists taken from it are copies that can be
// compared later.
constexpr int kId = 78, kQty = 311, kPrice = 361, kAmount = 385;

class StockListWindow : public BillTest {
protected:
    QStringList leavesUnder(const QString& prefix)
    {
        QStringList ids;
        // A goods matches when its id begins with the prefix, so goods at any depth below the
        // class count. The id order matters because the caller compares whole lists, order
        // included.
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid FROM gtion WHERE deled = 0 AND child = 0 AND dataid <> '00000' "
                                      "AND substr(dataid, 1, length(:p)) = :p2 ORDER BY dataid"));
        q.bind(QStringLiteral("p"), prefix).bind(QStringLiteral("p2"), prefix).exec();
        while (q.next())
            ids.append(q.value(0).toString());
        return ids;
    }
    static QStringList ids(const controls::GeneralGridModel& m)
    {
        QStringList out;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            out.append(m.GetDataCell(kId, r).trimmed());
        return out;
    }
};

TEST_P(StockListWindow, ListsEveryGoodsUnderAClassAtThePriceOfTheMode)
{
    // Choosing the class among goods with positive stock ensures it has at least one stocked goods
    // directly under it.
    const QString parent =
        sqlValue(QStringLiteral("SELECT MIN(g.Pid) FROM sckgoods k JOIN gtion g ON g.dataid = k.scid WHERE k.qty > 0")).toString();
    // {class, mode}: all goods at cost, the goods of one class at the second preset price.
    const std::pair<QString, int> cases[] = {{QStringLiteral("00000"), 1}, {parent, 3}};
    for (const auto& [under, mode] : cases) {
        SCOPED_TRACE(QStringLiteral("class %1, mode %2").arg(under).arg(mode).toStdString());
        inventory::TfrmQryGoodsStocksList list(dm(), under, QStringLiteral("00000"), mode);
        ASSERT_GE(list.Query(), 0) << messages.all().toStdString();
        const auto& m = list.GrdMain->Model();
        EXPECT_EQ(ids(m), leavesUnder(under == u"00000" ? QStringLiteral("") : under));
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            const QString goods = m.GetDataCell(kId, r).trimmed();
            double qty = 0, total = 0;
            // Fills qty and total by reference, giving the expected figures for this one goods.
            dm().GetCurTotal(QStringLiteral("gtion"), QString(), goods, QString(), QString(), QString(), QString(), qty, total);
            EXPECT_NEAR(m.GetDataCell(kQty, r).toDouble(), qty, 1e-6) << goods.toStdString();
            if (mode == 1) {
                EXPECT_NEAR(m.GetDataCell(kAmount, r).toDouble(), total, 0.005) << goods.toStdString();
            } else {
                // The column holds the price as an integer scaled by 1e8, so 125000000 reads as
                // 1.25.
                const double price = sqlValue(QStringLiteral("SELECT ysPrice2 FROM gtion WHERE dataid = :p1"), {goods}).toLongLong() / 1e8;
                EXPECT_NEAR(m.GetDataCell(kPrice, r).toDouble(), price, 1e-6) << goods.toStdString();
                // The expected amount is rounded to cents: 3 at 1.234 gives 3.702, then 3.70. The
                // tolerance lets the grid differ by one cent.
                EXPECT_NEAR(m.GetDataCell(kAmount, r).toDouble(), std::round(qty * price * 100) / 100, 0.011) << goods.toStdString();
            }
        }
    }
}

TEST_P(StockListWindow, TheZeroFilterKeepsTheRowsItNamesWithoutAQuery)
{
    inventory::TfrmQryGoodsStocksList list(dm(), QStringLiteral("00000"), QStringLiteral("00000"), 2);
    ASSERT_GE(list.Query(), 0);
    list.EndSetup();
    const auto& m = list.GrdMain->Model();
    const QStringList all = ids(m);
    QStringList zero, held;
    // Splits the ids by stock while keeping grid order, so each part can be compared directly with
    // a filtered list. Negative stock counts as held.
    for (int r = 1; r <= m.DataRowCount(); ++r)
        (std::abs(m.GetDataCell(kQty, r).toDouble()) < 1e-9 ? zero : held).append(m.GetDataCell(kId, r).trimmed());
    // Both parts must have rows, or a filter that hides nothing or everything could pass.
    ASSERT_FALSE(zero.isEmpty());
    ASSERT_FALSE(held.isEmpty());
    EXPECT_EQ(list.cboFilter->currentIndex(), 2);
    list.cboFilter->setCurrentIndex(0);
    EXPECT_EQ(ids(m), zero);
    list.cboFilter->setCurrentIndex(1);
    EXPECT_EQ(ids(m), held);
    list.cboFilter->setCurrentIndex(2);
    EXPECT_EQ(ids(m), all);
    // A query lists every row again.
    list.cboFilter->setCurrentIndex(0);
    // Runs with the zero filter still selected, to show that a query also puts the box back to
    // index 2.
    ASSERT_GE(list.Query(), 0);
    EXPECT_EQ(list.cboFilter->currentIndex(), 2);
    EXPECT_EQ(ids(m), all);
}

TEST_P(StockListWindow, CostModesShowStarsWithoutTheCostRight)
{
    // Declared before the loop so it stays alive while each window is built and read.
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    for (const auto& [mode, masked] : {std::pair{1, true}, {4, false}, {8, true}}) {
        inventory::TfrmQryGoodsStocksList list(dm(), QStringLiteral("00000"), QStringLiteral("00000"), mode);
        ASSERT_GE(list.Query(), 0);
        const auto& m = list.GrdMain->Model();
        ASSERT_GT(m.DataRowCount(), 0);
        // ViewText takes a displayed column, so the kind is translated first. Comparing with
        // masked also checks that mode 4 does not show stars.
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kAmount)) == u"****", masked) << mode;
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kPrice)) == u"****", masked) << mode;
    }
}

// Runs every test of the suite once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, StockListWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
