/*
 * Posts and takes back a bill's serials in book stock (xb_xlhno), and its quantities and serials
 * in physical stock (sw_kc, sw_mx, sw_kc_xlh). Posting turns a bill row into a from/to way by its
 * goods family; one shared walker moves the serial lines through a callback and then saves them in
 * D_djxlh. Undoing reads the saved lines and the bill's dly rows and runs the ways with their ends
 * swapped, so both must still exist at that point. In physical stock quantities go first, as
 * serials hang on the sw_kc rows. A refusal comes back as a code, and nothing here takes back
 * writes made before it.
 */
#include "db/procedures/posting/SerialAndPhysicalStock.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/RowGroups.h"
#include "db/procedures/posting/PhysicalStockOpening.h"

#include <QtCore/QSet>

#include <algorithm>
#include <functional>

namespace ledra::db {
namespace {

// Quantities are stored as integers at this scale: unitsAt(Q) writes them and Decimal(raw, Q)
// reads them back, so both sides must use the same scale.
constexpr int Q = Decimal::kQuantityScale;
using Moves = GoodsFamily::Moves;

// Where a serial of the row goes: from which store, to which ('' none).
// A transfer's in-side lines (tag 1) repeat its out-side serials.
std::pair<QString, QString> serialWay(const GoodsFamily& f, const BillRow& r, int tag)
{
    // A family without a virtual store gives an empty name here. Ship then has no target, so the
    // serial leaves book stock altogether, and ShipBack enters it anew instead of moving it.
    const QString virtualStore = f.virtualStore ? QString::fromLatin1(f.virtualStore) : QString();
    switch (f.moves) {
    case Moves::In:
    case Moves::ConsignIn:
        return {QString(), r.ccid};
    case Moves::Out:
    case Moves::ConsignBack:
        return {r.ccid, QString()};
    case Moves::Assembly:
        // One assembly bill holds both directions: rows with usedType 1 give their serials up, the
        // others bring theirs in.
        return r.usedType == 1 ? std::pair(r.ccid, QString()) : std::pair(QString(), r.ccid);
    case Moves::Transfer:
        return tag == 1 ? std::pair(QString(), QString()) : std::pair(r.ccid, r.ccid2);
    case Moves::Ship:
        return {r.ccid, virtualStore};
    case Moves::ShipBack:
        return {virtualStore, r.ccid};
    case Moves::Settle:
        return {virtualStore, QString()};
    default:
        // Two empty ends, which moveSerial takes as nothing to do.
        return {};
    }
}

bool serialGoods(Connection& c, const QString& scid)
{
    // The value 2 in hz_pz marks serial goods. openPhysicalStock tests the same value inside its
    // SQL, so the two must change together.
    BoundQuery q(c, QStringLiteral("SELECT hz_pz FROM gtion WHERE dataid = :s"));
    return q.bind(QStringLiteral("s"), scid).exec().scalar().toInt() == 2;
}

// Where the serial is in book stock now ('' when it is not).
std::optional<QString> serialStore(Connection& c, const QString& scid, const QString& serial)
{
    // Goods and serial together are taken to name one row, so a serial number may occur again
    // under other goods.
    BoundQuery q(c, QStringLiteral("SELECT ccid FROM xb_xlhno WHERE scid = :s AND xlh_no = :x"));
    q.bind(QStringLiteral("s"), scid).bind(QStringLiteral("x"), serial).exec();
    if (!q.next())
        return std::nullopt;
    // A row found with an empty ccid still counts as in stock; only the empty optional means that
    // the serial is absent.
    return q.value(0).toString();
}

// Moves one serial from -> to (either may be empty); the refusal code or 0.
int moveSerial(Connection& c, const QString& scid, const QString& serial, const QString& from, const QString& to, int notThere, int already)
{
    if (from.isEmpty() && to.isEmpty())
        return 0;
    const std::optional<QString> now = serialStore(c, scid, serial);
    // An empty optional compares unequal to any store, so this one test refuses both a serial that
    // is absent and one that lies in another store.
    if (!from.isEmpty() && now != from)
        return notThere;
    if (from.isEmpty() && now)
        return already;
    // At least one end is set here. Leaving for nowhere deletes the row, coming from nowhere
    // inserts it, and store to store updates it: a transfer from A to B keeps the row and changes
    // its ccid.
    if (to.isEmpty())
        BoundQuery(c, QStringLiteral("DELETE FROM xb_xlhno WHERE scid = :s AND xlh_no = :x"))
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("x"), serial)
            .exec();
    else if (from.isEmpty())
        BoundQuery(c, QStringLiteral("INSERT INTO xb_xlhno (scid, xlh_no, ccid) VALUES (:s, :x, :c)"))
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("x"), serial)
            .bind(QStringLiteral("c"), to)
            .exec();
    else
        BoundQuery(c, QStringLiteral("UPDATE xb_xlhno SET ccid = :c WHERE scid = :s AND xlh_no = :x"))
            .bind(QStringLiteral("c"), to)
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("x"), serial)
            .exec();
    return 0;
}

