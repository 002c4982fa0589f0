#pragma once

// Two account sets on two real servers, a head office and a store, with
// the same goods, warehouses and partners, each with its manager logged in.
#include "BillPackets.h"
#include "ServerSession.h"

#include "QueryRows.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <memory>

namespace ledra::test {

inline const QString kGoodsP = QStringLiteral("000010000100001");
inline const QString kGoodsQ = QStringLiteral("000010000100002");
inline const QString kStore1 = QStringLiteral("0000100001");
inline const QString kSupplier = QStringLiteral("0000100001");
inline const QString kCustomer = QStringLiteral("0000100002");

struct AccountSetOnServer {
    explicit AccountSetOnServer(TestEngine engine)
        : server(startServer(engine))
        , db(std::make_unique<AccountSetDb>(*server, engine))
    {
        for (const auto& [id, name] : {std::pair{kGoodsP, u"饮料"}, std::pair{kGoodsQ, u"杯子"}})
            db->exec(QStringLiteral(
                         "INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, Name) VALUES (:p1, '0000100001', 3, :p2, :p3, :p3)"),
                     {id, id.right(3), QString::fromUtf16(name)});
        db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00001', 2, '01', '一号仓')"), {kStore1});
        for (const auto& [id, name] : {std::pair{kSupplier, u"供应商甲"}, std::pair{kCustomer, u"客户乙"}})
            db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00001', 2, :p2, :p3)"),
                     {id, id.right(2), QString::fromUtf16(name)});
        db->setSysValue(QStringLiteral("iniover"), QStringLiteral("1"));
        db->setSysValue(QStringLiteral("CurrentYear"), QStringLiteral("2026"));
        db->setSysValue(QStringLiteral("usesamecostmode"), QStringLiteral("0"));
        c = openSession(*server, kManager, managerPassword());
    }
    // The test program's main hands the servers the initial password of the window tests.
    static QString managerPassword() { return qEnvironmentVariable("LEDRA_MANAGER_INITIAL_PASSWORD", kManagerPassword); }

    // A bill saved as the client saves it (posted with pmSave, a draft with pmDraft); the bill code.
    int save(int mode, int billstyle, const QString& partner, const QList<BillLine>& lines, const QString& date)
    {
        QVariantList rows;
        for (const BillLine& l : lines)
            rows.append(rowPacket(billstyle, date, partner, l));
        return c->call(u"ProcessBill", {mode, false, ownerData(headPacket(billstyle, date, partner, kStore1), rows), QVariant()})
            .result.toInt();
    }
    int proc(const QString& name, std::initializer_list<std::pair<QString, QVariant>> inputs = {})
    {
        return execProc(*c, name, pairs(inputs)).result.toInt();
    }
    // The rows of a query, each as its cells joined by "|".
    QStringList rows(const QString& sql) { return queryRows(db->c(), sql); }
    qint64 count(const QString& table) { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(); }
    QString folder(const QString& sub) const { return server->folder() + QStringLiteral("/Remote/") + sub; }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> c;
};

class ExchangeTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        office = std::make_unique<AccountSetOnServer>(GetParam());
        store = std::make_unique<AccountSetOnServer>(GetParam());
    }
    std::unique_ptr<AccountSetOnServer> office;
    std::unique_ptr<AccountSetOnServer> store;
};

// A zip made entry by entry with libzip itself, names as given (a path, a
// link), for the packages no exchange would write.
struct CraftedEntry {
    QByteArray name;
    QByteArray data;
    bool link = false;
};
inline QByteArray craftZip(const QList<CraftedEntry>& entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.zip"));
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(z, nullptr);
    for (const CraftedEntry& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_RAW);
        EXPECT_GE(index, 0) << e.name.constData();
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
    }
    EXPECT_EQ(zip_close(z), 0);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace ledra::test
