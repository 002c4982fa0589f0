/*
 * Buys, depreciates and scraps fixed assets through the server's procedures and works out the same
 * figures itself, to compare the two. setUp comes first, since the later calls use its accounts,
 * department and base records. An event makes its asset voucher, then the card or decrease row
 * that carries the voucher's id, and the replayed assets change only once the server's side is
 * done. compare then holds the asset list, the last run's voucher and the account balances against
 * those assets. Amounts are whole money units, ten thousand to one unit of currency.
 */
#include "AssetBooks.h"

#include "AreaKills.h"

#include "CashierBooks.h"
#include "LedgerJournal.h"
#include "YearReplay.h"
#include "YearScenario.h"

#include "support/LedgerBooks.h"

#include <QtCore/QDate>

#include <algorithm>
#include <tuple>

namespace ledra::year {

namespace {

// Vouchers name the department by this id, while cards name it by its record number
// kDepartmentRec. setUp writes both into one row, so they have to stay a pair.
const QString kDepartment = QStringLiteral("0000000901");

// x / n at six places, then to the cent, halves away from zero each time (money units).
std::int64_t centsOfQuotient(std::int64_t x, std::int64_t n)
{
    // For 100.00 over 3, x is 1000000: the first step gives 33333333 (33.333333), the second 3333
    // cents, and the last factor makes it 333300 units, which is 33.33. Rounding once, straight to
    // the cent, could differ by a cent where the sixth place tips a half.
    const std::int64_t sixPlaces = mulDivRounded(x, 100, n);
    return mulDivRounded(sixPlaces, 1, 10000) * 100;
}

} // namespace

// The first five digits of each id are the parent account's id, which setUp cuts off to hang the
// account in the tree.
const QString AssetClerk::kAssets = QStringLiteral("0000100009");
const QString AssetClerk::kAccumulated = QStringLiteral("0000100010");
const QString AssetClerk::kDisposal = QStringLiteral("0000100011");
const QString AssetClerk::kProvision = QStringLiteral("0000100012");
const QString AssetClerk::kImpairmentLoss = QStringLiteral("0000600012");

bool ReplayAsset::byWorkload() const
{
    // The same text goes to the server as the card's method, so the literal here and the one in
    // buy's table must stay identical. A difference would quietly send the asset down the
    // straight-line branch.
    return method == u8("工作量法");
}

// Gives one run's amount for an asset from its figures before that run, without changing it.
// `workload` counts only for the workload method, and there life and used are hours instead of
// months. An asset at the end of its life or down to its salvage value gives 0, which makes
// depreciate leave it out.
std::int64_t monthlyDepreciation(const ReplayAsset& a, int workload)
{
    const int left = a.life - a.used;
    const std::int64_t aboveSalvage = a.net() - a.salvage;
    if (left <= 0 || aboveSalvage <= 0)
        return 0;
    std::int64_t amount = 0;
    // The hours are multiplied in before the division, so no rounded rate per hour comes in
    // between. With 95,000.00 above salvage, 500 hours worked and 20000 left, the amount is
    // 2,375.00.
    if (a.byWorkload())
        amount = mulDivRounded(mulDivRounded(aboveSalvage * 100, workload, left), 1, 10000) * 100;
    else if (a.method == u8("双倍余额递减法") && left > 24)
        amount = centsOfQuotient(a.net(), 6 * (a.life / 12) - a.used % 12);
    else
        amount = centsOfQuotient(a.net() - a.salvage, left);
    // The declining branch works from the whole net value and knows nothing of salvage, so the cap
    // keeps it from going below.
    amount = std::min(amount, aboveSalvage);
    // A rest under two cents is taken whole when the month's share rounds to nothing. With 0.01
    // left over 3 months the share is 0.00, and without this step the cent would stay on the card.
    if (amount < 100 && aboveSalvage < 200)
        amount = aboveSalvage;
    return amount;
}

// The clerk draws from its own generator, so one seed gives the same prices and hours of work
// again as long as the draws keep their order. The hands hold references, so the connection, set,
// faults and counts behind them must outlive the clerk.
AssetClerk::AssetClerk(AreaHands hands, unsigned seed)
    : m_h(hands)
    , m_random(seed)
{
}

// A base record through the kill run: there when the set holds its name
// and flag (the year's four differ in name).
int AssetClerk::baseRecord(const char* kind, const char* name, int flag, const QString& acid)
{
    const auto send = [&] {
        return test::execProc(*m_h.c, QStringLiteral("G_new_base1"),
                              test::pairs({{QStringLiteral("@szDbName"), QString::fromLatin1(kind)},
                                           {QStringLiteral("@szwh_mc"), u8(name)},
                                           {QStringLiteral("@szNotes"), QString()},
                                           {QStringLiteral("@lntype"), flag},
                                           {QStringLiteral("@sacid"), acid}}))
            .result.toInt();
    };
    // MAX with COALESCE answers 0 when no such record exists, which savedRecord takes as not
    // stored.
    const auto stored = [&] {
        return m_h.db
            .scalar(QStringLiteral("SELECT COALESCE(MAX(trans_BH), 0) FROM D_Base WHERE wh_mc = :p1 AND ntype = :p2"), {u8(name), flag})
            .toInt();
    };
    return savedRecord(m_h, QStringLiteral("asset base record"), send, stored, QStringLiteral("asset base record %1").arg(u8(name)));
}

// Writes the accounts, their mapping and the department straight into the set's tables, outside
// the kill run. Only the four base records go through the server. The bank is kept because the
// purchase mode is tied to it, and both the expected vouchers and the cashier's payments name it
// again.
void AssetClerk::setUp(const QString& bank, const QString& depreciationAccount)
{
    m_bank = bank;
    m_depreciationAccount = depreciationAccount;
    for (const auto& [acid, code, name, direction] : {std::tuple{kAssets, "1601", "固定资产", "d"},
                                                      {kAccumulated, "1602", "累计折旧", "l"},
                                                      {kDisposal, "1606", "固定资产清理", "d"},
                                                      {kProvision, "1603", "固定资产减值准备", "l"},
                                                      {kImpairmentLoss, "6701", "资产减值损失", "d"}})
        m_h.db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                   "VALUES (:p1, :p2, 2, 0, :p3, :p4, :p4, :p5)"),
                    {acid, acid.left(5), QString::fromLatin1(code), u8(name), QString::fromLatin1(direction)});
    // Points the existing rows of the mapping table at the accounts just inserted. An UPDATE adds
    // no row, so the numbers must already be in the table.
    for (const auto& [number, acid] :
         {std::pair{13, kAssets}, {34, kAccumulated}, {35, kDisposal}, {33, kProvision}, {36, kImpairmentLoss}})
        m_h.db.exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = :p2"), {acid, number});
    m_h.db.exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, Rec, ACode, wh_mc) VALUES (:p1, '00000', 1, :p2, 'D9', :p3)"),
                {kDepartment, kDepartmentRec, u8("行政部")});
    m_category = baseRecord("C", "办公设备", 0, {});
    // The purchase mode carries the bank as its account, which is why keepVoucher expects the
    // credit of an addition there.
    m_bought = baseRecord("A", "购入", 0, bank);
    m_inUse = baseRecord("U", "在用", 0, {});
    m_scrapped = baseRecord("A", "报废", 1, {});
}