// The second rows a bill keeps (D_djxlh), gathered in their order and
// written together.
class KeptLines {
public:
    // `row` is the index of the line's bill row, or -1 when no row matched. `qty` is passed apart
    // from the line because serial lines are kept as one unit and reversals negated.
    void add(int row, const BillSerial& l, const Decimal& qty) { m_lines.append({row, l, qty}); }
    void write(Connection& c, qint64 dcode)
    {
        // Built once and used for every bill. The column list and the values streamed below must
        // stay in the same order, since they are matched by position alone.
        static const ledger::MultiRowInsert insert(
            QStringLiteral("D_djxlh"),
            QStringLiteral("dcode, billstyle, VC_lno, scid, dcid, ccid, zcid, ddataid, xlh_no, KC_SP_BH, KC_SC_RQ, tag, QTY, usedtype")
                .split(QStringLiteral(", ")),
            QString());
        insertRows(c, insert, m_lines.size(), [&](RowBinder& b, qsizetype i) {
            const auto& [row, l, qty] = m_lines[i];
            b << dcode << l.billstyle << row << l.scid << l.dcid << l.ccid << l.zcid << l.ddataid << l.xlhNo << l.spPh << l.scRq << l.tag
              << qty.unitsAt(Q) << l.usedType;
        });
        // Emptied so that a second write cannot store the same lines again.
        m_lines.clear();
    }

private:
    struct Line {
        int row;
        BillSerial line;
        Decimal qty;
    };
    QList<Line> m_lines;
};

// The first row agreeing in goods, usedType and store is taken, and -1 means none. A line without
// a store fits on goods and usedType alone; ccid2 is tried too, so that a line naming the
// receiving store of a transfer still finds its row.
int rowOfLine(const QList<BillRow>& rows, const BillSerial& l)
{
    for (int i = 0; i < rows.size(); ++i) {
        const BillRow& r = rows[i];
        if (r.scid == l.scid && r.usedType == l.usedType && (l.ccid.isEmpty() || l.ccid == r.ccid || l.ccid == r.ccid2))
            return i;
    }
    return -1;
}

} // namespace

