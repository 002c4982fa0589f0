// The stock movement summary offscreen against a real server holding the
// demonstration business, on both engines: a goods with 35 in stock before
// the range, a purchase of 20 and a sale of 5 within it and a purchase of
// 10 after it closes at 50 and opens at 35, quantities and cost amounts,
// against a reading of the move table that shares no code with the
// summary; each class is the sum of the level under it; a bill type no
// kind takes is reported; the walk, the list and the hiding of unchanged
// goods.
#include "bills/BillFixture.h"

#include "controls/edits/Buttons.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/StockMovement.h"
#include "modules/inventory/TfrmJxcQNChangeQuery.h"
#include "session/dispatch/CaptionTable.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr qint64 kUnit = 100000000, kMoney = 10000;
constexpr int kId = 78, kOpening = 311, kPurchased = 313, kSold = 312, kReceipts = 331, kIssues = 336, kClosing = 337;
constexpr int kOpeningAmount = 385, kClosingAmount = 424;
const QString kBegin = QStringLiteral("2026-03-10"), kEnd = QStringLiteral("2026-03-31");
constexpr int kNoSuchType = 999; // a bill type no posting makes

class StockMovementWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        fresh = untouchedGoods(2);
        ASSERT_EQ(fresh.size(), 2);
        goods = fresh[0];
        store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
        parent = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
        // 35 at 3.50 before the range; 20 bought at 3.50 and 5 sold within it; 10 bought after it.
        const struct {
            const QString* goods;
            int style;
            const char* date;
            int qty;
            double cost;
        } moves[] = {{&fresh[0], 34, "2026-03-01", 35, 122.5},
                     {&fresh[0], 34, "2026-03-12", 20, 70},
                     {&fresh[0], 11, "2026-03-20", -5, -17.5},
                     {&fresh[0], 34, "2026-04-05", 10, 35},
                     {&fresh[1], kNoSuchType, "2026-03-15", 1, 2}};
        int bill = 990101;
        for (const auto& m : moves) {
            sql(QStringLiteral(
                    "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                    "VALUES (%1, 1, %1, %1, %2, '%3', 3, '%4', '%5', 0, %6, %7)")
                    .arg(bill++)
                    .arg(m.style)
                    .arg(QString::fromLatin1(m.date), *m.goods, store)
                    .arg(m.qty * kUnit)
                    .arg(qint64(m.cost * kMoney)));
        }
        sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('%1', '%2', %3, 0, %4)")
                .arg(goods, store)
                .arg(60 * kUnit)
                .arg(qint64(210 * kMoney)));
        sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('%1', '%2', %3, 0, %4)")
                .arg(fresh[1], store)
                .arg(1 * kUnit)
                .arg(2 * kMoney));
    }
    void TearDown() override
    {
        forgetGoodsStock(fresh);
        BillTest::TearDown();
    }
    // The goods' moves in the store read straight from the move table.
    double moved(const QString& column, const QString& condition)
    {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM kc_mx WHERE scid = :p1 AND ccid = :p2 AND ").arg(column)
                            + condition,
                        {goods, store})
            .toDouble();
    }
    static int rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return -1;
    }

    QStringList fresh;
    QString goods, store, parent;
};

