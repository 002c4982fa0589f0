#include "BillBooks.h"

#include "OtherGoodsBills.h"
#include "PartnerGoods.h"
#include "TradeAccounts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace ledra::year {

namespace trade = test::trade;

const QString kShippedGoods = QStringLiteral("0000100005");
const QString kConsignedOutGoods = QStringLiteral("0000100006");

namespace {

constexpr std::int64_t kUnits = 10000; // money units to the yuan

std::int64_t units(double yuan)
{
    return std::llround(yuan * double(kUnits));
}

// Debit less credit per account, in the order the lines first name them.
class Net {
public:
    void debit(const QString& account, std::int64_t v) { add(account, v); }
    void credit(const QString& account, std::int64_t v) { add(account, -v); }
    std::vector<FenLine> lines(int sign) const
    {
        std::vector<FenLine> out;
        for (const auto& [account, net] : m_net)
            if (const std::int64_t v = sign * net; v != 0)
                out.push_back({account, std::max<std::int64_t>(v, 0), std::max<std::int64_t>(-v, 0)});
        return out;
    }

private:
    void add(const QString& account, std::int64_t v)
    {
        if (v == 0)
            return;
        for (auto& [a, net] : m_net)
            if (a == account) {
                net += v;
                return;
            }
        m_net.push_back({account, v});
    }
    std::vector<std::pair<QString, std::int64_t>> m_net;
};

// The bills of account rows: each row on its own account, the money row
// (usedtype 2) of the types that pay out on the credit and the grid rows
// on the other side; of the others the other way round.
bool accountRowsBill(int billstyle)
{
    return std::set<int>{3, 35, 36, 77, 93, 100, 101, 164}.count(billstyle) > 0;
}
int accountRowSign(int billstyle, int usedType)
{
    const bool moneyIn = !std::set<int>{3, 35, 36, 101, 164}.count(billstyle);
    return (usedType == 2) == moneyIn ? 1 : -1;
}

std::size_t goodsRowsOf(const ReplayBill& b)
{
    return std::size_t(std::count_if(b.rows.begin(), b.rows.end(), [](const BookRow& r) { return r.account.isEmpty(); }));
}

// Each row of a bill of goods rows alone with the cost the replay gave its
// move (as a figure out or in); false, at once, at a row of an account.
template <class F> bool eachGoodsRow(const ReplayBill& b, F f)
{
    std::size_t move = 0;
    for (const BookRow& r : b.rows) {
        if (!r.account.isEmpty())
            return false;
        f(r, std::llabs(b.costs[move++]));
    }
    return true;
}

// Goods shipped (23, back 29, sold there 24) and consigned out (25, 30, 26):
// out of stock into the goods with the customers at cost, and sold from
// there as a sale is. Under the moving average the consignment's cost
// waits for the month's cost carry-forward, the shipment's does not.
std::optional<std::vector<FenLine>> partnerGoodsVoucher(const ReplayBill& b, bool movingAverage, int sign)
{
    const bool shipped = b.billstyle == 23 || b.billstyle == 29 || b.billstyle == 24;
    const QString& withCustomers = shipped ? kShippedGoods : kConsignedOutGoods;
    const bool costHere = shipped || !movingAverage;
    const bool sold = b.billstyle == 24 || b.billstyle == 26;
    const int f = b.billstyle == 29 || b.billstyle == 30 ? -1 : 1;
    if (goodsRowsOf(b) != b.moves.size() || b.costs.size() != b.moves.size())
        return std::nullopt;
    Net n;
    std::size_t move = 0;
    for (const BookRow& r : b.rows) {
        if (!r.account.isEmpty()) {
            // Money received on a settlement; its footer row on the receivable moves nothing.
            if (!sold || r.usedType != 2)
                return std::nullopt;
            if (r.account != trade::kReceivable) {
                n.debit(r.account, r.amount);
                n.credit(trade::kReceivable, r.amount);
            }
            continue;
        }
        const std::int64_t cost = std::llabs(b.costs[move++]);
        if (sold) {
            const std::int64_t agi = std::llabs(r.amount), hs = std::llabs(r.tax);
            n.debit(trade::kReceivable, agi + hs);
            n.credit(trade::kIncome, agi);
            n.credit(trade::kOutputTax, hs);
            if (costHere) {
                n.debit(trade::kCostOfSales, cost);
                n.credit(withCustomers, cost);
            }
        } else if (costHere) {
            n.debit(withCustomers, f * cost);
            n.credit(trade::kStock, f * cost);
        }
    }
    return n.lines(sign);
}

// An issue outside trade out of stock at cost to the cost of sales (no
// bill of the year names a business purpose, whose account it would be);
// a receipt the other way, from the cost difference. Goods sent out for
// processing 168, their return 169 and the processed goods' receipt 163
// are on the costing class's outsourcing account instead. Under the moving
// average the losses 9 and other issues 141 wait for the cost carry-forward.
std::optional<std::vector<FenLine>> issueVoucher(const ReplayBill& b, bool movingAverage, int sign)
{
    const bool issue = std::set<int>{9, 139, 141, 166, 168}.count(b.billstyle) > 0;
    const bool costHere = !movingAverage || (b.billstyle != 9 && b.billstyle != 141);
    if (goodsRowsOf(b) != b.moves.size() || b.costs.size() != b.moves.size())
        return std::nullopt;
    Net n;
    const bool goodsOnly = eachGoodsRow(b, [&](const BookRow&, std::int64_t cost) {
        if (!costHere)
            return;
        const int f = issue ? 1 : -1;
        n.debit(outsourcedProcessing(b.billstyle) ? partnergoods::kOutsourcing
                    : issue                       ? trade::kCostOfSales
                                                  : trade::kCostDifference,
                f * cost);
        n.credit(trade::kStock, f * cost);
    });
    if (!goodsOnly)
        return std::nullopt; // no money on these bills
    return n.lines(sign);
}

// An estimate receipt 161: the stock at its amount against the estimated
// payable (key account 29). A settlement 28 of goods consigned in: the
// consigned-in goods (key account 5) at the amount, the input tax, against
// the payable; money paid on it off the payable.
std::optional<std::vector<FenLine>> estimateOrConsignedInVoucher(const ReplayBill& b, int sign)
{
    Net n; // from the rows' amounts alone: no cost of the replay's
    for (const BookRow& r : b.rows) {
        if (!r.account.isEmpty()) {
            if (b.billstyle != 28) // money paid on a settlement is any row of an account
                return std::nullopt;
            n.debit(trade::kPayable, r.amount);
            n.credit(r.account, r.amount);
            continue;
        }
        const std::int64_t agi = std::llabs(r.amount), hs = std::llabs(r.tax);
        if (b.billstyle == 161) {
            n.debit(trade::kStock, agi);
            n.credit(othergoods::kEstimatedPayable, agi);
        } else {
            n.debit(partnergoods::kConsignedInGoods, agi);
            n.debit(trade::kInputTax, hs);
            n.credit(trade::kPayable, agi + hs);
        }
    }
    return n.lines(sign);
}

// A fee allocated over a source bill's rows (160 a purchase's, 165 an
// outsourced processing receipt's): each share on the goods' stock (of an
// outsourced processing fee on the costing class's outsourcing account),
// its tax on the input tax, against the fee supplier's payable.
std::optional<std::vector<FenLine>> feeVoucher(const ReplayBill& b, int sign)
{
    const QString& onto = b.billstyle == 165 ? partnergoods::kOutsourcing : trade::kStock;
    Net n;
    for (const BookRow& r : b.rows) {
        if (!r.account.isEmpty())
            return std::nullopt; // a fee bill's rows are its shares
        const std::int64_t agi = std::llabs(r.amount), hs = std::llabs(r.tax);
        n.debit(onto, agi);
        n.debit(trade::kInputTax, hs);
        n.credit(trade::kPayable, agi + hs);
    }
    return n.lines(sign);
}

// A transfer at price (21): under cost layers its row's total comes into
// the store it goes to in place of the cost that left, so the stock takes
// the difference against the cost account (of the goods' costing class);
// under the moving average the goods arrive at their cost and it books nothing.
std::optional<std::vector<FenLine>> pricedTransferVoucher(const ReplayBill& b, bool movingAverage, int sign)
{
    Net n;
    const bool goodsOnly = eachGoodsRow(b, [&](const BookRow& r, std::int64_t cost) {
        if (movingAverage || r.amount == 0)
            return; // a row without a price arrives at its cost
        const std::int64_t difference = std::llabs(r.amount) - cost;
        n.debit(trade::kStock, difference);
        n.credit(trade::kCostOfSales, difference);
    });
    if (!goodsOnly)
        return std::nullopt; // no money on a transfer
    return n.lines(sign);
}

} // namespace