namespace {

// Moves one serial line of a row: the refusal, and whether it moved.
using SerialMove = std::function<StockRefusal(const BillSerial& line, const BillRow& row, bool& moved)>;

// The second rows of a bill: every line kept in D_djxlh (a serial's as one
// unit); the serials of serial goods moved by `move`, twice in one bill
// -6023; with oneSerialPerUnit a serial goods row needs one per unit (-6012).
StockRefusal moveSerialLines(Connection& c, qint64 dcode, const GoodsFamily& f, const QList<BillRow>& rows, const QList<BillSerial>& lines,
                             bool oneSerialPerUnit, const SerialMove& move)
{
    QSet<QString> seen;
    // Counts the moved serials by row index, for the check of one serial per unit at the end.
    QHash<int, int> serialsOfRow;
    // Remembers the answer per goods, so that many serials of the same goods ask gtion once.
    QHash<QString, bool> isSerialGoods;
    KeptLines kept; // written when every line moved (a refusal keeps nothing)
    for (const BillSerial& l : lines) {
        // Lines without goods and lines of a fee group are neither moved nor kept.
        if (l.scid.isEmpty() || l.feeGroup > 0)
            continue;
        const int row = rowOfLine(rows, l);
        // A line without a serial carries plain quantity: it is kept as it stands and takes no
        // part in the serial checks.
        if (l.xlhNo.isEmpty()) {
            kept.add(row, l, l.qty);
            continue;
        }
        if (!isSerialGoods.contains(l.scid))
            isSerialGoods.insert(l.scid, serialGoods(c, l.scid));
        // A serial that fits no row, or belongs to goods not kept by serial, is recorded but not
        // moved, and it is not tested for being listed twice.
        if (row < 0 || !isSerialGoods.value(l.scid)) {
            kept.add(row, l, Decimal(100000000, Q));
            continue;
        }
        // The tag is part of the key because a transfer may list one serial on both sides, which
        // is no duplicate. The separator keeps the parts apart: goods "A1" with tag 2 cannot run
        // together with goods "A" and tag 12.
        const QString key = l.scid + u'\x1f' + QString::number(l.tag) + u'\x1f' + l.xlhNo;
        if (seen.contains(key))
            return {serialcode::kTwiceInBill, l.scid, rows[row].ccid};
        seen.insert(key);
        bool moved = false;
        if (const StockRefusal r = move(l, rows[row], moved); r.code != 0)
            return r;
        // Only lines that moved count. In book stock a transfer's tag-1 line moves nothing, so its
        // serial is counted once for the row and not twice.
        if (moved)
            ++serialsOfRow[row];
        kept.add(row, l, Decimal(100000000, Q));
    }
    if (oneSerialPerUnit) {
        // Walks the rows and not the lines, so that a serial goods row listed without any serial
        // is caught as well.
        for (int i = 0; i < rows.size(); ++i) {
            const BillRow& r = rows[i];
            if (r.scid.isEmpty() || f.moves == Moves::Fee)
                continue;
            // Goods that had no serial line were not looked up in the loop above.
            if (!isSerialGoods.contains(r.scid))
                isSerialGoods.insert(r.scid, serialGoods(c, r.scid));
            // Three moved serials make 300000000 at scale Q, which must equal the row's quantity
            // without its sign. A row with no moved serial counts as 0 and passes only with
            // quantity 0.
            if (isSerialGoods.value(r.scid) && Decimal(qint64(serialsOfRow.value(i)) * 100000000, Q) != r.qty.abs())
                return {serialcode::kCountDiffers, r.scid, r.ccid};
        }
    }
    kept.write(c, dcode);
    return {};
}

// Takes the serial moves of the posted bill `original` back, last line
// first, by `undo` (a serial line of serial goods and its row); a reversal
// (reversal > 0) keeps the lines negated as its own.
using SerialUndo = std::function<StockRefusal(const BillSerial& line, const BillRow& row)>;
StockRefusal undoSerialLines(Connection& c, qint64 original, qint64 reversal, const QList<BillRow>& rows, const SerialUndo& undo);

} // namespace

// Book stock side of posting: for each line the family and tag give the way, and moveSerial checks
// and carries it out. Serials move one by one in line order, so a later line meets the stock as
// the earlier ones left it.
StockRefusal postSerials(Connection& c, qint64 dcode, const GoodsFamily& f, const QList<BillRow>& rows, const QList<BillSerial>& lines,
                         bool oneSerialPerUnit)
{
    return moveSerialLines(c, dcode, f, rows, lines, oneSerialPerUnit,
                           [&](const BillSerial& l, const BillRow& r, bool& moved) -> StockRefusal {
                               const auto [from, to] = serialWay(f, r, l.tag);
                               // The refusal names the store the serial should have left or, when
                               // it was only coming in, the store it was meant for.
                               if (const int code = moveSerial(c, l.scid, l.xlhNo, from, to, serialcode::kNotInStock,
                                                               serialcode::kAlreadyInStock);
                                   code != 0)
                                   return {code, l.scid, from.isEmpty() ? to : from};
                               moved = !from.isEmpty() || !to.isEmpty();
                               return {};
                           });
}

