/*
 * Writes an asset event as a queue entry, a head in pz_qsd_lead with its lines in pz_qsd, and
 * unless finance collects the entries itself turns it at once into a ledger voucher. The head's
 * Fdcode and a Pz_PzHb row tie the two together, and removal follows Fdcode back to the ledger
 * voucher before it deletes the queue rows. No transaction is opened here, so a refusal after the
 * first insert leaves rows behind unless the caller rolls back.
 */
#include "db/procedures/assets/AssetVouchers.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/VoucherWriter.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>

namespace ledra::db::assets {
namespace {

constexpr int kAssetsSource = 2; // MS_zt of the asset entries
constexpr int kVoucherBillStyle = 125;
constexpr int M = Decimal::kMoneyScale;

bool handedToFinance(Connection& c)
{
    // Any value other than 1, an empty one included, selects the direct path into the ledger.
    return readSysValue(c, QStringLiteral("FixAndCW"), SysValueSide::Finance).trimmed() == u"1";
}

void writeEntry(Connection& c, const CallerInfo& caller, qint64 qdcode, QChar kind, const QString& date, int year, int period,
                const QString& summary, const QList<QueueLine>& lines)
{
    // Taken 0 and Fdcode 0 mark an entry that has no ledger voucher yet. The one :q value fills
    // both qdcode and Origindcode, so the entry is its own origin.
    BoundQuery(c,
               QStringLiteral("INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, SrcKind, Origindcode, billstyle, Date, Period, ZY, ZDR, "
                              "Taken, Fdcode, deled) VALUES (:q, :y, :ms, :k, :q, :b, :d, :p, :zy, :zdr, 0, 0, 0)"))
        .bind(QStringLiteral("q"), qdcode)
        .bind(QStringLiteral("y"), year)
        .bind(QStringLiteral("ms"), kAssetsSource)
        .bind(QStringLiteral("k"), QString(kind))
        .bind(QStringLiteral("b"), kVoucherBillStyle)
        .bind(QStringLiteral("d"), date)
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("zy"), summary)
        .bind(QStringLiteral("zdr"), caller.operatorId)
        .exec();
    // Incremented before use, so lines are numbered from 1 in list order.
    int lineNo = 0;
    for (const QueueLine& l : lines) {
        BoundQuery(c,
                   QStringLiteral("INSERT INTO pz_qsd (qdcode, LineNo, acid, dcid, zcid, proctid, JF_Ttotal, DF_Ttotal, Notes) "
                                  "VALUES (:q, :n, :a, :dc, :zc, :pr, :dr, :cr, :notes)"))
            .bind(QStringLiteral("q"), qdcode)
            .bind(QStringLiteral("n"), ++lineNo)
            .bind(QStringLiteral("a"), l.acid)
            .bind(QStringLiteral("dc"), l.dcid)
            .bind(QStringLiteral("zc"), l.zcid)
            .bind(QStringLiteral("pr"), l.proctid)
            .bind(QStringLiteral("dr"), l.dr.unitsAt(M))
            .bind(QStringLiteral("cr"), l.cr.unitsAt(M))
            .bind(QStringLiteral("notes"), summary)
            .exec();
    }
}

} // namespace

void takeAssetRunLock(Connection& c)
{
    if (c.hasAdvisoryLocks())
        c.advisoryLockExclusive(kAssetRunLockKey);
}

