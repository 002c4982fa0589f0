/*
 * Plays the payroll of a year against the server and keeps its own account of what should come
 * out. `setUp` makes the accounts, salary items and work orders; `month` then draws the pay, saves
 * it, accrues it and pays it out, in that order, and `compare` holds the last month's pay sheet
 * and vouchers and the running withholdings against the server. The rows in `m_rows` are the
 * source of all expected figures, so a change to the pay must go through them before the month is
 * saved. Calls that write go through a helper that can tell from the set whether a call cut off by
 * a kill took effect.
 */
#include "PayrollBooks.h"

#include "AreaKills.h"

#include "CashierBooks.h"
#include "LedgerJournal.h"
#include "YearReplay.h"
#include "YearScenario.h"

#include "support/LedgerBooks.h"

#include <QtCore/QDate>

#include <array>
#include <tuple>

namespace ledra::year {

namespace {

// These ids are fixed, while the bonus, meal and insurance items get theirs from the server in
// `setUp`.
constexpr int kTaxItem = 1, kBasicItem = 2, kPieceItem = 3; // the built-in items

} // namespace

// The first five digits of each of these ids are the parent account's id: `setUp` cuts them off as
// `pid`, so "0000200003" goes under "00002".
const QString PayrollClerk::kAccruedWages = QStringLiteral("0000200003");
const QString PayrollClerk::kInsurancePayable = QStringLiteral("0000200004");
const QString PayrollClerk::kTaxPayable = QStringLiteral("0000200005");
const QString PayrollClerk::kWageCost = QStringLiteral("0000600005");
const QString PayrollClerk::kSalesWageCost = QStringLiteral("0000600006");

// The monthly wage tax: 3,500.00 free, then the brackets of the excess
// (above, rate per cent, the tax due below it).
std::int64_t wageTax(std::int64_t taxable)
{
    // Each bracket's third figure is the tax on the full brackets below it: 1,500 at 3 % is 45,
    // and 3,000 more at 10 % makes 345. A changed limit or rate therefore changes the figures of
    // the brackets above it too.
    static constexpr std::array<std::array<std::int64_t, 3>, 7> kBrackets{
        {{0, 3, 0}, {1500, 10, 45}, {4500, 20, 345}, {9000, 25, 1245}, {35000, 30, 7745}, {55000, 35, 13745}, {80000, 45, 22495}}};
    // Amounts are in units of a hundredth of a cent. A taxable pay of 3,500.00 or less, a negative
    // one included, owes nothing.
    const std::int64_t excess = taxable - 3500 * kYuan;
    if (excess <= 0)
        return 0;
    std::size_t b = 0;
    // A limit itself still belongs to the lower bracket; the tax is the same from either side,
    // 45.00 at an excess of 1,500.00.
    while (b + 1 < kBrackets.size() && excess > kBrackets[b + 1][0] * kYuan)
        ++b;
    // For a taxable pay of 10,000.00 the excess is 6,500.00, in the bracket above 4,500 at 20 %:
    // 2,000.00 × 20 % + 345.00 = 745.00.
    const auto& [above, rate, below] = kBrackets[b];
    // (excess − above) × rate % + below, to the cent (100 units).
    return mulDivRounded((excess - above * kYuan) * rate + below * kYuan * 100, 1, 100 * 100) * 100;
}

// The index padded to two digits behind a fixed prefix: employee 3 is "0000000103". From index 100
// on the id would grow longer than the others.
QString PayrollClerk::employee(int i)
{
    return QStringLiteral("00000001%1").arg(i, 2, 10, QLatin1Char('0'));
}

PayrollClerk::PayrollClerk(AreaHands hands, unsigned seed)
    : m_h(hands)
    , m_random(seed)
{
}

// Runs once, before the first `month`. Later steps use what earlier ones made: the items name the
// accounts, the taxable flags need the items' ids, and the work orders name their work kind.
void PayrollClerk::setUp()
{
    for (const auto& [acid, code, name, direction] : {std::tuple{kAccruedWages, "2211", "应付职工薪酬", "l"},
                                                      {kInsurancePayable, "2241", "其他应付款", "l"},
                                                      {kTaxPayable, "2222", "应交个人所得税", "l"},
                                                      {kWageCost, "6602", "管理费用", "d"},
                                                      {kSalesWageCost, "6601", "销售费用", "d"}})
        m_h.db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                   "VALUES (:p1, :p2, 2, 0, :p3, :p4, :p4, :p5)"),
                    {acid, acid.left(5), QString::fromLatin1(code), u8(name), QString::fromLatin1(direction)});
    // As the set-up windows leave them: the accrued-wages key account, the
    // allocation by employee, the vouchers into the books at once, each
    // employee's record number and cost account.
    m_h.db.exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_mcEn = 'AccruedWages_ID'"), {kAccruedWages});
    // The base mode: `month` leaves it for a hand or department allocation and writes it back
    // afterwards.
    m_h.db.exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'PayAllotSetup'"));
    m_h.db.exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 86"));
    setUpDepartments();
    for (int i = 0; i < kEmployees; ++i) {
        // `saveMonth` stages an employee's values under this same number, 1001 plus the index, so
        // the two must agree.
        m_h.db.exec(QStringLiteral("UPDATE etion SET Rec = :p1 WHERE dataid = :p2"), {1001 + i, employee(i)});
        m_h.db.exec(QStringLiteral("INSERT INTO Z_Gz_JZ (zcId, AcId, AtionName, ProctID) VALUES (:p1, :p2, :p3, '')"),
                    {employee(i), kWageCost, u8("管理费用")});
        // Drawn from the seeded generator in employee order; another draw put in before or between
        // shifts all pay after it for the same seed.
        m_basic.push_back(std::uniform_int_distribution<std::int64_t>(30, 250)(m_random) * 100 * kYuan); // 3,000 .. 25,000
    }

    // The items through the salary items window's calls.
    // Through a kill an item is there when the set holds it (its id then
    // read from the set: a new item made again would be refused as a second
    // of the name).
    auto item = [&](const char* mode, int id, const char* name, const char* type, int order, const QString& acid) {
        // Mode "A" with id 0 adds an item, "U" changes the one whose id is given.
        const auto send = [&] {
            return test::execProc(*m_h.c, QStringLiteral("Z_New_xmxx"),
                                  test::pairs({{QStringLiteral("@lId"), id},
                                               {QStringLiteral("@szName"), u8(name)},
                                               {QStringLiteral("@cType"), QString::fromLatin1(type)},
                                               {QStringLiteral("@szState"), QStringLiteral("Enabled")},
                                               {QStringLiteral("@lUndel"), 0},
                                               {QStringLiteral("@cModal"), QString::fromLatin1(mode)},
                                               {QStringLiteral("@lOrderid"), order},
                                               {QStringLiteral("@szacID"), acid}}))
                .result.toInt();
        };
        // An added item by its name (one item per name), a change by the account it gave.
        const bool change = QByteArrayView(mode) == "U";
        // Answers 0 when no item matches, which is how a call that left nothing behind is told
        // from one that did its work.
        const auto stored = [&] {
            return m_h.db
                .scalar(change ? QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM Z_Gz_xm WHERE Name = :p1 AND acid = :p2")
                               : QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM Z_Gz_xm WHERE Name = :p1"),
                        change ? QVariantList{u8(name), acid} : QVariantList{u8(name)})
                .toInt();
        };
        return savedRecord(m_h, QStringLiteral("salary item"), send, stored, QStringLiteral("salary item %1").arg(u8(name)));
    };
    // The tax item is built in, so it is only changed, to carry the account the withheld tax is
    // credited to; its id is known and the answer is not kept.
    item("U", kTaxItem, "个人所得税", "D", 3, kTaxPayable);
    // The "I" items add to the pay and have no account here. The "D" item is withheld, so it
    // carries the payable account that `vouchersOfMonth` credits.
    m_bonusItem = item("A", 0, "奖金", "I", 4, {});
    m_mealItem = item("A", 0, "餐补", "I", 5, {});
    m_insuranceItem = item("A", 0, "社保", "D", 6, kInsurancePayable);
    // The bonus is taxed, the meal allowance not; the insurance lowers the taxable pay.
    // Through a kill the flag is set when the item holds it.
    for (const auto& [id, taxable] : {std::pair{m_bonusItem, 1}, {m_mealItem, 0}, {m_insuranceItem, 1}, {kBasicItem, 1}, {kPieceItem, 1}}) {
        // The flags have to match the taxable sum in `month`, basic, piece-work and bonus less
        // insurance: a flag changed on one side alone makes the server's tax differ from
        // `wageTax`.
        const auto send = [&] {
            m_h.c->call(u"AS_Execute",
                        {QStringLiteral("pv_qry_Execute"), QStringLiteral("TaxSetup.SetTaxable"),
                         test::pairs({{QStringLiteral("id"), id}, {QStringLiteral("tax"), taxable}}), QVariant()});
            return true;
        };
        // Asks for the item with exactly this flag, so an item still holding the other value
        // counts as not yet changed.
        const auto tookEffect = [&] {
            return m_h.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_xm WHERE Id = :p1 AND Tax = :p2"), {id, taxable}).toLongLong()
                > 0;
        };
        areaCall(m_h, QStringLiteral("taxable flag"), true, send, tookEffect, QStringLiteral("the taxable flag of item %1").arg(id));
    }
    // A work kind with two work orders for the piece-work, through the
    // kill run: each is there when the set holds its code and name.
    const QString kind = u8("装配");
    const auto kindSent = [&] {
        return test::execProc(*m_h.c, QStringLiteral("Z_new_gx1"),
                              test::pairs({{QStringLiteral("@lId"), 0},
                                           {QStringLiteral("@szdataId"), QStringLiteral("01")},
                                           {QStringLiteral("@szName"), kind},
                                           {QStringLiteral("@szMemo"), QString()},
                                           {QStringLiteral("@lUnDel"), 0},
                                           {QStringLiteral("@cModal"), QStringLiteral("A")}}))
            .result.toInt();
    };
    const auto kindStored = [&] {
        return m_h.db.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM Z_WKinds WHERE dataid = '01' AND name = :p1"), {kind})
            .toInt();
    };
    // Saved ahead of the work orders, since each of them is sent with this kind's name.
    savedRecord(m_h, QStringLiteral("work kind"), kindSent, kindStored, QStringLiteral("work kind"));
    // The prices are 12.50 and 3.75 a piece.
    for (const auto& [code, name, price] : {std::tuple{"0101", "组装", 12 * kYuan + 5000}, {"0102", "包装", 3 * kYuan + 7500}}) {
        const auto send = [&] {
            return test::execProc(*m_h.c, QStringLiteral("Z_new_gzone1"),
                                  test::pairs({{QStringLiteral("@lId"), 0},
                                               {QStringLiteral("@szdataId"), QString::fromLatin1(code)},
                                               {QStringLiteral("@szWorkKinds"), kind},
                                               {QStringLiteral("@szName"), u8(name)},
                                               {QStringLiteral("@dCost"), test::moneyText(price)},
                                               {QStringLiteral("@lUnDel"), 0},
                                               {QStringLiteral("@cModal"), QStringLiteral("A")}}))
                .result.toInt();
        };
        const auto stored = [&] {
            return m_h.db
                .scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM Z_Worder WHERE dataid = :p1 AND name = :p2"),
                        {QString::fromLatin1(code), u8(name)})
                .toInt();
        };
        // Only an order with an id is kept for drawing. If none was saved the list stays empty and
        // `month` skips its own piece-work.
        if (const int id = savedRecord(m_h, QStringLiteral("work order"), send, stored, QStringLiteral("work order %1").arg(code)); id > 0)
            m_workOrders.push_back({id, price});
    }
}