// Through a kill the voucher is there when the set holds a newer asset
// voucher. `prepare` stages what the call takes from the session (a kill
// loses it) before each attempt.
qint64 AssetClerk::assetVoucher(const char* kind, const QString& date, int period, std::int64_t total, std::int64_t second, int mode,
                                const std::function<void()>& prepare, bool reserved)
{
    const auto newest = [this] { return m_h.db.scalar(QStringLiteral("SELECT COALESCE(MAX(qdcode), 0) FROM pz_qsd_lead")).toLongLong(); };
    // The highest voucher id before the call is the mark for telling a new voucher after a kill.
    // It is read only in a kill run, as nothing else asks for it. The test holds only while no
    // other asset voucher is made between this read and the call.
    const qint64 before = m_h.kills ? newest() : 0;
    CallResult r;
    qint64 found = 0;
    const auto send = [&] {
        // Staging belongs inside the attempt: done once beforehand, it would be gone when the call
        // is sent again after a restart.
        if (prepare)
            prepare();
        r = test::execProc(*m_h.c, QStringLiteral("G_New_dj"),
                           test::pairs({{QStringLiteral("@cType"), QString::fromLatin1(kind)},
                                        {QStringLiteral("@Date"), date},
                                        {QStringLiteral("@Period"), period},
                                        {QStringLiteral("@ZDR"), test::kManager},
                                        {QStringLiteral("@acid"), QString()},
                                        {QStringLiteral("@total"), test::moneyText(total)},
                                        {QStringLiteral("@szTmp"), u8("固定资产")},
                                        {QStringLiteral("@lTmp"), test::moneyText(second)},
                                        {QStringLiteral("@lclear_Rk"), test::moneyText(second)},
                                        {QStringLiteral("@lclear_Ck"), 0},
                                        {QStringLiteral("@Proctid"), kDepartment},
                                        {QStringLiteral("@Addmins"), mode},
                                        {QStringLiteral("@ErrorMessage"), QString()}}));
        return r.result.toInt() > 0;
    };
    const QString context = QStringLiteral("asset voucher %1 of %2").arg(QString::fromLatin1(kind), date);
    const AreaCallOutcome outcome = areaCall(
        m_h, QStringLiteral("asset voucher %1").arg(QString::fromLatin1(kind)), true, send, [&] { return (found = newest()) > before; },
        context, reserved);
    if (outcome == AreaCallOutcome::Failed)
        return 0;
    // After a kill there is no answer to read, so the id is the one the check found in the set.
    // Otherwise it is the server's answer, which may still be a refusal of 0 or less.
    const qint64 made = outcome == AreaCallOutcome::Kept ? found : r.result.toInt();
    if (made <= 0) {
        fault(QStringLiteral("%1 answered %2 (%3)")
                  .arg(context)
                  .arg(r.result.toInt())
                  .arg(test::packetValue(r.args.at(2), QStringLiteral("@ErrorMessage")).toString()));
        return made;
    }
    // The month is taken from the date and not from `period`, because a depreciation run passes
    // its run number there, such as 2603 for March 2026. Purchases write the date with slashes and
    // the other events with hyphens, so it is brought to one form before parsing.
    keepVoucher(made, *kind, QDate::fromString(QString(date).replace(u'/', u'-'), Qt::ISODate).month(), total, second);
    return made;
}