TEST_P(StockMovementWindow, AGoodsClosingAt50WithReceipts20AndIssues5OpensAt35AndEachClassIsTheSumBelowIt)
{
    inventory::TfrmJxcQNChangeQuery w(dm(), 1, store, kBegin, kEnd);
    messages.shown.clear();
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    w.EndSetup();
    EXPECT_TRUE(messages.contains(u"这种单据没有处理,999!")) << messages.all().toStdString();

    const inventory::StockMovementTable& t = w.Table();
    const inventory::StockMovementRow* row = t.Find(goods);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->closingQty, 50);
    EXPECT_DOUBLE_EQ(row->receiptQty, 20);
    EXPECT_DOUBLE_EQ(row->issueQty, 5);
    EXPECT_DOUBLE_EQ(row->openingQty, 35);
    EXPECT_DOUBLE_EQ(row->openingAmount, 122.5);
    EXPECT_DOUBLE_EQ(row->closingAmount, 175);
    // The same figures from the move table itself.
    EXPECT_DOUBLE_EQ(row->openingQty * kUnit, moved(QStringLiteral("Qty"), QStringLiteral("Date < '2026-03-10'")));
    EXPECT_DOUBLE_EQ(row->openingAmount * kMoney, moved(QStringLiteral("cbTotal"), QStringLiteral("Date < '2026-03-10'")));
    EXPECT_DOUBLE_EQ(row->closingQty * kUnit, moved(QStringLiteral("Qty"), QStringLiteral("Date <= '2026-03-31'")));
    EXPECT_DOUBLE_EQ(row->receiptQty * kUnit,
                     moved(QStringLiteral("Qty"), QStringLiteral("Qty > 0 AND Date BETWEEN '2026-03-10' AND '2026-03-31'")));
    EXPECT_DOUBLE_EQ(-row->issueQty * kUnit,
                     moved(QStringLiteral("Qty"), QStringLiteral("Qty < 0 AND Date BETWEEN '2026-03-10' AND '2026-03-31'")));
    EXPECT_DOUBLE_EQ(row->quantity[std::size_t(inventory::movementKindOf(34, 1))], 20);
    EXPECT_DOUBLE_EQ(row->quantity[std::size_t(inventory::movementKindOf(11, -1))], 5);
    // The type no kind takes moved nothing it reports: the other goods opens at its stock.
    EXPECT_DOUBLE_EQ(t.Find(fresh[1])->receiptQty, 0);

    // Every class from the goods' own up is the sum of the level under it.
    for (const inventory::StockMovementRow* cls = t.Find(parent); cls != nullptr && cls->id != u"00000"; cls = t.Find(cls->parentId)) {
        double opening = 0, receipts = 0, issues = 0, closing = 0, amount = 0;
        for (const inventory::StockMovementRow& r : t.Level(cls->id)) {
            opening += r.openingQty;
            receipts += r.receiptQty;
            issues += r.issueQty;
            closing += r.closingQty;
            amount += r.openingAmount;
        }
        EXPECT_NEAR(cls->openingQty, opening, 1e-4) << cls->id.toStdString();
        EXPECT_NEAR(cls->receiptQty, receipts, 1e-4);
        EXPECT_NEAR(cls->issueQty, issues, 1e-4);
        EXPECT_NEAR(cls->closingQty, closing, 1e-4);
        EXPECT_NEAR(cls->openingAmount, amount, 1e-4);
        EXPECT_GE(cls->quantity[std::size_t(inventory::movementKindOf(34, 1))], 20);
    }

    // The grid of the goods' class: the figures by their kinds.
    w.Conditions.set(btPtype, parent);
    ASSERT_GE(w.Query(), 0);
    const auto& m = w.GrdMain->Model();
    const int r = rowOf(m, goods);
    ASSERT_GT(r, 0);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kOpening, r).toDouble(), 35);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kPurchased, r).toDouble(), 20);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kSold, r).toDouble(), 5);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kReceipts, r).toDouble(), 20);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kIssues, r).toDouble(), 5);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kClosing, r).toDouble(), 50);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kOpeningAmount, r).toDouble(), 122.5);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kClosingAmount, r).toDouble(), 175);
}