// Draws an order and then 10 to 200 pieces of it, and returns the pay recorded. The list of orders
// must not be empty, since the upper bound is its size less one.
std::int64_t PayrollClerk::pieceWork(int employee, const QString& date)
{
    const auto& [order, price] = m_workOrders[std::uniform_int_distribution<std::size_t>(0, m_workOrders.size() - 1)(m_random)];
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(10, 200)(m_random);
    return recordPieceWork(employee, date, order, price, qty);
}

// Records one piece-work entry and returns its pay, or 0 when it was not recorded, so that the
// caller's row holds only pay the server has too.
std::int64_t PayrollClerk::recordPieceWork(int employee, const QString& date, int order, std::int64_t price, std::int64_t qty)
{
    // A price in money units times whole pieces needs no rounding: 40 pieces at 12.50 are 500.00.
    const std::int64_t pay = price * qty;
    const QList<std::pair<QString, QVariant>> inputs{{QStringLiteral("@lId"), 0},
                                                     {QStringLiteral("@szzcId"), PayrollClerk::employee(employee)},
                                                     {QStringLiteral("@szDate"), date},
                                                     {QStringLiteral("@lWorkOId"), order},
                                                     {QStringLiteral("@dQty"), QString::number(qty)},
                                                     {QStringLiteral("@dTotal"), test::moneyText(pay)},
                                                     {QStringLiteral("@cModal"), QStringLiteral("A")}};
    QVariantList list;
    for (const auto& [n, v] : inputs)
        list.append(QVariant(QVariantList{n, v}));
    // Through a kill the record is there when the set holds one more.
    const auto records = [this] { return m_h.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_pce")).toLongLong(); };
    // The count is taken only in a run with kills, where the check after a cut-off call compares
    // against it.
    const qint64 before = m_h.kills ? records() : 0;
    int id = 0;
    const auto send = [&] {
        id = test::execProc(*m_h.c, QStringLiteral("Z_new_jjgzone"), QVariant(list)).result.toInt();
        return id > 0;
    };
    const QString context = QStringLiteral("piece-work of %1 on %2").arg(PayrollClerk::employee(employee), date);
    // The entry has no name of its own to look up, so a grown count is the sign that it was
    // written.
    const AreaCallOutcome outcome = areaCall(
        m_h, QStringLiteral("piece-work"), false, send, [&] { return records() > before; }, context);
    // The record is in the set although no answer with its id came back, so `id` is not looked at.
    if (outcome == AreaCallOutcome::Kept)
        return pay;
    // Only an answer that refuses is a fault here.
    if (outcome == AreaCallOutcome::Answered && id <= 0)
        fault(QStringLiteral("%1: Z_new_jjgzone answered %2").arg(context).arg(id));
    return id > 0 ? pay : 0;
}

// Hands one amount of one item to the session and returns the server's answer; `saveMonth` takes
// anything but 0 as a refusal.
int PayrollClerk::stage(int rec, int item, std::int64_t amount, const QString& firstDay)
{
    ++m_h.counts.calls;
    return test::execProc(*m_h.c, QStringLiteral("Z_save_dj"),
                          test::pairs({{QStringLiteral("@lETypeRec"), rec},
                                       {QStringLiteral("@lGz_id"), item},
                                       {QStringLiteral("@szDate"), firstDay},
                                       {QStringLiteral("@dTotal"), test::moneyText(amount)}}))
        .result.toInt();
}

// Tells whether the month has an entry of this marker, stored in the employee column of the salary
// table. It looks between `m_firstDay` and `m_lastDay`, so `month` must have set both.
bool PayrollClerk::hasMarker(int marker) const
{
    return m_h.db
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Z_gz_dj WHERE ETypeRec = :p1 AND Date BETWEEN :p2 AND :p3"),
                       {marker, m_firstDay, m_lastDay})
               .toLongLong()
        > 0;
}

