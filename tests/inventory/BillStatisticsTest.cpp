// The bill statistics' figures against a real server holding the
// demonstration business, on both engines: posted transfers, losses,
// assemblies and sales returns written here (with a reversed loss and its
// reversal, and a loss outside the range, that count for nothing) per goods
// and under the warehouse asked; a class is the sum of the goods under it,
// the list of a class has the goods' own figures; the demonstration's
// purchases and sales against a sum of their posted rows; cost masked
// without right 1519 except a sale's amount; the window walks the goods
// tree, lists a class and refuses a list of a goods row.
#include "bills/BillFixture.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "common/numeric/Decimal.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/inventory/TfrmQryStocksDly.h"
#include "receivables/ClerkSession.h"

#include <QtCore/QPointer>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr qint64 kUnit = 100000000, kMoney = 10000;
const QString kBegin = QStringLiteral("2001-02-01"), kEnd = QStringLiteral("2001-02-28");

struct Figures {
    double qtyIn = 0, qtyOut = 0, totalIn = 0, totalOut = 0, cost = 0;
};

class BillStatistics : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        const QStringList fresh = untouchedGoods(2);
        ASSERT_EQ(fresh.size(), 2);
        g1 = fresh[0];
        g2 = fresh[1];
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid FROM stion WHERE child = 0 AND deled = 0 AND dataid NOT LIKE '99999%' "
                                      "ORDER BY dataid"));
        q.exec();
        while (q.next() && stores.size() < 2)
            stores.append(q.value(0).toString());
        ASSERT_EQ(stores.size(), 2);
        const QString s1 = stores[0], s2 = stores[1];
        // type, date, red, reversed, ccid, ccid2, partner, rows {goods, store, store2, usedtype, qty, agitotal, cbtotal}
        struct Row {
            QString goods, store, store2;
            int usedType;
            double qty, amount, cost;
        };
        struct Bill {
            int style;
            const char* date;
            const char* red;
            const char* reversed;
            QString store, store2;
            QList<Row> rows;
        };
        const Bill bills[] = {
            {21, "2001-02-03", "F", "F", s1, s2, {{g1, s1, s2, 0, -4, -14, -14}}},
            {9, "2001-02-04", "F", "F", s1, {}, {{g1, s1, {}, 0, -2, -7, -7}}},
            {9, "2001-02-05", "F", "T", s1, {}, {{g1, s1, {}, 0, -100, -350, -350}}},
            {9, "2001-02-06", "T", "F", s1, {}, {{g1, s1, {}, 0, 100, 350, 350}}},
            {9, "2001-03-05", "F", "F", s1, {}, {{g1, s1, {}, 0, -1, -3.5, -3.5}}},
            {16, "2001-02-07", "F", "F", s1, s2, {{g1, s1, {}, 1, -3, -10.5, -10.5}, {g2, s2, {}, 0, 1, 10.5, 10.5}}},
            {45, "2001-02-08", "F", "F", s2, {}, {{g2, s2, {}, 0, 2, 30, 20}}},
            {57, "2001-02-09", "F", "F", s1, {}, {{g1, s1, {}, 0, 0, 5, 5}}},
        };
        int n = 0;
        for (const Bill& b : bills) {
            const QString number = QStringLiteral("BS55-%1").arg(++n);
            sql(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, ccid, ccid2, dcid, Draft, Red_Z, RED_ndx, PostSeq) "
                               "VALUES ('%1', '%2', %3, '%4', '%5', '0000000001', 2, '%6', '%7', %8)")
                    .arg(QString::fromLatin1(b.date), number)
                    .arg(b.style)
                    .arg(b.store, b.store2, QString::fromLatin1(b.red), QString::fromLatin1(b.reversed))
                    .arg(990500 + n));
            const qint64 dcode = sqlValue(QStringLiteral("SELECT dcode FROM sd_lead WHERE Number = :p1"), {number}).toLongLong();
            bills_.append(dcode);
            for (const Row& r : b.rows)
                sql(QStringLiteral(
                        "INSERT INTO dly (dcode, billstyle, date, scid, ccid, ccid2, dcid, usedtype, red_Z, qty, total, agitotal, "
                        "cbtotal) VALUES (%1, %2, '%3', '%4', '%5', '%6', '0000000001', %7, '%8', %9, %10, %10, %11)")
                        .arg(dcode)
                        .arg(b.style)
                        .arg(QString::fromLatin1(b.date), r.goods, r.store, r.store2)
                        .arg(r.usedType)
                        .arg(QString::fromLatin1(b.red))
                        .arg(qint64(r.qty * kUnit))
                        .arg(qint64(r.amount * kMoney))
                        .arg(qint64(r.cost * kMoney)));
        }
    }
    // The stock value of g1 in the first store: 40 posted before the price adjustment, 1000 after it.
    void valueMoves()
    {
        for (const auto& [seq, cost] : {std::pair{990400, 40}, std::pair{990600, 1000}})
            sql(QStringLiteral("INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, "
                               "cbTotal) VALUES (%1, 1, %1, %1, 34, '2001-01-01', 1, '%2', '%3', 0, %4, %5)")
                    .arg(seq)
                    .arg(g1, stores[0])
                    .arg(kUnit)
                    .arg(qint64(cost) * kMoney));
    }
    void TearDown() override
    {
        for (qint64 dcode : bills_) {
            sql(QStringLiteral("DELETE FROM dly WHERE dcode = %1").arg(dcode));
            sql(QStringLiteral("DELETE FROM sd_lead WHERE dcode = %1").arg(dcode));
        }
        sql(QStringLiteral("DELETE FROM kc_mx WHERE scid = '%1'").arg(g1));
        BillTest::TearDown();
    }

    // The rows of a statistics procedure through a session of its own.
    DataPacket rows(ServerConnection& c, const QString& procedure, int billstyle, const QString& goodsClass,
                    const QList<std::pair<QString, QVariant>>& more = {})
    {
        QVariantList inputs{QVariantList{QStringLiteral("@lMode"), billstyle}, QVariantList{QStringLiteral("@cMode"), QStringLiteral("A")},
                            QVariantList{QStringLiteral("@szscid"), goodsClass}, QVariantList{QStringLiteral("@szBeginDate"), begin},
                            QVariantList{QStringLiteral("@szEndDate"), end}};
        for (const auto& [name, value] : more)
            inputs.append(QVariant(QVariantList{name, value}));
        c.call(u"OpenProc", {procedure, QVariant(inputs)});
        return c.call(u"AS_GetRecords", {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
            .result.value<DataPacket>();
    }
    static double cell(const DataPacket& p, qsizetype r, const char16_t* field)
    {
        return p.value(r, p.fieldIndex(field)).value<Decimal>().toDouble();
    }
    static Figures figuresOf(const DataPacket& p, const QString& id)
    {
        Figures f;
        for (qsizetype r = 0; r < p.rowCount(); ++r)
            if (p.value(r, p.fieldIndex(u"dataid")).toString() == id)
                return {cell(p, r, u"qtyin"), cell(p, r, u"QtyOut"), cell(p, r, u"totalin"), cell(p, r, u"totalout"),
                        cell(p, r, u"costtotal")};
        return f;
    }
    QString parentOf(const QString& id) { return sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {id}).toString(); }

    QString g1, g2, begin = kBegin, end = kEnd;
    QStringList stores;
    QList<qint64> bills_;
};

