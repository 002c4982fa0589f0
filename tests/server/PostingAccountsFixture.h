#pragma once

// The posting fixture with the accounts posted bills post to (TradeAccounts.h)
// and trade linked to the ledger, and the look-ups its tests share.
#include "PostingFixture.h"
#include "TradeAccounts.h"

namespace {

using namespace ledra::test::trade;

class PostingAccountsFixture : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (c)
            setUpTradeAccounts(*db);
    }
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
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
    static QString money(const DataPacket& p, qsizetype row, const char* field)
    {
        return p.value(row, p.fieldIndex(QString::fromLatin1(field))).value<Decimal>().normalized().toString();
    }
};

} // namespace
