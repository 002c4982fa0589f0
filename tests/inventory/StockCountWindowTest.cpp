// The stock count offscreen against a real server holding the
// demonstration business, on both engines: a count of a store entered in
// its window and saved on closing, reopened from the count list, its gain
// and loss drafts made and posted, and the book stock then equal to the
// count; the list's modify and delete; the refusals of the count
// procedures; the auxiliary quantity text.
#include "basedata/BaseDataFixture.h"
#include "bills/BillFixture.h"

#include "common/format/NumberFormat.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/plain/TSupGrids.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/inventory/StockCount.h"
#include "modules/inventory/TfrmCheckGoodsQtyDetail.h"
#include "modules/inventory/TfrmCheckGoodsQtyNdx.h"
#include "modules/inventory/TfrmJobNumberSerialAdjust.h"
#include "session/ClientTables.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;
namespace col = inventory::countcol;

namespace {

// Runs the count through its windows and checks the result in the tables. The tables keep
// quantities as whole numbers scaled by 1e8, so 300000000 is 3, while the grid cells hold plain
// units.
class StockCountWindow : public BillTest {
protected:
    // The store's book stock of a goods, added from the maintained stock rows.
    qint64 bookStock(const QString& goods, const QString& store)
    {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2 AND dcid = ''"),
                        {goods, store})
            .toLongLong();
    }
    // Finds the first grid row of a goods, below the heading in row 0; -1 when the goods is not
    // loaded.
    int rowOf(const inventory::TfrmCheckGoodsQtyDetail& w, const QString& goods)
    {
        for (int r = 1; r < w.GrdMain->RowCount(); ++r)
            if (w.GrdMain->Cells(col::GoodsId, r) == goods)
                return r;
        return -1;
    }
    // A real store with two goods of more than 10 in stock that keep neither batches nor serials.
    bool pickStore(QString& store, QString& gain, QString& loss)
    {
        // The limit 1000000000 is a quantity of 10, which leaves stock over when a test counts 2
        // less. The order by store puts goods of one store next to each other, which the search
        // below relies on.
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT k.ccid, k.scid FROM sckgoods k JOIN gtion g ON g.dataid = k.scid "
                                      "WHERE k.dcid = '' AND k.ccid NOT LIKE '99999%' AND g.hz_pz = 0 "
                                      "GROUP BY k.ccid, k.scid HAVING SUM(k.qty) > 1000000000 ORDER BY k.ccid, k.scid"));
        q.exec();
        QList<QPair<QString, QString>> rows;
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
        // Takes the first two neighbours of the same store: from (A, x), (B, y), (B, z) it picks
        // store B with y as gain and z as loss. With fewer than two rows the loop does not run and
        // the result is false.
        for (int i = 0; i + 1 < rows.size(); ++i)
            if (rows[i].first == rows[i + 1].first) {
                store = rows[i].first;
                gain = rows[i].second;
                loss = rows[i + 1].second;
                return true;
            }
        return false;
    }
};

