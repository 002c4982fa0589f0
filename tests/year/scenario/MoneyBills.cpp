// The bills of account rows and the adjustments of the receivable and
// payable in the clerk's mix, each with its replay: what it moves of its
// partner's receivable (R) or payable (P) and what it books on the bank and
// on the money held for others. Money goes out of the bank only as far as
// the bank holds it, a payment on behalf of others only as far as it was
// collected; a row on a partner's side takes part of what is open there.
#include "MoneyBills.h"
#include "PartnerGoods.h"
#include "YearScenario.h"

#include "TradeAccounts.h"

#include <QtCore/QScopeGuard>

#include <array>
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
constexpr std::int64_t kYuan = 10000;

BillLine accountRow(const QString& acid, std::int64_t amount, int usedType)
{
    BillLine row{QString(), 0, 0, double(amount) / double(kYuan)};
    row.account = acid;
    row.usedType = usedType;
    return row;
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
        if (amount <= 0)
            return;
        lines = {accountRow(kOtherExpense, amount, 2)};
        (billstyle == 98 ? bill.receivable : bill.payable) = -amount;
        break;
    }
    bill.partner = partner;
    bill.key = postBill(billstyle, date, partner, lines);
    if (bill.key > 0)
        record(bill, billstyle, date, lines);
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

} // namespace ledra::year
