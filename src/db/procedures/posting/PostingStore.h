#pragma once

#include "db/engine/Connection.h"
#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/posting/GoodsAccounts.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/LayerCosting.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ledra::db {

class Connection;

// The account-set values a posting obeys.
struct PostingSettings {
    bool booksOpened = false;        // "iniover" 1
    int costMode = 0;                // "usesamecostmode"
    int jxcPeriod = 1;               // first open trade period
    bool endStateIn = false;         // "EndState" "in": the carry-forward is under way
    QString iniDate;                 // "inidate"
    int currentYear = 0;             // "CurrentYear"
    bool negativeStock = false;      // option 14
    bool serialsInBookStock = false; // option 64: one serial per unit of serial goods
    // Option 98: the warehouse-in 46 and warehouse-out 47 bills are made
    // from purchases and sales, and their rows take from the rows they name.
    bool warehouseBillsTakeRows = false;
    bool linkedToBooks = true; // "JXCAndCW" 0 (the finance side first): posted bills queue voucher entries
};

// The bill types whose rows take quantity from posted rows (Sourcedj_jlid
// > 0, kept in the source row's ToQty): the purchase and sale returns, and
// with option 98 the warehouse-in and warehouse-out bills.
inline bool takesSourceRows(int billstyle, const PostingSettings& s)
{
    return billstyle == 6 || billstyle == 45 || (s.warehouseBillsTakeRows && (billstyle == 46 || billstyle == 47));
}
inline QString sourceTakingTypes(const PostingSettings& s)
{
    return s.warehouseBillsTakeRows ? QStringLiteral("6, 45, 46, 47") : QStringLiteral("6, 45");
}

// What the posting of a new bill looks up besides the settings, read with
// them in one statement: the bill type, the operator, the partner and
// the header's store.
struct BillLookupKeys {
    int billstyle = 0;
    QString operatorId;
    QString dcid;
    QString ccid;
};
struct BillLookups {
    bool typeFound = false;
    int auditOrder = 0;     // Xb_billstyle.AudtgOrder, 0 without the type's row
    QString typeName;       // Xb_billstyle.Name
    int functionOfName = 0; // the lowest B_fuclb.Fuc_no captioned exactly typeName, 0 none
    bool manager = false;   // isManagerOperator's answer
};

enum class RowTable { Draft, Posted }; // cddraft, dly

struct StoredExtras {
    char famB = 'O';
    bool goodsRow = false;
};

struct StoredHead {
    BillHead head;
    QString redNdx;
    qint64 postSeq = 0;
    int gxzt = 0; // the lock counter
};

struct PostedRow {
    qint64 id = 0;
    BillRow row;
    char famB = 'O';
};

struct PostedMove {
    qint64 rowId = 0;
    StockMove move;
};

// Every read and write of the bill and stock tables that bill processing
// makes, as fixed statements with bound values, prepared once per
// connection. Base-data answers are kept for the life of the object (one call).
// What a posting read of a goods (PostingStore::loadGoods).
struct PostingGoods {
    bool exists = false;
    bool deleted = false;
    bool isClass = false;
    int tracking = 0;
    GoodsAccounts accounts;
    // zjPrice and agizj_price as read or last written by the posting
    std::optional<std::pair<qint64, qint64>> lastPurchase;
};

// The goods' pools and warehouse rows as a session's last posting under the
// moving average left them: the values saveBook wrote, or those read.
struct KeptStock {
    struct Pool {
        qint64 id = 0;
        CostPool pool;
    };
    struct Row {
        qint64 id = 0;
        StockValue value;
    };
    QHash<QString, Pool> pools;
    QHash<WarehouseKey, Row> warehouses;
    // Under cost layers: each goods' pool (its id and value) and its layers
    // with stock in a store, by id.
    QHash<QString, std::pair<qint64, StockValue>> layerPools;
    QHash<std::pair<QString, QString>, QList<Layer>> layersInStore;
    qsizetype size() const { return pools.size() + warehouses.size() + layerPools.size() + layersInStore.size(); }
};