// Through a kill the voucher is there when its month holds the marker the
// call writes with it; the voucher is then the newest.
qint64 PayrollClerk::voucherCall(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, const QString& context,
                                 int marker, const std::function<void()>& prepare)
{
    QVariantList list;
    for (const auto& [n, v] : inputs)
        list.append(QVariant(QVariantList{n, v}));
    // The highest voucher number, or 0 with no voucher yet.
    const auto newest = [this] { return m_h.db.scalar(QStringLiteral("SELECT COALESCE(MAX(dcode), 0) FROM Pz_sd_lead")).toLongLong(); };
    const qint64 before = m_h.kills ? newest() : 0;
    CallResult r;
    qint64 voucher = 0;
    // The preparation belongs to the attempt itself: what it stages is lost with the session, so a
    // repeated call must stage it again first.
    const auto send = [&] {
        if (prepare)
            prepare();
        r = test::execProc(*m_h.c, procedure, QVariant(list));
        // The voucher's number comes back in the argument packet, which is why the callers pass an
        // `@nVoucher` of 0 among the inputs.
        voucher = test::packetValue(r.args.at(2), QStringLiteral("@nVoucher")).toLongLong();
        return r.result.toInt() > 0 && voucher > 0;
    };
    // Both signs are needed: the marker shows that the step was done for this month, and a number
    // above `before` that the voucher came from this call. The number is taken over only when the
    // marker is there.
    const auto tookEffect = [&] { return hasMarker(marker) && (voucher = newest()) > before; };
    const AreaCallOutcome outcome = areaCall(m_h, procedure, true, send, tookEffect, QStringLiteral("%1: %2").arg(context, procedure));
    if (outcome == AreaCallOutcome::Failed)
        return 0;
    // A refusal is reported with the server's own message; the callers go on and test the number
    // for being above 0.
    if (outcome == AreaCallOutcome::Answered && (r.result.toInt() <= 0 || voucher <= 0))
        fault(QStringLiteral("%1: %2 answered %3 (%4)")
                  .arg(context, procedure)
                  .arg(r.result.toInt())
                  .arg(test::packetValue(r.args.at(2), QStringLiteral("@ErrorMessage")).toString()));
    return voucher;
}

