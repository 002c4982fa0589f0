#include "YearReplay.h"

#include <stdexcept>

namespace ledra::year {

std::int64_t mulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        throw std::logic_error("division by zero in the replay");
    const __int128 n = __int128(a) * b;
    const __int128 d = c;
    __int128 q = n / d;
    const __int128 r = n % d;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absD = d < 0 ? -d : d;
    if (twice >= absD)
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return std::int64_t(q);
}

std::int64_t percentOf(std::int64_t a, int percent)
{
    return mulDivRounded(a, percent, 100);
}

void YearReplay::receive(const QString& goods, const QString& store, std::int64_t qty, std::int64_t amount)
{
    StockFigure& p = m_pools[goods];
    StockFigure& s = m_stores[{goods, store}];
    p.qty += qty;
    p.value += amount;
    s.qty += qty;
    s.value += amount;
}

std::int64_t YearReplay::issue(const QString& goods, const QString& store, std::int64_t qty)
{
    StockFigure& p = m_pools[goods];
    StockFigure& s = m_stores[{goods, store}];
    if (qty > p.qty || qty > s.qty)
        throw std::logic_error("the scenario issued more than the store holds");
    const std::int64_t cost = qty == p.qty ? p.value : mulDivRounded(qty, p.value, p.qty);
    p.qty -= qty;
    p.value -= cost;
    s.qty -= qty;
    s.value -= cost;
    return cost;
}

void YearReplay::transfer(const QString& goods, const QString& from, const QString& to, std::int64_t qty)
{
    const StockFigure& p = m_pools[goods];
    StockFigure& a = m_stores[{goods, from}];
    StockFigure& b = m_stores[{goods, to}];
    if (qty > a.qty)
        throw std::logic_error("the scenario moved more than the store holds");
    const std::int64_t cost = qty == p.qty ? p.value : mulDivRounded(qty, p.value, p.qty);
    a.qty -= qty;
    a.value -= cost;
    b.qty += qty;
    b.value += cost;
}

void YearReplay::returnToSupplier(const QString& goods, const QString& store, std::int64_t qty, std::int64_t amount)
{
    receive(goods, store, -qty, -amount);
}

void YearReplay::returnFromCustomer(const QString& goods, const QString& store, std::int64_t qty, std::int64_t unitCost)
{
    receive(goods, store, qty, qty * unitCost);
}

void YearReplay::merge(const YearReplay& other)
{
    for (const auto& [goods, p] : other.m_pools) {
        m_pools[goods].qty += p.qty;
        m_pools[goods].value += p.value;
    }
    for (const auto& [key, f] : other.m_stores) {
        m_stores[key].qty += f.qty;
        m_stores[key].value += f.value;
    }
    for (const auto& [partner, sides] : other.m_partners) {
        m_partners[partner].first += sides.first;
        m_partners[partner].second += sides.second;
    }
    for (const auto& [account, balance] : other.m_accounts)
        m_accounts[account] += balance;
}

StockFigure YearReplay::pool(const QString& goods) const
{
    const auto it = m_pools.find(goods);
    return it == m_pools.end() ? StockFigure{} : it->second;
}

StockFigure YearReplay::store(const QString& goods, const QString& store) const
{
    const auto it = m_stores.find({goods, store});
    return it == m_stores.end() ? StockFigure{} : it->second;
}

std::int64_t YearReplay::averageUnitCost(const QString& goods) const
{
    const StockFigure p = pool(goods);
    return p.qty > 0 ? mulDivRounded(p.value, 1, p.qty) : 0;
}

std::int64_t YearReplay::stockValue() const
{
    std::int64_t sum = 0;
    for (const auto& [goods, p] : m_pools)
        sum += p.value;
    return sum;
}

} // namespace ledra::year