// A new bill's settings read (PostingStore::settingsOn), the goods read
// (PostingStore::loadGoods) and the stock rows of a bill under the moving
// average (PostingStore::keepStock), kept with the connection across the
// calls of a session as the voucher writer keeps its settings (ledger::LedgerSettings):
// for as long as the data stamp is the one the last posting left after its
// own rows: on SQLite until another connection commits, or this one changes
// other rows or rolls back. On PostgreSQL, whose stamp cannot tell this
// connection's own writes within a transaction, nothing is kept. Of what they
// answer a posting writes only the goods' last purchase prices, which it
// writes into the goods read as well, and the stock rows, which it writes
// into the kept stock; a posting that wrote stock rows another way keeps
// none of them.
class KeptPostingReads {
public:
    struct Settings {
        PostingSettings settings;
        int period = 0;
        BillLookups lookups;
        std::optional<bool> partnerUsable; // none: the bill names no partner
        std::optional<bool> storeUsable;   // none: the header names no store
    };
    using Goods = QHash<QString, PostingGoods>;
    // The connection's kept reads, new ones when the database may have
    // changed since they were settled.
    static KeptPostingReads& of(Connection& c);
    // Keeps the goods read of a posting and takes the stamp after the
    // posting's own writes (of a call that read through of()). When another
    // reader of the same call found the reads stale after the posting took
    // them (its own writes were there already), nothing is kept.
    // stock: the kept stock the posting held, or none when it may have
    // written stock rows that the kept stock does not show.
    static void settle(Connection& c, std::shared_ptr<Goods> goods, std::shared_ptr<KeptStock> stock);
    const Settings* findSettings(const QString& key) const;
    void keepSettings(const QString& key, Settings answer);
    // The kept goods read; a posting that is given it writes into it.
    const std::shared_ptr<Goods>& goods() const { return m_goods; }
    const std::shared_ptr<KeptStock>& stock() const { return m_stock; }

private:
    static constexpr qsizetype kMaxSettings = 64; // dates, types, partners and stores of a session's recent bills
    static constexpr qsizetype kMaxGoods = 20000;
    static constexpr qsizetype kMaxStockRows = 40000; // pools and warehouse rows
    std::optional<Connection::DataStamp> m_stamp;
    QHash<QString, Settings> m_settings;
    std::shared_ptr<Goods> m_goods = std::make_shared<Goods>();
    std::shared_ptr<KeptStock> m_stock = std::make_shared<KeptStock>();
};

class PostingStore {
public:
    explicit PostingStore(Connection& c)
        : m_c(c)
    {
    }

    PostingSettings settings();
    // The settings, the trade period of date (as periodOf) and the look-ups
    // of a new bill in one read; the partner's and store's usability are
    // kept for partnerUsable and storeUsable.
    PostingSettings settingsOn(const QString& date, int& period, const BillLookupKeys& keys, BillLookups& found);
    // After a new bill's own writes: its settings and goods reads are kept
    // for the session's next calls (KeptPostingReads).
    void keepReadsForNextCall();
    // The trade period of a date (the period calendar, else the calendar
    // months of "CurrentYear"); 0 when the date lies outside the year.
    int periodOf(const QString& date, const PostingSettings& s);
    // The stock as of a date starts from the last period snapshot before
    // the date's period (the openings, period 0, at least): its period, or
    // -1 when there is none; the moves after it up to the date come on top.
    // `table` names the snapshot (the stock rows kc_qm, the partner sides
    // wl_qm, the physical stock sw_qm): each close writes each whole. The
    // stock is found by its rows, not its pools: a pool holds the real
    // stores only, so stock held by partners alone leaves it empty.
    qint64 snapshotPeriodBefore(const QString& date, const char* table = "kc_qm");
    // 0 when a bill of that date may be posted, else its refusal code.
    int gate(const PostingSettings& s, const QString& date, int period);
    int billTypeFunction(int billstyle);
    // The same from the type's row as settingsOn read it.
    int billTypeFunction(const BillLookups& found);

