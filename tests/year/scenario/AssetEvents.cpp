// The events of an asset's life beside its monthly runs: the work of the
// workload method entered before each run, a change of an asset's value and
// life, an impairment, a decrease cancelled and a run reversed and made
// again. Each is asked of the server only as the replay holds it, and the
// replay takes it in once the server answered (or, after a kill, once the
// set shows it done).
#include "AssetBooks.h"

#include "AreaKills.h"

#include "CashierBooks.h"
#include "YearReplay.h"
#include "YearScenario.h"

#include <QtCore/QDate>

#include <algorithm>

namespace ledra::year {

ReplayAsset* AssetClerk::assetNamed(const char* name)
{
    const auto it = std::find_if(m_assets.begin(), m_assets.end(), [&](const ReplayAsset& a) { return a.name == u8(name); });
    return it == m_assets.end() ? nullptr : &*it;
}

void AssetClerk::eventsBeforeRun(int year, int month, CashierClerk& cashier)
{
    const QString date = QDate(year, month, 15).toString(Qt::ISODate);
    // The server of January upgraded in May: a tenth dearer, a year longer.
    if (ReplayAsset* server = assetNamed("服务器"); year == 2026 && month == 5 && server)
        change(*server, date, month, cashier);
}

void AssetClerk::eventsAfterRun(int year, int month)
{
    // Early in the year, so that a kill run has kills left for each.
    if (year != 2026)
        return;
    // June's run reversed, and made again with forty more hours of work.
    if (month == 6 && m_run > 0 && reverseRun(year, month))
        depreciate(year, month, 40);
    // The truck of March impaired in April by a twentieth of its net value.
    if (ReplayAsset* truck = assetNamed("货车"); month == 4 && truck)
        impair(*truck, QDate(year, month, 25).toString(Qt::ISODate), month);
    // The server of January decreased in February by mistake, and the decrease cancelled.
    if (ReplayAsset* server = assetNamed("服务器"); month == 2 && server && !server->decreased)
        decreaseCancelled(*server, QDate(year, month, 22).toString(Qt::ISODate), month);
}

bool AssetClerk::enterWorkload(const ReplayAsset& a, int month, int units)
{
    int r = -99;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("G_Insert_GZL_0001"),
                           test::pairs({{QStringLiteral("@lFixdcode"), a.card},
                                        {QStringLiteral("@dWorkDays"), QString::number(units)},
                                        {QStringLiteral("@szPeriod"), QString::number(month)}}))
                .result.toInt();
        return r == 0;
    };
    // Entered: the period's workload is the one sent.
    const auto tookEffect = [&] {
        return m_h.db
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM D_GZL WHERE F_Code = :p1 AND Year = :p2 AND Period = :p3 AND Qty = :p4"),
                           {a.card, m_year, month, qint64(Decimal::fromInt(units).unitsAt(Decimal::kQuantityScale))})
                   .toLongLong()
            > 0;
    };
    const QString context = QStringLiteral("the workload %1 of asset %2 in %3").arg(units).arg(a.code, m_runMonth);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("asset workload"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return false;
    if (outcome == AreaCallOutcome::Answered && r != 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return false;
    }
    ++m_h.counts.assetWorkloads;
    return true;
}

bool AssetClerk::recordChange(const ReplayAsset& a, char kind, qint64 voucher, const QString& date)
{
    const QDate day = QDate::fromString(date, Qt::ISODate);
    const auto records = [&] {
        return m_h.db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM D_BG WHERE F_code = :p1 AND CHG_lx = :p2"), {a.card, QString(QChar(kind))})
            .toLongLong();
    };
    const qint64 before = m_h.kills ? records() : 0;
    qint64 r = 0;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("G_new_BG1"),
                           test::pairs({{QStringLiteral("@szCurOP_id"), 0},
                                        {QStringLiteral("@dcode"), 0},
                                        {QStringLiteral("@F_code"), a.card},
                                        {QStringLiteral("@DepartmentID"), kDepartmentRec},
                                        {QStringLiteral("@StateID"), m_inUse},
                                        {QStringLiteral("@O_total"), test::moneyText(a.initial)},
                                        {QStringLiteral("@PV_rate"), QString::number(a.salvageRate)},
                                        {QStringLiteral("@Pvalue"), test::moneyText(a.salvage)},
                                        {QStringLiteral("@Degtion"), a.method},
                                        {QStringLiteral("@P_mon"), a.life},
                                        {QStringLiteral("@Depacid"), m_depreciationAccount},
                                        {QStringLiteral("@doGDBM"), 1},
                                        {QStringLiteral("@LES_GD"), test::moneyText(a.impairment)},
                                        {QStringLiteral("@Acc_code"), voucher},
                                        {QStringLiteral("@Notes"), kind == 'C' ? u8("升级") : u8("减值")},
                                        {QStringLiteral("@period"), day.month()},
                                        {QStringLiteral("@Year"), day.year()},
                                        {QStringLiteral("@Month_Rate"), QStringLiteral("0")},
                                        {QStringLiteral("@Monthdep"), test::moneyText(a.byWorkload() ? 0 : monthlyDepreciation(a))},
                                        {QStringLiteral("@WL_val"), test::moneyText(a.net())},
                                        {QStringLiteral("@CHG_lx"), QString(QChar(kind))},
                                        {QStringLiteral("@JF_Tqty"), 0},
                                        {QStringLiteral("@DF_Tqty"), 0},
                                        {QStringLiteral("@total"), 0}}))
                .result.toLongLong();
        return r > 0;
    };
    // Recorded: one more record of the kind for the card.
    const auto tookEffect = [&] { return records() > before; };
    const QString context = QStringLiteral("the %1 of asset %2").arg(kind == 'C' ? u"change" : u"impairment", a.code);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("asset change %1").arg(QChar(kind)), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return false;
    if (outcome == AreaCallOutcome::Answered && r <= 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return false;
    }
    return true;
}

