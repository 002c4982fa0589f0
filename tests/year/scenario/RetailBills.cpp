// Retail sales and their returns in the clerk's mix, each with its replay.
// A retail sale 12 takes 1 to 3 rows out of stores that hold them (every
// fourth of a clerk with batch goods out of their batches) at the cost
// method's cost, to the retail customer, its whole amount received in
// cash into the till on the bill; in half of them the amount below a whole
// yuan is rounded off by an oddment row (usedtype 6), which lowers what the
// customer owes as the till's money does, so the customer's receivable does
// not move. A retail return 13 takes back part of a retail row of the year
// (of batch goods too, into its batch) naming it (`Sourcedj_jlid`: in at the unit cost the row went out at, and
// again after a re-cost of that row) or comes in at a cost price the clerk
// gives, its amount paid back out of the till.
#include "RetailBills.h"
#include "MoneyBills.h"
#include "PartnerGoods.h"
#include "YearScenario.h"

#include "TradeAccounts.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>

namespace ledra::year {

using test::BillLine;

namespace retail {

const QString kCustomer = QStringLiteral("0000100912");
const QString kTill = QStringLiteral("0000100121");
const QString kRoundedOff = QStringLiteral("0000600121");

void setUp(test::AccountSetDb& db)
{
    db.exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, :p2)"),
            {kCustomer, QStringLiteral("零售客户")});
    moneybills::addAccount(db, kTill, "1021", "门店收银", "d");
    moneybills::addAccount(db, kRoundedOff, "6611", "销售抹零", "d");
}

void tieAccounts(const YearReplay& replay, QStringList& out)
{
    partnergoods::tieAccounts(replay, {kTill}, out);
}

void compareCashierReport(ServerConnection& c, const YearReplay& replay, int year, QStringList& out)
{
    // Only the retail bills book on the till: a sale's money in, a return's out.
    std::int64_t takings = 0, refunds = 0;
    for (const ReplayBill& b : replay.bills()) {
        const auto till = b.booked.find(kTill);
        if (till == b.booked.end() || b.reversed || b.reverses != 0)
            continue;
        (till->second > 0 ? takings : refunds) += till->second;
    }
    std::int64_t reportedTakings = 0, reportedRefunds = 0;
    try {
        const DataPacket rows = test::openProc(c, QStringLiteral("Suc_BB_zycashday"),
                                               test::pairs({{QStringLiteral("@zdy1"), QStringLiteral("0")},
                                                            {QStringLiteral("@cMode"), QString()},
                                                            {QStringLiteral("@szzcid"), QString()},
                                                            {QStringLiteral("@szBeginDate"), QStringLiteral("%1-01-01").arg(year)},
                                                            {QStringLiteral("@szEndDate"), QStringLiteral("%1-12-31").arg(year)},
                                                            {QStringLiteral("@Oper_ID"), test::kManager}}));
        const int taken = rows.fieldIndex(QStringLiteral("零售收款")), paid = rows.fieldIndex(QStringLiteral("退货付款"));
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            reportedTakings += rows.value(r, taken).value<Decimal>().unitsAt(Decimal::kMoneyScale);
            reportedRefunds += rows.value(r, paid).value<Decimal>().unitsAt(Decimal::kMoneyScale);
        }
    } catch (const std::exception& e) {
        out.append(QStringLiteral("the cashier's daily report of %1 failed: %2").arg(year).arg(QString::fromUtf8(e.what())));
        return;
    }
    if (reportedTakings != takings || reportedRefunds != refunds)
        out.append(
            QStringLiteral("the cashier's daily report of %1: taken %2 and paid back %3, the retail bills' till %4 and %5")
                .arg(year)
                .arg(moneyUnitsText(reportedTakings), moneyUnitsText(reportedRefunds), moneyUnitsText(takings), moneyUnitsText(refunds)));
}

} // namespace retail

namespace {

// The money row of the till: received on a sale, paid back on a return.
BillLine tillRow(std::int64_t amount)
{
    BillLine money{QString(), 0, 0, yuan(amount)};
    money.account = retail::kTill;
    money.usedType = 2;
    return money;
}

// The oddment row: the amount rounded off, on the account of the rounding.
BillLine oddmentRow(std::int64_t amount)
{
    BillLine oddment{QString(), 0, 0, yuan(amount)};
    oddment.account = retail::kRoundedOff;
    oddment.usedType = 6;
    return oddment;
}

} // namespace

// Kind 0 to 2 a retail sale, 3 a return, 4 an edit of the latest retail bill.
void Clerk::retail(const QString& date, int kind)
{
    std::swap(m_random, m_retailRandom);
    const auto back = qScopeGuard([this] { std::swap(m_random, m_retailRandom); });
    if (kind < 3)
        retailSale(date);
    else if (kind < 4)
        retailReturn(date);
    else
        edit(date, false, false, false, false, false, true);
}

