#pragma once

#include "client/ClientFixture.h"
#include "session/AreaContext.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/schema/demo/DemoBusiness.h"
#include "forms/FormsFixture.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/TfrmBillParent.h"

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QPointer>

#include <map>
#include <memory>

// One real server per engine for the program whose account set holds the
// demonstration business, with the manager logged in and the caches loaded.
namespace ledra::test {

struct DemoClient {
    std::unique_ptr<ClientWithServer> client;
    std::unique_ptr<db::Engine> engine; // before the connection it made
    std::unique_ptr<db::Connection> db;
};

inline std::map<TestEngine, std::unique_ptr<DemoClient>>& demoClients()
{
    static std::map<TestEngine, std::unique_ptr<DemoClient>> clients;
    return clients;
}
// Before the application object goes (the program's main calls it).
inline void releaseDemoClients()
{
    client::setAreaDataModule(nullptr);
    demoClients().clear();
}

inline DemoClient& demoClient(TestEngine engine)
{
    auto& c = demoClients()[engine];
    if (!c) {
        // Kept only when whole: a server that did not start leaves nothing
        // half made for the next test.
        auto made = std::make_unique<DemoClient>();
        made->client = std::make_unique<ClientWithServer>(engine);
        made->engine = db::Engine::create(engineSettings(engine, made->client->server->folder() + QStringLiteral("/databases")));
        made->db = made->engine->connect(made->client->server->accountSet());
        db::fillDemoAccountSet(*made->engine, *made->db, fixtureToday());
        made->client->logIn();
        made->client->dm->LoadAccountSetCaches();
        made->client->dm->LoadFunctionTable();
        c = std::move(made);
    }
    client::setAreaDataModule(c->client->dm.get());
    return *c;
}

class BillTest : public testing::TestWithParam<TestEngine> {
protected:
    ~BillTest() override
    {
        for (const QPointer<bills::TfrmBillParent>& w : saleWindows)
            delete w.data();
    }
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        demo = &demoClient(GetParam());
    }
    client::TdmClient& dm() { return *demo->client->dm; }
    QVariant sqlValue(const QString& query, const QVariantList& values = {})
    {
        db::SqlQuery q(*demo->db, query);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    void sql(const QString& statement) { demo->db->execute(statement); }
    // The postings of a stored bill's rows, as "acid dr/cr" in whole units.
    QStringList postings(int dcode)
    {
        QStringList out;
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT acid, JF_Ttotal, DF_Ttotal FROM dly WHERE dcode = :p1 ORDER BY dj_jlid"));
        q.bind(QStringLiteral("p1"), dcode);
        q.exec();
        while (q.next())
            out.append(QStringLiteral("%1 %2/%3").arg(q.text(0)).arg(q.integer(1) / 10000).arg(q.integer(2) / 10000));
        return out;
    }
    // A stored bill of the demonstration set: the first of the type in the state.
    int storedBill(int billstyle, int draft)
    {
        return sqlValue(QStringLiteral("SELECT MIN(dcode) FROM sd_lead WHERE billstyle = :p1 AND Draft = :p2"), {billstyle, draft}).toInt();
    }

    // A sales order of 2 of the goods at 18.50 stored through the storage
    // calls as the window stores it; its code.
    int storedSalesOrder(const QString& number, const QString& goods)
    {
        return storedOrder(151, number, goods, 2, 18.5, QStringLiteral("0000000001"), QStringLiteral("0000000001"));
    }
    // An order (150 purchase, 151 sales) of the goods stored the same way.
    int storedOrder(int style, const QString& number, const QString& goods, double qty, double price, const QString& partner,
                    const QString& store)
    {
        return storedOrder(style, number, {{goods, qty}}, price, partner, store);
    }
    // The same with a row per goods and quantity, all at one price, in the
    // goods' first unit or (`unit` 2) their second (the quantity in the first).
    int storedOrder(int style, const QString& number, const QList<std::pair<QString, double>>& lines, double price, const QString& partner,
                    const QString& store, int unit = 1)
    {
        bills::TBillTitleData title;
        title.Date = dm().login().LoginDateText;
        title.Number = number;
        title.billstyle = style;
        title.dcid = partner;
        title.ccid = store;
        title.ZDR = dm().login().LoginOperatorId;
        bills::TBillDetailDatas rows;
        for (const auto& [goods, qty] : lines) {
            title.dTotal += qty * price;
            bills::TBillDetailData* r = rows.Add();
            r->billstyle = style;
            r->Date = title.Date;
            r->dcid = title.dcid;
            r->ccid = title.ccid;
            r->scid = goods;
            r->Red_Z = QStringLiteral("F");
            r->Unit = unit;
            r->Qty = qty;
            r->Price = r->agiPrice = r->HS_Price = price;
            r->Total = r->agiTotal = r->CJ_Total = qty * price;
            r->agi = 1;
        }
        controls::TParams out;
        return bills::SaveBill(bills::processBillOf(dm()), true, title, rows, nullptr, QVariantList{0, style, QString(), QString()}, &out);
    }
    // Up to n ordinary goods (in id order: neither batches nor serials, which
    // every posting row of them would have to name) under a class that no
    // stock move or stock row names: a test writes their moves and stock itself.
    QStringList untouchedGoods(int n)
    {
        QStringList out;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid FROM gtion WHERE child = 0 AND deled = 0 AND Pid <> '00000' AND hz_pz = 0 "
                                      "AND dataid NOT IN (SELECT scid FROM kc_mx) AND dataid NOT IN (SELECT scid FROM sckgoods) "
                                      "ORDER BY dataid"));
        q.exec();
        while (q.next() && out.size() < n)
            out.append(q.value(0).toString());
        return out;
    }
    // Drops the book stock moves and stock rows a test wrote for the goods.
    void forgetGoodsStock(const QStringList& goods)
    {
        for (const QString& g : goods) {
            sql(QStringLiteral("DELETE FROM kc_mx WHERE scid = '%1'").arg(g));
            sql(QStringLiteral("DELETE FROM sckgoods WHERE scid = '%1'").arg(g));
        }
    }

    // A sales gift rule of the demonstration goods: 1 pen (0102) given away
    // with every 10 sheets of paper (0101) sold; {paper, pen} (empty when the
    // set lacks them).
    std::pair<QString, QString> penPerTenSheetsRule()
    {
        const QString paper = sqlValue(QStringLiteral("SELECT dataid FROM gtion WHERE ACode = '0101'")).toString();
        const QString pen = sqlValue(QStringLiteral("SELECT dataid FROM gtion WHERE ACode = '0102'")).toString();
        if (paper.isEmpty() || pen.isEmpty())
            return {};
        sql(QStringLiteral("INSERT INTO Sale_Gifts (scid, gtionqty, zdataid, ztypeqty, begindate, enddate) "
                           "VALUES ('%1', 1000000000, '%2', 100000000, '2000-01-01', '2099-12-31')")
                .arg(paper, pen));
        return {paper, pen};
    }

    // A sale of one unit at `price` to the partner posted through a bill
    // window as a user posts it, of a goods in stock (with batches off),
    // dated `date`, due `due` and handled by `employee` when given; its code
    // (0 when not posted).
    int postSale(const QString& partner, double price = 10, const QDate& date = {}, const QDate& due = {}, const QString& employee = {})
    {
        return postSaleOfRows(partner, {price}, date, due, employee);
    }
    // The same with one goods row of one unit at each of `prices`.
    int postSaleOfRows(const QString& partner, const QList<double>& prices, const QDate& date = {}, const QDate& due = {},
                       const QString& employee = {})
    {
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT k.scid, k.ccid FROM sckgoods k JOIN gtion g ON g.dataid = k.scid "
                                      "WHERE k.qty >= 500000000 AND g.hz_pz = 0 AND k.ccid NOT LIKE '99999%' "
                                      "ORDER BY k.scid, k.ccid"));
        q.exec();
        if (!q.next())
            return 0;
        bills::TfrmBillParent* w = bills::NewBill(dm(), 11);
        saleWindows.append(w);
        bills::BillDocument& doc = w->document();
        if (date.isValid())
            doc.setHeadValue(bills::hfBillDate, date.toString(QStringLiteral("yyyy-MM-dd")));
        doc.setHeadValue(bills::hfPartner, partner);
        doc.setHeadValue(bills::hfWarehouse, q.text(1));
        if (due.isValid())
            doc.setHeadValue(bills::hfGatheringDate, due.toString(QStringLiteral("yyyy-MM-dd")));
        if (!employee.isEmpty())
            doc.setHeadValue(bills::hfEmployee, employee);
        auto& grid = doc.mainGrid();
        for (int row = 1; row <= prices.size(); ++row) {
            const QString amount = QString::number(prices[row - 1], 'f', 2);
            grid.SetCell(doc.formLayout().main.key.idKind, row, q.text(0));
            grid.SetCell(311, row, QStringLiteral("1"));
            for (int kind : {361, 363, 362})
                grid.SetCell(kind, row, amount);
            grid.SetCell(187, row, QStringLiteral("1"));
            grid.SetCell(188, row, QStringLiteral("0"));
            for (int kind : {385, 396, 387})
                grid.SetCell(kind, row, amount);
        }
        doc.state().noteChange();
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        return w->billStatus() == bills::bsPosted ? w->dcode() : 0;
    }

    DemoClient* demo = nullptr;
    ScriptedMessages messages;
    QList<QPointer<bills::TfrmBillParent>> saleWindows;
};

// The same with a bill window: each open replaces the window before, and
// the last one goes with the test.
class BillWindowTest : public BillTest {
protected:
    void TearDown() override
    {
        delete window;
        window = nullptr;
    }
    bills::TfrmBillParent& open(int billstyle)
    {
        delete window;
        window = bills::NewBill(dm(), billstyle);
        EXPECT_NE(window, nullptr) << messages.all().toStdString();
        return *window;
    }
    billgrid::GeneralWGridModel& main() { return window->MainGrid->Model(); }

    bills::TfrmBillParent* window = nullptr;
};

} // namespace ledra::test