// The walk: down into the goods' class, "上一级" back with the class
// current; the list of every goods and of one; the box off hides the
// unchanged rows; the quantity variant shows no amounts; at the top
// "上一级" closes.
TEST_P(StockMovementWindow, TheWindowWalksListsAndHidesTheUnchangedGoods)
{
    auto* w = new inventory::TfrmJxcQNChangeQuery(dm(), 1, store, kBegin, kEnd);
    QPointer<inventory::TfrmJxcQNChangeQuery> window(w);
    ASSERT_GE(w->Query(), 0) << messages.all().toStdString();
    w->EndSetup();
    const auto& m = w->GrdMain->Model();
    const inventory::StockMovementTable& t = w->Table();
    EXPECT_FALSE(w->tbtReturn->isEnabled());
    const QString above = t.Find(parent)->parentId;
    w->Conditions.set(btPtype, above);
    ASSERT_GE(w->Query(), 0);
    const int c = rowOf(m, parent);
    ASSERT_GT(c, 0);
    w->GrdMain->SetCurrentRow(c);
    w->OpenRow();
    EXPECT_EQ(w->Conditions.text(btPtype), parent);
    EXPECT_TRUE(w->tbtReturn->isEnabled());
    ASSERT_GT(rowOf(m, goods), 0);
    w->LevelUp();
    EXPECT_EQ(w->Conditions.text(btPtype), above);
    EXPECT_EQ(m.GetDataCell(kId, w->GrdMain->GetCurrentRow()).trimmed(), parent) << "the class it came from is current";

    // The box off: only the rows that changed at this level.
    w->Conditions.set(btPtype, parent);
    ASSERT_GE(w->Query(), 0);
    qsizetype changed = 0;
    for (const inventory::StockMovementRow& r : t.Level(parent))
        changed += r.unchanged() ? 0 : 1;
    w->GckChang->setChecked(false);
    EXPECT_EQ(m.DataRowCount(), changed);
    EXPECT_GT(rowOf(m, goods), 0);
    w->GckChang->setChecked(true);
    EXPECT_EQ(m.DataRowCount(), t.Level(parent).size());

    // "列表": every goods, then the goods' own row only.
    w->AskListRange = [] { return 1; };
    QPointer<inventory::TfrmJxcQNChangeQuery> all = w->OpenList();
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->GBitbtn1->isHidden());
    EXPECT_EQ(all->GrdMain->Model().DataRowCount(), t.List(QStringLiteral("00000")).size());
    EXPECT_EQ(all->description().title, u"库存余额汇总表列表");
    w->GrdMain->SetCurrentRow(rowOf(m, goods));
    w->AskListRange = [] { return 2; };
    QPointer<inventory::TfrmJxcQNChangeQuery> one = w->OpenList();
    ASSERT_TRUE(one);
    ASSERT_EQ(one->GrdMain->Model().DataRowCount(), 1);
    EXPECT_DOUBLE_EQ(one->GrdMain->Model().GetDataCell(kOpening, 1).toDouble(), 35);
    one->LevelUp();
    QApplication::processEvents();
    EXPECT_TRUE(!one || !one->isVisible());
    delete one.data();
    delete all.data();

    // The quantity variant: no amount column.
    inventory::TfrmJxcQNChangeQuery quantities(dm(), 0, store, kBegin, kEnd);
    EXPECT_FALSE(quantities.GrdMain->FieldListAll().join(u',').contains(u"金额"));
    EXPECT_TRUE(w->GrdMain->FieldListAll().join(u',').contains(u"期初金额"));

    // At the top "上一级" closes.
    w->Conditions.set(btPtype, QStringLiteral("00000"));
    ASSERT_GE(w->Query(), 0);
    w->LevelUp();
    QApplication::processEvents();
    EXPECT_TRUE(!window || !window->isVisible());
    delete window.data();
}

// The kinds a move counts under: a type's direction where it has two.
TEST(StockMovementKinds, EachMoveCountsUnderItsKindAndTheRestAreReported)
{
    const struct {
        int type;
        double qty;
        const char16_t* kind;
    } cases[] = {{34, 10, u"进货数量"},    {6, -2, u"进货退货数量"}, {16, 3, u"生产数量"},     {16, -3, u"数量2"},
                 {17, 1, u"同价调拨数量"}, {17, -1, u"数量3"},       {21, 4, u"变价调拨数量"}, {21, -4, u"数量4"},
                 {11, -5, u"销售数量"},    {45, 1, u"销售退货数量"}, {139, -1, u"赠送数量"},   {57, 0, u"调价数量"}};
    for (const auto& c : cases) {
        const int k = inventory::movementKindOf(c.type, c.qty);
        ASSERT_GE(k, 0) << c.type;
        EXPECT_EQ(QString::fromUtf16(inventory::movementKinds()[std::size_t(k)].quantityKind), QString::fromUtf16(c.kind)) << c.type;
    }
    EXPECT_EQ(inventory::movementKindOf(kNoSuchType, 1), -1);
    EXPECT_EQ(inventory::unhandledMovementText(12), u"这种单据没有处理,12!");
}

// The goods posting bill types as the posting engine lists them (the
// warehouse bills 46-49 move no book stock).
QList<const db::GoodsFamily*> postingFamilies()
{
    QList<const db::GoodsFamily*> out;
    for (int type = 1; type < 1000; ++type)
        if (const db::GoodsFamily* f = db::goodsFamily(type); f != nullptr && !f->physical)
            out.append(f);
    return out;
}

// The moves one posting of the type makes on the real stores of the
// summary: (quantity, cost), received positive. The settlements and the
// price adjustments of a partner's position move the consignment stores
// only, which the summary does not read.
QList<std::pair<int, double>> realMovesOf(const db::GoodsFamily& f)
{
    using M = db::GoodsFamily::Moves;
    switch (f.moves) {
    case M::Transfer:
        return {{-2, -7}, {2, 7}};
    case M::Assembly:
        return {{-2, -7}, {1, 7}};
    case M::Value:
    case M::Fee:
        return {{0, 1.25}};
    case M::Settle:
    case M::PositionValue:
        return {};
    default:
        return {{db::realSide(f) * 3, db::realSide(f) * 10.5}};
    }
}

// Regression: a move of a posting type outside the summary's columns (retail,
// gifts received, production, fees) was left out of receipts and issues but
// not of the closing stock, so its goods opened wrong. Each posting type
// once, on goods opening at 100 / 350.00: no type reported, and for each
// goods opening + receipts - issues = closing, the opening the stock before
// the range.
class StockMovementOfEveryType : public BillTest {
protected:
    void TearDown() override
    {
        forgetGoodsStock(goods);
        BillTest::TearDown();
    }
    QStringList goods;
};

