/*
 * Keeps a model of warehouse stock by replaying bills: units per goods, store and batch, and the
 * store each serial is in. The rows of a bill become signed stock moves and serial moves, which
 * moveBill applies together or not at all, forwards for a new bill and backwards for one taken
 * back. The bill list is the second record beside these two maps, and the period figures are
 * worked out from it rather than from the current stock. Posting, changing, removing and reversing
 * must therefore keep list and maps in step.
 */
#include "WarehouseReplay.h"

#include <algorithm>

namespace ledra::year {

// Outgoing units are negative. Style 48 yields two moves: 5 units from store A to store B become
// -5 at A and +5 at B, under the same batch.
std::vector<WarehouseReplay::Move> WarehouseReplay::movesOf(int billstyle, const std::vector<Row>& rows)
{
    std::vector<Move> moves;
    for (const Row& r : rows) {
        const bool out = billstyle == 47 || billstyle == 48 || (billstyle == 49 && r.usedType == 1);
        moves.push_back({{r.goods, r.store, r.batch}, out ? -r.units : r.units});
        if (billstyle == 48)
            moves.push_back({{r.goods, r.store2, r.batch}, r.units});
    }
    return moves;
}

// An empty store stands for outside the warehouse: an empty source means the serial comes in, an
// empty target that it leaves.
std::vector<WarehouseReplay::SerialMove> WarehouseReplay::serialMovesOf(int billstyle, const std::vector<Row>& rows)
{
    std::vector<SerialMove> moves;
    for (const Row& r : rows)
        for (const QString& serial : r.serials) {
            if (billstyle == 48)
                moves.push_back({r.goods, serial, r.store, r.store2});
            else if (billstyle == 47 || (billstyle == 49 && r.usedType == 1))
                moves.push_back({r.goods, serial, r.store, {}});
            else
                moves.push_back({r.goods, serial, {}, r.store});
        }
    return moves;
}

bool WarehouseReplay::moveStock(const std::vector<Move>& moves, bool back)
{
    // A new bill's outs are checked before any of its ins; a bill taken
    // back brings its outs back first, so only each key's net counts.
    std::map<Key, std::int64_t> need;
    for (const Move& m : moves) {
        const std::int64_t units = back ? -m.units : m.units;
        if (back || units < 0)
            need[m.key] += units;
    }
    // Every key is checked before the first write, so a refusal leaves m_stock untouched. A
    // missing key counts as zero.
    for (const auto& [key, units] : need) {
        const auto it = m_stock.find(key);
        if ((it == m_stock.end() ? 0 : it->second) + units < 0)
            return false;
    }
    for (const Move& m : moves)
        m_stock[m.key] += back ? -m.units : m.units;
    return true;
}

bool WarehouseReplay::moveSerials(const std::vector<SerialMove>& moves, bool back)
{
    // Works on a copy, so a serial refused halfway leaves m_serials as it was.
    std::map<SerialKey, QString> after = m_serials;
    auto moveOne = [&](const QString& goods, const QString& serial, const QString& from, const QString& to) {
        const auto it = after.find({goods, serial});
        // A serial coming in must not be held yet; one going out must be in exactly the store it
        // leaves.
        if (from.isEmpty() ? it != after.end() : it == after.end() || it->second != from)
            return false;
        if (to.isEmpty())
            after.erase(it);
        else
            after[{goods, serial}] = to;
        return true;
    };
    // Undone last move first: a serial moved A to B and then B to C within one bill can only go
    // back from C.
    if (back) {
        for (auto m = moves.rbegin(); m != moves.rend(); ++m)
            if (!moveOne(m->goods, m->serial, m->to, m->from))
                return false;
    } else {
        for (const SerialMove& m : moves)
            if (!moveOne(m.goods, m.serial, m.from, m.to))
                return false;
    }
    m_serials = std::move(after);
    return true;
}

bool WarehouseReplay::moveBill(int billstyle, const std::vector<Row>& rows, bool back)
{
    // Only the stock needs restoring here, since moveSerials changes nothing when it fails.
    const auto stock = m_stock;
    if (moveStock(movesOf(billstyle, rows), back) && moveSerials(serialMovesOf(billstyle, rows), back))
        return true;
    m_stock = stock;
    return false;
}

bool WarehouseReplay::post(const Bill& bill)
{
    if (!moveBill(bill.billstyle, bill.rows, false))
        return false;
    m_bills.push_back(bill);
    return true;
}

// Null for an unknown bill and for a reversed one, so neither can be removed, changed or reversed
// again.
WarehouseReplay::Bill* WarehouseReplay::live(qint64 dcode)
{
    const auto it = std::find_if(m_bills.begin(), m_bills.end(), [&](const Bill& b) { return b.dcode == dcode; });
    return it == m_bills.end() || it->red != 0 ? nullptr : &*it;
}

const WarehouseReplay::Bill* WarehouseReplay::bill(qint64 dcode) const
{
    const auto it = std::find_if(m_bills.begin(), m_bills.end(), [&](const Bill& b) { return b.dcode == dcode; });
    return it == m_bills.end() ? nullptr : &*it;
}

bool WarehouseReplay::remove(qint64 dcode)
{
    const Bill* b = live(dcode);
    if (!b || !moveBill(b->billstyle, b->rows, true))
        return false;
    m_bills.erase(m_bills.begin() + (b - m_bills.data()));
    return true;
}

// The old rows go back before the new ones are checked. With 2 units left after an outgoing bill
// of 5, a change to 7 passes and one to 8 fails.
bool WarehouseReplay::change(qint64 dcode, const std::vector<Row>& rows)
{
    Bill* b = live(dcode);
    const auto stock = m_stock;
    const auto serials = m_serials;
    if (!b || !moveBill(b->billstyle, b->rows, true))
        return false;
    if (!moveBill(b->billstyle, rows, false)) {
        // The old bill has already been taken back in both maps, so both return to their state
        // before the call.
        m_stock = stock;
        m_serials = serials;
        return false;
    }
    b->rows = rows;
    return true;
}

// Unlike a removed bill, a reversed one stays in the list. The red number must not be 0, which
// marks a live bill.
bool WarehouseReplay::reverse(qint64 dcode, qint64 red, const QString& date)
{
    Bill* b = live(dcode);
    if (!b || !moveBill(b->billstyle, b->rows, true))
        return false;
    b->red = red;
    b->redDate = date;
    return true;
}

std::int64_t WarehouseReplay::held(const QString& goods, const QString& store, const QString& batch) const
{
    const auto it = m_stock.find({goods, store, batch});
    return it == m_stock.end() ? 0 : it->second;
}

std::map<QString, WarehouseReplay::Moved> WarehouseReplay::moved(const QString& from, const QString& to, const QString& store) const
{
    std::map<QString, Moved> out;
    auto add = [&](const QString& date, const Move& m, std::int64_t sign) {
        // Empty bounds are open and both ends count. Dates compare as text, so they must sort that
        // way, year first.
        if ((!from.isEmpty() && date < from) || (!to.isEmpty() && date > to) || (!store.isEmpty() && std::get<1>(m.key) != store))
            return;
        Moved& goods = out[std::get<0>(m.key)];
        (sign * m.units > 0 ? goods.in : goods.out) += sign * m.units;
    };
    for (const Bill& b : m_bills)
        for (const Move& m : movesOf(b.billstyle, b.rows)) {
            add(b.date, m, 1);
            // The reversal counts on its own date with the opposite sign: 5 units out come back as
            // 5 in, and the earlier out stays.
            if (b.red != 0)
                add(b.redDate, m, -1);
        }
    return out;
}

std::int64_t WarehouseReplay::at(const QString& date, const QString& store) const
{
    std::int64_t units = 0;
    // Outs are already negative, so adding them gives the balance at the end of that date.
    for (const auto& [goods, m] : moved({}, date, store))
        units += m.in + m.out;
    return units;
}

std::map<qint64, std::int64_t> WarehouseReplay::billsBetween(int billstyle, const QString& from, const QString& to) const
{
    std::map<qint64, std::int64_t> out;
    for (const Bill& b : m_bills) {
        if (b.billstyle != billstyle)
            continue;
        std::int64_t units = 0;
        for (const Row& r : b.rows)
            units += r.units;
        // Bill and reversal are tested separately, so each falls in the period of its own date.
        // Units are the plain row sums, without the direction of the style.
        if (b.date >= from && b.date <= to)
            out[b.dcode] = units;
        if (b.red != 0 && b.redDate >= from && b.redDate <= to)
            out[b.red] = -units;
    }
    return out;
}

std::map<qint64, std::int64_t> WarehouseReplay::taken(const QString& year) const
{
    std::map<qint64, std::int64_t> out;
    // Reversed bills no longer count as taking from their source rows.
    for (const Bill& b : m_bills)
        if (b.red == 0 && (year.isEmpty() || b.date.left(4) == year))
            for (const Row& r : b.rows)
                if (r.sourceRow != 0)
                    out[r.sourceRow] += r.units;
    return out;
}

void WarehouseReplay::merge(const WarehouseReplay& other)
{
    // Keeps the earlier of the two dates, where an empty one gives way to a set one.
    if (m_takesRowsSince.isEmpty() || (!other.m_takesRowsSince.isEmpty() && other.m_takesRowsSince < m_takesRowsSince))
        m_takesRowsSince = other.m_takesRowsSince;
    m_bills.insert(m_bills.end(), other.m_bills.begin(), other.m_bills.end());
    for (const auto& [key, units] : other.m_stock)
        m_stock[key] += units;
    // insert does not overwrite, so for a serial held by both, this replay's store stays.
    m_serials.insert(other.m_serials.begin(), other.m_serials.end());
}

} // namespace ledra::year
