// The bills of account rows and the adjustments of the receivable and
// payable in the clerk's mix, each with its replay: what it moves of its
// partner's receivable (R) or payable (P) and what it books on the bank and
// on the money held for others. Money goes out of the bank only as far as
// the bank holds it, a payment on behalf of others only as far as it was
// collected; a row on a partner's side takes part of what is open there.
#include "MoneyBills.h"

#include "BillBooks.h"
#include "PartnerGoods.h"
#include "YearScenario.h"

#include "TradeAccounts.h"

#include <QtCore/QScopeGuard>

#include <array>
#include <cmath>
#include <set>

namespace ledra::year {

using test::BillLine;

namespace moneybills {

const QString kBank = QStringLiteral("0000100041");
const QString kHeldForOthers = QStringLiteral("0000200041");
const QString kOtherExpense = QStringLiteral("0000600041");

void addAccount(test::AccountSetDb& db, const QString& acid, const char* code, const char* name, const char* direction)
{
    db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                           "VALUES (:p1, :p2, 2, 0, :p3, :p4, :p4, :p5)"),
            {acid, acid.left(5), QString::fromLatin1(code), QString::fromUtf8(name), QString::fromLatin1(direction)});
}

void setUpAccounts(test::AccountSetDb& db)
{
    for (const auto& [acid, code, name, direction] : {std::tuple{kBank, "1015", "结算户存款", "d"},
                                                      {kHeldForOthers, "2242", "代收代付款项", "l"},
                                                      {kOtherExpense, "6604", "其他费用", "d"}})
        addAccount(db, acid, code, name, direction);
}

void tieAccounts(const YearReplay& replay, QStringList& out)
{
    partnergoods::tieAccounts(replay, {kBank, kHeldForOthers}, out);
}

} // namespace moneybills

namespace {
BillLine accountRow(const QString& acid, std::int64_t amount, int usedType)
{
    BillLine row{QString(), 0, 0, double(amount) / double(kYuan)};
    row.account = acid;
    row.usedType = usedType;
    return row;
}

// The partner's credit items on the side that may be settled (neither
// reversed nor reversals), oldest first: (key, open), open < 0.
std::vector<std::pair<qint64, std::int64_t>> creditItems(const YearReplay& replay, const QString& partner, bool receivable)
{
    std::vector<std::pair<qint64, std::int64_t>> out;
    for (const auto& [key, open] : replay.openItems(partner))
        if (const ReplayBill* b = replay.bill(key);
            open < 0 && b && b->side == (receivable ? 'R' : 'P') && b->reverses == 0 && !b->reversed)
            out.push_back({key, open});
    return out;
}

// What the partner's open bills on the side hold together, less the credit
// items the allocation takes first.
std::int64_t openToSettle(const YearReplay& replay, const QString& partner, bool receivable)
{
    std::int64_t open = 0;
    for (const auto& [key, amount] : replay.settleable(partner, receivable ? 'R' : 'P'))
        open += amount;
    for (const auto& [key, amount] : creditItems(replay, partner, receivable))
        open += amount;
    return open;
}

std::int64_t unitsOf(const BillLine& row)
{
    return std::llround(row.total * double(kYuan));
}

// The year's expense account (YearScenario.cpp), where a changed bill puts
// part of its expense.
const QString kSalesExpense = QStringLiteral("0000600004");

// The debit (+1) or credit (-1) side of a row: the money row (usedtype 2)
// of the types that pay out (other payments 3 and 36, cash expenses 35,
// payments 101 on behalf of others, outsourcing payments 164, payments 66)
// is the credit, of the others (a deposit or withdrawal 77 too) the debit;
// the grid rows the other side.
int debitSign(int billstyle, int usedType)
{
    const bool moneyIn = !std::set<int>{3, 35, 36, 101, 164, 66}.count(billstyle);
    return (usedType == 2) == moneyIn ? 1 : -1;
}

// What the rows book on the bank and on the money held for others.
std::map<QString, std::int64_t> bookedBy(int billstyle, const QList<BillLine>& rows)
{
    std::map<QString, std::int64_t> out{{moneybills::kBank, 0}, {moneybills::kHeldForOthers, 0}};
    for (const BillLine& r : rows)
        if (out.count(r.account))
            out[r.account] += debitSign(billstyle, r.usedType) * unitsOf(r);
    return out;
}
} // namespace

