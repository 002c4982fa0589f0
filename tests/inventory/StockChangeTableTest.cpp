// The store stock change table's working table against a real server on
// both engines: physical moves of one goods in one store before, in and
// after the range and its physical stock now give the quantity before the
// range, what came in and went out within it and the end quantity; the
// figures agree with a reading of the move and stock tables that shares
// no code with the table; each class row is the sum of the rows under it.
#include "basedata/BaseDataFixture.h"
#include "bills/BillFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/inventory/StockChangeTable.h"
#include "modules/inventory/TfrmFactStockChange.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr qint64 kUnit = 100000000; // a quantity of 1 as the tables keep it
constexpr int kId = 78, kBefore = 311, kIn = 331, kOut = 332, kEnd = 333;

class StockChangeTableTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND deled = 0 AND Pid <> '00000' AND "
                                        "dataid NOT IN (SELECT scid FROM sw_mx) AND dataid NOT IN (SELECT scid FROM sw_kc)"))
                    .toString();
        store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
        parent = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
        // A receipt before the range, an issue and a receipt in it, a receipt after it.
        const struct {
            int style;
            const char* date;
            int qty;
        } moves[] = {{46, "2026-03-10", 5}, {47, "2026-03-15", -2}, {46, "2026-03-20", 3}, {46, "2026-04-05", 1}};
        int bill = 990001;
        for (const auto& m : moves)
            sql(QStringLiteral("INSERT INTO sw_mx (dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Qty) "
                               "VALUES (%1, %1, %2, '%3', 3, '%4', '%5', %6)")
                    .arg(bill++)
                    .arg(m.style)
                    .arg(QString::fromLatin1(m.date), goods, store)
                    .arg(m.qty * kUnit));
        sql(QStringLiteral("INSERT INTO sw_kc (scid, ccid, Qty) VALUES ('%1', '%2', %3)").arg(goods, store).arg(7 * kUnit));
    }
    void TearDown() override
    {
        if (!goods.isEmpty()) {
            sql(QStringLiteral("DELETE FROM sw_mx WHERE scid = '%1'").arg(goods));
            sql(QStringLiteral("DELETE FROM sw_kc WHERE scid = '%1'").arg(goods));
        }
        BillTest::TearDown();
    }
    // A quantity of the moves of the store read straight from the table.
    double moved(const QString& condition)
    {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM sw_mx WHERE scid = :p1 AND ccid = :p2 AND ") + condition,
                        {goods, store})
                   .toDouble()
            / kUnit;
    }

    QString goods, store, parent;
};

TEST_P(StockChangeTableTest, TheGoodsFiguresFollowItsMovesAndEachClassIsTheSumBelowIt)
{
    ASSERT_FALSE(goods.isEmpty());
    ASSERT_FALSE(store.isEmpty());
    inventory::StockChangeTable table;
    ASSERT_EQ(table.Build(dm(), store, QStringLiteral("2026-03-12"), QStringLiteral("2026-03-31")), 0) << messages.all().toStdString();

    const inventory::StockChangeRow* row = table.Find(goods);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->before, 5);
    EXPECT_DOUBLE_EQ(row->received, 3);
    EXPECT_DOUBLE_EQ(row->issued, 2);
    EXPECT_DOUBLE_EQ(row->end, 6);
    // The same figures from the move table itself.
    EXPECT_DOUBLE_EQ(row->before, moved(QStringLiteral("Date < '2026-03-12'")));
    EXPECT_DOUBLE_EQ(row->received, moved(QStringLiteral("Qty > 0 AND Date BETWEEN '2026-03-12' AND '2026-03-31'")));
    EXPECT_DOUBLE_EQ(row->issued, -moved(QStringLiteral("Qty < 0 AND Date BETWEEN '2026-03-12' AND '2026-03-31'")));
    EXPECT_DOUBLE_EQ(row->end, moved(QStringLiteral("Date <= '2026-03-31'")));

    // Every class, from the goods' own up to the top, is the sum of the level under it.
    for (const inventory::StockChangeRow* cls = table.Find(parent); cls != nullptr && cls->id != u"00000";
         cls = table.Find(cls->parentId)) {
        double before = 0, received = 0, issued = 0, end = 0;
        for (const inventory::StockChangeRow& r : table.Level(cls->id)) {
            before += r.before;
            received += r.received;
            issued += r.issued;
            end += r.end;
        }
        EXPECT_NEAR(cls->before, before, 1e-4) << cls->id.toStdString();
        EXPECT_NEAR(cls->received, received, 1e-4);
        EXPECT_NEAR(cls->issued, issued, 1e-4);
        EXPECT_NEAR(cls->end, end, 1e-4);
        EXPECT_GE(cls->received, 3);
    }

    // The list: "00000" holds every goods, the goods' own id only that goods.
    const QList<inventory::StockChangeRow> all = table.List(QStringLiteral("00000"));
    EXPECT_EQ(all.size(), sqlValue(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE deled = 0 AND child <= 0")).toInt());
    const QList<inventory::StockChangeRow> one = table.List(goods);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].id, goods);
}

