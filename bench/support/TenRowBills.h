#pragma once

// The posting benchmarks' books and stream of bills: an SQLite account set
// with 1,000 goods x 10 warehouses and two partners, and 10-row purchases
// and sales over them, as the client packs them for ProcessBill.
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/system/SysValues.h"
#include "server/BillPackets.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <random>

namespace ledra::bench {

inline constexpr int kGoods = 1000;
inline constexpr int kStores = 10;
inline QString goodsId(int i)
{
    return QStringLiteral("00001%1").arg(i, 10, 10, QChar(u'0'));
}
inline QString storeId(int i)
{
    return QStringLiteral("00001%1").arg(i, 5, 10, QChar(u'0'));
}
inline const QString kSupplier = QStringLiteral("0000100001");
inline const QString kCustomer = QStringLiteral("0000100002");
inline const db::CallerInfo kCaller{QStringLiteral("0000000001"), true, true, QStringLiteral("bench")};

struct BenchBooks {
    test::TempDir dir;
    std::unique_ptr<test::AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;
};

// Makes an account set the benchmarks' books: opened (2026), with the goods
// (of goods family '00001'), warehouses and partners, where sales never
// wait for stock.
inline void fillBenchBooks(db::Connection& c)
{
    db::inTransaction(c, [&] {
        auto insert = [&](const char* table, const QString& id) {
            db::SqlQuery(c,
                         QStringLiteral("INSERT INTO %1 (dataid, Pid, Lel, Name) VALUES (:d, '00001', 2, 'x')").arg(QLatin1String(table)))
                .bind(QStringLiteral("d"), id)
                .exec();
        };
        for (int i = 0; i < kGoods; ++i)
            insert("gtion", goodsId(i));
        c.execute(QStringLiteral("UPDATE gtion SET GoodsProp = '00001' WHERE Lel = 2"));
        for (int i = 0; i < kStores; ++i)
            insert("stion", storeId(i));
        for (const QString& p : {kSupplier, kCustomer})
            insert("ction", p);
        db::writeSysValue(c, QStringLiteral("iniover"), QStringLiteral("1"), db::SysValueSide::Trade);
        db::writeSysValue(c, QStringLiteral("CurrentYear"), QStringLiteral("2026"), db::SysValueSide::Trade);
        c.execute(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 14"));
    });
}

// A new account set made the benchmarks' books.
inline std::unique_ptr<BenchBooks> openBenchBooks()
{
    auto b = std::make_unique<BenchBooks>();
    b->set = std::make_unique<test::AccountSetFixture>(test::TestEngine::Sqlite, b->dir.path());
    b->c = b->set->engine().connect(b->set->name());
    fillBenchBooks(*b->c);
    return b;
}

// A purchase or a sale of 10 random goods in one random warehouse; a sale
// with 20.00 received on it when `received` (its own settlement row); the
// supplier's or the customer's unless another partner is named; dated
// 2026-03-10 unless another date is given.
inline QVariant tenRowBill(bool purchase, std::mt19937& random, bool received, const QString& otherPartner = QString(),
                           const QString& billDate = QString())
{
    const int style = purchase ? 34 : 11;
    const QString partner = !otherPartner.isEmpty() ? otherPartner : purchase ? kSupplier : kCustomer;
    const QString date = billDate.isEmpty() ? QStringLiteral("2026-03-10") : billDate;
    const QString store = storeId(int(random() % kStores));
    QVariantList rows;
    for (int i = 0; i < 10; ++i) {
        test::BillLine l{goodsId(int(random() % kGoods)), double(1 + random() % 5), purchase ? 5.0 : 9.0};
        l.store = store;
        l.cbPrice = 5;
        rows.append(test::rowPacket(style, date, partner, l));
    }
    if (!purchase && received) {
        test::BillLine money{QString(), 0, 0, 20.0};
        money.account = QStringLiteral("0000100001");
        money.usedType = 2;
        rows.append(test::rowPacket(style, date, partner, money));
    }
    return test::ownerData(test::headPacket(style, date, partner, store), rows);
}

} // namespace ledra::bench