// Reads back what KeptLines::write stored. ORDER BY ID gives the order of writing, which
// undoSerialLines relies on when it turns the list round. feeGroup is not stored and keeps its
// default.
QList<KeptSecondRow> keptSecondRows(Connection& c, qint64 dcode)
{
    QList<KeptSecondRow> lines;
    BoundQuery lq(c,
                  QStringLiteral(
                      "SELECT VC_lno, billstyle, scid, dcid, ccid, zcid, ddataid, xlh_no, KC_SP_BH, KC_SC_RQ, tag, QTY, usedtype "
                      "FROM D_djxlh WHERE dcode = :d ORDER BY ID"));
    lq.bind(QStringLiteral("d"), dcode).exec();
    while (lq.next()) {
        BillSerial l;
        l.billstyle = lq.value(1).toInt();
        l.scid = lq.value(2).toString();
        l.dcid = lq.value(3).toString();
        l.ccid = lq.value(4).toString();
        l.zcid = lq.value(5).toString();
        l.ddataid = lq.value(6).toString();
        l.xlhNo = lq.value(7).toString();
        l.spPh = lq.value(8).toString();
        l.scRq = lq.value(9).toString();
        l.tag = lq.value(10).toInt();
        l.qty = Decimal(lq.value(11).toLongLong(), Q);
        l.usedType = lq.value(12).toInt();
        // VC_lno is the row index from posting, and may be -1 for a line that fitted no row.
        lines.append({l, lq.value(0).toInt()});
    }
    return lines;
}

namespace {

// The rows of a posted bill as its second rows name them: goods, stores,
// batch, expiry date and grid.
QList<BillRow> storedRowsOf(Connection& c, qint64 dcode)
{
    // The order by dj_jlid matters, because undoSerialLines uses the stored VC_lno as an index
    // into this list. Quantities are not loaded, so these rows serve to find a serial's way and
    // not to compute stock moves.
    QList<BillRow> rows;
    BoundQuery rq(c, QStringLiteral("SELECT scid, ccid, ccid2, usedtype, SP_PH, SC_RQ FROM dly WHERE dcode = :d ORDER BY dj_jlid"));
    rq.bind(QStringLiteral("d"), dcode).exec();
    while (rq.next()) {
        BillRow r;
        r.scid = rq.value(0).toString();
        r.ccid = rq.value(1).toString();
        r.ccid2 = rq.value(2).toString();
        r.usedType = rq.value(3).toInt();
        r.spPh = rq.value(4).toString();
        r.scRq = rq.value(5).toString();
        rows.append(r);
    }
    return rows;
}

} // namespace

namespace {

StockRefusal undoSerialLines(Connection& c, qint64 original, qint64 reversal, const QList<BillRow>& rows, const SerialUndo& undo)
{
    QList<KeptSecondRow> lines = keptSecondRows(c, original);
    std::reverse(lines.begin(), lines.end()); // the last line taken back first
    KeptLines kept;
    for (const auto& [l, row] : lines) {
        // The same conditions under which posting moved a serial: it has a number, its row is
        // known and its goods are serial goods. The upper bound guards the index, as the rows were
        // read anew from dly.
        if (!l.xlhNo.isEmpty() && row >= 0 && row < rows.size() && serialGoods(c, l.scid)) {
            if (const StockRefusal r = undo(l, rows[row]); r.code != 0)
                return r;
        }
        // Negated, a serial kept as one unit becomes minus one, so the lines of bill and reversal
        // cancel out. Without a reversal no line is gathered, and the original's own lines are
        // left in D_djxlh.
        if (reversal > 0)
            kept.add(row, l, -l.qty);
    }
    kept.write(c, reversal);
    return {};
}

} // namespace

// Swaps the ends that posting used. For a bill that sold a serial from store A the undo enters it
// into A again, and is refused if it is in stock somewhere; for a receipt it removes the serial,
// and is refused if it has left the store since.
StockRefusal undoSerials(Connection& c, qint64 original, const GoodsFamily& f, qint64 reversal, int shortCode)
{
    return undoSerialLines(c, original, reversal, storedRowsOf(c, original), [&](const BillSerial& l, const BillRow& r) -> StockRefusal {
        const auto [from, to] = serialWay(f, r, l.tag);
        // Whichever way the serial is missing or in the way, the caller gets its one shortCode.
        if (const int code = moveSerial(c, l.scid, l.xlhNo, to, from, shortCode, shortCode); code != 0)
            return {code, l.scid, to.isEmpty() ? from : to};
        return {};
    });
}

// ---- physical stock ----------------------------------------------------------