TEST_P(BillStatistics, EachBillTypeCountsItsLivePostedRowsPerGoodsUnderTheWarehousesAsked)
{
    auto session = test::clerkSession(*demo->client->server, GetParam(), {1519});
    ASSERT_TRUE(session);
    const QString s1 = stores[0], s2 = stores[1];
    const struct {
        int billstyle;
        const QString* goods;
        QString store, store2;
        Figures want;
    } cases[] = {
        {21, &g1, {}, {}, {4, 4, 14, 14, 14}},
        {21, &g1, s1, s2, {4, 4, 14, 14, 14}},
        {21, &g1, {}, s1, {}},             // nothing was received in s1
        {9, &g1, {}, {}, {2, 0, 7, 0, 7}}, // a loss shows as its quantity; the reversed pair and March count nothing
        {9, &g1, s2, {}, {}},
        {16, &g1, s1, s2, {0, 3, 0, 10.5, 10.5}},
        {16, &g2, {}, {}, {1, 0, 10.5, 0, 10.5}},
        {16, &g2, {}, s1, {}},                // the product entered s2
        {45, &g2, {}, {}, {2, 0, 30, 0, 20}}, // a sales return at its amount, with its cost
        {11, &g1, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.billstyle << " " << c.store.toStdString() << "/" << c.store2.toStdString());
        QList<std::pair<QString, QVariant>> more;
        if (!c.store.isEmpty())
            more.append({QStringLiteral("@szccid"), c.store});
        if (!c.store2.isEmpty())
            more.append({QStringLiteral("@szccid2"), c.store2});
        const DataPacket list = rows(*session, QStringLiteral("Suc_BB_alldj_lb"), c.billstyle, QStringLiteral("00000"), more);
        const Figures got = figuresOf(list, *c.goods);
        EXPECT_DOUBLE_EQ(got.qtyIn, c.want.qtyIn);
        EXPECT_DOUBLE_EQ(got.qtyOut, c.want.qtyOut);
        EXPECT_DOUBLE_EQ(got.totalIn, c.want.totalIn);
        EXPECT_DOUBLE_EQ(got.totalOut, c.want.totalOut);
        EXPECT_DOUBLE_EQ(got.cost, c.want.cost);
        // The tree level holding the goods has the same figures as the list.
        const DataPacket level = rows(*session, QStringLiteral("Suc_BB_alldj"), c.billstyle, parentOf(*c.goods), more);
        EXPECT_DOUBLE_EQ(figuresOf(level, *c.goods).totalIn, c.want.totalIn);
        EXPECT_DOUBLE_EQ(figuresOf(level, *c.goods).qtyOut, c.want.qtyOut);
    }
    // A price adjustment of 5 on a stock value of 40 posted before it: 40 before, 45 after.
    valueMoves();
    const DataPacket adjusted = rows(*session, QStringLiteral("Suc_BB_alldj_lb"), 57, QStringLiteral("00000"));
    bool found = false;
    for (qsizetype r = 0; r < adjusted.rowCount(); ++r)
        if (adjusted.value(r, adjusted.fieldIndex(u"dataid")).toString() == g1) {
            found = true;
            EXPECT_DOUBLE_EQ(cell(adjusted, r, u"total"), 40);
            EXPECT_DOUBLE_EQ(cell(adjusted, r, u"totalback"), 45);
        }
    EXPECT_TRUE(found);
}