// Plays one month from drawing the pay to paying it out, and leaves the month's rows, cost lines
// and voucher numbers for `compare`. Call it once for each month and in order: July's rise stays
// in `m_basic` for the months after it, and the withholdings add up from month to month.
void PayrollClerk::month(int year, int month, CashierClerk& cashier, const QString& bank)
{
    const QDate first(year, month, 1);
    m_period = month;
    m_firstDay = first.toString(Qt::ISODate);
    // The day before the next month's first, so February 2026 ends on the 28th. Both vouchers are
    // dated on it.
    m_lastDay = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    // A rise of a twentieth in July.
    if (month == 7)
        for (std::int64_t& basic : m_basic)
            basic = mulDivRounded(basic, 21, 20 * 100) * 100;
    // Emptied first, since the rows are appended and their index is the employee's.
    m_rows.clear();
    keepTemplate(year, month);
    // Asked for up front with the 20th as its date; the pay it gives by employee index has to be
    // in the row before the tax is worked out.
    const std::map<int, std::int64_t> byTemplate = pieceWorkByTemplate(first.addDays(19).toString(Qt::ISODate));
    for (int i = 0; i < kEmployees; ++i) {
        PayRow row;
        row.basic = m_basic[std::size_t(i)];
        row.bonus = std::uniform_int_distribution<std::int64_t>(0, 300000)(m_random) * 100; // 0 .. 3,000.00
        row.meal = 300 * kYuan;
        // The first three also work by the piece, on a few days of the month.
        if (i < 3 && !m_workOrders.empty())
            for (int day : {5, 15, 25})
                row.piece += pieceWork(i, first.addDays(day - 1).toString(Qt::ISODate));
        // Added to the employee's own piece-work, not put in its place; an employee not in the map
        // gets nothing more.
        if (const auto it = byTemplate.find(i); it != byTemplate.end())
            row.piece += it->second;
        // On the basic pay alone, so a later change of the bonus leaves it as it is: 8,000.00
        // gives 640.00.
        row.insurance = mulDivRounded(row.basic, 8, 100 * 100) * 100; // 8 % to the cent
        // Worked out last, from the finished parts and without the meal allowance. A basic of
        // 8,000.00 and a bonus of 1,000.00 less 640.00 insurance make 8,360.00 taxable, an excess
        // of 4,860.00 and a tax of 417.00.
        row.tax = wageTax(row.basic + row.piece + row.bonus - row.insurance);
        m_rows.push_back(row);
    }
    // The month saved as the salary window saves it: every employee's items and the total.
    // The staged values are the session's own, so a kill loses them: the
    // month is staged and written again until the set holds its total.
    auto saveMonth = [&] {
        // Summed anew at each save, because June saves the month a second time with a changed row.
        std::int64_t net = 0;
        for (const PayRow& row : m_rows)
            net += row.net();
        // Keeps the first answer other than 0, for the fault message.
        int refusal = 0;
        const auto send = [&] {
            // Cleared for each attempt, so that a refusal in an attempt that was cut off does not
            // count against the next one.
            refusal = 0;
            for (int i = 0; i < kEmployees; ++i) {
                const PayRow& row = m_rows[std::size_t(i)];
                // The piece-work pay is the records': the window stores 0 for it.
                for (const auto& [id, amount] : {std::pair{kBasicItem, row.basic},
                                                 {kPieceItem, std::int64_t(0)},
                                                 {m_bonusItem, row.bonus},
                                                 {m_mealItem, row.meal},
                                                 {m_insuranceItem, row.insurance},
                                                 {kTaxItem, row.tax}})
                    if (const int r = stage(1001 + i, id, amount, m_firstDay); r != 0 && refusal == 0)
                        refusal = r;
            }
            // The total goes last, under -100 for both employee and item, after all the items it
            // sums up; it is the row the check below looks for.
            if (const int r = stage(-100, -100, net, m_firstDay); r != 0 && refusal == 0)
                refusal = r;
            return refusal == 0;
        };
        // Exactly one total row with this very amount must be there. In June that also tells the
        // second save from the first, whose total was another.
        const auto tookEffect = [&] {
            return m_h.db
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM Z_gz_dj WHERE ETypeRec = -100 AND Gz_id = -100 AND Date = :p1 "
                                              "AND Total = :p2"),
                               {m_firstDay, qint64(net)})
                       .toLongLong()
                == 1;
        };
        const QString context = QStringLiteral("the salary of %1 saved").arg(m_firstDay.left(7));
        if (areaCall(m_h, QStringLiteral("salary save"), true, send, tookEffect, context) == AreaCallOutcome::Answered && refusal != 0)
            fault(QStringLiteral("%1: a value answered %2").arg(context).arg(refusal));
        return net;
    };
    // Not constant: June's correction replaces it, and the pay-out must carry the total saved
    // last.
    std::int64_t net = saveMonth();
    // The open month's pay sheet is the server's own computation of the tax.
    m_beforeAccrual.clear();
    // Read now, because after the accrual the month is no longer open. The findings wait in
    // `m_beforeAccrual` until `compare` hands them out.
    comparePaySheet(month, QStringLiteral("saved"), m_beforeAccrual);

    const QString handler = employee(0);
    // In March the pay is allocated by hand, in April by department: the
    // mode written (by hand the lines staged before each attempt of the
    // accrual), the mode by employee again after it.
    m_allocationMode = allocationModeOf(year, month);
    // If the mode could not be written the month goes on by employee, so that the expected
    // vouchers follow the mode in force.
    if (m_allocationMode != u"1" && !setAllocationMode(m_allocationMode))
        m_allocationMode = QStringLiteral("1");
    const bool byHand = m_allocationMode == u"0";
    // The rows by department are compared only in the month that books by them, and their findings
    // wait with the pay sheet's.
    if (m_allocationMode == u"2")
        compareDepartmentCost(m_beforeAccrual);
    auto accrue = [&] {
        // Taken from the rows at each accrual: June's second one has a higher gross pay.
        // `vouchersOfMonth` reads these lines later.
        m_costLines = costLines(m_allocationMode);
        // Empty unless the allocation is by hand, and `voucherCall` then prepares nothing.
        const std::function<void()> stage = byHand ? std::function<void()>([&] { stageHandLines(m_costLines); }) : nullptr;
        return voucherCall(QStringLiteral("Z_GZ_AllotVoucher"),
                           {{QStringLiteral("@nPeriod"), month},
                            {QStringLiteral("@szDate"), m_lastDay},
                            {QStringLiteral("@szHandler"), handler},
                            {QStringLiteral("@nVoucher"), 0},
                            {QStringLiteral("@ErrorMessage"), QString()}},
                           QStringLiteral("the accrual of %1").arg(m_firstDay.left(7)), kAllocatedMarker, stage);
    };
    // In June the accrual is undone ("Z_rapay", its voucher not yet audited),
    // the last employee's bonus raised by 100.00 and the month saved and accrued again.
    if (year == 2026 && month == 6 && accrue() > 0) {
        // Starts at a value that is not 0, so a call that brings no answer is not taken for a
        // success.
        int undone = -999999;
        const auto send = [&] {
            undone = test::execProc(*m_h.c, QStringLiteral("Z_rapay"),
                                    test::pairs({{QStringLiteral("@prm_StartDate"), m_firstDay},
                                                 {QStringLiteral("@prm_EndDate"), m_lastDay},
                                                 {QStringLiteral("@prm_AppCode"), 0},
                                                 {QStringLiteral("@prm_ErrorMsg"), QString()}}))
                         .result.toInt();
            return undone == 0;
        };
        // Undone: the month's allocation marker is gone.
        const QString context = QStringLiteral("the accrual of %1 undone").arg(m_firstDay.left(7));
        // The marker being gone proves the undoing even when the answer was lost, so it then
        // counts as answered with 0.
        if (areaCall(
                m_h, QStringLiteral("Z_rapay"), true, send, [&] { return !hasMarker(kAllocatedMarker); }, context)
            == AreaCallOutcome::Kept)
            undone = 0;
        if (undone != 0) {
            // The rows stay as they were saved, and the accrual below is still called.
            fault(QStringLiteral("the accrual of %1 undone answered %2").arg(m_firstDay.left(7)).arg(undone));
        } else {
            // The bonus is taxed, so the tax is worked out again before the month is saved. The
            // net pay rises by 100.00 less the added tax.
            PayRow& last = m_rows.back();
            last.bonus += 100 * kYuan;
            last.tax = wageTax(last.basic + last.piece + last.bonus - last.insurance);
            net = saveMonth();
            ++m_h.counts.payrollUndone;
        }
    }
    // The accrual that counts for the month; in June it follows the one undone above.
    m_accrual = accrue();
    // An allocation is counted only once the mode is back at "1". `m_allocationMode` keeps the
    // month's own mode, since `vouchersOfMonth` still chooses the sides by it.
    if (m_allocationMode != u"1" && setAllocationMode(QStringLiteral("1")))
        ++(byHand ? m_h.counts.allocationsByHand : m_h.counts.allocationsByDepartment);
    // Pays the net total of the last save, from the bank account given.
    m_payment = voucherCall(QStringLiteral("Z_GZ_PayVoucher"),
                            {{QStringLiteral("@nPeriod"), month},
                             {QStringLiteral("@szDate"), m_lastDay},
                             {QStringLiteral("@szHandler"), handler},
                             {QStringLiteral("@szAccount"), bank},
                             {QStringLiteral("@dTotal"), test::moneyText(net)},
                             {QStringLiteral("@nVoucher"), 0},
                             {QStringLiteral("@ErrorMessage"), QString()}},
                            QStringLiteral("the pay-out of %1").arg(m_firstDay.left(7)), kPaidMarker);
    // Without a voucher no money left the bank, so the cashier enters nothing.
    if (m_payment > 0)
        cashier.enter(1, bank, m_lastDay, 0, net, kAccruedWages, m_payment);
    // The month's two vouchers as the replay makes them, for the books.
    const auto [accrual, payment] = vouchersOfMonth();
    // Kept by voucher number with the month; a voucher that was not made, number 0, is left out.
    for (const auto& [dcode, sides] : {std::pair{m_accrual, accrual}, {m_payment, payment}})
        if (dcode > 0)
            m_vouchers[dcode] = {sides, month};
    // Added at the end, so June's corrected tax counts and the first one does not.
    for (const PayRow& row : m_rows) {
        m_taxes += row.tax;
        m_insurances += row.insurance;
    }
    ++m_h.counts.payrollMonths;
}