void Clerk::retailSale(const QString& date)
{
    // Of four of them one is of batch goods, its rows from batches with
    // stock, and one of a serial goods, one or two of its serials in a store.
    const int turn = m_retailTurn++ % 4;
    const std::vector<HeldBatch> held = turn == 3 ? heldBatches() : std::vector<HeldBatch>{};
    const HeldBatch serial = turn == 1 ? anyHeldSerials() : HeldBatch{};
    OutRows rows;
    QList<test::SecondLine> second;
    if (!serial.goods.isEmpty()) {
        const QStringList serials = serial.serials.mid(0,
                                                       std::uniform_int_distribution<int>(1, std::min<int>(int(serial.qty), 2))(m_random));
        const TaxedLine t = taxedLine(serial.goods, serials.size(), salePrice(serial.goods), serial.store);
        rows.lines.append(t.line);
        rows.moves.push_back({ReplayMove::Kind::Out, serial.goods, serial.store, {}, serials.size()});
        rows.moves.back().serials = serials;
        rows.taxIncluded = t.amount + t.tax;
        second = serialLines(serial.goods, serial.store, serials);
    } else {
        rows = held.empty() ? outRows(3, 6, ReplayMove::Kind::Out, {}) : batchRows(held);
    }
    if (rows.lines.isEmpty())
        return;
    if (held.empty() && second.isEmpty())
        nameLayersByUnitCost(rows);
    const std::int64_t oddment = std::uniform_int_distribution<int>(0, 1)(m_random) == 0 ? rows.taxIncluded % kYuan : 0;
    const std::int64_t received = rows.taxIncluded - oddment;
    rows.lines.append(tillRow(received));
    if (oddment > 0)
        rows.lines.append(oddmentRow(oddment));
    const int dcode = postBill(12, date, retail::kCustomer, rows.lines, {}, second);
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, std::move(rows.moves), retail::kCustomer, rows.taxIncluded - received - oddment, 0};
    bill.side = 'R';
    bill.booked[retail::kTill] = received;
    record(std::move(bill), 12, date, rows.lines);
    if (!second.isEmpty())
        recordSerials(dcode, second);
    m_counts.retailOddments += oddment > 0 ? 1 : 0;
}

void Clerk::retailReturn(const QString& date)
{
    // Half of them take back part of a retail row of the year (the clerks
    // of the sessions at once have no row lookup: theirs name none).
    if (m_rowOf && std::uniform_int_distribution<int>(0, 1)(m_random) == 0) {
        const SourceRow source = retailRowToReturn(date);
        const ReplayBill* sold = source.bill != 0 ? m_replay.bill(source.bill) : nullptr;
        const ReplayMove from = sold ? sold->moves[source.move] : ReplayMove{};
        const std::int64_t most = from.qty - m_returned[{source.bill, source.move}];
        if (sold && most >= 1) {
            std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(most, 3))(m_random);
            // A serial goods' row comes back under serials it sold that are still out of stock.
            QStringList serials;
            for (const QString& serial : from.serials)
                if (serials.size() < qty && !m_replay.serials().count({from.goods, serial}))
                    serials.append(serial);
            if (!from.serials.isEmpty() && (qty = serials.size()) == 0)
                return;
            const qint64 row = m_rowOf(source.bill, from.goods);
            if (row <= 0) {
                fault(QStringLiteral("the row of %1 in retail bill %2 is not found").arg(from.goods).arg(source.bill));
                return;
            }
            const auto posted = std::find_if(m_posted.begin(), m_posted.end(), [&](const PostedBill& p) { return p.dcode == source.bill; });
            TaxedLine t = taxedLine(from.goods, qty, std::llround(posted->lines[qsizetype(source.move)].price * double(kYuan)), from.store);
            t.line.sourceRow = row;
            t.line.batch = from.batch; // a batch goods' row comes back into its batch
            const QList<BillLine> lines{t.line, tillRow(t.amount + t.tax)};
            const QString partner = sold->partner;
            const QList<test::SecondLine> second = serialLines(from.goods, from.store, serials);
            const int dcode = postBill(13, date, partner, lines, {}, second);
            if (dcode <= 0)
                return;
            // In at the unit cost the retail row went out at (YearReplay: as costed now).
            ReplayMove in{ReplayMove::Kind::In, from.goods, from.store, {}, qty, 0};
            in.sourceBill = source.bill;
            in.sourceMove = source.move;
            in.batch = from.batch;
            in.serials = serials;
            ReplayBill bill{dcode, {in}, partner};
            bill.side = 'R';
            bill.booked[retail::kTill] = -(t.amount + t.tax);
            record(std::move(bill), 13, date, lines);
            if (!second.isEmpty())
                recordSerials(dcode, second);
            m_returned[{source.bill, source.move}] += qty;
            ++m_counts.retailReturnsOfRows;
            // A bill a later bill took from is neither changed nor deleted.
            m_settled.insert(source.bill);
            return;
        }
    }
    // At a cost price the clerk gives: the pool's average in whole cents, or half the base price.
    const int gi = anyGoods();
    const QString g = goods(gi);
    std::int64_t unitCost = m_replay.averageUnitCost(g) / 100 * 100;
    if (unitCost <= 0)
        unitCost = m_basePrice[std::size_t(gi)] / 200 * 100;
    const QString s = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<int>(1, 3)(m_random);
    TaxedLine t = taxedLine(g, qty, m_basePrice[std::size_t(gi)] * 130 / 10000 * 100, s);
    t.line.cbPrice = yuan(unitCost);
    const QList<BillLine> lines{t.line, tillRow(t.amount + t.tax)};
    const int dcode = postBill(13, date, retail::kCustomer, lines);
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, {{ReplayMove::Kind::In, g, s, {}, qty, qty * unitCost}}, retail::kCustomer};
    bill.side = 'R';
    bill.booked[retail::kTill] = -(t.amount + t.tax);
    record(std::move(bill), 13, date, lines);
}

