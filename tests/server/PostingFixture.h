#pragma once

// The account set of the posting tests: goods P, Q, X, Y, Z, warehouses
// W1, W2, supplier S1 and customer C1 in an opened account set on a real
// server, with helpers that post bills as the client sends them. After
// every test the balance check finds no difference.
#include "BillPackets.h"
#include "ServerSession.h"
#include "db/procedures/common/PostedGoodsRows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ledra;
using namespace ledra::test;

namespace {

constexpr qint64 kQty = 100000000; // one unit at scale 8
constexpr qint64 kMoney = 10000;   // one yuan at scale 4

const QString kP = QStringLiteral("000010000100001");
const QString kQ = QStringLiteral("000010000100002");
const QString kX = QStringLiteral("000010000100003");
const QString kY = QStringLiteral("000010000100004");
const QString kZ = QStringLiteral("000010000100005");
const QString kW1 = QStringLiteral("0000100001");
const QString kW2 = QStringLiteral("0000100002");
const QString kS1 = QStringLiteral("0000100001");
const QString kC1 = QStringLiteral("0000100002");

using Line = BillLine;
QVariant headPacket(int billstyle, const QString& date, const QString& partner)
{
    return test::headPacket(billstyle, date, partner, kW1);
}

struct Stock {
    qint64 qty;
    qint64 total;
    bool operator==(const Stock&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Stock& s)
{
    return os << "(" << s.qty << ", " << s.total << ")";
}

class PostingFixture : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        for (const QString& g : {kP, kQ, kX, kY, kZ})
            db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name) VALUES (:p1, '0000100001', 3, :p2)"), {g, g.right(1)});
        for (const QString& w : {kW1, kW2})
            db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, :p2)"), {w, w.right(1)});
        for (const QString& p : {kS1, kC1})
            db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, :p2)"), {p, p.right(1)});
        c = openSession(*server, kManager);
        // Books opened for the year of the test bills; the trade period 1 open.
        setValue(QStringLiteral("iniover"), QStringLiteral("1"));
        setValue(QStringLiteral("CurrentYear"), QStringLiteral("2026"));
        setValue(QStringLiteral("usesamecostmode"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        if (c) {
            EXPECT_EQ(balanceCheckReport(*c), "") << "the kept values differ from what the posted bills make";
            EXPECT_EQ(goodsRowsWithoutMoves(), 0) << "posted goods rows make no move, so the readers by goods miss them";
        }
    }

    // Into the database: the opening's values of opened books are not
    // written through the system-value procedures.
    void setValue(const QString& name, const QString& value) { db->setSysValue(name, value); }
    // A system value where the books keep it (the trade or the finance side).
    QString sysValue(const char* name)
    {
        const QString lower = QString::fromLatin1(name).toLower();
        return db
            ->scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = :p1 UNION ALL "
                                    "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = :p2"),
                     {lower, lower})
            .toString();
    }
    void negativeStock(bool on) { db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = :p1 WHERE conid = 14"), {on ? 1 : 0}); }

    CallResult process(int mode, const QVariant& owner, ServerConnection* s = nullptr)
    {
        return (s ? *s : *c).call(u"ProcessBill", {mode, false, owner, QVariant()});
    }
    int post(int billstyle, const QString& partner, const QList<BillLine>& lines, const QString& date = QStringLiteral("2026-03-10"),
             QVariant* out = nullptr, ServerConnection* s = nullptr)
    {
        QVariantList rows;
        for (const Line& l : lines)
            rows.append(rowPacket(billstyle, date, partner, l));
        const CallResult r = process(pmSave, ownerData(headPacket(billstyle, date, partner), rows), s);
        if (out)
            *out = r.args.at(3);
        return r.result.toInt();
    }
    int buy(const QString& goods, double qty, double price, const QString& store = kW1)
    {
        return post(34, kS1, {{goods, qty, price, -1, store}});
    }
    int sell(const QString& goods, double qty, double price = 10, QVariant* out = nullptr)
    {
        return post(11, kC1, {{goods, qty, price}}, QStringLiteral("2026-03-11"), out);
    }

    // An order saved as the client saves it (ProcessBill pmSave, an order).
    int saveOrder(int billstyle, const QString& partner, const QList<BillLine>& lines, const QString& date = QStringLiteral("2026-03-09"))
    {
        QVariantList rows;
        for (const Line& l : lines)
            rows.append(rowPacket(billstyle, date, partner, l));
        return c->call(u"ProcessBill", {pmSave, true, ownerData(headPacket(billstyle, date, partner), rows), QVariant()}).result.toInt();
    }

    // ModifyBill pmDelete of a posted bill, as the bill finder sends it.
    CallResult deleteBill(int dcode, int billstyle)
    {
        return c->call(u"ModifyBill",
                       {pmDelete, false, ownerData(QVariant(), {}, QVariantList{dcode, billstyle, kManager, QStringLiteral("2026-03-20")}),
                        QVariant()});
    }
    int reverse(int dcode)
    {
        return process(pmRed, ownerData(QVariant(), {}, QVariantList{dcode, 0, kManager, QStringLiteral("2026-03-20")})).result.toInt();
    }

    // "Suc_HCJh;1": a posted estimate receipt turned into the purchase
    // "JH-0001" of 2026-03-15; the code and the new purchase's dcode.
    std::pair<int, int> turnEstimate(int dcode, const QString& date = QStringLiteral("2026-03-15"))
    {
        const CallResult r = execProc(*c, QStringLiteral("Suc_HCJh;1"),
                                      pairs({{QStringLiteral("@date"), date},
                                             {QStringLiteral("@number"), QStringLiteral("JH-0001")},
                                             {QStringLiteral("@ndcode"), dcode},
                                             {QStringLiteral("@Oper_ID"), kManager},
                                             {QStringLiteral("@szscido"), QString()},
                                             {QStringLiteral("@szdcido"), QString()},
                                             {QStringLiteral("@szacido"), QString()},
                                             {QStringLiteral("@szccido"), QString()},
                                             {QStringLiteral("@nNewdcode"), 0}}));
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@nNewdcode")).toInt()};
    }

    Stock pool(const QString& goods)
    {
        return {db->scalar(QStringLiteral("SELECT qty FROM sckgoods_cb WHERE scid = :p1"), {goods}).toLongLong(),
                db->scalar(QStringLiteral("SELECT total FROM sckgoods_cb WHERE scid = :p1"), {goods}).toLongLong()};
    }
    Stock warehouse(const QString& goods, const QString& store)
    {
        return {db->scalar(QStringLiteral("SELECT SUM(qty) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong(),
                db->scalar(QStringLiteral("SELECT SUM(total) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong()};
    }
    Stock moves(const QString& goods, const QString& store)
    {
        return {db->scalar(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM kc_mx WHERE scid = :p1 AND ccid = :p2"), {goods, store})
                    .toLongLong(),
                db->scalar(QStringLiteral("SELECT COALESCE(SUM(cbTotal), 0) FROM kc_mx WHERE scid = :p1 AND ccid = :p2"), {goods, store})
                    .toLongLong()};
    }
    // cbtotal and cbprice of the goods row of a bill.
    std::pair<qint64, qint64> rowCost(int dcode, const QString& goods)
    {
        return {db->scalar(QStringLiteral("SELECT cbtotal FROM dly WHERE dcode = :p1 AND scid = :p2"), {dcode, goods}).toLongLong(),
                db->scalar(QStringLiteral("SELECT cbprice FROM dly WHERE dcode = :p1 AND scid = :p2"), {dcode, goods}).toLongLong()};
    }
    qint64 count(const char* table)
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1StringView(table))).toLongLong();
    }
    // dly keeps no index by goods: its readers find a goods' rows by their
    // moves, and by dly_unmoved the rows that make none. Any other goods
    // row without a move would be missed by them.
    qint64 goodsRowsWithoutMoves()
    {
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM dly d WHERE d.scid <> '' AND NOT (%1) AND NOT EXISTS "
                                    "(SELECT 1 FROM kc_mx m WHERE m.dcode = d.dcode AND m.dj_jlid = d.dj_jlid)")
                         .arg(ledra::db::unmovedGoodsRow(QStringLiteral("d"))))
            .toLongLong();
    }
    int rebuildDifferences()
    {
        return execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}})).result.toInt();
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> c;
};

} // namespace
