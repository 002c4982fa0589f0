// The stock balance table offscreen against a real server holding the
// demonstration business, on both engines: every price mode agrees per
// goods and store with the current totals ("Suc_HQ_Curtotal;1"), a class
// row is the sum of its goods, the cost columns show "****" without the
// cost right, and the rows lead into their children and their ledger.
#include "bills/BillFixture.h"

#include "session/AreaContext.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/StockBalance.h"
#include "modules/inventory/TfrmGoodsStocks.h"

#include <QtCore/QScopeGuard>

#include <cmath>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Cells are read by column kind, not by position; ViewColumnOfKind turns a kind into the view
// column where one is needed.
constexpr int kId = 78, kSons = 77, kQty = 311, kPrice = 361, kAmount = 385;

// One data row of the grid as text and numbers; sons is 0 for a goods and above 0 for a class.
struct Row {
    QString id;
    int sons = 0;
    double qty = 0, price = 0, amount = 0;
};

class StockBalanceWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one must leave too;
        // window then stays null and deleting it does nothing.
        if (IsSkipped())
            return;
        window = new inventory::TfrmGoodsStocks(dm());
        window->Query();
        window->EndSetup();
    }
    void TearDown() override { delete window; }

    // Returns a copy of the level now shown, so a caller can go on reading it after the window has
    // moved to another level. Data rows count from 1, and ids are trimmed to compare equal to
    // dataid.
    QList<Row> rows() const
    {
        QList<Row> out;
        const auto& m = window->GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            out.append({m.GetDataCell(kId, r).trimmed(), m.GetDataCell(kSons, r).toInt(), m.GetDataCell(kQty, r).toDouble(),
                        m.GetDataCell(kPrice, r).toDouble(), m.GetDataCell(kAmount, r).toDouble()});
        return out;
    }
    // Shows the children of a class in a store and returns them. The price mode set last stays in
    // force, and a failed query is reported without ending the test.
    QList<Row> list(const QString& parent, const QString& store)
    {
        window->Conditions.set(btPtype, parent);
        window->Conditions.set(btKtype, store);
        EXPECT_GE(window->Query(), 0) << messages.all().toStdString();
        return rows();
    }
    // The current totals of a goods (or class) in a store (or all).
    std::pair<double, double> current(const QString& goods, const QString& store)
    {
        double qty = 0, total = 0;
        // "00000" stands for all stores in the window's conditions, while the totals call is given
        // an empty store for the same meaning.
        dm().GetCurTotal(QStringLiteral("gtion"), QString(), goods, QString(), QString(), store == u"00000" ? QString() : store, QString(),
                         qty, total);
        return {qty, total};
    }
    // Finds the row number SetCurrentRow takes. View row 0 is skipped as the heading, and -1 means
    // the id is not on the level shown.
    int viewRowOf(const QString& id) const
    {
        for (int r = 1; r < window->GrdMain->Model().RowCount(); ++r)
            if (window->GrdMain->GetCell(kId, r).trimmed() == id)
                return r;
        return -1;
    }

    inventory::TfrmGoodsStocks* window = nullptr;
};

TEST_P(StockBalanceWindow, EveryPriceModeAgreesWithTheCurrentTotalsPerGoodsAndStore)
{
    // The stores holding stock and the classes of the goods held, read
    // from the tables behind the server's back.
    QStringList stores{QStringLiteral("00000")};
    db::SqlQuery s(*demo->db, QStringLiteral("SELECT DISTINCT ccid FROM sckgoods WHERE qty <> 0 AND ccid NOT LIKE '99999%' ORDER BY ccid"));
    s.exec();
    while (s.next())
        stores.append(s.value(0).toString());
    QStringList parents;
    // The direct parents of the goods held: listing one of these classes shows its goods as rows
    // of their own.
    db::SqlQuery p(*demo->db, QStringLiteral("SELECT DISTINCT g.Pid FROM sckgoods k JOIN gtion g ON g.dataid = k.scid ORDER BY g.Pid"));
    p.exec();
    while (p.next())
        parents.append(p.value(0).toString());
    // "00000" is always in the list, so two entries mean at least one real store.
    ASSERT_GE(stores.size(), 2) << "the demonstration set holds stock in a store";
    ASSERT_FALSE(parents.isEmpty());

    int goodsChecked = 0;
    for (int mode = 1; mode <= inventory::kPriceModes; ++mode) {
        window->SetPriceMode(mode);
        // Indexed by mode - 1: mode 2 reads ysPrice1 and mode 8 reads zjPrice. The first entry is
        // blank because mode 1 takes its amount from the cost total, not from a price column.
        const char* priceColumn[] = {"", "ysPrice1", "ysPrice2", "ysPrice3", "ysPrice4", "ysPrice5", "ysPrice6", "zjPrice"};
        for (const QString& store : stores)
            for (const QString& parent : parents)
                for (const Row& r : list(parent, store)) {
                    // A class mixes goods of different prices, so quantity times one price cannot
                    // be checked on its row.
                    if (r.sons != 0)
                        continue;
                    SCOPED_TRACE(QStringLiteral("mode %1, goods %2, store %3").arg(mode).arg(r.id, store).toStdString());
                    const auto [qty, total] = current(r.id, store);
                    EXPECT_NEAR(r.qty, qty, 1e-6);
                    if (mode == 1) {
                        EXPECT_NEAR(r.amount, total, 0.005);
                    } else {
                        // The table keeps prices as whole numbers scaled by 1e8: 1250000000 is
                        // 12.5.
                        const double price = sqlValue(QStringLiteral("SELECT %1 FROM gtion WHERE dataid = :p1")
                                                          .arg(QLatin1StringView(priceColumn[mode - 1])),
                                                      {r.id})
                                                 .toLongLong()
                            / 1e8;
                        EXPECT_NEAR(r.price, price, 1e-6);
                        // The amount is rounded to cents, and the tolerance lets the row differ by
                        // one cent: 7 at 1.234 is 8.638, expected as 8.64, and 8.63 or 8.65 also
                        // pass.
                        EXPECT_NEAR(r.amount, std::round(qty * price * 100) / 100, 0.011);
                    }
                    ++goodsChecked;
                }
    }
    // More than 32 rows must have been compared, so empty lists cannot pass the test.
    EXPECT_GT(goodsChecked, 8 * 4);
}