// "Z_HQ_data" of the period against the replay's rows, employee by employee.
void PayrollClerk::comparePaySheet(int period, const QString& when, QStringList& out)
{
    ++m_h.counts.calls;
    try {
        const DataPacket p = test::openProc(*m_h.c, QStringLiteral("Z_HQ_data"), test::pairs({{QStringLiteral("@prm_Period"), period}}));
        const int id = p.fieldIndex(QStringLiteral("dataid"));
        // Finds an employee's row by id, so the order of the server's rows does not matter.
        std::map<QString, qsizetype> rowOf;
        for (qsizetype r = 0; r < p.rowCount(); ++r)
            rowOf[p.value(r, id).toString()] = r;
        for (int i = 0; i < kEmployees; ++i) {
            const PayRow& e = m_rows[std::size_t(i)];
            const auto it = rowOf.find(employee(i));
            if (it == rowOf.end()) {
                // One finding for the missing row instead of one for each of its cells.
                out.append(QStringLiteral("pay sheet of %1 (%2): no row of employee %3").arg(m_firstDay.left(7), when, employee(i)));
                continue;
            }
            const std::pair<const char*, std::int64_t> cells[] = {{"基本工资", e.basic},   {"计件工资", e.piece},
                                                                  {"奖金", e.bonus},       {"餐补", e.meal},
                                                                  {"社保", e.insurance},   {"个人所得税", e.tax},
                                                                  {"应发合计", e.gross()}, {"应扣合计", e.deductions()},
                                                                  {"实发合计", e.net()},   {"含税合计", e.net() + e.tax}};
            for (const auto& [field, expected] : cells) {
                const int f = p.fieldIndex(u8(field));
                // A missing column reads as -1, which no expected amount equals, as they are all
                // whole cents.
                const std::int64_t got = f < 0 ? -1 : moneyUnitsOf(p.value(it->second, f));
                if (got != expected)
                    out.append(QStringLiteral("pay sheet of %1 (%2), %3 of %4: expected %5, got %6")
                                   .arg(m_firstDay.left(7), when, u8(field), employee(i), moneyUnitsText(expected),
                                        f < 0 ? QStringLiteral("no column") : moneyUnitsText(got)));
            }
        }
    } catch (const std::exception& e) {
        // The sheet not being readable is itself a finding, and the rest of the comparison still
        // runs.
        out.append(QStringLiteral("pay sheet of %1 (%2) could not be read: %3").arg(m_firstDay.left(7), when, QString::fromUtf8(e.what())));
    }
}