namespace {

// One change to one physical stock key: `row` is the bill row's index, `side` is 0 for leaving and
// 1 for arriving, and `qty` is signed, negative when leaving.
struct PhysicalMove {
    int row;
    int side;
    QString scid, ccid, batch, expiry;
    Decimal qty;
};

QList<PhysicalMove> physicalMovesOf(const GoodsFamily& f, const QList<BillRow>& rows)
{
    // Two lists, so that all departures come before all arrivals. With row 0 moving A to B and row
    // 1 moving B to C, store B must already hold what row 1 takes; the goods arriving by row 0 do
    // not help.
    QList<PhysicalMove> out, in;
    for (int i = 0; i < rows.size(); ++i) {
        const BillRow& r = rows[i];
        if (r.scid.isEmpty())
            continue;
        // The direction comes from the family and usedType alone; the sign of the row's quantity
        // is dropped.
        const Decimal q = r.qty.abs();
        // A transfer is both goesOut and comesIn and yields two moves: 5 units from A to B give -5
        // at A and +5 at B. Families named in neither test touch no physical stock.
        const bool goesOut = f.moves == Moves::Out || f.moves == Moves::Transfer || (f.moves == Moves::Assembly && r.usedType == 1);
        const bool comesIn = f.moves == Moves::In || f.moves == Moves::Transfer || (f.moves == Moves::Assembly && r.usedType != 1);
        if (goesOut)
            out.append({i, 0, r.scid, r.ccid, r.spPh, r.scRq, -q});
        if (comesIn)
            in.append({i, 1, r.scid, f.moves == Moves::Transfer ? r.ccid2 : r.ccid, r.spPh, r.scRq, q});
    }
    return out + in;
}

// Applies q to the physical stock row of the key: its swkcid, or 0 when
// the stock would go below zero.
qint64 applyPhysical(Connection& c, const QString& scid, const QString& ccid, const QString& batch, const QString& expiry, const Decimal& q)
{
    // The read carries the connection's row lock clause, because the check below and the update
    // after it both depend on the quantity not changing in between.
    BoundQuery find(c,
                    QStringLiteral("SELECT swkcid, Qty FROM sw_kc WHERE scid = :s AND ccid = :c AND SP_PH = :b AND SC_RQ = :e")
                        + c.rowLockClause());
    find.bind(QStringLiteral("s"), scid)
        .bind(QStringLiteral("c"), ccid)
        .bind(QStringLiteral("b"), batch)
        .bind(QStringLiteral("e"), expiry)
        .exec();
    // A key without a row counts as holding 0: taking from it is refused below, bringing in
    // creates the row.
    qint64 id = 0;
    qint64 have = 0;
    if (find.next()) {
        id = find.value(0).toLongLong();
        have = find.value(1).toLongLong();
    }
    // Tested before anything is written, so a refused move leaves its row as it was. Reaching
    // exactly 0 is allowed.
    if (have + q.unitsAt(Q) < 0)
        return 0;
    if (id == 0) {
        InsertQuery ins(c, QStringLiteral("INSERT INTO sw_kc (scid, ccid, SP_PH, SC_RQ, Qty) VALUES (:s, :c, :b, :e, :q)"),
                        QStringLiteral("swkcid"));
        ins.query()
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("c"), ccid)
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("e"), expiry)
            .bind(QStringLiteral("q"), q.unitsAt(Q));
        return ins.run();
    }
    // The row stays even when its quantity falls to 0. Its swkcid therefore remains valid for the
    // moves in sw_mx that name it, and for an undo that looks the key up again.
    BoundQuery(c, QStringLiteral("UPDATE sw_kc SET Qty = Qty + :q WHERE swkcid = :id"))
        .bind(QStringLiteral("q"), q.unitsAt(Q))
        .bind(QStringLiteral("id"), id)
        .exec();
    return id;
}