// A row of a live retail sale of the year with units not yet taken back;
// of three times one of batch goods and one of a serial goods when there is one.
Clerk::SourceRow Clerk::retailRowToReturn(const QString& date)
{
    std::vector<SourceRow> rows, batchRows, serialRows;
    for (const PostedBill& p : m_posted) {
        const ReplayBill* bill = p.billstyle == 12 && p.date.left(4) == date.left(4) ? m_replay.bill(p.dcode) : nullptr;
        if (!bill || bill->reversed)
            continue;
        for (std::size_t i = 0; i < bill->moves.size(); ++i)
            if (const ReplayMove& m = bill->moves[i]; m.qty > m_returned[{p.dcode, i}])
                (!m.batch.isEmpty() ? batchRows : !m.serials.isEmpty() ? serialRows : rows).push_back({p.dcode, i});
    }
    const int turn = m_retailReturnTurn++ % 3;
    if (turn == 0 && !batchRows.empty())
        rows = std::move(batchRows);
    else if (turn == 1 && !serialRows.empty())
        rows = std::move(serialRows);
    else
        for (const std::vector<SourceRow>* more : {&batchRows, &serialRows})
            rows.insert(rows.end(), more->begin(), more->end());
    if (rows.empty())
        return {};
    return rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(m_random)];
}

std::size_t Clerk::latestRetailBill() const
{
    for (std::size_t i = m_posted.size(); i-- > 0;)
        if ((m_posted[i].billstyle == 12 || m_posted[i].billstyle == 13) && !m_settled.contains(m_posted[i].dcode))
            return i;
    return m_posted.size();
}

// The retail bill with its first row one less (at least one), each row
// keeping its price, batch, the unit cost it names and the row it takes back; the
// till takes (or pays) the new amount, less the oddment again when the bill
// had one.
Clerk::RetailAgain Clerk::retailAgain(const PostedBill& p) const
{
    RetailAgain again;
    again.moves = m_replay.bill(p.dcode)->moves;
    QList<BillLine> lines;
    QList<test::SecondLine> second;
    std::int64_t taxIncluded = 0;
    bool rounded = false;
    for (const BillLine& l : p.lines) {
        if (l.goods.isEmpty()) {
            rounded = rounded || l.usedType == 6;
            continue;
        }
        ReplayMove& m = again.moves[std::size_t(lines.size())];
        const std::int64_t qty = lines.isEmpty() ? std::max<std::int64_t>(1, m.qty - 1) : m.qty;
        TaxedLine t = taxedLine(l.goods, qty, std::llround(l.price * double(kYuan)), l.store);
        t.line.cbPrice = l.cbPrice;
        t.line.sourceRow = l.sourceRow;
        t.line.batch = l.batch;
        m.qty = qty;
        // A serial goods' row keeps as many of its serials as it keeps units.
        if (!m.serials.isEmpty()) {
            m.serials.clear();
            keepSerials(p.second, m, second);
        }
        if (m.kind == ReplayMove::Kind::In && m.sourceBill == 0)
            m.amount = qty * std::llround(l.cbPrice * double(kYuan));
        lines.append(t.line);
        taxIncluded += t.amount + t.tax;
    }
    const std::int64_t oddment = rounded ? taxIncluded % kYuan : 0;
    lines.append(tillRow(taxIncluded - oddment));
    if (oddment > 0)
        lines.append(oddmentRow(oddment));
    again.till = p.billstyle == 12 ? taxIncluded - oddment : -(taxIncluded - oddment);
    again.lines = lines;
    QVariantList rows;
    for (const BillLine& l : lines)
        rows.append(test::rowPacket(p.billstyle, p.date, p.partner, l));
    again.owner = withSecondRows(test::ownerData(numberedHead(p.billstyle, p.date, p.partner, lines.first().store, {}, p.number), rows,
                                                 QVariantList{p.dcode, p.billstyle, test::kManager, p.date}),
                                 p.billstyle, p.partner, second);
    return again;
}

} // namespace ledra::year
