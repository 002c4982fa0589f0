#pragma once

#include "db/procedures/posting/GoodsFamilies.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

namespace ledra::db {

class Connection;
struct PostedBills;

// A move of a posted bill: the bill and its LineNo (2 x row position + side).
struct MoveKey {
    qint64 dcode;
    int line;
    bool operator<(const MoveKey& o) const { return dcode != o.dcode ? dcode < o.dcode : line < o.line; }
};

struct ReplayRow {
    qint64 id = 0;
    int position = 0; // among all rows of the bill
    CostRow cost;
    qint64 sourceRow = 0;
    Decimal storedCost{0, Decimal::kMoneyScale};
};

struct ReplayBill {
    qint64 dcode = 0;
    qint64 postSeq = 0;
    int billstyle = 0;
    bool red = false;
    qint64 original = 0;
    QList<ReplayRow> rows; // goods rows (of the replayed goods)
    int rowCount = 0;      // all rows
};

// Replays posted goods bills in posting order through the costing rules
// against a stock book, and keeps what they computed: each move by
// (dcode, LineNo), each row's cost and unit cost. The balance check replays
// every bill from the openings; a delete or change replays the bills of
// some goods from the posting order where the history changed.
class BillReplay {
public:
    BillReplay(Connection& c, StockBook& book)
        : m_c(c)
        , m_book(book)
    {
    }

    // Only rows and moves of these goods are replayed (empty: every goods).
    void restrictTo(QSet<QString> goods) { m_goods = std::move(goods); }

    // Replays the posted bills of PostSeq >= fromSeq in order. `refused`
    // hears of a bill the rules refuse (its code, goods and warehouse) or
    // cannot replay (code 0); it answers whether to go on.
    using Refused = std::function<bool(const ReplayBill&, int code, const QString& scid, const QString& ccid)>;
    void run(qint64 fromSeq, const Refused& refused);
    // The same over every posted bill already read (the balance check's
    // one read of the posted bills shared by its parts).
    void run(const PostedBills& posted, const Refused& refused);

    QMap<MoveKey, StockMove> moves;                         // computed moves
    QHash<qint64, Decimal> rowCost, rowUnit, storedRowCost; // by dj_jlid
    QHash<qint64, qint64> billOfRow;                        // dj_jlid -> dcode

private:
    bool wanted(const QString& scid) const { return m_goods.isEmpty() || m_goods.contains(scid); }
    bool replayBill(ReplayBill& bill, const Refused& refused);
    // The moves and row ids of an original bill that was not replayed
    // (posted before fromSeq): as stored.
    void loadOriginal(qint64 dcode);

    Connection& m_c;
    StockBook& m_book;
    QSet<QString> m_goods;
    QHash<qint64, QList<qint64>> m_billRows;
    QHash<qint64, QList<StockMove>> m_billMoves;
};

// A posted goods row as the costing takes it: its goods, stores, partner,
// quantity and amounts, and the cost and unit cost it was stored with.
struct PostedBillRow;
CostRow replayCostRow(const PostedBillRow& p);

// The stock row of a key in the book: a warehouse row, or a partner's
// position (a virtual store's row with its partner).
StockValue& stockRowOf(StockBook& book, const QString& scid, const QString& ccid, const QString& dcid, const QString& batch);

// Adds the opening snapshot (the trade period before "OpenPeriod") of the
// goods to the book (every goods when empty).
void loadOpeningStock(Connection& c, StockBook& book, const QSet<QString>& goods);

// What re-costing forward found: 0, or the refusal of a later bill that
// can no longer be posted (its goods and warehouse).
struct RecostOutcome {
    int code = 0;
    QString scid, ccid;
};

inline constexpr int kRecostShort = -8080;

// After the history of some goods changed at posting order fromSeq (a bill
// of theirs was removed or changed there), replays every later bill of the
// goods - and of the goods that assemblies after it link to them - from
// their state just before fromSeq, rewrites the costs that changed (rows,
// moves; the bill gets Recosted 1 and GXZT + 1) and the maintained stock
// of those goods. The caller holds the write transaction; the goods' pool
// rows are locked here. A later issue that would now go below zero without
// negative stock answers -8080.
RecostOutcome recostForward(Connection& c, const QStringList& goods, qint64 fromSeq, bool negativeStock);

} // namespace ledra::db