bool booksItself(int billstyle)
{
    // Sales, retail sales and their returns; purchases, estimates and
    // their returns; receipts, payments and the adjustments; the issues and
    // receipts outside trade; the goods shipped and consigned out, their
    // returns and settlements, the settlements of goods consigned in; the
    // fees allocated over a purchase or an outsourced processing receipt;
    // the transfers at price.
    static const std::set<int> types{11,  12,  45,  13,  34,  161, 6,  4,  98, 66, 99, 9,  139, 141, 166, 168, 14,
                                     126, 140, 162, 163, 167, 169, 23, 29, 24, 25, 30, 26, 28,  160, 165, 21};
    return types.count(billstyle) > 0 || accountRowsBill(billstyle);
}

std::vector<BookRow> bookRows(const QList<test::BillLine>& lines)
{
    std::vector<BookRow> out;
    for (const test::BillLine& l : lines) {
        BookRow r;
        r.account = l.goods.isEmpty() ? l.account : QString();
        r.amount = l.total >= 0 ? units(l.total) : std::llround(l.qty * l.price * double(kUnits));
        r.tax = units(l.taxAmount);
        r.usedType = l.usedType;
        out.push_back(r);
    }
    return out;
}

std::optional<std::vector<FenLine>> billVoucher(const ReplayBill& bill, const ReplayBill* original, bool movingAverage)
{
    // A reversal books its original's lines the other way round, at the
    // costs the original had.
    const ReplayBill& b = bill.reverses != 0 ? (original ? *original : bill) : bill;
    if (bill.reverses != 0 && !original)
        return std::nullopt;
    if (!booksItself(b.billstyle))
        return std::nullopt;
    std::size_t goodsRows = 0;
    for (const BookRow& r : b.rows)
        goodsRows += r.account.isEmpty() ? 1 : 0;
    if (goodsRows != b.moves.size() || b.costs.size() != b.moves.size())
        return std::nullopt;
    Net n;
    const int sign = bill.reverses != 0 ? -1 : 1;
    if (accountRowsBill(b.billstyle)) {
        for (const BookRow& r : b.rows)
            n.debit(r.account, accountRowSign(b.billstyle, r.usedType) * r.amount);
        return n.lines(sign);
    }
    // Receipts and adjustments of a receivable take their rows off it,
    // payments and adjustments of a payable off that.
    if (b.billstyle == 4 || b.billstyle == 98 || b.billstyle == 66 || b.billstyle == 99) {
        const bool receive = b.billstyle == 4 || b.billstyle == 98;
        for (const BookRow& r : b.rows) {
            if (r.usedType != 2)
                return std::nullopt;
            n.debit(receive ? r.account : trade::kPayable, r.amount);
            n.credit(receive ? trade::kReceivable : r.account, r.amount);
        }
        return n.lines(sign);
    }
    if (std::set<int>{23, 29, 24, 25, 30, 26}.count(b.billstyle))
        return partnerGoodsVoucher(b, movingAverage, sign);
    if (std::set<int>{9, 139, 141, 166, 168, 14, 126, 140, 162, 163, 167, 169}.count(b.billstyle))
        return issueVoucher(b, movingAverage, sign);
    if (b.billstyle == 161 || b.billstyle == 28)
        return estimateOrConsignedInVoucher(b, sign);
    if (b.billstyle == 160 || b.billstyle == 165)
        return feeVoucher(b, sign);
    if (b.billstyle == 21)
        return pricedTransferVoucher(b, movingAverage, sign);
    const bool sale = b.billstyle == 11 || b.billstyle == 45 || b.billstyle == 12 || b.billstyle == 13;
    const int f = b.billstyle == 45 || b.billstyle == 13 || b.billstyle == 6 ? -1 : 1; // a return books its type's lines the other way
    // Under the moving average the cost of sales and their returns waits
    // for the month's cost carry-forward.
    const bool costHere = !movingAverage;
    std::size_t move = 0;
    for (const BookRow& r : b.rows) {
        if (r.account.isEmpty()) {
            const std::int64_t cost = std::llabs(b.costs[move++]);
            const std::int64_t agi = std::llabs(r.amount), hs = std::llabs(r.tax), cj = agi + hs;
            if (sale) {
                n.debit(trade::kReceivable, f * cj);
                n.credit(trade::kIncome, f * agi);
                n.credit(trade::kOutputTax, f * hs);
                if (costHere) {
                    n.debit(trade::kCostOfSales, f * cost);
                    n.credit(trade::kStock, f * cost);
                }
            } else {
                // A purchase's stock at its amount; a return's at the cost
                // it leaves at, the rest a cost difference.
                const std::int64_t stock = f > 0 ? agi : cost;
                n.debit(trade::kStock, f * stock);
                n.debit(trade::kCostDifference, f * (agi - stock));
                n.debit(trade::kInputTax, f * hs);
                n.credit(trade::kPayable, f * cj);
            }
            continue;
        }
        // The oddment taken off a sale lowers the receivable.
        if (sale && r.usedType == 6) {
            n.debit(r.account, f * std::llabs(r.amount));
            n.credit(trade::kReceivable, f * std::llabs(r.amount));
            continue;
        }
        if (r.usedType != 2)
            return std::nullopt; // no other rows on these bills
        const std::int64_t m = r.amount;
        if (sale) {
            n.debit(r.account, f * m);
            n.credit(trade::kReceivable, f * m);
        } else {
            n.debit(trade::kPayable, f * m);
            n.credit(r.account, f * m);
        }
    }
    return n.lines(sign);
}