// Regression: the auxiliary unit's price column read "库存成本单价()", the
// text of the auxiliary unit missing from the account set.
TEST_P(StockBalanceWindow, ThePricePerAuxiliaryUnitNamesTheUnit)
{
    window->SetPriceMode(1);
    const controls::GeneralGridTableModel& t = window->GrdMain->TableModel();
    QStringList headings;
    for (int c = 0; c < t.columnCount(); ++c)
        headings.append(t.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    EXPECT_TRUE(headings.contains(QStringLiteral("库存成本单价(辅助单位)"))) << headings.join(u'|').toStdString();
}

TEST_P(StockBalanceWindow, AClassRowIsTheSumOfItsGoodsAndTheTreeWalksBothWays)
{
    ASSERT_TRUE(window->Tree().atTop());
    EXPECT_FALSE(window->tbtReturn->isEnabled());
    int classes = 0;
    // Loops over a copy of the top level, since the body replaces what the grid shows.
    for (const Row& top : rows()) {
        if (top.sons <= 0)
            continue;
        const auto [qty, total] = current(top.id, QStringLiteral("00000"));
        EXPECT_NEAR(top.qty, qty, 1e-6) << top.id.toStdString();
        // No price mode is set here: the amount is compared with the cost total in the mode the
        // window opens with.
        EXPECT_NEAR(top.amount, total, 0.005) << top.id.toStdString();
        if (std::abs(top.qty) < 1e-9)
            continue;
        // Into the class by double click: its rows sum to the class row.
        window->GrdMain->SetCurrentRow(viewRowOf(top.id));
        emit window->GrdMain->OnDblClick();
        EXPECT_EQ(window->Conditions.text(btPtype), top.id);
        EXPECT_TRUE(window->tbtReturn->isEnabled());
        double qtySum = 0, amountSum = 0;
        // The rows below may be classes themselves; their figures already include what lies under
        // them, so one level is enough for the sum.
        for (const Row& child : rows()) {
            qtySum += child.qty;
            amountSum += child.amount;
        }
        EXPECT_NEAR(qtySum, top.qty, 1e-6);
        EXPECT_NEAR(amountSum, top.amount, 0.005);
        // Back to the top before the next class, because viewRowOf searches only the level shown.
        window->tbtReturn->click();
        EXPECT_TRUE(window->Tree().atTop());
        EXPECT_FALSE(window->tbtReturn->isEnabled());
        ++classes;
    }
    EXPECT_GT(classes, 0);
}

TEST_P(StockBalanceWindow, AGoodsRowLeadsToItsStockLedger)
{
    QList<std::pair<QString, QVariantList>> asked;
    // Records the routine calls instead of running them. The recorder refers to the local list, so
    // the guard below must remove it before that list goes, also when an ASSERT returns early.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        asked.append({routine, args});
        return QVariant();
    });
    const auto reset = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    // Down to the first goods that holds stock.
    QString goods;
    // Each pass double-clicks a row with stock: a class opens its level for the next pass, a goods
    // ends the loop after its click has asked for the ledger.
    while (goods.isEmpty()) {
        const QList<Row> level = rows();
        ASSERT_FALSE(level.isEmpty());
        auto held = std::find_if(level.begin(), level.end(), [](const Row& r) { return std::abs(r.qty) > 1e-9; });
        ASSERT_NE(held, level.end());
        window->GrdMain->SetCurrentRow(viewRowOf(held->id));
        if (held->sons == 0)
            goods = held->id;
        emit window->GrdMain->OnDblClick();
    }
    // One call in all: the double clicks on classes on the way down must not ask for a ledger.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, QStringLiteral("ShowStockDetailLedger"));
    EXPECT_EQ(asked[0].second.value(0).toString(), QStringLiteral("0"));
    EXPECT_EQ(asked[0].second.value(1).toString(), goods);
    EXPECT_EQ(asked[0].second.value(2).toString(), QStringLiteral("00000"));
}

TEST_P(StockBalanceWindow, CostDerivedModesShowStarsWithoutTheCostRight)
{
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    auto shown = [this](int kind) {
        // Reads the text as displayed, which is where the stars appear.
        const auto& m = window->GrdMain->Model();
        return m.ViewText(1, m.ViewColumnOfKind(kind));
    };
    // {mode, masked}: the cost price (1) and the last purchase price (8) are cost.
    const std::pair<int, bool> cases[] = {{1, true}, {2, false}, {7, false}, {8, true}};
    for (const auto& [mode, masked] : cases) {
        window->SetPriceMode(mode);
        // The texts are read from row 1, so the grid must hold a row.
        ASSERT_GT(window->GrdMain->Model().DataRowCount(), 0);
        EXPECT_EQ(shown(kPrice) == u"****", masked) << mode;
        EXPECT_EQ(shown(kAmount) == u"****", masked) << mode;
        EXPECT_NE(shown(kQty), u"****") << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StockBalanceWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