// Follows one count through its whole life: entered, saved, reopened from the list, drafted,
// posted, renamed and deleted. Each stage uses the count id or the drafts of the stage before, so
// the order matters.
TEST_P(StockCountWindow, ACountBecomesGainAndLossDraftsThatBringTheBookStockToIt)
{
    QString store, gain, loss;
    ASSERT_TRUE(pickStore(store, gain, loss)) << "a store holding two goods";
    // Read before anything is counted; the later checks of the counted and the posted stock start
    // from these figures.
    const qint64 gainStock = bookStock(gain, store), lossStock = bookStock(loss, store);
    // Empties both count tables on every way out, also when an ASSERT ends the test early.
    const auto cleanUp = qScopeGuard(
        [this] { sql(QStringLiteral("DELETE FROM KC_PDDmx")), sql(QStringLiteral("DELETE FROM Kc_pddlead")); });

    // A new count: every stock of the store loaded, two lines counted, saved on closing.
    int countId = 0;
    {
        // Id 0 opens a new count; it gets its real id when it is saved.
        inventory::TfrmCheckGoodsQtyDetail w(dm(), 0, store, true);
        ASSERT_TRUE(w.FirstLoad()) << messages.all().toStdString();
        ASSERT_TRUE(w.btnAllClick()) << messages.all().toStdString();
        const int g = rowOf(w, gain), l = rowOf(w, loss);
        ASSERT_GT(g, 0);
        ASSERT_GT(l, 0);
        EXPECT_EQ(w.GrdMain->Cells(col::Counted, g), w.GrdMain->Cells(col::Stock, g)) << "loaded without a difference";
        // The raw stock is turned into units before the difference is added: 1200000000 is 12, so
        // "15" is entered and the difference column shows 3.
        w.SetCounted(g, RoundTo4Str(double(gainStock) / 1e8 + 3));
        w.SetCounted(l, RoundTo4Str(double(lossStock) / 1e8 - 2));
        EXPECT_EQ(w.GrdMain->Cells(col::Difference, g), QStringLiteral("3"));
        EXPECT_EQ(w.GrdMain->Cells(col::Difference, l), QStringLiteral("-2"));
        // Answering yes saves the count. The id is read after that and before the window goes out
        // of scope.
        ASSERT_TRUE(w.AnswerClose(forms::mrYes));
        countId = w.CountId();
    }
    ASSERT_GT(countId, 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ccid FROM Kc_pddlead WHERE id = :p1"), {countId}).toString(), store);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT GX_Tag FROM Kc_pddlead WHERE id = :p1"), {countId}).toInt(), 0);
    EXPECT_FALSE(sqlValue(QStringLiteral("SELECT MOD_RQ FROM Kc_pddlead WHERE id = :p1"), {countId}).toString().isEmpty());
    // The line keeps the counted quantity, not the difference: a stock of 12 counted as 15 is
    // stored as 1500000000.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT JC_NUM FROM KC_PDDmx WHERE ID = :p1 AND scid = :p2"), {countId, gain}).toLongLong(),
              gainStock + 300000000);

    // The count list shows it; its entry reopens it with the counted lines.
    inventory::TfrmCheckGoodsQtyNdx list(dm());
    list.Conditions.set(btKtype, store);
    // Both dates are emptied so that the store alone narrows the list.
    list.Conditions.set(btDateBegin, QString());
    list.Conditions.set(btDateEnd, QString());
    ASSERT_GE(list.Query(), 0) << messages.all().toStdString();
    ASSERT_EQ(list.GrdMain->Model().DataRowCount(), 1);
    EXPECT_EQ(list.Cell(78, 1).toInt(), countId);
    int drafts = 0;
    // Takes the place of opening the entry window: the list hands over the id and store of its
    // current row, and the count is reopened and drafted here. An ASSERT in the lambda leaves only
    // the lambda; drafts then stays 0 and the check after the click fails.
    list.openEntry = [&](int id, const QString& forStore, bool) {
        inventory::TfrmCheckGoodsQtyDetail w(dm(), id, forStore, true);
        ASSERT_TRUE(w.FirstLoad()) << messages.all().toStdString();
        ASSERT_EQ(w.GrdMain->Cells(col::Difference, rowOf(w, gain)), QStringLiteral("3"));
        drafts = w.btnCreatClick();
        // Closed without saving, so the stored count keeps the lines it had.
        w.AnswerClose(forms::mrNo);
    };
    list.GrdMain->SetCurrentRow(1);
    list.btnEdtDetailClick();
    // One draft for the gain and one for the loss, since they are bills of different styles, 14
    // and 9.
    ASSERT_EQ(drafts, 2) << messages.all().toStdString();

    // The highest number is the newest draft of the style, so drafts already in the business are
    // not mistaken for it.
    const int gainDraft = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE Draft = 1 AND billstyle = 14")).toInt();
    const int lossDraft = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE Draft = 1 AND billstyle = 9")).toInt();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZY FROM sd_lead WHERE dcode = :p1"), {gainDraft}).toString(),
              QStringLiteral("库存盘点：报溢"));
    // The style of the bill carries the direction: 2 missing is drafted as 200000000, and posting
    // takes it off the stock.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM cddraft WHERE dcode = :p1 AND scid = :p2"), {lossDraft, loss}).toLongLong(),
              200000000)
        << "a loss drafted as a positive quantity";
    ASSERT_TRUE(bills::PostBill(dm(), u'D', 14, gainDraft)) << messages.all().toStdString();
    ASSERT_TRUE(bills::PostBill(dm(), u'D', 9, lossDraft)) << messages.all().toStdString();
    // The book stock moves only with posting: 12 counted as 15 becomes 15, and the other goods
    // ends 2 lower.
    EXPECT_EQ(bookStock(gain, store), gainStock + 300000000);
    EXPECT_EQ(bookStock(loss, store), lossStock - 200000000);

    // Reopened now, the count has no difference left.
    {
        // The saved lines are compared with the stock as it is now, which the posted bills have
        // brought to the counted figures.
        inventory::TfrmCheckGoodsQtyDetail w(dm(), countId, store, true);
        ASSERT_TRUE(w.FirstLoad());
        // Earlier messages are dropped so that the one found below comes from this click.
        messages.shown.clear();
        EXPECT_EQ(w.btnCreatClick(), 0);
        EXPECT_TRUE(messages.contains(u"没盈亏数量，不能生成草稿")) << messages.all().toStdString();
        w.AnswerClose(forms::mrNo);
    }

    // Renamed from the list, then deleted with its lines.
    list.Query();
    list.GrdMain->SetCurrentRow(1);
    // The new name and remark are passed through the list's conditions, which the edit reads for
    // the current row.
    list.Conditions.set(btFullName, QStringLiteral("年终盘点"));
    list.Conditions.set(btComment, QStringLiteral("复盘"));
    ASSERT_TRUE(list.btnEdtClick(false)) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Name FROM Kc_pddlead WHERE id = :p1"), {countId}).toString(), QStringLiteral("年终盘点"));
    EXPECT_EQ(list.Cell(80, 1), QStringLiteral("复盘"));
    // The answer to the confirmation has to be in place before the click that asks for it.
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(list.btnDelClick()) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_PDDmx WHERE ID = :p1"), {countId}).toInt(), 0);
    EXPECT_EQ(list.GrdMain->Model().DataRowCount(), 0);
}

