#pragma once

// The posting fixture with the accounts posted bills post to (TradeAccounts.h)
// and trade linked to the ledger, and the look-ups its tests share.
#include "PostingFixture.h"
#include "TradeAccounts.h"
#include "db/engine/SqlQuery.h"

#include <ostream>

namespace {

using namespace ledra::test::trade;

// A stored line of a bill's prepared voucher or of its rows, in stored units.
struct Posting {
    QString acid;
    qint64 debit, credit;
    bool operator==(const Posting&) const = default;
};
[[maybe_unused]] void PrintTo(const Posting& l, std::ostream* os)
{
    *os << '{' << l.acid.toStdString() << ' ' << l.debit << ' ' << l.credit << '}';
}

class PostingAccountsFixture : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (c)
            setUpTradeAccounts(*db);
    }
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
    // An estimated payable account (key account 29, what the estimate receipts 161 book against).
    QString useEstimatedPayable()
    {
        const QString estimated = QStringLiteral("0000200003");
        db->exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                "VALUES (:p1, '00002', 2, 0, '2203', :p2, :p2, 'l')"),
                 {estimated, QStringLiteral("暂估应付款")});
        db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 29"), {estimated});
        return estimated;
    }
    // The lines a statement reads (account, debit, credit) for one dcode.
    QList<Posting> read(const QString& sql, qint64 dcode)
    {
        db::SqlQuery q(db->c(), sql);
        q.bind(QStringLiteral("p1"), dcode).exec();
        QList<Posting> out;
        while (q.next())
            out.append({q.text(0), q.integer(1), q.integer(2)});
        return out;
    }
    // A posted bill's rows, and its live prepared voucher's lines.
    QList<Posting> rows(qint64 dcode)
    {
        return read(QStringLiteral("SELECT acid, JF_Ttotal, DF_Ttotal FROM dly WHERE dcode = :p1 ORDER BY dj_jlid"), dcode);
    }
    QList<Posting> queue(qint64 dcode)
    {
        return read(QStringLiteral("SELECT q.acid, q.JF_Ttotal, q.DF_Ttotal FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode "
                                   "WHERE e.Origindcode = :p1 AND e.deled = 0 ORDER BY q.LineNo"),
                    dcode);
    }
    static QString money(const DataPacket& p, qsizetype row, const char* field)
    {
        return p.value(row, p.fieldIndex(QString::fromLatin1(field))).value<Decimal>().normalized().toString();
    }
};

} // namespace