// The window shows one level at a time: the goods' class opened shows the
// goods with its four figures, one level up shows the class row.
TEST_P(StockChangeTableTest, TheWindowShowsTheGoodsUnderItsClassAndTheClassOneLevelUp)
{
    inventory::TfrmFactStockChange window(dm(), store, QStringLiteral("2026-03-12"), QStringLiteral("2026-03-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    window.Conditions.set(btPtype, parent);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    auto rowOf = [&](const QString& id) {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return -1;
    };
    const int r = rowOf(goods);
    ASSERT_GT(r, 0);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kBefore, r).toDouble(), 5);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kIn, r).toDouble(), 3);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kOut, r).toDouble(), 2);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kEnd, r).toDouble(), 6);

    const inventory::StockChangeRow* cls = window.Table().Find(parent);
    ASSERT_NE(cls, nullptr);
    window.Conditions.set(btPtype, cls->parentId);
    ASSERT_GE(window.Query(), 0);
    const int c = rowOf(parent);
    ASSERT_GT(c, 0);
    EXPECT_NEAR(m.GetDataCell(kIn, c).toDouble(), cls->received, 1e-4);
    EXPECT_NEAR(m.GetDataCell(kEnd, c).toDouble(), cls->end, 1e-4);
}

// The menu's entry asks begin, end and store and opens the table at its top
// level; the tools: "退出" one level up (the top level again from the top,
// closing on an empty grid), "列表" every goods or the current row's goods
// in a list window that closes on "退出", "明细账" the goods' stock ledger
// in the store, and the check box hiding the rows whose figures are all zero.
TEST_P(StockChangeTableTest, TheEntryAsksItsConditionsAndTheToolsWalkListAndDrill)
{
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    test::whenModal<forms::TfrmCondBox>([&](forms::TfrmCondBox& box) {
        ASSERT_EQ(box.createdControls().size(), 3);
        auto* begin = qobject_cast<QDateTimeEdit*>(box.createdControls().at(0));
        auto* end = qobject_cast<QDateTimeEdit*>(box.createdControls().at(1));
        auto* edit = dynamic_cast<controls::TCustomLabelBtnEdit*>(box.createdControls().at(2));
        ASSERT_TRUE(begin && end && edit);
        begin->setDate(QDate(2026, 3, 12));
        end->setDate(QDate(2026, 3, 31));
        edit->SetText(QStringLiteral("盘点仓库"));
        edit->SetTypeid(store);
        box.btnOKClick();
    });
    const client::EntryRoutine* entry = registry.find(u"OpenFactStockChange");
    ASSERT_NE(entry, nullptr);
    (*entry)({});
    QPointer<inventory::TfrmFactStockChange> window;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<inventory::TfrmFactStockChange*>(w); f && !f->ListMode())
            window = f;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<inventory::TfrmFactStockChange*>(w); f && !f->ListMode() && !window)
            window = f;
    ASSERT_TRUE(window) << messages.all().toStdString();
    const auto closeAll = qScopeGuard([&] { delete window.data(); });
    EXPECT_EQ(window->Conditions.text(btKtype), store);
    EXPECT_EQ(window->Conditions.text(btDateBegin), u"2026-03-12");
    EXPECT_EQ(window->Conditions.text(btDateEnd), u"2026-03-31");
    const auto& m = window->GrdMain->Model();
    auto rowOf = [](const controls::GeneralGridModel& model, const QString& id) {
        for (int r = 1; r <= model.DataRowCount(); ++r)
            if (model.GetDataCell(kId, r).trimmed() == id)
                return r;
        return -1;
    };
    const inventory::StockChangeTable& table = window->Table();
    EXPECT_EQ(m.DataRowCount(), table.Level(QStringLiteral("00000")).size());

    // Down to the goods, then "退出" back up to the goods' class level, and up to the top.
    QStringList chain;
    for (const inventory::StockChangeRow* r = table.Find(parent); r != nullptr && r->id != u"00000"; r = table.Find(r->parentId))
        chain.prepend(r->id);
    ASSERT_FALSE(chain.isEmpty());
    window->Conditions.set(btPtype, parent);
    ASSERT_GE(window->Query(), 0);
    const int g = rowOf(m, goods);
    ASSERT_GT(g, 0);
    window->GrdMain->SetCurrentRow(g);
    window->LevelUp();
    const QString above = table.Find(parent)->parentId;
    EXPECT_EQ(window->Conditions.text(btPtype), above);
    EXPECT_GT(rowOf(m, parent), 0);
    while (window->Conditions.text(btPtype) != u"00000") {
        window->GrdMain->SetCurrentRow(1);
        window->LevelUp();
    }
    window->GrdMain->SetCurrentRow(1);
    window->LevelUp(); // a top-level row: the top level again
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Conditions.text(btPtype), u"00000");
    EXPECT_EQ(m.DataRowCount(), table.Level(QStringLiteral("00000")).size());

    // The zero rows: unchecked hides every row whose four figures are 0.
    qsizetype zero = 0;
    for (const inventory::StockChangeRow& r : table.Level(QStringLiteral("00000")))
        zero += r.allZero() ? 1 : 0;
    ASSERT_GT(zero, 0); // the demonstration business has classes without physical stock
    const int shown = m.RowCount();
    window->GCheckBox1->setChecked(false);
    EXPECT_EQ(m.RowCount(), shown - zero);
    window->GCheckBox1->setChecked(true);
    EXPECT_EQ(m.RowCount(), shown);

    // "列表": every goods, then from the goods' row only that goods.
    window->AskListRange = [] { return 1; };
    QPointer<inventory::TfrmFactStockChange> all = window->OpenList();
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->ListMode());
    EXPECT_TRUE(all->GBitbtn1->isHidden());
    EXPECT_FALSE(window->GBitbtn1->isHidden());
    EXPECT_EQ(all->GrdMain->Model().DataRowCount(), table.List(QStringLiteral("00000")).size());
    const int inAll = rowOf(all->GrdMain->Model(), goods);
    ASSERT_GT(inAll, 0);
    EXPECT_DOUBLE_EQ(all->GrdMain->Model().GetDataCell(kBefore, inAll).toDouble(), 5);
    EXPECT_DOUBLE_EQ(all->GrdMain->Model().GetDataCell(kEnd, inAll).toDouble(), 6);
    all->LevelUp();
    QApplication::processEvents();
    EXPECT_TRUE(!all || !all->isVisible());
    window->Conditions.set(btPtype, parent);
    ASSERT_GE(window->Query(), 0);
    window->GrdMain->SetCurrentRow(rowOf(m, goods));
    window->AskListRange = [] { return 2; };
    QPointer<inventory::TfrmFactStockChange> one = window->OpenList();
    ASSERT_TRUE(one);
    ASSERT_EQ(one->GrdMain->Model().DataRowCount(), 1);
    EXPECT_EQ(one->GrdMain->Model().GetDataCell(kId, 1).trimmed(), goods);
    delete one.data();
    delete all.data();

    // "明细账" of the goods: code 1038, kind F, the stock account, the goods, the store, the period.
    QList<std::pair<int, client::TFunParams>> drills;
    client::setAreaCodeDispatcher([&](int code, const client::TFunParams& p) { drills.append({code, p}); });
    const auto reset = qScopeGuard([] { client::setAreaCodeDispatcher({}); });
    window->GrdMain->SetCurrentRow(rowOf(m, goods));
    window->OpenDetail();
    ASSERT_EQ(drills.size(), 1);
    EXPECT_EQ(drills[0].first, 1038);
    const client::TFunParams& p = drills[0].second;
    EXPECT_EQ(p.Kind, u'F');
    EXPECT_EQ(p.BillType, 0);
    EXPECT_EQ(p.Texts[0], dm().AccountIdByNo(8));
    EXPECT_EQ(p.Texts[1], goods);
    EXPECT_EQ(p.Texts[4], store);
    EXPECT_EQ(p.Texts[5], u"00000");
    EXPECT_EQ(p.Texts[6], u"00000");
    EXPECT_EQ(p.Texts[7], QString::number(dm().GetAccPeriod()));

    // An empty grid: "退出" closes.
    window->Conditions.set(btPtype, goods); // a goods has no children
    ASSERT_GE(window->Query(), 0);
    ASSERT_EQ(m.DataRowCount(), 0);
    window->LevelUp();
    QApplication::processEvents();
    EXPECT_TRUE(!window || !window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, StockChangeTableTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