// Logs one applied move in sw_mx. `line` packs row and side into one number, and the quantity
// keeps its sign; undoPhysical needs both to turn the move round.
void writePhysicalMove(Connection& c, qint64 dcode, const BillHead& h, qint64 postSeq, qint64 rowId, int line, const PhysicalMove& m,
                       qint64 swkcid)
{
    BoundQuery(c,
               QStringLiteral(
                   "INSERT INTO sw_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, SP_PH, SC_RQ, swkcid, Qty) "
                   "VALUES (:seq, :l, :d, :r, :b, :date, :p, :s, :c, :ph, :rq, :id, :q)"))
        .bind(QStringLiteral("seq"), postSeq)
        .bind(QStringLiteral("l"), line)
        .bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("r"), rowId)
        .bind(QStringLiteral("b"), h.billstyle)
        .bind(QStringLiteral("date"), h.date)
        .bind(QStringLiteral("p"), h.period)
        .bind(QStringLiteral("s"), m.scid)
        .bind(QStringLiteral("c"), m.ccid)
        .bind(QStringLiteral("ph"), m.batch)
        .bind(QStringLiteral("rq"), m.expiry)
        .bind(QStringLiteral("id"), swkcid)
        .bind(QStringLiteral("q"), m.qty.unitsAt(Q))
        .exec();
}

// Option 65: serial goods keep their serials in warehouse (physical) stock.
bool serialsInWarehouseStock(Connection& c)
{
    // A missing option row reads as switched off.
    BoundQuery q(c, QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 65"));
    return q.exec().next() && q.value(0).toInt() != 0;
}

// The physical stock row of a key (0 none).
qint64 physicalRow(Connection& c, const QString& scid, const QString& ccid, const QString& batch, const QString& expiry)
{
    // A plain lookup without a lock: it finds the row and does not create it.
    BoundQuery q(c, QStringLiteral("SELECT swkcid FROM sw_kc WHERE scid = :s AND ccid = :c AND SP_PH = :b AND SC_RQ = :e"));
    q.bind(QStringLiteral("s"), scid)
        .bind(QStringLiteral("c"), ccid)
        .bind(QStringLiteral("b"), batch)
        .bind(QStringLiteral("e"), expiry)
        .exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Moves one serial of physical stock from the row `from` to the row `to`
// (0: none); the refusal code or 0.
int movePhysicalSerial(Connection& c, const QString& scid, const QString& serial, qint64 from, qint64 to, int notThere, int already)
{
    BoundQuery now(c, QStringLiteral("SELECT swkcid FROM sw_kc_xlh WHERE scid = :s AND XULIE = :x"));
    now.bind(QStringLiteral("s"), scid).bind(QStringLiteral("x"), serial).exec();
    // 0 stands for a serial that lies in no row, which makes it comparable with `from`.
    const qint64 at = now.next() ? now.value(0).toLongLong() : 0;
    // The place is a stock row and not just a store: a serial in the right store but under another
    // batch or expiry date is refused too.
    if (from != 0 && at != from)
        return notThere;
    if (from == 0 && at != 0)
        return already;
    if (to == 0)
        BoundQuery(c, QStringLiteral("DELETE FROM sw_kc_xlh WHERE scid = :s AND XULIE = :x"))
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("x"), serial)
            .exec();
    else if (from == 0)
        BoundQuery(c, QStringLiteral("INSERT INTO sw_kc_xlh (swkcid, scid, XULIE) VALUES (:k, :s, :x)"))
            .bind(QStringLiteral("k"), to)
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("x"), serial)
            .exec();
    else
        BoundQuery(c, QStringLiteral("UPDATE sw_kc_xlh SET swkcid = :k WHERE scid = :s AND XULIE = :x"))
            .bind(QStringLiteral("k"), to)
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("x"), serial)
            .exec();
    return 0;
}

// The physical rows a serial of the row leaves and reaches (0: none): a
// transfer's tag-1 lines repeat its tag-2 ones.
std::pair<qint64, qint64> physicalSerialWay(Connection& c, const GoodsFamily& f, const BillRow& r, int tag)
{
    // Batch and expiry date come from the bill row, so a serial always follows the key its row's
    // quantity was booked on.
    auto row = [&](const QString& ccid) { return physicalRow(c, r.scid, ccid, r.spPh, r.scRq); };
    switch (f.moves) {
    case Moves::In:
        return {0, row(r.ccid)};
    case Moves::Out:
        return {row(r.ccid), 0};
    case Moves::Assembly:
        return r.usedType == 1 ? std::pair<qint64, qint64>(row(r.ccid), 0) : std::pair<qint64, qint64>(0, row(r.ccid));
    case Moves::Transfer:
        return tag == 1 ? std::pair<qint64, qint64>(0, 0) : std::pair(row(r.ccid), row(r.ccid2));
    default:
        return {0, 0};
    }
}

} // namespace