// The books' voucher of an asset voucher as the replay makes it from the
// event's amounts: an addition Dr the initial value / Cr the accumulated
// depreciation it comes with and the addition mode's account (the bank)
// the rest; a decrease Dr the accumulated depreciation and the disposal
// the net value / Cr the initial value; a change of value Dr the initial
// value / Cr the bank; an impairment Dr the impairment loss / Cr the
// provision; a run Dr the depreciation account / Cr the accumulated
// depreciation. Lines of nothing stay out.
void AssetClerk::keepVoucher(qint64 assetVoucher, char kind, int period, std::int64_t total, std::int64_t second)
{
    VoucherSides sides;
    // Adds to what the account already has, so two lines on one account become one entry, just as
    // voucherSides sums the lines it reads. Leaving out empty lines matters for the same
    // comparison, since an account with zeros would make the maps differ.
    auto add = [&](const QString& acid, std::int64_t debit, std::int64_t credit) {
        if (debit != 0 || credit != 0) {
            sides[acid].first += debit;
            sides[acid].second += credit;
        }
    };
    switch (kind) {
    case 'A':
        add(kAssets, total, 0);
        add(kAccumulated, 0, second);
        add(m_bank, 0, total - second);
        break;
    case 'D':
        add(kAccumulated, second, 0);
        add(kDisposal, total - second, 0);
        add(kAssets, 0, total);
        break;
    case 'C':
        add(kAssets, total, 0);
        add(m_bank, 0, total);
        break;
    case 'V':
        add(kImpairmentLoss, total, 0);
        add(kProvision, 0, total);
        break;
    default: // 'Z'
        add(m_depreciationAccount, total, 0);
        add(kAccumulated, 0, total);
        break;
    }
    // The expected lines are filed under the id of the books' voucher, not the asset voucher's.
    // When the books have none, nothing is kept.
    if (const qint64 voucher = financeVoucher(assetVoucher); voucher > 0)
        m_vouchers[voucher] = {sides, period};
}

