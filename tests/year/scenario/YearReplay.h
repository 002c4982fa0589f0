#pragma once

// The year's own bookkeeping, written apart from the server's engines and
// sharing none of their code: stock quantity and value per goods and store
// under the moving average (one cost pool per goods over the real stores),
// the partners' receivables and payables from the bill stream, and every
// account's balance (per accounting period too) from the vouchers as the
// replay books them (BillBooks.h; the server's posted lines for the rest). Money is in
// units of 0.0001, quantities in whole units.
//
// The stock is a replay of the bills in posting order: a bill changed in
// place, deleted or reversed makes the replay cost every later bill again,
// as the books re-cost the later bills (from a kept stock before the bill:
// the same figures as from the first one).
#include "LayerReplay.h"
#include "OpeningIssues.h"
#include "WarehouseReplay.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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

// A voucher line as the rule of the books' vouchers sees it.
struct FenLine {
    QString account;
    std::int64_t debit = 0, credit = 0;
    bool operator==(const FenLine&) const = default;
};
// The rule the books make their vouchers by, from lines of four places
// (the replay's own writing of it): every line rounded to whole fen
// (100 units), halves away from zero; the difference that leaves between
// the sides on the last line of the side with more lines (debit when both
// have as many); a line that comes to nothing dropped; unbalanced lines as
// they are.
std::vector<FenLine> inFen(std::vector<FenLine> lines);

// One stock move of a bill as the replay costs it (qty > 0 always).
struct ReplayMove {
    enum class Kind {
        In,         // in at `amount` (qty 0: a value move, a fee's share)
        OutAt,      // out at `amount` (a purchase return)
        Out,        // out at the pool's average: all of the pool takes its whole value
        Transfer,   // out of `store` at the average into `to`; the pool stays
                    // (a transfer at price: `amount` its row's total, which
                    // under cost layers comes in instead of the cost)
        AssemblyIn, // in at the cost of the bill's moves out before it
        // The bill's partner's position in the virtual store `to` (goods
        // shipped or consigned out): a stock of its own outside the pool.
        Ship,     // out of `store` at the pool's average into the position
        ShipBack, // out of the position at its average back into `store` and the pool
        Settle,   // out of the position at its average (sold)
        // Into the partner's position `to` at `amount`: goods consigned in
        // (the store's side is a move In beside it), or with qty 0 a price
        // adjustment of the position's value (amount signed).
        IntoPosition,
    };
    Kind kind = Kind::In;
    QString goods, store, to;
    std::int64_t qty = 0;
    std::int64_t amount = 0;
    QString batch; // a batch goods' batch ('' none): its stock row in the store
    // Under cost layers, where a move out takes from first: the layers the
    // move sourceMove of the bill sourceBill brought in (a return of that
    // row), then the layers of unitCost (scale 8, 0 none), then the oldest.
    std::int64_t unitCost = 0;
    qint64 sourceBill = 0;
    std::size_t sourceMove = 0;
    // A serial goods' serials of the move, one a unit: where they go as
    // the goods go (in: into `store`; out: from it; a transfer or a
    // shipment: from `store` to `to`; back from a position: to `store`).
    QStringList serials;
};

// A row of a bill as its voucher sees it: a goods row (the bill's goods
// rows are its moves, in order) at its amount before tax and its tax, or
// a money row (usedType 2; 6 an oddment) of `amount` on `account`.
struct BookRow {
    QString account; // '' a goods row
    std::int64_t amount = 0, tax = 0;
    int usedType = 1;
    bool operator==(const BookRow&) const = default;
};

// Goods sent out for processing (168), back unused (169) and received
// processed (163): their cost is booked on the outsourcing account.
inline bool outsourcedProcessing(int billstyle)
{
    return billstyle == 163 || billstyle == 168 || billstyle == 169;
}