TEST_P(BillStatistics, AClassRowIsTheSumOfTheGoodsUnderItAndTheDemonstrationTradeMatchesItsPostedRows)
{
    auto session = test::clerkSession(*demo->client->server, GetParam(), {1519});
    ASSERT_TRUE(session);
    const QString cls = parentOf(g1);
    ASSERT_FALSE(cls.isEmpty());
    const DataPacket level = rows(*session, QStringLiteral("Suc_BB_alldj"), 16, parentOf(cls));
    const DataPacket under = rows(*session, QStringLiteral("Suc_BB_alldj_lb"), 16, cls);
    double out = 0, in = 0;
    for (qsizetype r = 0; r < under.rowCount(); ++r) {
        out += cell(under, r, u"totalout");
        in += cell(under, r, u"totalin");
    }
    EXPECT_GE(out, 10.5);
    EXPECT_DOUBLE_EQ(figuresOf(level, cls).totalOut, out);
    EXPECT_DOUBLE_EQ(figuresOf(level, cls).totalIn, in);
    const qsizetype row = [&] {
        for (qsizetype r = 0; r < level.rowCount(); ++r)
            if (level.value(r, level.fieldIndex(u"dataid")).toString() == cls)
                return r;
        return qsizetype(-1);
    }();
    ASSERT_GE(row, 0);
    EXPECT_GT(level.value(row, level.fieldIndex(u"child")).toInt(), 0);

    // The demonstration's purchases and sales over every goods, against their posted rows.
    begin = QStringLiteral("2000-01-01");
    end = QStringLiteral("2099-12-31");
    const struct {
        int billstyle;
        const char16_t* qtyField;
        const char16_t* amountField;
    } trades[] = {{34, u"qtyin", u"totalin"}, {11, u"QtyOut", u"totalout"}};
    for (const auto& t : trades) {
        SCOPED_TRACE(t.billstyle);
        const DataPacket top = rows(*session, QStringLiteral("Suc_BB_alldj"), t.billstyle, QStringLiteral("00000"));
        double qty = 0, amount = 0;
        for (qsizetype r = 0; r < top.rowCount(); ++r) {
            qty += cell(top, r, t.qtyField);
            amount += cell(top, r, t.amountField);
        }
        const QString posted = QStringLiteral(
            "SELECT COALESCE(SUM(ABS(d.%1)), 0) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
            "WHERE h.billstyle = %2 AND h.Draft = 2 AND h.Red_Z = 'F' AND h.RED_ndx = 'F' AND d.scid <> ''");
        const double wantQty = sqlValue(posted.arg(QStringLiteral("qty")).arg(t.billstyle)).toDouble() / kUnit;
        const double wantAmount = sqlValue(posted.arg(QStringLiteral("agitotal")).arg(t.billstyle)).toDouble() / kMoney;
        EXPECT_GT(wantQty, 0);
        EXPECT_NEAR(qty, wantQty, 1e-6);
        EXPECT_NEAR(amount, wantAmount, 0.005);
    }
}

