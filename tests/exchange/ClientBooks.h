#pragma once

// A direct connection to the account set of a client's server, with the
// base data the exchange tests share.
#include "BillPackets.h"
#include "QueryRows.h"
#include "client/ClientFixture.h"
#include "db/engine/Engine.h"

namespace ledra::test {

inline const QString kBooksGoodsP = QStringLiteral("000010000100001");
inline const QString kBooksGoodsQ = QStringLiteral("000010000100002");
inline const QString kBooksWarehouse = QStringLiteral("0000100001");
inline const QString kBooksSupplier = QStringLiteral("0000100001");
inline const QString kBooksCustomer = QStringLiteral("0000100002");

// A direct connection to a client's account set.
struct Books {
    explicit Books(ClientWithServer& client)
        : engine(db::Engine::create(engineSettings(client.engine, client.server->folder() + QStringLiteral("/databases"))))
        , c(engine->connect(client.server->accountSet()))
    {
    }
    void run(const QString& sql) { db::SqlQuery(*c, sql).exec(); }
    QStringList rows(const QString& sql) { return queryRows(*c, sql); }
    // The goods class, two goods, a warehouse, a supplier and a customer,
    // every record with its code; the books opened.
    void seed(const QString& cupName = QStringLiteral("杯子"))
    {
        run(QStringLiteral(
            "INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('0000100001', '00001', 2, 2, '01', '日用品')"));
        run(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '0000100001', 3, '0101', '饮料'), "
                           "('%2', '0000100001', 3, '0102', '%3')")
                .arg(kBooksGoodsP, kBooksGoodsQ, cupName));
        run(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '00001', 2, 'W1', '一号仓')")
                .arg(kBooksWarehouse));
        run(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '00001', 2, 'S1', '供应商甲'), "
                           "('%2', '00001', 2, 'C1', '客户 乙')")
                .arg(kBooksSupplier, kBooksCustomer));
        for (const auto& [name, value] : {std::pair{"iniover", "1"}, std::pair{"CurrentYear", "2026"}, std::pair{"usesamecostmode", "0"}}) {
            run(QStringLiteral("DELETE FROM SysData WHERE lower(SubName) = lower('%1')").arg(QLatin1StringView(name)));
            run(QStringLiteral("INSERT INTO SysData (SubName, SubValue) VALUES ('%1', '%2')")
                    .arg(QLatin1StringView(name), QLatin1StringView(value)));
        }
    }
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> c;
};

// A bill saved as the client saves it (posted with pmSave, a draft with
// pmDraft) from the books' warehouse; the bill code.
inline int saveBill(client::TdmClient& dm, int mode, int billstyle, const QString& partner, const QList<BillLine>& lines,
                    const QString& date)
{
    QVariantList rows;
    for (const BillLine& l : lines)
        rows.append(rowPacket(billstyle, date, partner, l));
    return dm.call(u"ProcessBill", {mode, false, ownerData(headPacket(billstyle, date, partner, kBooksWarehouse), rows), QVariant()})
        .result.toInt();
}

} // namespace ledra::test
