// The warehouse stock status and its opening entry against a real server on
// both engines: the opening (Qsw_kc) and the current (sw_kc) warehouse
// stock of a goods and its class, read from those tables and checked
// against a sum of them that shares no code with the procedures; an
// opening quantity changed, the book openings copied, the batch lines
// added, changed and deleted, each in one server call with the right of
// "仓库库存期初" and only while warehouse stock is not in use.
#include "basedata/BaseDataFixture.h"
#include "bills/BillFixture.h"
#include "receivables/ClerkSession.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmQryFactGoodsStock.h"
#include "session/AreaContext.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr qint64 kUnit = 100000000; // a quantity of 1 as the tables keep it
constexpr int kQtyKind = 311, kIdKind = 78;

class WarehouseStockWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        // Two goods of one class that no stock or opening names yet (the rows
        // the test writes are all its own, and go at its end).
        const QString unused = QStringLiteral(
            "child = 0 AND deled = 0 AND hz_pz = 0 AND dataid NOT IN (SELECT scid FROM Qsw_kc) AND dataid NOT IN (SELECT scid FROM sw_kc) "
            "AND dataid NOT IN (SELECT scid FROM qsckgoods) AND dataid NOT IN (SELECT scid FROM sckgoods)");
        parent = sqlValue(QStringLiteral("SELECT MIN(Pid) FROM gtion g WHERE Pid <> '00000' AND ") + unused
                          + QStringLiteral(" AND (SELECT COUNT(*) FROM gtion h WHERE h.Pid = g.Pid AND ") + unused
                          + QStringLiteral(") >= 2"))
                     .toString();
        ASSERT_FALSE(parent.isEmpty());
        goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE Pid = :p1 AND ") + unused, {parent}).toString();
        other = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE Pid = :p1 AND dataid > :p2 AND ") + unused, {parent, goods})
                    .toString();
        const QString stores = QStringLiteral("SELECT dataid FROM stion WHERE child = 0 AND dataid <> '00000' AND dataid NOT LIKE '99999%' "
                                              "ORDER BY dataid");
        db::SqlQuery q(*demo->db, stores);
        q.exec();
        while (q.next())
            storeIds.append(q.value(0).toString());
        ASSERT_GE(storeIds.size(), 2);
        store = storeIds[0];
        was = sqlValue(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = 'factstocks'")).toString();
        setWarehouseStock(QStringLiteral("0"));
        auto put = [&](const char* table, const QString& g, const QString& s, int qty, const char* batch = "") {
            sql(QStringLiteral("INSERT INTO %1 (scid, ccid, %2, Qty) VALUES ('%3', '%4', '%5', %6)")
                    .arg(QLatin1StringView(table), QString::fromLatin1(qstrcmp(table, "qsckgoods") == 0 ? "KC_SP_BH" : "SP_PH"), g, s,
                         QLatin1StringView(batch))
                    .arg(qty * kUnit));
        };
        put("Qsw_kc", goods, storeIds[0], 30);
        put("Qsw_kc", goods, storeIds[1], 4);
        put("Qsw_kc", other, storeIds[0], 6);
        put("sw_kc", goods, storeIds[0], 13);
        put("sw_kc", other, storeIds[1], 2);
        put("qsckgoods", goods, storeIds[0], 25);
        put("qsckgoods", goods, storeIds[0], 5, "P-1");
    }
    void TearDown() override
    {
        if (!goods.isEmpty()) {
            for (const QString& g : {goods, other}) {
                sql(QStringLiteral("DELETE FROM Qsw_kc_xlh WHERE scid = '%1'").arg(g));
                for (const char* t : {"Qsw_kc", "sw_kc", "qsckgoods"})
                    sql(QStringLiteral("DELETE FROM %1 WHERE scid = '%2'").arg(QLatin1StringView(t), g));
            }
            setWarehouseStock(was);
        }
        BillTest::TearDown();
    }
    void setWarehouseStock(const QString& value)
    {
        for (const char* table : {"SysData", "Xb_xtdata_cw"})
            sql(QStringLiteral("UPDATE %1 SET SubValue = '%2' WHERE lower(SubName) = 'factstocks'").arg(QLatin1StringView(table), value));
    }
    // The warehouse quantity of the goods or class under `id` read from a table.
    double tableQty(const char* table, const QString& id, const QString& storePrefix = QString())
    {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM %1 WHERE scid LIKE :p1 AND ccid LIKE :p2")
                            .arg(QLatin1StringView(table)),
                        {id + u'%', storePrefix + u'%'})
                   .toDouble()
            / kUnit;
    }
    int rowOf(const forms::TfrmQueryWindow& w, const QString& id)
    {
        const auto& m = w.GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kIdKind, r).trimmed() == id)
                return r;
        return -1;
    }
    double qtyOf(const forms::TfrmQueryWindow& w, const QString& id)
    {
        const int r = rowOf(w, id);
        return r > 0 ? w.GrdMain->Model().GetDataCell(kQtyKind, r).toDouble() : -1;
    }
    void pickStore(inventory::TfrmQryFactGoodsStock& w, const QString& id)
    {
        // As a pick leaves the edit: a class or all warehouses have children.
        w.LblKtype->SetTypeid(id);
        w.LblKtype->Binding().Sonnum = id == u"00000" ? 1 : 0;
        w.Conditions.set(btKtype, id);
    }

    QString parent, goods, other, store, was;
    QStringList storeIds;
};