    bool partnerUsable(const QString& dcid);
    bool storeUsable(const QString& ccid);
    // Reads the goods of a bill in one statement for goodsCheck, batchTracked
    // and goodsAccounts: the one read of a posting's goods rows.
    void loadGoods(const QStringList& scids);
    // 0, -6001 (missing, deleted or stopped) or -6003 (a class).
    int goodsCheck(const QString& scid);
    bool batchTracked(const QString& scid);
    // The accounts of the goods' costing class (the voucher queue's lines).
    const GoodsAccounts& goodsAccounts(const QString& scid);
    // "factstocks" "1": the warehouse bills keep physical stock.
    bool physicalStockStarted();

    qint64 insertHead(const BillHead& h);
    // The header of a bill being posted, written once with its final state
    // (h.draft), posting order and voucher queue state.
    qint64 insertPostedHead(const BillHead& h, qint64 postSeq, int vchState);
    qint64 insertHeadRow(const QString& insert, const BillHead& h, const QString& failure);
    void updateHead(qint64 dcode, const BillHead& h);
    std::optional<StoredHead> head(qint64 dcode);
    std::optional<StoredHead> postedHead(qint64 dcode);
    void markDraftPosted(qint64 draft, qint64 posted);
    // The bill a draft was posted to (0: none).
    qint64 postedFrom(qint64 draft);
    void finishPost(qint64 dcode, qint64 postSeq, const Decimal& dTotal);
    void markReversed(qint64 dcode);
    void deleteDraftRows(qint64 dcode);
    // 0 when the posted bill may be changed or removed as far as its rows
    // go; -8146 an invoiced row, -8178 a row taken by a later live bill.
    int changeBlock(qint64 dcode);
    // A row of the posted bill is a source row of a later live bill.
    bool takenByLaterBill(qint64 dcode);
    // The posted bill with its rows, second rows and moves; a draft posted
    // to it no longer points at it.
    void deletePostedBill(qint64 dcode);
    // The rows, second rows and moves of a posted bill (its header stays).
    void deletePostedRows(qint64 dcode);
    // The bill changed: its lock counter moves on.
    void bumpLockValue(qint64 dcode);
    // A draft, its rows and second rows (and its audit marks).
    void deleteDraft(qint64 dcode);

    qint64 insertRow(RowTable table, qint64 dcode, const BillRow& r, const StoredExtras& x);
    // The rows with their extras (one each), in few statements: their ids in order.
    QList<qint64> insertRows(RowTable table, qint64 dcode, const QList<BillRow>& rows, const QList<StoredExtras>& extras);
    void insertDraftSerial(qint64 dcode, const BillSerial& s);
    // The second rows (batch lines, serials) of a draft, in their order.
    QList<BillSerial> draftSerials(qint64 dcode);
    QList<PostedRow> rowsOf(RowTable table, qint64 dcode);
    QList<PostedRow> postedRows(qint64 dcode) { return rowsOf(RowTable::Posted, dcode); }
    // The unit cost of a live posted goods row of that goods.
    std::optional<Decimal> postedRowUnitCost(qint64 rowId, const QString& scid);

    // Locks the goods' pool rows in one order (creating the missing ones)
    // and loads the pools and the warehouse rows the rows will touch.
    StockBook lockAndLoad(const QStringList& goods, const QList<CostRow>& rows);
    StockBook lockAndLoadMoves(const QStringList& goods, const QList<PostedMove>& moves);
    // Under the moving average: loads the partners' positions in the
    // virtual store the rows move (the goods' pool rows locked first).
    void loadPositions(const QString& virtualStore, const QList<CostRow>& rows, StockBook& book);
    // The id of the goods' pool row that lockAndLoad locked.
    qint64 poolId(const QString& scid) const;
    // A pool row read by another statement of a transaction that holds the
    // whole file (SQLite), kept for poolId.
    void notePool(const QString& scid, qint64 id) { m_poolIds.insert(scid, id); }
    // Writes what changed between the loaded and the costed book.
    void saveBook(const StockBook& before, const StockBook& after);
    // On SQLite, for a new bill under the moving average: from here on the
    // pools and warehouse rows are taken from the session's kept stock where
    // it holds them, and what lockAndLoad reads and saveBook writes goes into
    // it, so that the session's next bill finds them there (KeptPostingReads).
    // A posting that does not call this keeps no stock rows.
    void keepStock();
    // The same under cost layers: the pools and layers LayerPosting reads
    // and writes go into the kept stock (keptLayers()).
    void keepLayers();
    KeptStock* keptLayers() const { return m_keepLayers ? m_keptStock.get() : nullptr; }
    // The posting wrote stock rows the kept stock does not show: it keeps none.
    void forgetKeptStock() { m_stockForgotten = true; }