// One bill of account rows or one adjustment, of the type `kind` picks
// (0 .. 9): its grid row and its money row as the window sends them (the
// posting gives their sides by the type's direction), or the adjustment's
// one row on the expense account.
void Clerk::accountBill(const QString& date, int kind)
{
    std::swap(m_random, m_moneyRandom);
    const auto back = qScopeGuard([this] { std::swap(m_random, m_moneyRandom); });
    using moneybills::kBank;
    using moneybills::kHeldForOthers;
    using moneybills::kOtherExpense;
    const QString cash = test::trade::kCashAccount;
    const int billstyle = std::array{35, 3, 36, 77, 93, 100, 101, 164, 98, 99}[std::size_t(kind % 10)];
    const std::int64_t inBank = m_replay.booked(kBank), heldForOthers = -m_replay.booked(kHeldForOthers);
    std::int64_t amount = std::uniform_int_distribution<int>(50, 3000)(m_random) * kYuan;
    // A part of what the partner has open on the side, 0 when little is open.
    auto partOfOpen = [&](bool receivable, QString& partner) {
        partner = receivable ? customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random))
                             : supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
        const auto it = m_replay.partners().find(partner);
        const std::int64_t open = it == m_replay.partners().end() ? 0 : (receivable ? it->second.first : it->second.second);
        return open < 100 * kYuan ? 0 : open / 100 * std::uniform_int_distribution<int>(5, 30)(m_random) / 100 * 100;
    };
    QString partner;
    QList<BillLine> lines;
    ReplayBill bill;
    switch (billstyle) {
    case 35: // a cash expense
        lines = {accountRow(kOtherExpense, amount, 1), accountRow(cash, amount, 2)};
        break;
    case 3: // an other payment out of the bank
        if (inBank < amount)
            return;
        lines = {accountRow(kOtherExpense, amount, 1), accountRow(kBank, amount, 2)};
        bill.booked[kBank] = -amount;
        break;
    case 36:  // an other payment to a supplier, on its payable
    case 164: // an outsourcing payment, out of the bank when it holds it
        amount = partOfOpen(false, partner);
        if (amount <= 0)
            return;
        {
            const bool fromBank = billstyle == 164 && inBank >= amount;
            lines = {accountRow(test::trade::kPayable, amount, 1), accountRow(fromBank ? kBank : cash, amount, 2)};
            if (fromBank)
                bill.booked[kBank] = -amount;
        }
        bill.payable = -amount;
        bill.side = 'P'; // a row on the partner's side is an open item of the bill (a negative one)
        break;
    case 77: // cash into the bank, or in one of three out of it as far as it holds
        if (std::uniform_int_distribution<int>(0, 2)(m_random) == 0 && inBank >= amount) {
            lines = {accountRow(kBank, amount, 1), accountRow(cash, amount, 2)};
            bill.booked[kBank] = -amount;
        } else {
            lines = {accountRow(cash, amount, 1), accountRow(kBank, amount, 2)};
            bill.booked[kBank] = amount;
        }
        break;
    case 93: // an other receipt from a customer, on its receivable, into the bank
        amount = partOfOpen(true, partner);
        if (amount <= 0)
            return;
        lines = {accountRow(test::trade::kReceivable, amount, 1), accountRow(kBank, amount, 2)};
        bill.booked[kBank] = amount;
        bill.receivable = -amount;
        bill.side = 'R';
        break;
    case 100: // money collected for others, into the bank
        lines = {accountRow(kHeldForOthers, amount, 1), accountRow(kBank, amount, 2)};
        bill.booked[kBank] = amount;
        bill.booked[kHeldForOthers] = -amount;
        break;
    case 101: // paid on their behalf out of what was collected
        amount = std::min({amount, heldForOthers, inBank}) / 100 * 100;
        if (amount <= 0)
            return;
        lines = {accountRow(kHeldForOthers, amount, 1), accountRow(kBank, amount, 2)};
        bill.booked[kBank] = -amount;
        bill.booked[kHeldForOthers] = amount;
        break;
    default: // 98 lowers a customer's receivable, 99 a supplier's payable, against the expense account
        amount = partOfOpen(billstyle == 98, partner);
        // It settles all of it (the window allocates an adjustment's whole
        // amount): no more than the partner's open bills hold.
        amount = std::min(amount, openToSettle(m_replay, partner, billstyle == 98)) / 100 * 100;
        if (amount <= 0)
            return;
        lines = {accountRow(kOtherExpense, amount, 2)};
        (billstyle == 98 ? bill.receivable : bill.payable) = -amount;
        break;
    }
    bill.partner = partner;
    bill.key = postBill(billstyle, date, partner, lines);
    if (bill.key <= 0)
        return;
    record(bill, billstyle, date, lines);
    if (billstyle == 98 || billstyle == 99)
        m_counts.settlementsByType[billstyle] += settleOpenBills(partner, bill.key, billstyle == 98, amount) > 0 ? 1 : 0;
}

