#pragma once

// The year's own bookkeeping, written apart from the server's engines and
// sharing none of their code: stock quantity and value per goods and store
// under the moving average (one cost pool per goods over the real stores),
// the partners' receivables and payables from the bill stream, and every
// account's balance from the stream of posted voucher lines. Money is in
// units of 0.0001, quantities in whole units.
#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <utility>

namespace ledra::year {

struct StockFigure {
    std::int64_t qty = 0;
    std::int64_t value = 0;
    bool operator==(const StockFigure&) const = default;
};

// round(a * b / c), halves away from zero, without overflow for the year's figures.
std::int64_t mulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c);
// round(a * percent / 100) for a tax at a whole per cent.
std::int64_t percentOf(std::int64_t a, int percent);

class YearReplay {
public:
    // Stock (moving average): in at the row's amount; out at the pool's
    // average (all of the pool takes its whole value); a transfer moves the
    // issued cost between stores and leaves the pool alone; a purchase
    // return leaves at its own amount; a sales return comes in at the
    // given unit cost (scale 4) times the quantity.
    void receive(const QString& goods, const QString& store, std::int64_t qty, std::int64_t amount);
    std::int64_t issue(const QString& goods, const QString& store, std::int64_t qty); // the cost issued
    void transfer(const QString& goods, const QString& from, const QString& to, std::int64_t qty);
    void returnToSupplier(const QString& goods, const QString& store, std::int64_t qty, std::int64_t amount);
    void returnFromCustomer(const QString& goods, const QString& store, std::int64_t qty, std::int64_t unitCost);

    // Partners: R receivable, P payable.
    void receivable(const QString& partner, std::int64_t delta) { m_partners[partner].first += delta; }
    void payable(const QString& partner, std::int64_t delta) { m_partners[partner].second += delta; }

    // A posted voucher line (debit and credit in money units).
    void postLine(const QString& account, std::int64_t debit, std::int64_t credit) { m_accounts[account] += debit - credit; }

    // Adds another replay's figures (a parallel session's, of other goods).
    void merge(const YearReplay& other);

    StockFigure pool(const QString& goods) const;
    StockFigure store(const QString& goods, const QString& store) const;
    // The average unit cost (scale 4) of the goods' pool, 0 when it is empty.
    std::int64_t averageUnitCost(const QString& goods) const;
    const std::map<std::pair<QString, QString>, StockFigure>& stores() const { return m_stores; }
    const std::map<QString, StockFigure>& pools() const { return m_pools; }
    const std::map<QString, std::pair<std::int64_t, std::int64_t>>& partners() const { return m_partners; }
    // Debit less credit of each account that has any line, from the first line on.
    const std::map<QString, std::int64_t>& accounts() const { return m_accounts; }
    std::int64_t stockValue() const;

private:
    std::map<QString, StockFigure> m_pools;
    std::map<std::pair<QString, QString>, StockFigure> m_stores;
    std::map<QString, std::pair<std::int64_t, std::int64_t>> m_partners;
    std::map<QString, std::int64_t> m_accounts;
};

} // namespace ledra::year