// A posted bill: its moves (a reversal's are its original's, negated at
// the cost they had) and what it moved on its partner.
struct ReplayBill {
    qint64 key = 0; // the server's bill code
    std::vector<ReplayMove> moves;
    QString partner;
    std::int64_t receivable = 0, payable = 0;
    // What it moved of the partner's goods shipped (F) and consigned out
    // (W), at their tax-included price.
    std::int64_t shipped = 0, consigned = 0;
    // The goods from partners: what it moved of the supplier's goods
    // consigned in at price (T); what it books on the accounts the month
    // check ties to the bills (a settlement of consigned-in goods its
    // amount before tax on their account, an outsourced processing fee its
    // shares on the processing account); and whether its stock moves have
    // no voucher line on the stock or position accounts (consignment in and
    // its return, price adjustments, outsourced processing fees), so that
    // the ties of those accounts leave them out.
    std::int64_t consignedIn = 0;
    std::map<QString, std::int64_t> booked;
    bool offBooks = false;
    // An open item of the partner ledger on its side ('R' a sale or its
    // return, 'P' a purchase or its return; 0 none): open is what the bill
    // moved on that side less what receipts and payments settled of it.
    char side = 0;
    std::int64_t settled = 0;
    qint64 reverses = 0;             // a reversal: its original's key
    bool reversed = false;           // an original that was reversed
    std::vector<std::int64_t> costs; // as costed: each move's cost
    // What its voucher is made of (BillBooks.h): its type, the accounting
    // period of its date and its rows (a reversal: its original's).
    int billstyle = 0;
    int period = 0;
    std::vector<BookRow> rows;
    std::int64_t open() const { return (side == 'R' ? receivable : side == 'P' ? payable : 0) - settled; }
};

// The replay's bills in posting order. A copy of the replay (the trial of
// an edit) shares the bills with the one it was copied from until either
// changes one of them: a copy costs a pointer a bill, not the bills, so
// that the year's trials do not grow with the square of its size. A bill
// reached through a mutable iterator is its own copy from then on.
class ReplayBills {
public:
    template <bool Const> class Iterator {
    public:
        using List = std::conditional_t<Const, const ReplayBills, ReplayBills>;
        using Bill = std::conditional_t<Const, const ReplayBill, ReplayBill>;
        using iterator_category = std::forward_iterator_tag;
        using value_type = ReplayBill;
        using difference_type = std::ptrdiff_t;
        using pointer = Bill*;
        using reference = Bill&;
        Iterator() = default;
        Iterator(List* list, std::size_t at)
            : m_list(list)
            , m_at(at)
        {
        }
        reference operator*() const
        {
            if constexpr (Const)
                return m_list->at(m_at);
            else
                return m_list->own(m_at);
        }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        template <bool C> bool operator==(const Iterator<C>& other) const { return m_at == other.index(); }
        std::size_t index() const { return m_at; }

    private:
        List* m_list = nullptr;
        std::size_t m_at = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    // Reading goes through the const iterators (a range-for over the bills
    // copies none); at() and own() are the one way to a bill to change.
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    std::size_t size() const { return m_bills.size(); }
    const ReplayBill& at(std::size_t i) const { return *m_bills[i]; }
    // The bill at i, copied first when another replay shares it.
    ReplayBill& own(std::size_t i)
    {
        if (m_bills[i].use_count() > 1)
            m_bills[i] = std::make_shared<ReplayBill>(*m_bills[i]);
        return *m_bills[i];
    }
    iterator mutableAt(std::size_t i) { return {this, i}; }
    // The first bill of that code (size() when none).
    std::size_t indexOf(qint64 key) const
    {
        for (std::size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] == key)
                return i;
        return size();
    }
    void push_back(ReplayBill bill)
    {
        m_keys.push_back(bill.key);
        m_bills.push_back(std::make_shared<ReplayBill>(std::move(bill)));
    }
    // Shares the other list's bills at the end of this one.
    void append(const ReplayBills& other)
    {
        m_keys.insert(m_keys.end(), other.m_keys.begin(), other.m_keys.end());
        m_bills.insert(m_bills.end(), other.m_bills.begin(), other.m_bills.end());
    }
    // Takes the bill at i out of the order, and puts one back at i.
    std::shared_ptr<ReplayBill> take(std::size_t i)
    {
        std::shared_ptr<ReplayBill> bill = std::move(m_bills[i]);
        m_keys.erase(m_keys.begin() + std::ptrdiff_t(i));
        m_bills.erase(m_bills.begin() + std::ptrdiff_t(i));
        return bill;
    }
    void put(std::size_t i, std::shared_ptr<ReplayBill> bill)
    {
        m_keys.insert(m_keys.begin() + std::ptrdiff_t(i), bill->key);
        m_bills.insert(m_bills.begin() + std::ptrdiff_t(i), std::move(bill));
    }
    void clear()
    {
        m_keys.clear();
        m_bills.clear();
    }

private:
    std::vector<std::shared_ptr<ReplayBill>> m_bills;
    std::vector<qint64> m_keys; // the bills' codes, to find one without reading the bills
};