// The settlement grid of a receipt, payment or adjustment as the window's
// automatic allocation fills it: the partner's credit items on the side
// (returns, the rows of bills of account rows on it) in full first, what
// they give back allocated too, then the open bills oldest first as far
// as the amount goes, a row each ("Suc_Save_Mflow_Gather"); what it
// settled (the credit items counted negative).
std::int64_t Clerk::settleOpenBills(const QString& partner, qint64 dcode, bool receivable, std::int64_t amount)
{
    std::int64_t left = amount, credit = 0, openOfBills = 0;
    std::vector<std::pair<qint64, std::int64_t>> items = creditItems(m_replay, partner, receivable);
    const auto bills = m_replay.settleable(partner, receivable ? 'R' : 'P');
    for (const auto& [key, part] : items)
        credit -= part;
    for (const auto& [key, part] : bills)
        openOfBills += part;
    // (Only when the open bills take all of it, credits and amount: the
    // window's allocation takes all of a receipt's amount.)
    if (openOfBills >= amount + credit)
        left += credit;
    else
        items.clear();
    items.insert(items.end(), bills.begin(), bills.end());
    for (const auto& [key, open] : items) {
        if (left <= 0 && open > 0)
            break;
        const std::int64_t part = open < 0 ? open : std::min(left, open);
        // Through a kill: the settlement's row of the two bills shows it stored.
        const auto rowsOfPair = [&] {
            return m_kills->read(QStringLiteral("SELECT COUNT(*) FROM Mflow_Gather WHERE dcode = :p1 AND dcoded = :p2"), {key, dcode})
                .toLongLong();
        };
        const qint64 rowsBefore = m_kills ? rowsOfPair() : 0;
        int r = 0;
        QString error;
        const CallOutcome outcome = callThroughKills(
            m_kills, QStringLiteral("settlement"), m_kills ? m_kills->chance : 0,
            [&] {
                ++m_counts.calls;
                error.clear();
                try {
                    r = test::execProc(*m_c, QStringLiteral("Suc_Save_Mflow_Gather;1"),
                                       test::pairs({{QStringLiteral("@szdcID"), partner},
                                                    {QStringLiteral("@ndCode"), key},
                                                    {QStringLiteral("@ndcoded"), dcode},
                                                    {QStringLiteral("@dTotal"), double(receivable ? part : -part) / double(kYuan)},
                                                    {QStringLiteral("@nType"), receivable ? 1 : 2},
                                                    {QStringLiteral("@nMode"), 1}}))
                            .result.toInt();
                } catch (const std::exception& e) {
                    error = QString::fromUtf8(e.what());
                    return std::optional<bool>();
                }
                return std::optional<bool>(r == 0);
            },
            [&] { return rowsOfPair() != rowsBefore; });
        if (outcome == CallOutcome::KeptAfterKill)
            r = 0;
        if (outcome == CallOutcome::Failed || outcome == CallOutcome::LostAfterKill) {
            fault(QStringLiteral("bill %1 settling %2 of bill %3: %4")
                      .arg(dcode)
                      .arg(moneyUnitsText(part))
                      .arg(key)
                      .arg(outcome == CallOutcome::Failed ? error : QStringLiteral("answered, and after the restart not stored")));
            return amount - left;
        }
        if (r != 0) {
            fault(QStringLiteral("bill %1 settling %2 of bill %3 answered %4").arg(dcode).arg(moneyUnitsText(part)).arg(key).arg(r));
            return amount - left;
        }
        m_replay.settle(key, part);
        m_settlementsOf[dcode].push_back({key, part});
        m_settled.insert(key);
        m_settled.insert(dcode);
        ++m_counts.settlements;
        m_counts.creditItemsSettled += part < 0 ? 1 : 0;
        if (open > 0)
            left -= part;
    }
    return amount - left;
}