// The month's vouchers as the replay makes them from the pay rows: the
// accrual Dr cost / Cr accrued wages the gross pay, Dr accrued wages / Cr
// each withholding's account the deductions; the pay-out Dr accrued wages /
// Cr the bank the net pay.
std::pair<VoucherSides, VoucherSides> PayrollClerk::vouchersOfMonth() const
{
    std::int64_t gross = 0, insurance = 0, tax = 0, net = 0;
    for (const PayRow& row : m_rows) {
        gross += row.gross();
        insurance += row.insurance;
        tax += row.tax;
        net += row.net();
    }
    using Sides = VoucherSides;
    // By department accrued wages take the net pay and the tax, and give the tax back.
    const std::pair<std::int64_t, std::int64_t> accrued = m_allocationMode == u"2" ? std::pair{tax, net + tax}
                                                                                   : std::pair{insurance + tax, gross};
    // With gross 9,300.00, insurance 640.00 and tax 417.00 the net is 8,243.00. By employee or by
    // hand accrued wages take 1,057.00 in debit and 9,300.00 in credit; by department 417.00 and
    // 8,660.00. Either way 8,243.00 stays owed for the pay-out to clear.
    Sides accrual{{kAccruedWages, accrued}, {kInsurancePayable, {0, insurance}}, {kTaxPayable, {0, tax}}};
    // One cost line by employee, two in the other modes; together they debit the gross pay, which
    // balances the voucher.
    for (const auto& [acid, debit] : m_costLines)
        accrual[acid] = {debit, 0};
    // The credit is expected on the cashier's bank account, so `month` has to be called with that
    // same account.
    const Sides payment{{kAccruedWages, {net, 0}}, {CashierClerk::kBank, {0, net}}};
    return {accrual, payment};
}