class YearReplay {
public:
    // The bill at the end of the posting order. False when the stock would
    // not hold it (a store or pool short, a pool with stock left at a
    // negative value): then nothing changes.
    bool post(ReplayBill bill);
    // The bill changed in place (its posting order kept), deleted, or
    // reversed by the new bill `red` at the end of the order; the stock
    // costed again from the first bill. False, and nothing changes, when
    // some bill would not hold then.
    bool change(qint64 key, std::vector<ReplayMove> moves, std::int64_t receivable, std::int64_t payable);
    bool remove(qint64 key);
    // What the bill books on an account the month check ties to it, set anew (a changed fee).
    void setBooked(qint64 key, const QString& account, std::int64_t amount);
    bool reverse(qint64 key, qint64 red, int period = 0);
    // The bill's rows anew (a change).
    void setRows(qint64 key, std::vector<BookRow> rows);
    const ReplayBill* bill(qint64 key) const;
    // The year's bills in posting order.
    const ReplayBills& bills() const { return m_bills; }
    // The year closed: its bills go (the books take the stock and the
    // partners' balances as the new year's openings, without the bills),
    // and the stock they made is where a replay of the new year starts.
    void closeYear();
    // A receipt or payment settles `amount` of the bill.
    void settle(qint64 key, std::int64_t amount);
    // The partner's bills on a side that may be settled (neither reversed
    // nor reversals, something open), in posting order: (key, open).
    std::vector<std::pair<qint64, std::int64_t>> settleable(const QString& partner, char side) const;
    // The partner's open items: key -> open (rows of 0 left out).
    std::map<qint64, std::int64_t> openItems(const QString& partner) const;

    // A posted voucher line (debit and credit in money units) of the
    // accounting period `period` of the current year; `partner` the line's
    // partner ('' none), kept per account as the auxiliary books keep it.
    void postLine(const QString& account, std::int64_t debit, std::int64_t credit, int period, const QString& partner = {})
    {
        m_accounts[account] += debit - credit;
        m_periodMoves[{account, period}] += debit - credit;
        if (!partner.isEmpty())
            m_partnerPeriodMoves[{account, partner, period}] += debit - credit;
    }
    // The current year's debit less credit per (account, partner, period),
    // and each (account, partner)'s balance when the year began.
    using PartnerPeriodKey = std::tuple<QString, QString, int>;
    const std::map<PartnerPeriodKey, std::int64_t>& partnerPeriodMoves() const { return m_partnerPeriodMoves; }
    const std::map<std::pair<QString, QString>, std::int64_t>& partnerYearOpenings() const { return m_partnerYearOpenings; }
    // The current year's debit less credit per (account, period), and each
    // account's balance when the year began.
    const std::map<std::pair<QString, int>, std::int64_t>& periodMoves() const { return m_periodMoves; }
    const std::map<QString, std::int64_t>& yearOpenings() const { return m_yearOpenings; }
    // The other replay's account balances, period moves, openings and the
    // vouchers' rounding (the sessions' books kept from month to month while
    // their bills merge anew).
    void takeBooksOf(const YearReplay& other)
    {
        m_accounts = other.m_accounts;
        m_periodMoves = other.m_periodMoves;
        m_yearOpenings = other.m_yearOpenings;
        m_partnerPeriodMoves = other.m_partnerPeriodMoves;
        m_partnerYearOpenings = other.m_partnerYearOpenings;
        m_rounding = other.m_rounding;
        m_roundingBound = other.m_roundingBound;
    }
    // The books' vouchers are in whole fen while the bills keep four places:
    // what a voucher's rounding put on an account beyond the figures it was
    // made of (a bill's voucher against its queue entry), and how far a
    // voucher's line may lie from a figure the replay does not see (the
    // cost carry-forward's: the rule's bound for a line of that voucher).
    // The ties of the accounts to the bills allow for both.
    void addRounding(const QString& account, std::int64_t amount) { m_rounding[account] += amount; }
    void allowRounding(const QString& account, std::int64_t bound) { m_roundingBound[account] += bound; }
    // The account's balance less its rounding, and whether it is the bills' figure within the bound.
    std::int64_t tiedBalance(const QString& account) const;
    bool ties(const QString& account, std::int64_t bills) const;

    // Adds another replay's figures (a parallel session's, of other goods).
    void merge(const YearReplay& other);