TEST_P(BillStatistics, WithoutTheCostRightEveryAmountButASalesIsMasked)
{
    // One clerk: the rights are read at the call, so each session is asked before the next.
    auto plain = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(plain);
    const Figures loss = figuresOf(rows(*plain, QStringLiteral("Suc_BB_alldj_lb"), 9, QStringLiteral("00000")), g1);
    const Figures back = figuresOf(rows(*plain, QStringLiteral("Suc_BB_alldj_lb"), 45, QStringLiteral("00000")), g2);
    EXPECT_DOUBLE_EQ(loss.qtyIn, 2);
    EXPECT_DOUBLE_EQ(loss.totalIn, 0);
    EXPECT_DOUBLE_EQ(loss.cost, 0);
    EXPECT_DOUBLE_EQ(back.totalIn, 30);
    EXPECT_DOUBLE_EQ(back.cost, 0);
    auto costly = test::clerkSession(*demo->client->server, GetParam(), {1519});
    ASSERT_TRUE(costly);
    EXPECT_DOUBLE_EQ(figuresOf(rows(*costly, QStringLiteral("Suc_BB_alldj_lb"), 45, QStringLiteral("00000")), g2).cost, 20);
    // A type the statistics do not take (no window sends one) is refused, and the server goes on.
    EXPECT_THROW(rows(*costly, QStringLiteral("Suc_BB_alldj"), 12, QStringLiteral("00000")), std::exception);
    EXPECT_DOUBLE_EQ(figuresOf(rows(*costly, QStringLiteral("Suc_BB_alldj_lb"), 9, QStringLiteral("00000")), g1).totalIn, 7);
}