// Calls the count procedures directly, so the refusals are shown to come from the server and not
// only from the window.
TEST_P(StockCountWindow, RefusesLinesOfGoodsTheStoreCannotCountAndCountsOfAnotherStore)
{
    QString store, gain, loss;
    ASSERT_TRUE(pickStore(store, gain, loss));
    const auto cleanUp = qScopeGuard(
        [this] { sql(QStringLiteral("DELETE FROM KC_PDDmx")), sql(QStringLiteral("DELETE FROM Kc_pddlead")); });
    controls::TParams out;
    // Creates an empty count: @nId goes in as 0 and comes back as the new id.
    ASSERT_GE(dm().ExecProc(QStringLiteral("Suc_BB_GX_pdsj"),
                            {QStringLiteral("@nId"), QStringLiteral("@sccID"), QStringLiteral("@sDate"), QStringLiteral("@sEType"),
                             QStringLiteral("@sRemark"), QStringLiteral("@nGX_Tag")},
                            {0, store, dm().login().LoginDateText, QString(), QString(), QStringLiteral("1")}, &out),
              0);
    const int id = out.FindParam(u"@nId")->AsInteger();
    ASSERT_GT(id, 0);
    const QString goodsClass = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child > 0")).toString();
    // With no second store the minimum is null and the text empty, which the ASSERT before its use
    // catches.
    const QString otherStore =
        sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> :p1 AND dataid NOT LIKE '99999%'"), {store})
            .toString();
    // Saves a counted quantity of 1 for a goods. A detailOrder of 0 names no line and leaves the
    // server to find or add one; another value names an existing line.
    auto saveLine = [&](const QString& goods, int detailOrder) {
        return dm().ExecProc(QStringLiteral("Suc_BB_save_pdsj;1"),
                             {QStringLiteral("@nId"), QStringLiteral("@sgtion"), QStringLiteral("@nJC_NUM"), QStringLiteral("@nGoodsstion"),
                              QStringLiteral("@nPrice"), QStringLiteral("@KC_SP_BH"), QStringLiteral("@Goods_RQ"),
                              QStringLiteral("@DetailOrder")},
                             {QString::number(id), goods, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                              QString(), detailOrder});
    };
    messages.shown.clear();
    EXPECT_EQ(saveLine(goodsClass, 0), -2254) << "a class of goods";
    EXPECT_EQ(saveLine(QStringLiteral("no such goods"), 0), -2254);
    EXPECT_GE(saveLine(gain, 0), 0);
    const int line = sqlValue(QStringLiteral("SELECT DetailOrder FROM KC_PDDmx WHERE ID = :p1"), {id}).toInt();
    // The line number belongs to the first goods, so saving the second goods under it would turn
    // one line into another's.
    EXPECT_EQ(saveLine(loss, line), -2254) << "another goods' line";
    // The same goods saved again without a line number updates its line instead of adding a
    // second.
    EXPECT_GE(saveLine(gain, 0), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM KC_PDDmx WHERE ID = :p1"), {id}).toInt(), 1) << "one line per goods and batch";

    // The count is the store's: loaded or changed for another store it is refused.
    ASSERT_FALSE(otherStore.isEmpty());
    inventory::TfrmCheckGoodsQtyDetail w(dm(), id, otherStore, true);
    EXPECT_FALSE(w.FirstLoad());
    EXPECT_TRUE(messages.contains(dm().GetServerMessage(2255))) << messages.all().toStdString();
    // The window's refusal has a counterpart in the procedure itself, which returns the number of
    // the message as a negative result.
    EXPECT_EQ(dm().ExecProc(QStringLiteral("Suc_BB_KC_JC_spqty"),
                            {QStringLiteral("@cMode"), QStringLiteral("@szccid"), QStringLiteral("@dcode")},
                            {QStringLiteral("D"), otherStore, QString::number(id)}),
              -2255);
    // The refused call must leave the count in place.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Kc_pddlead WHERE id = :p1"), {id}).toInt(), 1);
}

// The batch details button of a batch goods' line opens the list of the
// batches in stock of that goods in the counted store; on a plain line it
// does nothing.
TEST_P(StockCountWindow, TheBatchDetailsOfALineListItsGoodsBatchesInTheStore)
{
    // A goods in stock kept by batch from now on.
    QString store, goods, other;
    ASSERT_TRUE(pickStore(store, goods, other)) << "a store holding two goods";
    // pickStore returns only goods with hz_pz 0, so the flag is set here and 0 is the right value
    // to put back.
    sql(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = '%1'").arg(goods));
    const auto untrack = qScopeGuard([&] { sql(QStringLiteral("UPDATE gtion SET hz_pz = 0 WHERE dataid = '%1'").arg(goods)); });
    // The option's former value is kept and restored at the end, since the test needs it on.
    const bool option64 = dm().SysOption(64);
    dm().tables().setSysOption(64, true);
    const auto cleanUp = qScopeGuard([&] {
        dm().tables().setSysOption(64, option64);
        sql(QStringLiteral("DELETE FROM KC_PDDmx"));
        sql(QStringLiteral("DELETE FROM Kc_pddlead"));
    });
    inventory::TfrmCheckGoodsQtyDetail w(dm(), 0, store, false);
    ASSERT_TRUE(w.FirstLoad()) << messages.all().toStdString();
    ASSERT_TRUE(w.btnAllClick()) << messages.all().toStdString();
    const int row = rowOf(w, goods);
    ASSERT_GT(row, 0);
    ASSERT_EQ(w.GrdMain->Cells(col::Tracking, row), QStringLiteral("1"));
    // The button works on the current row, so the row is selected first.
    w.GrdMain->SetRow(row);
    QString listedGoods, listedStore;
    // Registered before the click, because the list is modal and the click does not return until
    // it is closed. The handler notes the list's goods and store and then dismisses it.
    test::whenModal<inventory::TfrmGoodStockPh>([&](inventory::TfrmGoodStockPh& list) {
        listedGoods = list.Conditions.text(btPtype);
        listedStore = list.Conditions.text(btKtype);
        list.reject();
    });
    // True means the list was opened; dismissing it does not change that.
    EXPECT_TRUE(w.btnJobNumberClick());
    EXPECT_EQ(listedGoods, goods);
    EXPECT_EQ(listedStore, store);

    // The first filled line whose goods has no tracking is enough to show that the button
    // declines.
    for (int r = 1; r < w.GrdMain->RowCount(); ++r)
        if (w.GrdMain->Cells(col::Tracking, r) == u"0" && !w.GrdMain->Cells(col::GoodsId, r).isEmpty()) {
            w.GrdMain->SetRow(r);
            EXPECT_FALSE(w.btnJobNumberClick()) << "a line of a goods without batches or serials";
            break;
        }
}

// Needs no server or engine, so it is a plain test outside the fixture.
TEST(StockCountAuxiliaryText, SplitsAQuantityIntoAuxiliaryAndBaseUnits)
{
    struct Case {
        // The relation is the number of base units in one auxiliary unit.
        double relation, quantity;
        const char16_t* text;
    };
    // With 12 to a unit, 27 is 2 * 12 + 3 and 24 leaves no rest to write, while -5 does not fill a
    // unit and stays in base units. Relations 1 and 0 give the bare number. Below 1 the base unit
    // is the larger: at 0.5 it holds two auxiliary units, so 2.5 is 2 base units and 1 auxiliary.
    for (const Case& c : {Case{12, 27, u"2箱3个"}, Case{12, -5, u"-5个"}, Case{12, 24, u"2箱"}, Case{1, 7.5, u"7.5"}, Case{0, 3, u"3"},
                          Case{0.5, 2.5, u"2个1箱"}})
        EXPECT_EQ(inventory::FormatAuxQty(QStringLiteral("个"), QStringLiteral("箱"), c.relation, c.quantity), QString::fromUtf16(c.text))
            << c.relation << " " << c.quantity;
}

INSTANTIATE_TEST_SUITE_P(Engines, StockCountWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