QString keyAccount(Connection& c, int number)
{
    BoundQuery q(c, QStringLiteral("SELECT acid FROM Pz_KMDB WHERE dbxm_no = :n"));
    q.bind(QStringLiteral("n"), number).exec();
    // A missing row and a blank acid look the same to the caller. The result can go straight onto
    // a line, because makeAssetVoucher refuses lines with an empty account.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString departmentDataId(Connection& c, qint64 rec)
{
    // Record 0 stands for no department; a deleted department gives the same empty answer through
    // the query.
    if (rec == 0)
        return {};
    BoundQuery q(c, QStringLiteral("SELECT dataid FROM department WHERE Rec = :r AND deled = 0"));
    q.bind(QStringLiteral("r"), rec).exec();
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

AssetVoucherResult makeAssetVoucher(Connection& c, const CallerInfo& caller, QChar kind, const QString& date, const QString& summary,
                                    const QList<QueueLine>& lines)
{
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const int period = calendar.periodOf(QDate::fromString(date, Qt::ISODate));
    // The date and account checks come before the first insert, so these two refusals leave no
    // queue rows.
    if (period == 0)
        return {-1, QStringLiteral("凭证日期不在本会计年度内。")};
    for (const QueueLine& l : lines)
        if (l.acid.isEmpty())
            return {-1, QStringLiteral("固定资产凭证的对应科目没有设置，请在会计科目中设置固定资产的对应科目。")};
    // This id is what the caller gets back and stores; the ledger voucher below draws a second one
    // of its own.
    const qint64 qdcode = nextVoucherId(c);
    writeEntry(c, caller, qdcode, kind, date, calendar.year(), period, summary, lines);
    // The entry stays at Taken 0 here, and the caller gets the same kind of id as on the direct
    // path.
    if (handedToFinance(c))
        return {int(qdcode), {}};
    const ledger::WriteResult written = writeSystemVoucher(c, caller, nextVoucherId(c), date, summary, kAssetsSource, qdcode, QString(kind),
                                                           lines, 0);
    if (!written.ok())
        return {-1, written.message};
    // A successful write can still yield no voucher. Going on would mark the entry taken with
    // Fdcode 0, which removeAssetVoucher reads as having no ledger voucher.
    if (written.dcode == 0)
        return {-1, QStringLiteral("凭证借贷方均无数据，不能生成凭证。")};
    BoundQuery(c, QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, billstyle, dcode, qdcode) VALUES (:ms, :q, :b, :d, :q)"))
        .bind(QStringLiteral("ms"), kAssetsSource)
        .bind(QStringLiteral("q"), qdcode)
        .bind(QStringLiteral("b"), kVoucherBillStyle)
        .bind(QStringLiteral("d"), written.dcode)
        .exec();
    BoundQuery(c, QStringLiteral("UPDATE pz_qsd_lead SET Taken = 1, Fdcode = :d WHERE qdcode = :q"))
        .bind(QStringLiteral("d"), written.dcode)
        .bind(QStringLiteral("q"), qdcode)
        .exec();
    return {int(qdcode), {}};
}

int removeAssetVoucher(Connection& c, const CallerInfo& caller, qint64 assetVoucher, QString* message)
{
    if (assetVoucher <= 0)
        return 0;
    // The MS_zt condition keeps an id that belongs to another source from being removed here.
    BoundQuery q(c, QStringLiteral("SELECT Fdcode FROM pz_qsd_lead WHERE qdcode = :q AND MS_zt = :ms"));
    q.bind(QStringLiteral("q"), assetVoucher).bind(QStringLiteral("ms"), kAssetsSource).exec();
    if (!q.next())
        return 0; // gone already
    const qint64 voucher = q.value(0).toLongLong();
    if (voucher != 0) {
        ledger::VoucherWriter writer(c, caller);
        // When the ledger no longer has the voucher, state gives nothing and only the queue rows
        // are cleaned up. Posted is tested before audited, so a voucher that is both returns -2.
        if (const std::optional<ledger::VoucherState> v = writer.state(voucher, true)) {
            if (v->isPosted())
                return -2;
            if (v->isAudited())
                return -101;
            const ledger::WriteResult removed = writer.removeSystemVoucher(voucher);
            if (!removed.ok()) {
                if (message)
                    *message = removed.message;
                // The writer can itself refuse with -101, which is passed on; its other codes
                // become -1, explained by message.
                return removed.code == -101 ? -101 : -1;
            }
        }
    }
    // Reached only when no ledger voucher remains to refuse the removal; every refusal above
    // returns with the link, lines and head intact.
    BoundQuery(c, QStringLiteral("DELETE FROM Pz_PzHb WHERE MS_zt = :ms AND Origindcode = :q"))
        .bind(QStringLiteral("ms"), kAssetsSource)
        .bind(QStringLiteral("q"), assetVoucher)
        .exec();
    BoundQuery(c, QStringLiteral("DELETE FROM pz_qsd WHERE qdcode = :q")).bind(QStringLiteral("q"), assetVoucher).exec();
    BoundQuery(c, QStringLiteral("DELETE FROM pz_qsd_lead WHERE qdcode = :q")).bind(QStringLiteral("q"), assetVoucher).exec();
    return 0;
}

} // namespace ledra::db::assets