TEST_P(BillStatistics, TheWindowWalksTheGoodsTreeAndListsAClassWithTheFiguresOfItsGoods)
{
    const int kId = grid::KindOfCaption(u"ID号"), kQty1 = grid::KindOfCaption(u"数量1"), kQty3 = grid::KindOfCaption(u"数量3");
    inventory::TfrmQryStocksDly w(dm(), 21);
    w.Conditions.set(btDateBegin, kBegin);
    w.Conditions.set(btDateEnd, kEnd);
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    w.EndSetup();
    EXPECT_FALSE(w.tblReturn->isEnabled());
    EXPECT_FALSE(w.tbtnDetail->isVisible());
    auto rowOf = [&](const controls::GeneralGridModel& m, const QString& id) {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return -1;
    };
    // Down the classes above the goods to the goods' own level.
    QStringList path;
    for (QString id = g1; !id.isEmpty() && id != u"00000"; id = parentOf(id))
        path.prepend(id);
    ASSERT_GE(path.size(), 2);
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        const int r = rowOf(w.GrdMain->Model(), path[i]);
        ASSERT_GT(r, 0) << path[i].toStdString();
        w.GrdMain->Model().SetCurrentRow(r);
        ASSERT_TRUE(w.WalkDown());
    }
    EXPECT_TRUE(w.tblReturn->isEnabled());
    const int row = rowOf(w.GrdMain->Model(), g1);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(w.GrdMain->Model().GetDataCell(kQty1, row).toDouble(), 4);
    EXPECT_DOUBLE_EQ(w.GrdMain->Model().GetDataCell(kQty3, row).toDouble(), 4);
    // A goods row has no list of its own; the list of every goods holds the goods' figures.
    w.GrdMain->Model().SetCurrentRow(row);
    messages.shown.clear();
    EXPECT_EQ(w.ShowList(2), nullptr);
    EXPECT_TRUE(messages.contains(u"只能对一类商品进行部分列表")) << messages.all().toStdString();
    QPointer<inventory::TfrmQryStocksDlyList> list = w.ShowList(1);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Conditions.text(btPtype), QStringLiteral("00000"));
    const int listRow = rowOf(list->GrdMain->Model(), g1);
    ASSERT_GT(listRow, 0);
    EXPECT_DOUBLE_EQ(list->GrdMain->Model().GetDataCell(kQty1, listRow).toDouble(), 4);
    delete list.data();
    // Up to the top again, where "上一级" is disabled.
    while (!w.Tree().atTop())
        ASSERT_TRUE(w.WalkUp());
    EXPECT_FALSE(w.tblReturn->isEnabled());
}

TEST_P(BillStatistics, EachTypesColumnsAndMasksAreItsOwn)
{
    const struct {
        int billstyle;
        bool list;
        const char16_t* first; // the first own column's kind
        QList<int> masked;
    } cases[] = {
        {34, false, u"数量1", {418}},
        {11, false, u"数量3", {418}},
        {9, false, u"数量2", {418}}, // the auxiliary quantity before the base one
        {9, true, u"数量1", {}},     // the list: base first, nothing masked
        {14, true, u"数量1", {418, 386, 387, 362}},
        {57, false, u"金额1", {418, 419, 420}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.billstyle << (c.list ? " list" : ""));
        const forms::QueryColumns cols = inventory::billStatColumns(dm(), c.billstyle, c.list);
        const qsizetype own = c.list && (c.billstyle == 9 || c.billstyle == 14) ? 7 : 9;
        ASSERT_GT(cols.shown.size(), own);
        EXPECT_TRUE(cols.shown[own].startsWith(QString::fromUtf16(c.first))) << cols.shown.join(u',').toStdString();
        EXPECT_EQ(cols.costKinds, c.masked);
    }
    EXPECT_EQ(inventory::billStatTypes(false).size(), 10);
    EXPECT_EQ(inventory::billStatTypes(true).size(), 11);
    // Without the cost right the loss's amount shows "****".
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    inventory::TfrmQryStocksDly w(dm(), 9);
    w.Conditions.set(btDateBegin, kBegin);
    w.Conditions.set(btDateEnd, kEnd);
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    const auto& m = w.GrdMain->Model();
    ASSERT_GT(m.DataRowCount(), 0);
    EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(418)), QStringLiteral("****"));
}

INSTANTIATE_TEST_SUITE_P(Engines, BillStatistics, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