    QList<PostedMove> postedMoves(qint64 dcode);
    // rowIdOf(k) and rowIndexOf(k) give the row id and the bill's row number of move k.
    void writeMoves(qint64 dcode, const BillHead& h, const GoodsFamily& f, qint64 postSeq, const QList<StockMove>& moves,
                    const std::function<qint64(int)>& rowIdOf, const std::function<int(int)>& rowIndexOf, bool red = false);

    // The last purchase (Price.cbprice, the goods' zjPrice and agizj_price)
    // or sale prices (Price.xsprice and agi) of the partner from the goods rows.
    void setLastPrices(const QString& dcid, const QList<BillRow>& rows, bool purchase);
    // After a bill stopped being live: the last prices of the goods and
    // partner from the latest live purchase (or sale) row left, else 0.
    void refreshLastPrices(const QString& scid, const QString& dcid, bool purchase);

    // The quantity of a live posted row not yet taken by later bills
    // (|qty| - |ToQty|), the row locked; none when it is not live.
    std::optional<Decimal> openSourceQuantity(qint64 rowId, const QString& scid);
    // Each source row's ToQty from the live posted rows that take from it.
    void refreshTakenQuantities(const QList<qint64>& sourceRows);

    // The order rows the rows of a bill executed (Sourcedj_jlid < 0).
    QList<qint64> orderRowsOf(qint64 dcode);
    // Each order row's executed quantity from the live posted rows that
    // name it, and each order's completion (every row executed in full).
    void refreshOrderRows(const QList<qint64>& orderRows);
    // An order's completion from its rows; false when there is no such order.
    bool refreshOrderState(qint64 order);

    qint64 insertOrderHead(const BillHead& h);
    int replaceOrder(qint64 dcode, const BillHead& h);
    void insertOrderRow(qint64 dcode, int billstyle, const BillRow& r);

private:
    PostingSettings readSettings(const QString* date, int* period, const BillLookupKeys* keys = nullptr, BillLookups* found = nullptr);
    using GoodsInfo = PostingGoods;
    // The goods read so far, shared with the calls of the session while
    // the kept reads hold (KeptPostingReads).
    QHash<QString, GoodsInfo>& goodsRead();
    const GoodsInfo& goods(const QString& scid);
    // The quantity the live posted rows naming source (a row id, or minus
    // an order row's id) took from it, unsigned.
    qint64 takenQuantity(qint64 source);
    void lockGoods(QStringList goods, StockBook& book);
    void loadWarehouses(const QList<WarehouseKey>& keys, StockBook& book);
    void loadPosition(const PositionKey& key, StockBook& book);

    Connection& m_c;
    // The kept reads of the connection, taken once a call (goodsRead()).
    void takeKeptReads(KeptPostingReads& kept);
    std::shared_ptr<QHash<QString, GoodsInfo>> m_goods; // goodsRead()
    std::shared_ptr<KeptStock> m_keptStock;             // held while the reads are kept
    bool m_keepStock = false;                           // keepStock()
    bool m_keepLayers = false;                          // keepLayers()
    bool m_stockForgotten = false;                      // forgetKeptStock()
    QHash<QString, bool> m_storeUsable;
    std::optional<std::pair<QString, bool>> m_partnerRead; // the partner settingsOn read, and whether it is usable
    QHash<QString, qint64> m_poolIds;
    QHash<WarehouseKey, qint64> m_warehouseIds;
    QHash<PositionKey, qint64> m_positionIds;
};

} // namespace ledra::db