// Plays one month in a fixed order. The run comes before the scrapping, so the forklift still
// takes its November depreciation and leaves with it in its accumulated sum. Purchases come last,
// and depreciate would pass over them in their own month anyway.
void AssetClerk::month(int year, int month, CashierClerk& cashier)
{
    if (year != m_year) {
        // The list's year figure starts again with each year, while the accumulated sum runs on.
        for (ReplayAsset& a : m_assets)
            a.yearDepreciation = 0;
        m_year = year;
    }
    eventsBeforeRun(year, month, cashier);
    depreciate(year, month);
    // The lookup gives null when the forklift was never bought, and the test on `decreased` keeps
    // it from being scrapped twice.
    eventsAfterRun(year, month);
    // The forklift of June scrapped in November.
    if (ReplayAsset* forklift = assetNamed("叉车"); year == 2026 && month == 11 && forklift && !forklift->decreased)
        scrap(*forklift, QDate(year, month, 20).toString(Qt::ISODate));
    // Five assets in the year, none in the next year's January.
    if (year == 2026 && (month == 1 || month == 3 || month == 4 || month == 6 || month == 9))
        buy(year, month, cashier);
}

// Makes the voucher, then the card with the voucher's id, then the cashier's payment. A failure at
// any step returns before the asset joins the replay, so compare does not look for a card that was
// not made. Months outside the table buy nothing.
void AssetClerk::buy(int year, int month, CashierClerk& cashier)
{
    // The packing machine of April is depreciated by its hours of work (its life).
    static const struct {
        int month;
        const char* name;
        const char* method;
        int life, salvageRate;
    } kinds[] = {{1, "服务器", "平均年限法", 60, 5},
                 {3, "货车", "双倍余额递减法", 60, 4},
                 {4, "包装机", "工作量法", 20000, 5},
                 {6, "叉车", "平均年限法", 36, 3},
                 {9, "空调", "双倍余额递减法", 96, 5}};
    const auto* found = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return k.month == month; });
    if (found == std::end(kinds))
        return;
    const auto& kind = *found;
    ReplayAsset a;
    // The number is one more than the assets kept so far, padded to three digits: after four of
    // them comes GD-005. The code has to be unique, as the kill check and compare both find a card
    // by it.
    a.code = QStringLiteral("GD-%1").arg(m_assets.size() + 1, 3, 10, QLatin1Char('0'));
    a.name = u8(kind.name);
    a.method = u8(kind.method);
    a.life = kind.life;
    // Drawn once, before any call, so that an attempt repeated after a kill sends the same price.
    // The draw is in cents, and the factor 100 turns it into money units.
    a.initial = std::uniform_int_distribution<std::int64_t>(500000, 20000000)(m_random) * 100; // 5,000.00 .. 200,000.00
    // One 100 in the divisor is for the percent, the other brings units to cents, and the last
    // factor goes back to units. For 12,345.60 at 5 percent that is 123456000 * 5 / 10000 = 61728
    // cents, or 617.28.
    a.salvage = mulDivRounded(a.initial, kind.salvageRate, 100 * 100) * 100;
    a.salvageRate = kind.salvageRate;
    a.boughtYear = year;
    a.boughtPeriod = month;
    const QDate date(year, month, 10);
    const qint64 voucher = assetVoucher("A", date.toString(QStringLiteral("yyyy/MM/dd")), month, a.initial, 0, m_bought);
    if (voucher <= 0)
        return;
    // This figure only fills the card's monthly field, by the straight-line rule whatever the
    // method. The runs do not use it but work out their amounts with monthlyDepreciation.
    const std::int64_t monthly = centsOfQuotient(a.initial - a.salvage, a.life);
    const auto send = [&] {
        a.card = test::execProc(*m_h.c, QStringLiteral("G_Newmx"),
                                test::pairs({{QStringLiteral("@szType"), QStringLiteral("A")},
                                             {QStringLiteral("@dcode"), 0},
                                             {QStringLiteral("@acode"), a.code},
                                             {QStringLiteral("@Date"), date.toString(Qt::ISODate)},
                                             {QStringLiteral("@wh_mc"), u8(kind.name)},
                                             {QStringLiteral("@FixDataid"), m_category},
                                             {QStringLiteral("@GG"), QString()},
                                             {QStringLiteral("@DepartmentID"), kDepartmentRec},
                                             {QStringLiteral("@A_minus"), m_bought},
                                             {QStringLiteral("@StateID"), m_inUse},
                                             {QStringLiteral("@O_total"), test::moneyText(a.initial)},
                                             {QStringLiteral("@LS_dep"), QStringLiteral("0")},
                                             {QStringLiteral("@WL_val"), test::moneyText(a.initial)},
                                             {QStringLiteral("@PV_rate"), QString::number(kind.salvageRate)},
                                             {QStringLiteral("@Pvalue"), test::moneyText(a.salvage)},
                                             {QStringLiteral("@Degtion"), a.method},
                                             {QStringLiteral("@P_mon"), a.life},
                                             {QStringLiteral("@A_mon"), 0},
                                             {QStringLiteral("@Gunite"), a.byWorkload() ? u8("小时") : QString()},
                                             {QStringLiteral("@Month_Rate"), QStringLiteral("0")},
                                             {QStringLiteral("@Monthdep"), test::moneyText(monthly)},
                                             {QStringLiteral("@Depacid"), m_depreciationAccount},
                                             {QStringLiteral("@HW"), QString()},
                                             {QStringLiteral("@period"), month},
                                             {QStringLiteral("@Deled"), 0},
                                             {QStringLiteral("@GZ_dw"), a.byWorkload() ? u8("小时") : QString()},
                                             {QStringLiteral("@Acc_code"), voucher},
                                             {QStringLiteral("@LES_GD"), QStringLiteral("0")},
                                             {QStringLiteral("@isStart"), 1},
                                             {QStringLiteral("@doGDBM"), 1},
                                             {QStringLiteral("@dcid"), QString()},
                                             {QStringLiteral("@zcid"), QString()},
                                             {QStringLiteral("@ProctID"), QString()},
                                             {QStringLiteral("@mcid"), QString()},
                                             {QStringLiteral("@JF_Tqty"), 0},
                                             {QStringLiteral("@DF_Tqty"), 0},
                                             {QStringLiteral("@total"), 0}}))
                     .result.toLongLong();
        return a.card > 0;
    };
    // A card is found by its code.
    const auto tookEffect = [&] {
        // Also fetches the card's id, which the lost answer would have given and which every later
        // call on the asset needs.
        a.card = m_h.db.scalar(QStringLiteral("SELECT dcode FROM D_Gdmx WHERE Acode = :p1"), {a.code}).toLongLong();
        return a.card > 0;
    };
    const QString context = QStringLiteral("asset card %1").arg(a.code);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("asset card"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return;
    if (a.card <= 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(a.card));
        return;
    }
    m_assets.push_back(a);
    ++m_h.counts.assets;
    // Paid from the bank: the addition mode's account, the line tied to the addition's voucher.
    cashier.enter(1, m_bank, date.toString(Qt::ISODate), 0, a.initial, kAssets, financeVoucher(voucher));
}