// The openings (mode 0) and the stock now (mode 1) per goods and class, in
// every warehouse or one.
TEST_P(WarehouseStockWindow, ShowsTheOpeningAndTheCurrentWarehouseStockPerGoodsAndClass)
{
    const QString grand = parent.size() > 5 ? parent.left(parent.size() - 5) : QStringLiteral("00000");
    const struct {
        int mode;
        const char* table;
        QString storeId;
        double goodsQty, otherQty;
    } cases[] = {
        {0, "Qsw_kc", QStringLiteral("00000"), 34, 6},
        {0, "Qsw_kc", storeIds[0], 30, 6},
        {1, "sw_kc", QStringLiteral("00000"), 13, 2},
        {1, "sw_kc", storeIds[1], 0, 2},
    };
    for (const auto& c : cases) {
        inventory::TfrmQryFactGoodsStock w(dm(), c.mode);
        w.Conditions.set(btKtype, c.storeId);
        w.Conditions.set(btPtype, parent);
        ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
        const QString prefix = c.storeId == u"00000" ? QString() : c.storeId;
        EXPECT_DOUBLE_EQ(qtyOf(w, goods), c.goodsQty) << c.mode << " " << c.storeId.toStdString();
        EXPECT_DOUBLE_EQ(qtyOf(w, other), c.otherQty);
        EXPECT_DOUBLE_EQ(qtyOf(w, goods), tableQty(c.table, goods, prefix));
        // The class one level up is the sum of the goods under it.
        w.Conditions.set(btPtype, grand);
        ASSERT_GE(w.Query(), 0);
        EXPECT_NEAR(qtyOf(w, parent), tableQty(c.table, parent, prefix), 1e-6);
        EXPECT_GE(qtyOf(w, parent), c.goodsQty + c.otherQty);
    }
    // The status's list: every goods under the class, flat, with its stock now.
    inventory::TfrmQryFactStocksLay list(dm(), parent, QStringLiteral("00000"));
    ASSERT_GE(list.Query(), 0);
    EXPECT_DOUBLE_EQ(qtyOf(list, goods), 13);
    EXPECT_DOUBLE_EQ(qtyOf(list, other), 2);
    EXPECT_EQ(list.GrdMain->Model().DataRowCount(),
              sqlValue(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE dataid LIKE :p1 AND child = 0"), {parent + u'%'}).toInt());

    // "退出": one level up, then the window closes at the top.
    QPointer<inventory::TfrmQryFactGoodsStock> w = new inventory::TfrmQryFactGoodsStock(dm(), 1);
    w->Conditions.set(btPtype, parent);
    ASSERT_GE(w->Query(), 0);
    w->EndSetup();
    while (w && !w->btnExitClick())
        ;
    QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
    delete w.data();
}

// "修改" sets one goods' opening quantity in one warehouse; the refusals of
// the window and of the server change nothing.
TEST_P(WarehouseStockWindow, TheOpeningEntryChangesOneQuantityAndRefusesWhatItMayNot)
{
    inventory::TfrmQryFactGoodsStock w(dm(), 0);
    EXPECT_FALSE(w.btnEdit->isHidden());
    EXPECT_TRUE(w.btnlay->isHidden());
    w.Conditions.set(btPtype, parent);
    pickStore(w, store);
    ASSERT_GE(w.Query(), 0);
    w.GrdMain->SetCurrentRow(rowOf(w, goods));
    QString typed;
    w.ask = [&](const QString&) { return QVariant(typed); };
    const struct {
        const char* text;
        double stored; // the opening afterwards
        const char16_t* refusal;
    } cases[] = {
        {"12.5", 12.5, nullptr},     {"12345678901", 12.5, u"请录入正确的合理的数量。"}, {"1234567890", 1234567890, nullptr},
        {"-3", 1234567890, nullptr}, // refused by the server (message 2159)
        {"7", 7, nullptr},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        typed = QString::fromLatin1(c.text);
        w.GrdMain->SetCurrentRow(rowOf(w, goods));
        w.btnEditClick();
        EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", goods, store), c.stored) << c.text;
        if (c.refusal)
            EXPECT_EQ(messages.last(), QString::fromUtf16(c.refusal));
        EXPECT_DOUBLE_EQ(qtyOf(w, goods), c.stored) << "queried again";
    }
    EXPECT_EQ(w.Conditions.text(btPtype), parent) << "the level is kept";
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Qsw_kc WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toInt(), 1);

    // A new opening row for a goods the warehouse had none of.
    pickStore(w, storeIds[1]);
    ASSERT_GE(w.Query(), 0);
    w.GrdMain->SetCurrentRow(rowOf(w, other));
    typed = QStringLiteral("3");
    w.btnEditClick();
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", other, storeIds[1]), 3);

    // All warehouses, a goods kept by batch: refused before the server.
    pickStore(w, QStringLiteral("00000"));
    ASSERT_GE(w.Query(), 0);
    w.GrdMain->SetCurrentRow(rowOf(w, goods));
    w.btnEditClick();
    EXPECT_EQ(messages.last(), u"请选择一个具体的仓库。");
    sql(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = '%1'").arg(goods));
    const auto untrack = qScopeGuard([&] { sql(QStringLiteral("UPDATE gtion SET hz_pz = 0 WHERE dataid = '%1'").arg(goods)); });
    pickStore(w, store);
    ASSERT_GE(w.Query(), 0);
    w.GrdMain->SetCurrentRow(rowOf(w, goods));
    w.btnEditClick();
    EXPECT_EQ(messages.last(), u"该商品只管理批号，请用批次详情录入期初。");
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", goods, store), 7);

    // The server's own checks: no right, warehouse stock in use.
    const QList<std::pair<QString, QVariant>> change{{QStringLiteral("@cMode"), QStringLiteral("M")},
                                                     {QStringLiteral("@szscid"), other},
                                                     {QStringLiteral("@szccid"), store},
                                                     {QStringLiteral("@lMode"), 0},
                                                     {QStringLiteral("@dQty"), QStringLiteral("9")}};
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_BB_KC_swkccx"), change).first.isEmpty());
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", other, store), 6);
    auto allowed = test::clerkSession(*demo->client->server, GetParam(), {3050});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(test::runProcedure(*allowed, QStringLiteral("Suc_BB_KC_swkccx"), change), std::make_pair(QString(), 0));
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", other, store), 9);
    setWarehouseStock(QStringLiteral("1"));
    EXPECT_EQ(test::runProcedure(*allowed, QStringLiteral("Suc_BB_KC_swkccx"), change).second, -2448);
    inventory::TfrmQryFactGoodsStock readOnly(dm(), 0);
    EXPECT_TRUE(readOnly.btnEdit->isHidden());
    EXPECT_TRUE(readOnly.btnGetQty->isHidden());
}

// "取账面期初": every opening becomes the book opening of its key (0 where
// the book has none), the rows and their serials kept; then the batch lines.
TEST_P(WarehouseStockWindow, CopiesTheBookOpeningsAndKeepsTheBatchLines)
{
    const qint64 row = sqlValue(QStringLiteral("SELECT swkcid FROM Qsw_kc WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong();
    sql(QStringLiteral("INSERT INTO Qsw_kc_xlh (swkcid, scid, XULIE) VALUES (%1, '%2', 'SN-KEPT')").arg(row).arg(goods));
    // The copy rewrites every opening of the account set: they are put back afterwards.
    QList<std::pair<qint64, qint64>> openings;
    {
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT swkcid, Qty FROM Qsw_kc"));
        q.exec();
        while (q.next())
            openings.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    }
    const qint64 lastRow = sqlValue(QStringLiteral("SELECT MAX(swkcid) FROM Qsw_kc")).toLongLong();
    const auto restore = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM Qsw_kc WHERE swkcid > %1").arg(lastRow));
        for (const auto& [id, qty] : openings)
            sql(QStringLiteral("UPDATE Qsw_kc SET Qty = %1 WHERE swkcid = %2").arg(qty).arg(id));
    });
    inventory::TfrmQryFactGoodsStock w(dm(), 0);
    w.confirm = [](const QString&) { return false; };
    w.btnGetQtyClick();
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", goods, store), 30) << "cancelled";
    w.confirm = [](const QString&) { return true; };
    w.btnGetQtyClick();
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", goods), 30) << "25 without batch and 5 of batch P-1";
    EXPECT_DOUBLE_EQ(sqlValue(QStringLiteral("SELECT Qty FROM Qsw_kc WHERE scid = :p1 AND SP_PH = 'P-1'"), {goods}).toDouble() / kUnit, 5);
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", goods, storeIds[1]), 0);
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", other), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT swkcid FROM Qsw_kc_xlh WHERE XULIE = 'SN-KEPT'")).toLongLong(), row);
    EXPECT_DOUBLE_EQ(sqlValue(QStringLiteral("SELECT Qty FROM Qsw_kc WHERE swkcid = :p1"), {row}).toDouble() / kUnit, 25);

    // The batch lines of the openings: added, a second line of the same
    // batch and date refused (message 2242), changed, deleted.
    inventory::TfrmGoodBatch batches(dm(), goods, QString(), store, QStringLiteral("Qsw_kc"));
    ASSERT_GE(batches.Query(), 0);
    const int before = batches.GrdMain->Model().DataRowCount();
    EXPECT_EQ(before, 2);
    QString batch = QStringLiteral("P-2"), date = QStringLiteral("2026-01-05");
    double qty = 4;
    batches.input = [&](QString& b, double& q, QString& d) {
        b = batch;
        q = qty;
        d = date;
        return true;
    };
    batches.btnAddClick();
    EXPECT_EQ(batches.GrdMain->Model().DataRowCount(), before + 1);
    messages.shown.clear();
    batches.btnAddClick();
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2242));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Qsw_kc WHERE scid = :p1 AND SP_PH = 'P-2'"), {goods}).toInt(), 1);
    qty = 0;
    batches.btnAddClick();
    EXPECT_EQ(messages.last(), u"数量不可以为零。");
    const qint64 line = sqlValue(QStringLiteral("SELECT swkcid FROM Qsw_kc WHERE scid = :p1 AND SP_PH = 'P-2'"), {goods}).toLongLong();
    for (int r = 1; r <= batches.GrdMain->Model().DataRowCount(); ++r)
        if (batches.GrdMain->Model().GetDataCell(kIdKind, r).toLongLong() == line)
            batches.GrdMain->SetCurrentRow(r);
    qty = 8;
    batch = QStringLiteral("P-3");
    batches.btnEditClick();
    EXPECT_DOUBLE_EQ(sqlValue(QStringLiteral("SELECT Qty FROM Qsw_kc WHERE swkcid = :p1"), {line}).toDouble() / kUnit, 8);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT SP_PH FROM Qsw_kc WHERE swkcid = :p1"), {line}).toString(), u"P-3");
    for (int r = 1; r <= batches.GrdMain->Model().DataRowCount(); ++r)
        if (batches.GrdMain->Model().GetDataCell(kIdKind, r).toLongLong() == line)
            batches.GrdMain->SetCurrentRow(r);
    batches.btnDelClick();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Qsw_kc WHERE swkcid = :p1"), {line}).toInt(), 0);
    EXPECT_EQ(batches.GrdMain->Model().DataRowCount(), before);
    EXPECT_TRUE(batches.Requery());

    // The current lines are shown only; their table is never written.
    inventory::TfrmGoodBatch current(dm(), goods, QString(), store, QStringLiteral("sw_kc"));
    ASSERT_GE(current.Query(), 0);
    EXPECT_TRUE(current.btnAdd->isHidden());
    auto allowed = test::clerkSession(*demo->client->server, GetParam(), {3050});
    ASSERT_TRUE(allowed);
    EXPECT_FALSE(test::runProcedure(*allowed, QStringLiteral("Suc_SPLJ"),
                                    {{QStringLiteral("@cMode"), QStringLiteral("A")},
                                     {QStringLiteral("@szDBName"), QStringLiteral("sw_kc")},
                                     {QStringLiteral("@szscId"), goods},
                                     {QStringLiteral("@szccId"), store},
                                     {QStringLiteral("@dQty"), QStringLiteral("1")}})
                     .first.isEmpty());
    EXPECT_DOUBLE_EQ(tableQty("sw_kc", goods, store), 13);
    // While warehouse stock is in use the openings do not change.
    setWarehouseStock(QStringLiteral("1"));
    EXPECT_EQ(dm().ExecProc(QStringLiteral("Suc_BB_KC_swkccx"), {QStringLiteral("@cMode"), QStringLiteral("@lMode")},
                            {QStringLiteral("A"), 0}),
              -2448);
    EXPECT_DOUBLE_EQ(tableQty("Qsw_kc", goods), 30);
}