// What a settling bill settled open again in the replay (its delete,
// reversal or change takes its settlement with it).
void Clerk::releaseSettlements(YearReplay& replay, qint64 dcode) const
{
    if (const auto it = m_settlementsOf.find(dcode); it != m_settlementsOf.end())
        for (const auto& [key, part] : it->second)
            replay.settle(key, -part);
}

// A changed receipt, payment or adjustment that had settled bills settles
// them again, as the window stores its settlement again after the change:
// the new amount over the partner's open bills oldest first.
void Clerk::settleAgain(const PostedBill& p)
{
    const auto it = m_settlementsOf.find(p.dcode);
    const ReplayBill* bill = m_replay.bill(p.dcode);
    if (it == m_settlementsOf.end() || !bill)
        return;
    m_settlementsOf.erase(it);
    const bool receivable = bill->receivable != 0;
    settleOpenBills(p.partner, p.dcode, receivable, -(receivable ? bill->receivable : bill->payable));
    ++m_counts.settledAgain;
}

// Whether the posted bill is one of account rows or an adjustment that may
// be deleted or reversed: the bank must still hold what it brought in, the
// money held for others what it collected. Only on the moving average (the
// companies under layers keep the edits they had).
bool Clerk::accountBillMayGo(const PostedBill& p) const
{
    static const std::set<int> kTypes{35, 3, 36, 77, 93, 100, 101, 164, 98, 99};
    const ReplayBill* bill = m_replay.bill(p.dcode);
    if (!kTypes.count(p.billstyle) || !bill || m_replay.layers())
        return false;
    const auto bookedOn = [&](const QString& acid) {
        const auto it = bill->booked.find(acid);
        return it == bill->booked.end() ? std::int64_t(0) : it->second;
    };
    return m_replay.booked(moneybills::kBank) - bookedOn(moneybills::kBank) >= 0
        && m_replay.booked(moneybills::kHeldForOthers) - bookedOn(moneybills::kHeldForOthers) <= 0;
}

std::size_t Clerk::latestMoneyBill(const QString& date) const
{
    static const std::set<int> kTypes{4, 66, 35, 3, 36, 77, 93, 100, 101, 164, 98, 99};
    for (std::size_t i = m_posted.size(); i-- > 0;)
        if (const PostedBill& p = m_posted[i]; p.date.left(7) == date.left(7) && kTypes.count(p.billstyle) && !settledByOthers(p.dcode)
            && (p.billstyle == 4 || p.billstyle == 66 || accountBillMayGo(p)))
            return i;
    return m_posted.size();
}