    StockFigure pool(const QString& goods) const;
    StockFigure store(const QString& goods, const QString& store) const;
    // The average unit cost (scale 4) of the goods' pool, 0 when it is empty.
    std::int64_t averageUnitCost(const QString& goods) const;
    const std::map<std::pair<QString, QString>, StockFigure>& stores() const { return m_stores; }
    const std::map<QString, StockFigure>& pools() const { return m_pools; }
    // The batch goods' stock per batch: (goods, store, batch) -> figure.
    using BatchKey = std::tuple<QString, QString, QString>;
    const std::map<BatchKey, StockFigure>& batches() const { return m_batches; }
    // The partners' positions: (goods, virtual store, partner) -> figure.
    using PositionKey = std::tuple<QString, QString, QString>;
    const std::map<PositionKey, StockFigure>& positions() const { return m_positions; }
    StockFigure position(const QString& goods, const QString& virtualStore, const QString& partner) const;
    // The value of every position in one virtual store.
    std::int64_t positionValue(const QString& virtualStore) const;
    // Shipped (F) and consigned out (W) at price per partner.
    const std::map<QString, std::pair<std::int64_t, std::int64_t>>& atPrice() const { return m_atPrice; }
    // Consigned in at price (T) per partner.
    const std::map<QString, std::int64_t>& consignedInAtPrice() const { return m_consignedIn; }
    // The value the off-books bills moved into the pools (store '') or
    // into the positions of a virtual store, less what they took out.
    std::int64_t offBooksValue(const QString& virtualStore) const;
    // What the bills booked on an account the month check ties to them.
    std::int64_t booked(const QString& account) const;
    // Receivable and payable per partner.
    const std::map<QString, std::pair<std::int64_t, std::int64_t>>& partners() const { return m_partners; }
    // Debit less credit of each account that has any line, from the first line on.
    const std::map<QString, std::int64_t>& accounts() const { return m_accounts; }
    std::int64_t stockValue() const;
    // The batch goods' positions per batch: (goods, virtual store,
    // partner/batch) -> figure; a batch position costs out at its own average.
    const std::map<PositionKey, StockFigure>& batchPositions() const { return m_batchPositions; }
    // The serials in stock: (goods, serial) -> store (a virtual store for
    // a position's serials).
    using SerialKey = std::pair<QString, QString>;
    const std::map<SerialKey, QString>& serials() const { return m_serials; }
    // The same as stock rows: (goods, store, serial) -> one unit.
    std::map<BatchKey, StockFigure> serialStock() const;

    // A company costed by layers (LayerReplay), from its first bill on,
    // taking them oldest or newest first: a change or delete takes the
    // bill's moves back off their own layers and re-costs nothing.
    void useLayers(LayerOrder order = LayerOrder::OldestFirst);
    const LayerReplay* layers() const { return m_layers ? &*m_layers : nullptr; }

    // The warehouse's own stock (the warehouse bills 46-49, quantities only,
    // apart from the book stock); no bill of the book stock moves it, so it
    // is kept as the bills go.
    WarehouseReplay& warehouse()
    {
        if (m_warehouse.use_count() > 1)
            m_warehouse = std::make_shared<WarehouseReplay>(*m_warehouse);
        return *m_warehouse;
    }
    const WarehouseReplay& warehouse() const { return *m_warehouse; }

    // The opening production issues 170 / 171 kept (never posted, moving
    // nothing): the clerk's, by code; drafts stay across the year close.
    KeptIssues& keptIssues() { return m_keptIssues; }
    const KeptIssues& keptIssues() const { return m_keptIssues; }

private:
    bool applyLayered(ReplayBill& bill);
    bool changeLayered(qint64 key, std::vector<ReplayMove> moves, std::int64_t receivable, std::int64_t payable);
    bool undoLayered(qint64 key);
    void bookPiece(const LayerPiece& p);
    std::optional<LayerReplay> m_layers;
    // A position's stock row: the batch position for a batch goods.
    StockFigure positionOf(const PositionKey& key, const QString& batch) const;
    bool batchHolds(const QString& goods, const QString& store, const QString& batch) const;
    // Moves the serials from one store to another ('' from: into stock,
    // '' to: out of it); false when a serial is not where the move takes it from.
    bool moveSerials(const QString& goods, const QStringList& serials, const QString& from, const QString& to);
    // Whether the bill's serials can go back where they came from as the
    // stock stands (a change takes them back before it moves them again:
    // a received serial must still be in its store, an issued one out of stock).
    bool serialsGoBack(const ReplayBill& bill) const;
    // The serials of a bill's moves where the moves take them (back: where
    // they came from, the last move first); false when one is not there.
    bool moveSerialsOf(const std::vector<ReplayMove>& moves, bool back);