// Asks the server for the books' voucher that belongs to an asset voucher. It does not go through
// areaCall, so it adds to the call count itself, and an exception passes on to the caller.
qint64 AssetClerk::financeVoucher(qint64 assetVoucher)
{
    ++m_h.counts.calls;
    return test::execProc(*m_h.c, QStringLiteral("Pz_FGdcode"),
                          test::pairs({{QStringLiteral("@olddcode"), assetVoucher}, {QStringLiteral("@nMode"), 2}}))
        .result.toLongLong();
}

// Takes the asset off at its initial value and the depreciation gathered so far. The voucher comes
// first because the decrease row carries its id. Only when both are there is the asset marked,
// after which runs skip it and compare expects it gone from the list, with its net value in the
// disposal account.
void AssetClerk::scrap(ReplayAsset& a, const QString& date)
{
    const qint64 voucher = assetVoucher("D", date, QDate::fromString(date, Qt::ISODate).month(), a.initial, a.accumulated, 0, {}, true);
    if (voucher <= 0 || decreaseRecord(a, date, voucher, true) <= 0)
        return;
    a.decreased = true;
    ++m_h.counts.assetDecreases;
}

qint64 AssetClerk::decreaseRecord(ReplayAsset& a, const QString& date, qint64 voucher, bool reserved)
{
    qint64 r = 0;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("G_Newmx"),
                           test::pairs({{QStringLiteral("@szType"), QStringLiteral("D")},
                                        {QStringLiteral("@dcode"), 0},
                                        {QStringLiteral("@acode"), a.code},
                                        {QStringLiteral("@Date"), date},
                                        {QStringLiteral("@Fixdataid"), a.card},
                                        {QStringLiteral("@A_minus"), m_scrapped},
                                        {QStringLiteral("@HW"), u8("报废")},
                                        {QStringLiteral("@Acc_code"), voucher}}))
                .result.toLongLong();
        return r > 0;
    };
    // Decreased: the card's decrease row is there.
    const auto tookEffect = [&] {
        // The row is looked up by the card's id, and its own id takes the place of the lost
        // answer. 0 means that there is none.
        r = m_h.db.scalar(QStringLiteral("SELECT COALESCE(MAX(dcode), 0) FROM D_Delte WHERE F_code = :p1"), {a.card}).toLongLong();
        return r > 0;
    };
    const QString context = QStringLiteral("the decrease of asset %1").arg(a.code);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("asset decrease"), true, send, tookEffect, context, reserved);
    if (outcome == AreaCallOutcome::Failed)
        return 0;
    if (outcome == AreaCallOutcome::Answered && r <= 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return 0;
    }
    return r;
}