void AssetClerk::change(ReplayAsset& a, const QString& date, int period, CashierClerk& cashier)
{
    ReplayAsset changed = a;
    const std::int64_t more = mulDivRounded(a.initial, 1, 10 * 100) * 100; // a tenth, in whole cents
    changed.initial += more;
    changed.life += 12;
    // Dr assets / Cr the addition mode's account (the bank) the difference.
    const qint64 voucher = assetVoucher("C", date, period, more, 0, m_bought);
    if (voucher <= 0 || !recordChange(changed, 'C', voucher, date))
        return;
    a = changed;
    ++m_h.counts.assetChanges;
    cashier.enter(1, m_bank, date, 0, more, kAssets, financeVoucher(voucher));
}

void AssetClerk::impair(ReplayAsset& a, const QString& date, int period)
{
    ReplayAsset impaired = a;
    const std::int64_t provision = mulDivRounded(a.net(), 1, 20 * 100) * 100;
    impaired.impairment += provision;
    // Dr the impairment loss / Cr the provision (its key account, no account sent).
    const qint64 voucher = assetVoucher("V", date, period, provision, 0, 0);
    if (voucher <= 0 || !recordChange(impaired, 'D', voucher, date))
        return;
    a = impaired;
    ++m_h.counts.assetImpairments;
}

void AssetClerk::decreaseCancelled(ReplayAsset& a, const QString& date, int period)
{
    const qint64 voucher = assetVoucher("D", date, period, a.initial, a.accumulated, 0);
    if (voucher <= 0)
        return;
    const qint64 decrease = decreaseRecord(a, date, voucher, false);
    if (decrease <= 0)
        return;
    // Cancelled: the decrease is gone with its voucher, the asset is back on the books.
    int r = -99;
    CallResult answer;
    const auto send = [&] {
        answer = test::execProc(*m_h.c, QStringLiteral("G_Dele_mx"),
                                test::pairs({{QStringLiteral("@szType"), QStringLiteral("D")},
                                             {QStringLiteral("@dcode"), decrease},
                                             {QStringLiteral("@ErrorMessage"), QString()}}));
        r = answer.result.toInt();
        return r == 0;
    };
    const auto tookEffect = [&] {
        return m_h.db.scalar(QStringLiteral("SELECT COUNT(*) FROM D_Delte WHERE dcode = :p1"), {decrease}).toLongLong() == 0;
    };
    const QString context = QStringLiteral("the decrease of asset %1 cancelled").arg(a.code);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("asset decrease cancelled"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return;
    if (outcome == AreaCallOutcome::Answered && r != 0) {
        fault(QStringLiteral("%1 answered %2 (%3)")
                  .arg(context)
                  .arg(r)
                  .arg(test::packetValue(answer.args.at(2), QStringLiteral("@ErrorMessage")).toString()));
        return;
    }
    ++m_h.counts.decreasesCancelled;
}

bool AssetClerk::reverseRun(int year, int month)
{
    int r = -99;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("G_FJTZJ"), test::pairs({{QStringLiteral("@szPeriod"), QString::number(month)}}))
                .result.toInt();
        return r == 0;
    };
    // Reversed: no depreciation row of the period is left.
    const auto tookEffect = [&] {
        return m_h.db.scalar(QStringLiteral("SELECT COUNT(*) FROM D_detail WHERE Year = :p1 AND Period = :p2"), {year, month}).toLongLong()
            == 0;
    };
    const QString context = QStringLiteral("the reversal of the run of %1").arg(m_runMonth);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("asset run reversal"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return false;
    if (outcome == AreaCallOutcome::Answered && r != 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return false;
    }
    // The run's amounts and months (or units) taken back off its assets.
    for (const RunRow& row : m_runRows) {
        row.asset->accumulated -= row.amount;
        row.asset->yearDepreciation -= row.amount;
        row.asset->used -= row.used;
    }
    m_runRows.clear();
    m_run = 0;
    m_runAmount = 0;
    --m_h.counts.depreciationRuns;
    ++m_h.counts.runsReversed;
    return true;
}

} // namespace ledra::year