    bool apply(ReplayBill& bill);
    void move(const QString& goods, const QString& store, std::int64_t qty, std::int64_t value, bool pool, const QString& batch = {});
    bool holds(const QString& goods, const QString& store) const;
    bool positionHolds(const PositionKey& key, const QString& batch = {}) const;
    static bool positionHolds(const PositionKey& key, const std::map<PositionKey, StockFigure>& in);
    static PositionKey batchPositionKey(const PositionKey& key, const QString& batch);
    // Where a move's serials go: (from, to); reversed for a reversal.
    static std::pair<QString, QString> serialWay(const ReplayMove& m, bool reversed);
    void movePosition(const PositionKey& key, std::int64_t qty, std::int64_t value, const QString& batch = {});
    void bookSides(const ReplayBill& bill, int sign);
    ReplayBills::iterator find(qint64 key);
    // The stock as it stood before a bill of the order (its index), kept
    // every kCheckpointBills bills: a change or delete costs the bills again
    // from the latest one before the bill it edits, not from the first.
    struct Stock {
        std::map<QString, StockFigure> pools;
        std::map<std::pair<QString, QString>, StockFigure> stores;
        std::map<BatchKey, StockFigure> batches;
        std::map<PositionKey, StockFigure> positions, batchPositions;
        std::map<SerialKey, QString> serials;
    };
    static constexpr std::size_t kCheckpointBills = 128;
    // The stock as it stands kept as the one before bill `before` (every kCheckpointBills).
    void keepCheckpoint(std::size_t before);
    // Every bill from the latest checkpoint at or before `from` costed again;
    // the checkpoints after `from` go (they no longer hold).
    bool replayFrom(std::size_t from);

    // What apply changed of the stock while a bill is posted, each key's
    // figure before (none: not there), to put back when the bill does not hold.
    template <class Key, class Value> using Kept = std::vector<std::pair<Key, std::optional<Value>>>;
    struct Undo {
        Kept<QString, StockFigure> pools;
        Kept<std::pair<QString, QString>, StockFigure> stores;
        Kept<BatchKey, StockFigure> batches;
        Kept<PositionKey, StockFigure> positions, batchPositions;
        Kept<SerialKey, QString> serials;
    };
    std::optional<Undo> m_undo;
    template <class Map>
    void keepBefore(const Map& map, const typename Map::key_type& key, Kept<typename Map::key_type, typename Map::mapped_type> Undo::*kept)
    {
        if (!m_undo)
            return;
        const auto it = map.find(key);
        ((*m_undo).*kept).emplace_back(key, it == map.end() ? std::nullopt : std::optional(it->second));
    }

    ReplayBills m_bills; // in posting order
    std::vector<std::pair<std::size_t, std::shared_ptr<const Stock>>> m_checkpoints;
    std::map<QString, StockFigure> m_openingPools;
    std::map<std::pair<QString, QString>, StockFigure> m_openingStores;
    std::map<QString, StockFigure> m_pools;
    std::map<std::pair<QString, QString>, StockFigure> m_stores;
    std::map<BatchKey, StockFigure> m_openingBatches;
    std::map<BatchKey, StockFigure> m_batches;
    std::map<PositionKey, StockFigure> m_openingPositions;
    std::map<PositionKey, StockFigure> m_positions;
    std::map<PositionKey, StockFigure> m_openingBatchPositions;
    std::map<PositionKey, StockFigure> m_batchPositions;
    std::map<SerialKey, QString> m_openingSerials;
    std::map<SerialKey, QString> m_serials;
    std::map<QString, std::pair<std::int64_t, std::int64_t>> m_atPrice;
    std::map<QString, std::int64_t> m_consignedIn;
    std::map<QString, std::int64_t> m_openingOffBooks; // the years before, per store ('' the pools)
    std::map<QString, std::int64_t> m_openingBooked;
    std::map<QString, std::pair<std::int64_t, std::int64_t>> m_partners;
    std::map<QString, std::int64_t> m_accounts;
    std::map<std::pair<QString, int>, std::int64_t> m_periodMoves;
    std::map<QString, std::int64_t> m_yearOpenings;
    std::map<PartnerPeriodKey, std::int64_t> m_partnerPeriodMoves;
    std::map<std::pair<QString, QString>, std::int64_t> m_partnerYearOpenings;
    std::map<QString, std::int64_t> m_rounding, m_roundingBound;
    // Shared with the replay's copies (the trials of the edits, which do
    // not change it) until one of them changes it.
    std::shared_ptr<WarehouseReplay> m_warehouse = std::make_shared<WarehouseReplay>();
    KeptIssues m_keptIssues;
};

} // namespace ledra::year