// Works out each asset's amount, stages the rows, makes one voucher for them all and only then
// moves the replay on. `moreWork` adds hours to those drawn for the month.
void AssetClerk::depreciate(int year, int month, int moreWork)
{
    // Cleared before anything can return early, so a month without a run leaves m_run at 0 and
    // compare skips the voucher check instead of reading the previous month's.
    m_run = 0;
    m_runAmount = 0;
    m_runRows.clear();
    m_runMonth = QDate(year, month, 1).toString(QStringLiteral("yyyy-MM"));
    // The hours are kept per card for the whole month, so a second call for the same month works
    // from the same draw. A new month empties them.
    if (m_workMonth != m_runMonth) {
        m_work.clear();
        m_workMonth = m_runMonth;
    }
    const int runNumber = (year - 2000) * 100 + month;
    std::vector<std::pair<ReplayAsset*, std::int64_t>> run;
    std::vector<int> usedOf; // the months or units each run row uses
    for (ReplayAsset& a : m_assets) {
        // An asset bought in September 2026 is passed over in September, joins in October, and in
        // January 2027 comes in by its year, although month 9 is not below 1.
        if (a.decreased || !(a.boughtYear < year || a.boughtPeriod < month))
            continue; // it depreciates from the month after its purchase while on the books
        int used = 1;
        if (a.byWorkload()) {
            // The month's hours of work, within what is left of its life.
            auto work = m_work.find(a.card);
            if (work == m_work.end())
                work = m_work.emplace(a.card, std::uniform_int_distribution<int>(300, 900)(m_random)).first;
            // Hours past the end of the life do not count: with 400 drawn, 50 more and 300 left,
            // 300 are used. The hours must be entered on the server before the run, and an asset
            // whose entry fails stays out of it.
            used = std::min(work->second + moreWork, a.life - a.used);
            if (used <= 0 || !enterWorkload(a, month, used))
                continue;
        }
        if (const std::int64_t amount = monthlyDepreciation(a, used); amount > 0) {
            // `run`, `usedOf` and `staged` are matched by index, so a row goes into the first two
            // together or not at all.
            run.emplace_back(&a, amount);
            usedOf.push_back(used);
        }
    }
    if (run.empty())
        return;
    // The run's assets are staged in the session before each attempt of the run.
    std::vector<bool> staged;
    const auto stage = [&] {
        // The flags start afresh with every attempt, so they tell what the last staging did, which
        // is the one the voucher was made from.
        staged.assign(run.size(), false);
        for (std::size_t i = 0; i < run.size(); ++i) {
            const auto& [a, amount] = run[i];
            ++m_h.counts.calls;
            const int r = test::execProc(*m_h.c, QStringLiteral("G_insert_zjb"),
                                         test::pairs({{QStringLiteral("@szCurOP_id"), 0},
                                                      {QStringLiteral("@lPeriod"), month},
                                                      {QStringLiteral("@IsBaseInfo"), 0},
                                                      {QStringLiteral("@lFixID"), a->card},
                                                      {QStringLiteral("@fMDep"), test::moneyText(amount)},
                                                      {QStringLiteral("@lAcountid"), 0},
                                                      {QStringLiteral("@nOrder"), runNumber},
                                                      {QStringLiteral("@lDepA_mon"), 1}}))
                              .result.toInt();
            if (r != 0)
                fault(QStringLiteral("asset %1 staged for %2 answered %3").arg(a->code, m_runMonth).arg(r));
            staged[i] = r == 0;
        }
    };
    std::int64_t amount = 0;
    for (const auto& [a, monthly] : run)
        amount += monthly;
    // The last day of the month, by way of the first of the next: for February 2026 it is
    // 2026-02-28.
    const QString end = QDate(year, month, 1).addMonths(1).addDays(-1).toString(Qt::ISODate);
    m_run = assetVoucher("Z", end, runNumber, amount, amount, 0, stage);
    // Nothing in the replay has moved yet, so a failed run leaves every asset as it was.
    if (m_run <= 0)
        return;
    for (std::size_t i = 0; i < run.size(); ++i) {
        // A row the server refused to stage has its fault already, and its asset keeps its old
        // figures.
        if (!staged.empty() && !staged[i])
            continue;
        auto& [a, monthly] = run[i];
        a->accumulated += monthly;
        a->yearDepreciation += monthly;
        // One month, or the hours worked for the workload method. The next run's divisor depends
        // on it.
        a->used += usedOf[i];
        m_runAmount += monthly;
        m_runRows.push_back({a, monthly, usedOf[i]});
    }
    ++m_h.counts.depreciationRuns;
}