TEST_P(StockMovementOfEveryType, EachGoodsOpensAtItsStockBeforeTheRange)
{
    goods = untouchedGoods(6);
    ASSERT_GE(goods.size(), 2);
    const QString store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
    QHash<QString, std::pair<double, double>> now; // the book stock now
    QHash<QString, QList<int>> typesOf;
    int bill = 990301, n = 0;
    auto move = [&](const QString& g, int style, const char* date, double qty, double cost) {
        sql(QStringLiteral(
                "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                "VALUES (%1, 1, %1, %1, %2, '%3', 3, '%4', '%5', 0, %6, %7)")
                .arg(bill++)
                .arg(style)
                .arg(QString::fromLatin1(date), g, store)
                .arg(qint64(qty * kUnit))
                .arg(qint64(cost * kMoney)));
        now[g].first += qty;
        now[g].second += cost;
    };
    for (const QString& g : goods)
        move(g, 34, "2026-03-01", 100, 350);
    for (const db::GoodsFamily* f : postingFamilies()) {
        const QString& g = goods[n++ % goods.size()];
        typesOf[g].append(f->billstyle);
        for (const auto& [qty, cost] : realMovesOf(*f))
            move(g, f->billstyle, "2026-03-15", qty, cost);
    }
    for (const QString& g : goods)
        sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('%1', '%2', %3, 0, %4)")
                .arg(g, store)
                .arg(qint64(now[g].first * kUnit))
                .arg(qint64(now[g].second * kMoney)));

    inventory::TfrmJxcQNChangeQuery w(dm(), 1, store, kBegin, kEnd);
    messages.shown.clear();
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    EXPECT_TRUE(w.Table().UnhandledTypes().isEmpty()) << messages.all().toStdString();
    for (const QString& g : goods) {
        const inventory::StockMovementRow* row = w.Table().Find(g);
        ASSERT_NE(row, nullptr);
        QStringList moved;
        for (int type : typesOf[g])
            moved.append(QString::number(type));
        const std::string types = moved.join(u',').toStdString();
        EXPECT_NEAR(row->closingQty, now[g].first, 1e-6) << types;
        EXPECT_NEAR(row->closingAmount, now[g].second, 1e-6) << types;
        EXPECT_NEAR(row->openingQty, 100, 1e-6) << "types " << types;
        EXPECT_NEAR(row->openingAmount, 350, 1e-6) << "types " << types;
        EXPECT_NEAR(row->openingQty + row->receiptQty - row->issueQty, row->closingQty, 1e-6) << types;
        EXPECT_NEAR(row->openingAmount + row->receiptAmount - row->issueAmount, row->closingAmount, 1e-6) << types;
    }
}

// Every posting type has a kind for each direction its moves can take, and
// the types that share a column count where their business does.
TEST(StockMovementKinds, EveryPostingTypeHasAKindForBothDirections)
{
    for (const db::GoodsFamily* f : postingFamilies())
        for (const double qty : {-1.0, 0.0, 1.0})
            EXPECT_GE(inventory::movementKindOf(f->billstyle, qty), 0) << f->billstyle << " " << qty;
    const struct {
        int type;
        double qty;
        const char16_t* kind;
    } cases[] = {{12, -1, u"销售数量"}, {13, 1, u"销售退货数量"}, {126, 1, u"入库数量"}, {162, 1, u"生产数量"},
                 {166, -1, u"数量2"},   {167, 1, u"数量2"},       {160, 0, u"调价数量"}, {52, 0, u"调价数量"}};
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf16(inventory::movementKinds()[std::size_t(inventory::movementKindOf(c.type, c.qty))].quantityKind),
                  QString::fromUtf16(c.kind))
            << c.type;
}

TEST(StockMovementEntries, TheMenuItemsReachTheSummary)
{
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    for (const char16_t* caption : {u"进销存变动表", u"库存汇总表", u"库存数量汇总表", u"进货建议表", u"客户流水账", u"供应商流水账",
                                    u"职员流水账", u"仓库流水账", u"部门流水账", u"日平均供应报表", u"商品批号跟踪", u"仓库批号跟踪"}) {
        const client::CaptionEntry* entry = client::findCaption(caption);
        ASSERT_NE(entry, nullptr) << QString::fromUtf16(caption).toStdString();
        EXPECT_TRUE(registry.has(entry->routine)) << entry->routine.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StockMovementWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, StockMovementOfEveryType, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