// The serial and batch commands refuse what they cannot show and open
// their dialogs for the goods and warehouse; the status's 明细账 opens the
// goods' warehouse stock ledger.
TEST_P(WarehouseStockWindow, TheSerialBatchAndLedgerCommandsOpenForTheGoodsOrRefuse)
{
    const auto untrack = qScopeGuard(
        [&] { sql(QStringLiteral("UPDATE gtion SET hz_pz = 0, xlh_pz = 0 WHERE dataid IN ('%1', '%2')").arg(goods, other)); });
    sql(QStringLiteral("UPDATE gtion SET hz_pz = 2, xlh_pz = 1 WHERE dataid = '%1'").arg(goods));
    sql(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = '%1'").arg(other));
    QStringList opened;
    const struct {
        int mode;
        QString storeId;
        bool serial; // else the batch lines
        bool ofOther;
        QString expected; // the refusal, or what opened
    } cases[] = {
        {0, QStringLiteral("00000"), true, false, QStringLiteral("请选择一个具体的仓库。")},
        {0, store, true, true, QStringLiteral("此商品没有使用序列号功能。")},
        {0, store, true, false, QStringLiteral("serials %1 %2 0").arg(goods, store)},
        {1, QStringLiteral("00000"), true, false, QStringLiteral("serials %1 00000 1").arg(goods)},
        {1, storeIds[1], true, false, QStringLiteral("该商品数量为零，没有序列号。")},
        {0, store, false, false, QStringLiteral("该商品没有使用批号管理")},
        {0, QStringLiteral("00000"), false, true, QStringLiteral("请选择一个具体的仓库。")},
        {0, store, false, true, QStringLiteral("batches %1 %2 Qsw_kc").arg(other, store)},
        {1, QStringLiteral("00000"), false, true, QStringLiteral("batches %1 00000 sw_kc").arg(other)},
    };
    for (const auto& c : cases) {
        inventory::TfrmQryFactGoodsStock w(dm(), c.mode);
        w.openSerials = [&](const QString& g, const QString& s, int m) {
            opened.append(QStringLiteral("serials %1 %2 %3").arg(g, s).arg(m));
            return false;
        };
        w.openBatches = [&](const QString& g, const QString& s, const QString& t) {
            opened.append(QStringLiteral("batches %1 %2 %3").arg(g, s, t));
            return false;
        };
        w.Conditions.set(btPtype, parent);
        pickStore(w, c.storeId);
        ASSERT_GE(w.Query(), 0);
        w.GrdMain->SetCurrentRow(rowOf(w, c.ofOther ? other : goods));
        messages.shown.clear();
        opened.clear();
        c.serial ? w.btnSerialClick() : w.btnJobNumberClick();
        EXPECT_EQ(opened.isEmpty() ? messages.last() : opened.value(0), c.expected);
    }

    QList<std::pair<int, client::TFunParams>> drills;
    client::setAreaCodeDispatcher([&](int code, const client::TFunParams& p) { drills.append({code, p}); });
    const auto reset = qScopeGuard([] { client::setAreaCodeDispatcher({}); });
    inventory::TfrmQryFactGoodsStock status(dm(), 1);
    status.Conditions.set(btPtype, parent);
    pickStore(status, store);
    ASSERT_GE(status.Query(), 0);
    status.GrdMain->SetCurrentRow(rowOf(status, goods));
    status.btnDetailClick();
    ASSERT_EQ(drills.size(), 1);
    EXPECT_EQ(drills[0].first, 1038);
    EXPECT_EQ(drills[0].second.Kind, u'F');
    EXPECT_EQ(drills[0].second.Texts[1], goods);
    EXPECT_EQ(drills[0].second.Texts[4], store);
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseStockWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