// Checks the month played last and adds what differs to `out`; it changes nothing in the books.
// `accounts` holds the balances by account id, credits negative.
void PayrollClerk::compare(const std::map<QString, std::int64_t>& accounts, QStringList& out)
{
    // No month has been played yet, so there is nothing to compare.
    if (m_period == 0)
        return;
    out.append(m_beforeAccrual);
    // The same rows as before the accrual must still come back after it.
    comparePaySheet(m_period, QStringLiteral("accrued"), out);

    // The vouchers' lines summed per account and side against the replay's.
    const auto [accrual, payment] = vouchersOfMonth();
    for (const auto& [what, dcode, expected] :
         {std::tuple{QStringLiteral("accrual"), m_accrual, accrual}, {QStringLiteral("pay-out"), m_payment, payment}}) {
        const VoucherSides got = voucherSides(m_h.db, dcode);
        // The whole voucher is compared first, and only on a difference are the expected accounts
        // gone through to name the ones that are off.
        if (got != expected)
            for (const auto& [acid, sides] : expected) {
                const auto it = got.find(acid);
                // An account the voucher has no line on counts as 0.00 on both sides.
                const std::pair<std::int64_t, std::int64_t> g = it == got.end() ? std::pair<std::int64_t, std::int64_t>{} : it->second;
                if (g != sides)
                    out.append(QStringLiteral("the %1 voucher of %2 on %3: expected %4 / %5, got %6 / %7")
                                   .arg(what, m_firstDay.left(7), acid, moneyUnitsText(sides.first), moneyUnitsText(sides.second),
                                        moneyUnitsText(g.first), moneyUnitsText(g.second)));
            }
    }

    // Nothing owed once paid; the withholdings on their accounts since the start.
    ++m_h.counts.calls;
    try {
        const DataPacket owed = test::openProc(*m_h.c, QStringLiteral("Z_HQ_djtotal;1"),
                                               test::pairs({{QStringLiteral("@szdataid"), kAccruedWages},
                                                            {QStringLiteral("@szSDate"), m_firstDay},
                                                            {QStringLiteral("@szEDate"), m_lastDay}}));
        // Accrued wages must come out even over the month, whichever way the cost was allocated.
        if (const std::int64_t left = moneyUnitsOf(owed.value(0, owed.fieldIndex(QStringLiteral("je")))); left != 0)
            out.append(QStringLiteral("wages of %1 still owed after the pay-out: %2").arg(m_firstDay.left(7), moneyUnitsText(left)));
    } catch (const std::exception& e) {
        out.append(QStringLiteral("wages owed of %1 could not be read: %2").arg(m_firstDay.left(7), QString::fromUtf8(e.what())));
    }
    auto balance = [&](const QString& acid) {
        const auto it = accounts.find(acid);
        // An account without a balance in the map counts as 0.
        return it == accounts.end() ? std::int64_t(0) : it->second;
    };
    // The withholdings are never paid on here, so they pile up as credits: a tax of 417.00 in each
    // of two months makes an expected balance of -834.00.
    for (const auto& [acid, expected] :
         {std::pair{kAccruedWages, std::int64_t(0)}, {kInsurancePayable, -m_insurances}, {kTaxPayable, -m_taxes}})
        if (balance(acid) != expected)
            out.append(QStringLiteral("account %1: the payroll holds %2, the books %3")
                           .arg(acid, moneyUnitsText(expected), moneyUnitsText(balance(acid))));
}

} // namespace ledra::year