// A receipt, payment, adjustment or bill of account rows changed in place
// ("ModifyBill" pmUpdate, every row anew; the server books its rows, its
// partner side and its prepared voucher again), the three kinds in turn so
// that a small year has each: its amount a tenth lower, a tenth higher, or
// its rows anew at the same amount: the grid row (an adjustment's one row)
// in two, an expense's second half on the year's other expense account;
// the money row of a cash expense 35, a payment 36 or 164 out of the bank
// (when it holds it), of an other payment 3 out of the cash; half of a
// receipt 4 into the bank and half of a payment 66 out of it (when it
// holds it, else both halves out of the cash). False, and nothing sent, when the bank, the money held for
// others or the partner's open side would not hold the change.
bool Clerk::changeMoneyBill(const PostedBill& p, YearReplay& trial, const std::function<bool(const QVariant& owner)>& send)
{
    using moneybills::kBank;
    using moneybills::kHeldForOthers;
    const ReplayBill* old = m_replay.bill(p.dcode);
    if (!old || p.lines.isEmpty())
        return false;
    const std::int64_t amount = unitsOf(p.lines.first());
    const int kind = m_moneyChangeTurn % 3;
    std::int64_t changed = kind == 0 ? amount * 9 / 10 / 100 * 100 : kind == 1 ? amount * 11 / 10 / 100 * 100 : amount;
    if (changed <= 0)
        return false;
    const QString cash = test::trade::kCashAccount;
    const std::map<QString, std::int64_t> before = bookedBy(p.billstyle, p.lines);
    // What the bank holds without the bill.
    const std::int64_t inBank = m_replay.booked(kBank) - before.at(kBank);
    QList<BillLine> lines;
    for (const BillLine& l : p.lines) {
        BillLine row = l;
        row.total = double(changed) / double(kYuan);
        if (kind != 2) {
            lines.append(row);
            continue;
        }
        const std::int64_t half = changed / 2 / 100 * 100;
        const bool gridRow = l.usedType == 1 || p.billstyle == 98 || p.billstyle == 99;
        if (gridRow || p.billstyle == 4 || p.billstyle == 66) {
            // In two rows; the second half of an expense on the other
            // expense account, of a receipt's or payment's money on the bank.
            BillLine second = row;
            row.total = double(half) / double(kYuan);
            second.total = double(changed - half) / double(kYuan);
            if (l.account == moneybills::kOtherExpense)
                second.account = kSalesExpense;
            if (p.billstyle == 4 || (p.billstyle == 66 && inBank >= changed - half))
                second.account = kBank;
            lines.append(row);
            lines.append(second);
            continue;
        }
        if ((p.billstyle == 35 || p.billstyle == 36 || p.billstyle == 164) && l.account == cash && inBank >= changed)
            row.account = kBank;
        else if (p.billstyle == 3 && l.account == kBank)
            row.account = cash;
        lines.append(row);
    }
    // The money it books anew, within what the bank and the money held for others hold.
    const std::map<QString, std::int64_t> booked = bookedBy(p.billstyle, lines);
    if (inBank + booked.at(kBank) < 0 || m_replay.booked(kHeldForOthers) - before.at(kHeldForOthers) + booked.at(kHeldForOthers) > 0)
        return false;
    // A partner's side lowered by more only as far as it is open.
    const std::int64_t receivable = old->receivable == 0 ? 0 : -changed, payable = old->payable == 0 ? 0 : -changed;
    const auto sides = m_replay.partners().find(p.partner);
    if (sides != m_replay.partners().end()
        && (sides->second.first + receivable - old->receivable < 0 || sides->second.second + payable - old->payable < 0))
        return false;
    // What it settled goes with its old rows and is settled again after
    // the change (settleAgain); an adjustment settles all of its amount.
    releaseSettlements(trial, p.dcode);
    if ((p.billstyle == 98 || p.billstyle == 99) && openToSettle(trial, p.partner, p.billstyle == 98) < changed)
        return false;
    if (!trial.change(p.dcode, {}, receivable, payable))
        return false;
    for (const auto& [acid, units] : booked)
        trial.setBooked(p.dcode, acid, units);
    trial.setRows(p.dcode, bookRows(lines));
    QVariantList rows;
    for (const BillLine& l : lines)
        rows.append(test::rowPacket(p.billstyle, p.date, p.partner, l));
    if (!send(test::ownerData(numberedHead(p.billstyle, p.date, p.partner, QString(), {}, p.number), rows,
                              QVariantList{p.dcode, p.billstyle, test::kManager, p.date})))
        return false;
    ++m_moneyChangeTurn;
    ++m_counts.moneyChangesByType[p.billstyle];
    return true;
}

} // namespace ledra::year