std::vector<FenLine> costCarryVoucher(const YearReplay& replay, int period)
{
    static const std::set<int> carried{9, 11, 12, 13, 16, 25, 26, 30, 45, 57, 141};
    std::map<QString, std::int64_t> debits, credits;
    for (const ReplayBill& b : replay.bills()) {
        if (b.period != period || !carried.count(b.billstyle))
            continue;
        const ReplayBill* original = b.reverses != 0 ? replay.bill(b.reverses) : nullptr;
        const std::vector<ReplayMove>& moves = original ? original->moves : b.moves;
        // What the rows' costs took out of stock (a row in brings it back).
        std::int64_t amount = 0;
        for (std::size_t i = 0; i < moves.size() && i < b.costs.size(); ++i) {
            using K = ReplayMove::Kind;
            const K k = moves[i].kind;
            const bool issued = k == K::Out || k == K::OutAt || k == K::Ship || k == K::Settle || k == K::ShipBack;
            amount += issued ? b.costs[i] : -b.costs[i];
        }
        if (amount == 0)
            continue;
        const QString& debit = b.billstyle == 30 ? trade::kStock : b.billstyle == 25 ? kConsignedOutGoods : trade::kCostOfSales;
        const QString& credit = b.billstyle == 26 || b.billstyle == 30 ? kConsignedOutGoods : trade::kStock;
        debits[debit] += amount;
        credits[credit] += amount;
    }
    // The debits first, then the credits; an account on both sides is one
    // line, of its net, where it first comes.
    Net n;
    for (const auto& [account, amount] : debits)
        n.debit(account, amount);
    for (const auto& [account, amount] : credits)
        n.credit(account, amount);
    return n.lines(1);
}

} // namespace ledra::year