// Each row needs its dj_jlid at the same index in rowIds. The quantities of the whole bill are
// applied and logged before the first serial moves.
StockRefusal postPhysical(Connection& c, qint64 dcode, const BillHead& h, const GoodsFamily& f, const QList<BillRow>& rows,
                          const QList<qint64>& rowIds, qint64 postSeq, const QList<BillSerial>& lines)
{
    for (const PhysicalMove& m : physicalMovesOf(f, rows)) {
        const qint64 id = applyPhysical(c, m.scid, m.ccid, m.batch, m.expiry, m.qty);
        // The code tells a shortage of a named batch from one of goods without a batch.
        if (id == 0)
            return {m.batch.isEmpty() ? physicalcode::kShort : physicalcode::kBatchShort, m.scid, m.ccid};
        // Row 2 gets LineNo 4 for its leaving side and 5 for its arriving side, so the numbers
        // stay unique within the bill.
        writePhysicalMove(c, dcode, h, postSeq, rowIds[m.row], 2 * m.row + m.side, m, id);
    }
    // Serials of serial goods in warehouse stock: each where the row takes
    // it from (with option 65 one per unit).
    return moveSerialLines(c, dcode, f, rows, lines, serialsInWarehouseStock(c),
                           [&](const BillSerial& l, const BillRow& r, bool& moved) -> StockRefusal {
                               // Looked up only now, when applyPhysical has created the row for a
                               // key that was new, so an arriving serial finds a row to hang on.
                               const auto [from, to] = physicalSerialWay(c, f, r, l.tag);
                               if (const int code = movePhysicalSerial(c, l.scid, l.xlhNo, from, to, serialcode::kNotInStock,
                                                                       serialcode::kAlreadyInStock);
                                   code != 0)
                                   return {code, l.scid, r.ccid};
                               moved = from != 0 || to != 0;
                               return {};
                           });
}

// With a reversal the turned moves are logged under its dcode; without one the original's log is
// deleted. `h` gives the date and period for the new log rows, and its billstyle also picks the
// family, so it must belong to the same family as the original.
StockRefusal undoPhysical(Connection& c, qint64 original, qint64 reversal, const BillHead& h, qint64 postSeq, int shortCode)
{
    // Each entry holds the turned move, the original's dj_jlid and its LineNo. The list is filled
    // before any stock changes.
    QList<std::tuple<PhysicalMove, qint64, int>> moves;
    BoundQuery q(c,
                 QStringLiteral("SELECT LineNo, scid, ccid, SP_PH, SC_RQ, Qty, dj_jlid FROM sw_mx WHERE dcode = :d ORDER BY Qty DESC, id"));
    q.bind(QStringLiteral("d"), original).exec();
    while (q.next()) {
        // Unpacks LineNo, 5 giving row 2 and side 1, and negates the quantity, so what had left
        // comes back. The side is not flipped: it still tells which side of the original it was.
        PhysicalMove m{q.value(0).toInt() / 2,
                       q.value(0).toInt() % 2,
                       q.value(1).toString(),
                       q.value(2).toString(),
                       q.value(3).toString(),
                       q.value(4).toString(),
                       -Decimal(q.value(5).toLongLong(), Q)};
        moves.append({m, q.value(6).toLongLong(), q.value(0).toInt()});
    }
    // What comes back is applied before what goes out.
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return std::get<0>(a).qty > std::get<0>(b).qty; });
    // Take a key that now holds 2, where the bill both took 5 and brought 5 in. Undoing with -5
    // first would fall below zero and be refused; +5 and then -5 passes and ends at 2.
    for (const auto& [m, rowId, line] : moves) {
        const qint64 id = applyPhysical(c, m.scid, m.ccid, m.batch, m.expiry, m.qty);
        if (id == 0)
            return {shortCode, m.scid, m.ccid};
        // The log row still carries the original's dj_jlid here; pointPhysicalMovesAt replaces it
        // with the reversal's own.
        if (reversal > 0)
            writePhysicalMove(c, reversal, h, postSeq, rowId, line, m, id);
    }
    if (reversal <= 0)
        BoundQuery(c, QStringLiteral("DELETE FROM sw_mx WHERE dcode = :d")).bind(QStringLiteral("d"), original).exec();
    // The serials go back where the bill took them from.
    const GoodsFamily* f = goodsFamily(h.billstyle);
    // A billstyle without a goods family has no serial ways, so the undo ends with the quantities.
    if (!f)
        return {};
    return undoSerialLines(c, original, reversal, storedRowsOf(c, original), [&](const BillSerial& l, const BillRow& r) -> StockRefusal {
        // Both rows can still be found by key, since applyPhysical leaves emptied rows in place.
        const auto [from, to] = physicalSerialWay(c, *f, r, l.tag);
        if (movePhysicalSerial(c, l.scid, l.xlhNo, to, from, shortCode, shortCode) != 0)
            return {shortCode, l.scid, r.ccid};
        return {};
    });
}