// Adds a line to `out` for every difference and changes no asset. `accounts` holds balances with
// debits positive, in money units. With no assets it returns at once, before any call.
void AssetClerk::compare(const std::map<QString, std::int64_t>& accounts, QStringList& out)
{
    if (m_assets.empty())
        return;
    try {
        // Each card as the asset list shows it.
        ++m_h.counts.calls;
        const DataPacket list = test::openProc(*m_h.c, QStringLiteral("G_LB"),
                                               test::pairs({{QStringLiteral("@szCurOP_id"), 0},
                                                            {QStringLiteral("@lM1"), 0},
                                                            {QStringLiteral("@lM2"), 0},
                                                            {QStringLiteral("@szDepID"), QStringLiteral("0")}}));
        std::map<QString, qsizetype> rowOf;
        for (qsizetype r = 0; r < list.rowCount(); ++r)
            rowOf[list.value(r, list.fieldIndex(QStringLiteral("acode"))).toString()] = r;
        for (const ReplayAsset& a : m_assets) {
            const auto it = rowOf.find(a.code);
            if (a.decreased) {
                // A scrapped asset is right when it is missing from the list, so its figures are
                // not compared.
                if (it != rowOf.end())
                    out.append(QStringLiteral("asset %1 is scrapped but still in the asset list").arg(a.code));
                continue;
            }
            if (it == rowOf.end()) {
                out.append(QStringLiteral("asset %1 is not in the asset list").arg(a.code));
                continue;
            }
            const std::pair<const char*, std::int64_t> cells[] = {{"o_total", a.initial},
                                                                  {"LS_dep", a.accumulated},
                                                                  {"WL_val", a.net()},
                                                                  {"YearDep", a.yearDepreciation},
                                                                  {"LES_GD", a.impairment}};
            for (const auto& [field, expected] : cells) {
                const int f = list.fieldIndex(QString::fromLatin1(field));
                // A missing column gives -1, so it cannot pass as a match where the expected
                // figure is zero.
                const std::int64_t got = f < 0 ? -1 : moneyUnitsOf(list.value(it->second, f));
                if (got != expected)
                    out.append(QStringLiteral("asset %1 (%2) after %3, %4: expected %5, got %6")
                                   .arg(a.code, a.method, m_runMonth, QString::fromLatin1(field), moneyUnitsText(expected),
                                        f < 0 ? QStringLiteral("no column") : moneyUnitsText(got)));
            }
            // The life in months (in hours of work for the workload method), as a change leaves it.
            if (const int life = list.value(it->second, list.fieldIndex(QStringLiteral("P_mon"))).toInt(); life != a.life)
                out.append(
                    QStringLiteral("asset %1 after %2: its life is %3, the list shows %4").arg(a.code, m_runMonth).arg(a.life).arg(life));
        }
        // The month's run in the books: Dr the depreciation account, Cr accumulated depreciation.
        if (m_run > 0) {
            const qint64 voucher = financeVoucher(m_run);
            const VoucherSides got = voucherSides(m_h.db, voucher);
            const VoucherSides expected{{m_depreciationAccount, {m_runAmount, 0}}, {kAccumulated, {0, m_runAmount}}};
            // The whole maps are compared, so a line on a third account is a difference as well as
            // a wrong amount.
            if (got != expected)
                out.append(QStringLiteral("the depreciation voucher of %1 (%2): expected %3 on each side, got other lines")
                               .arg(m_runMonth)
                               .arg(voucher)
                               .arg(moneyUnitsText(m_runAmount)));
        }
    } catch (const std::exception& e) {
        // A failed read is reported as a difference too, and the account check below still runs,
        // since it needs only the balances passed in.
        out.append(QStringLiteral("the assets after %1 could not be read: %2").arg(m_runMonth, QString::fromUtf8(e.what())));
    }
    // The asset accounts hold the cards' sums.
    std::int64_t initial = 0, accumulated = 0, disposed = 0, provision = 0;
    for (const ReplayAsset& a : m_assets) {
        if (a.decreased) {
            // The net value of a scrapped asset moves to the disposal account, and its other
            // figures leave the three sums.
            disposed += a.net();
            continue;
        }
        initial += a.initial;
        accumulated += a.accumulated;
        provision += a.impairment;
    }
    auto balance = [&](const QString& acid) {
        const auto it = accounts.find(acid);
        // An account without a balance counts as zero, which is right as long as the cards add up
        // to nothing there.
        return it == accounts.end() ? std::int64_t(0) : it->second;
    };
    // Accumulated depreciation and the provision are credit accounts, hence the minus: cards with
    // 10,000.00 accumulated expect a balance of -10,000.00.
    for (const auto& [acid, expected] :
         {std::pair{kAssets, initial}, {kAccumulated, -accumulated}, {kDisposal, disposed}, {kProvision, -provision}})
        if (balance(acid) != expected)
            out.append(QStringLiteral("account %1: the asset cards hold %2, the books %3")
                           .arg(acid, moneyUnitsText(expected), moneyUnitsText(balance(acid))));
}

} // namespace ledra::year