// Rebuilds physical stock from the opening tables Qsw_kc and Qsw_kc_xlh. The check comes before
// anything is deleted, so a refusal leaves the present stock untouched.
int openPhysicalStock(Connection& c)
{
    if (serialsInWarehouseStock(c)) {
        // Every opening row of serial goods lists one serial per unit.
        BoundQuery q(c,
                     QStringLiteral("SELECT o.Qty, (SELECT COUNT(*) FROM Qsw_kc_xlh x WHERE x.swkcid = o.swkcid) FROM Qsw_kc o "
                                    "JOIN gtion g ON g.dataid = o.scid WHERE g.hz_pz = 2"));
        // Quantities are compared at their stored scale: an opening row with Qty 300000000 needs
        // exactly three serials. The first row that differs ends the opening.
        q.exec();
        while (q.next())
            if (q.value(0).toLongLong() != q.value(1).toLongLong() * 100000000)
                return physicalcode::kOpeningSerialsDiffer;
    }
    // Clears what is there first; otherwise opening twice would double the stock.
    closePhysicalStock(c);
    // Opening rows with the same key are summed into one, because applyPhysical and physicalRow
    // look for a single row per key.
    BoundQuery(c,
               QStringLiteral("INSERT INTO sw_kc (scid, ccid, SP_PH, SC_RQ, Qty) SELECT scid, ccid, SP_PH, SC_RQ, SUM(Qty) FROM Qsw_kc "
                              "GROUP BY scid, ccid, SP_PH, SC_RQ"))
        .exec();
    // The opening tables have their own swkcid values, so serials reach their new row through the
    // key. If opening rows 4 and 9 share a key, the serials of both end up on the one summed row.
    // This needs sw_kc filled beforehand.
    BoundQuery(c,
               QStringLiteral("INSERT INTO sw_kc_xlh (swkcid, scid, XULIE) SELECT k.swkcid, o.scid, x.XULIE FROM Qsw_kc_xlh x "
                              "JOIN Qsw_kc o ON o.swkcid = x.swkcid JOIN sw_kc k ON k.scid = o.scid AND k.ccid = o.ccid "
                              "AND k.SP_PH = o.SP_PH AND k.SC_RQ = o.SC_RQ"))
        .exec();
    return 0;
}

// Serials are deleted before the stock rows their swkcid points at. Table names cannot be bound as
// parameters, so they are put into the text from this fixed list.
void closePhysicalStock(Connection& c)
{
    // Its snapshots go with it: no warehouse bill is left that made them.
    for (const char* table : {"sw_kc_xlh", "sw_kc", "sw_qm"})
        BoundQuery(c, QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table))).exec();
}

// `rowOf` maps the original's dj_jlid to the reversal's. Run it after undoPhysical has logged the
// reversal's moves. The updates go one by one in no fixed order, so a new id must not also be a
// key of the map, or a move could be pointed on twice.
void pointPhysicalMovesAt(Connection& c, qint64 reversal, const QHash<qint64, qint64>& rowOf)
{
    for (auto it = rowOf.constBegin(); it != rowOf.constEnd(); ++it)
        BoundQuery(c, QStringLiteral("UPDATE sw_mx SET dj_jlid = :n WHERE dcode = :d AND dj_jlid = :o"))
            .bind(QStringLiteral("n"), it.value())
            .bind(QStringLiteral("d"), reversal)
            .bind(QStringLiteral("o"), it.key())
            .exec();
}

} // namespace ledra::db
