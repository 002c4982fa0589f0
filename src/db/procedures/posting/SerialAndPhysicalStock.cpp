#include "db/procedures/posting/SerialAndPhysicalStock.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"

#include <QtCore/QSet>

namespace ledra::db {
namespace {

constexpr int Q = Decimal::kQuantityScale;
using Moves = GoodsFamily::Moves;

// Where a serial of the row goes: from which store, to which ('' none).
// A transfer's in-side lines (tag 1) repeat its out-side serials.
std::pair<QString, QString> serialWay(const GoodsFamily& f, const BillRow& r, int tag)
{
    const QString virtualStore = f.virtualStore ? QString::fromLatin1(f.virtualStore) : QString();
    switch (f.moves) {
    case Moves::In:
    case Moves::ConsignIn: return {QString(), r.ccid};
    case Moves::Out:
    case Moves::ConsignBack: return {r.ccid, QString()};
    case Moves::Assembly: return r.usedType == 1 ? std::pair(r.ccid, QString()) : std::pair(QString(), r.ccid);
    case Moves::Transfer: return tag == 1 ? std::pair(QString(), QString()) : std::pair(r.ccid, r.ccid2);
    case Moves::Ship: return {r.ccid, virtualStore};
    case Moves::ShipBack: return {virtualStore, r.ccid};
    case Moves::Settle: return {virtualStore, QString()};
    default: return {};
    }
}

bool serialGoods(Connection& c, const QString& scid)
{
    BoundQuery q(c, QStringLiteral("SELECT hz_pz FROM gtion WHERE dataid = :s"));
    return q.bind(QStringLiteral("s"), scid).exec().scalar().toInt() == 2;
}

// Where the serial is in book stock now ('' when it is not).
std::optional<QString> serialStore(Connection& c, const QString& scid, const QString& serial)
{
    BoundQuery q(c, QStringLiteral("SELECT ccid FROM xb_xlhno WHERE scid = :s AND xlh_no = :x"));
    q.bind(QStringLiteral("s"), scid).bind(QStringLiteral("x"), serial).exec();
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// Moves one serial from -> to (either may be empty); the refusal code or 0.
int moveSerial(Connection& c, const QString& scid, const QString& serial, const QString& from, const QString& to, int notThere, int already)
{
    if (from.isEmpty() && to.isEmpty())
        return 0;
    const std::optional<QString> now = serialStore(c, scid, serial);
    if (!from.isEmpty() && now != from)
        return notThere;
    if (from.isEmpty() && now)
        return already;
    if (to.isEmpty())
        BoundQuery(c, QStringLiteral("DELETE FROM xb_xlhno WHERE scid = :s AND xlh_no = :x"))
            .bind(QStringLiteral("s"), scid).bind(QStringLiteral("x"), serial).exec();
    else if (from.isEmpty())
        BoundQuery(c, QStringLiteral("INSERT INTO xb_xlhno (scid, xlh_no, ccid) VALUES (:s, :x, :c)"))
            .bind(QStringLiteral("s"), scid).bind(QStringLiteral("x"), serial).bind(QStringLiteral("c"), to).exec();
    else
        BoundQuery(c, QStringLiteral("UPDATE xb_xlhno SET ccid = :c WHERE scid = :s AND xlh_no = :x"))
            .bind(QStringLiteral("c"), to).bind(QStringLiteral("s"), scid).bind(QStringLiteral("x"), serial).exec();
    return 0;
}

void keepLine(Connection& c, qint64 dcode, int row, const BillSerial& l, const Decimal& qty)
{
    BoundQuery(c, QStringLiteral("INSERT INTO D_djxlh (dcode, billstyle, VC_lno, scid, dcid, ccid, zcid, ddataid, xlh_no, KC_SP_BH, "
                                 "KC_SC_RQ, tag, QTY, usedtype) VALUES (:d, :b, :l, :s, :dc, :c, :z, :dd, :x, :ph, :rq, :t, :q, :u)"))
        .bind(QStringLiteral("d"), dcode).bind(QStringLiteral("b"), l.billstyle).bind(QStringLiteral("l"), row)
        .bind(QStringLiteral("s"), l.scid).bind(QStringLiteral("dc"), l.dcid).bind(QStringLiteral("c"), l.ccid)
        .bind(QStringLiteral("z"), l.zcid).bind(QStringLiteral("dd"), l.ddataid).bind(QStringLiteral("x"), l.xlhNo)
        .bind(QStringLiteral("ph"), l.spPh).bind(QStringLiteral("rq"), l.scRq).bind(QStringLiteral("t"), l.tag)
        .bind(QStringLiteral("q"), qty.unitsAt(Q)).bind(QStringLiteral("u"), l.usedType).exec();
}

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

StockRefusal postSerials(Connection& c, qint64 dcode, const GoodsFamily& f, const QList<BillRow>& rows, const QList<BillSerial>& lines,
                         bool oneSerialPerUnit)
{
    QSet<QString> seen;
    QHash<int, int> serialsOfRow;
    QHash<QString, bool> isSerialGoods;
    for (const BillSerial& l : lines) {
        if (l.scid.isEmpty() || l.feeGroup > 0)
            continue;
        const int row = rowOfLine(rows, l);
        if (l.xlhNo.isEmpty()) {
            keepLine(c, dcode, row, l, l.qty);
            continue;
        }
        if (!isSerialGoods.contains(l.scid))
            isSerialGoods.insert(l.scid, serialGoods(c, l.scid));
        if (row < 0 || !isSerialGoods.value(l.scid)) {
            keepLine(c, dcode, row, l, Decimal(100000000, Q));
            continue;
        }
        const QString key = l.scid + u'\x1f' + QString::number(l.tag) + u'\x1f' + l.xlhNo;
        if (seen.contains(key))
            return {serialcode::kTwiceInBill, l.scid, rows[row].ccid};
        seen.insert(key);
        const auto [from, to] = serialWay(f, rows[row], l.tag);
        if (const int code = moveSerial(c, l.scid, l.xlhNo, from, to, serialcode::kNotInStock, serialcode::kAlreadyInStock); code != 0)
            return {code, l.scid, from.isEmpty() ? to : from};
        if (!from.isEmpty() || !to.isEmpty())
            ++serialsOfRow[row];
        keepLine(c, dcode, row, l, Decimal(100000000, Q));
    }
    if (oneSerialPerUnit) {
        for (int i = 0; i < rows.size(); ++i) {
            const BillRow& r = rows[i];
            if (r.scid.isEmpty() || f.moves == Moves::Fee)
                continue;
            if (!isSerialGoods.contains(r.scid))
                isSerialGoods.insert(r.scid, serialGoods(c, r.scid));
            if (isSerialGoods.value(r.scid) && Decimal(qint64(serialsOfRow.value(i)) * 100000000, Q) != r.qty.abs())
                return {serialcode::kCountDiffers, r.scid, r.ccid};
        }
    }
    return {};
}

StockRefusal undoSerials(Connection& c, qint64 original, const GoodsFamily& f, qint64 reversal, int shortCode)
{
    QList<BillRow> rows;
    BoundQuery rq(c, QStringLiteral("SELECT scid, ccid, ccid2, usedtype FROM dly WHERE dcode = :d ORDER BY dj_jlid"));
    rq.bind(QStringLiteral("d"), original).exec();
    while (rq.next()) {
        BillRow r;
        r.scid = rq.value(0).toString();
        r.ccid = rq.value(1).toString();
        r.ccid2 = rq.value(2).toString();
        r.usedType = rq.value(3).toInt();
        rows.append(r);
    }
    QList<std::tuple<BillSerial, int>> lines;
    BoundQuery lq(c, QStringLiteral("SELECT VC_lno, billstyle, scid, dcid, ccid, zcid, ddataid, xlh_no, KC_SP_BH, KC_SC_RQ, tag, QTY, usedtype "
                                    "FROM D_djxlh WHERE dcode = :d ORDER BY ID DESC"));
    lq.bind(QStringLiteral("d"), original).exec();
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
        lines.append({l, lq.value(0).toInt()});
    }
    for (const auto& [l, row] : lines) {
        if (!l.xlhNo.isEmpty() && row >= 0 && row < rows.size() && serialGoods(c, l.scid)) {
            const auto [from, to] = serialWay(f, rows[row], l.tag);
            if (const int code = moveSerial(c, l.scid, l.xlhNo, to, from, shortCode, shortCode); code != 0)
                return {code, l.scid, to.isEmpty() ? from : to};
        }
        if (reversal > 0)
            keepLine(c, reversal, row, l, -l.qty);
    }
    return {};
}

// ---- physical stock ----------------------------------------------------------

namespace {

struct PhysicalMove {
    int row;
    int side;
    QString scid, ccid, batch, expiry;
    Decimal qty;
};

QList<PhysicalMove> physicalMovesOf(const GoodsFamily& f, const QList<BillRow>& rows)
{
    QList<PhysicalMove> out, in;
    for (int i = 0; i < rows.size(); ++i) {
        const BillRow& r = rows[i];
        if (r.scid.isEmpty())
            continue;
        const Decimal q = r.qty.abs();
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
    BoundQuery find(c, QStringLiteral("SELECT swkcid, Qty FROM sw_kc WHERE scid = :s AND ccid = :c AND SP_PH = :b AND SC_RQ = :e") + c.rowLockClause());
    find.bind(QStringLiteral("s"), scid).bind(QStringLiteral("c"), ccid).bind(QStringLiteral("b"), batch).bind(QStringLiteral("e"), expiry).exec();
    qint64 id = 0;
    qint64 have = 0;
    if (find.next()) {
        id = find.value(0).toLongLong();
        have = find.value(1).toLongLong();
    }
    if (have + q.unitsAt(Q) < 0)
        return 0;
    if (id == 0) {
        InsertQuery ins(c, QStringLiteral("INSERT INTO sw_kc (scid, ccid, SP_PH, SC_RQ, Qty) VALUES (:s, :c, :b, :e, :q)"), QStringLiteral("swkcid"));
        ins.query().bind(QStringLiteral("s"), scid).bind(QStringLiteral("c"), ccid).bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("e"), expiry).bind(QStringLiteral("q"), q.unitsAt(Q));
        return ins.run();
    }
    BoundQuery(c, QStringLiteral("UPDATE sw_kc SET Qty = Qty + :q WHERE swkcid = :id")).bind(QStringLiteral("q"), q.unitsAt(Q)).bind(QStringLiteral("id"), id).exec();
    return id;
}

void writePhysicalMove(Connection& c, qint64 dcode, const BillHead& h, qint64 postSeq, qint64 rowId, int line, const PhysicalMove& m, qint64 swkcid)
{
    BoundQuery(c, QStringLiteral("INSERT INTO sw_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, SP_PH, SC_RQ, swkcid, Qty) "
                                 "VALUES (:seq, :l, :d, :r, :b, :date, :p, :s, :c, :ph, :rq, :id, :q)"))
        .bind(QStringLiteral("seq"), postSeq).bind(QStringLiteral("l"), line).bind(QStringLiteral("d"), dcode).bind(QStringLiteral("r"), rowId)
        .bind(QStringLiteral("b"), h.billstyle).bind(QStringLiteral("date"), h.date).bind(QStringLiteral("p"), h.period)
        .bind(QStringLiteral("s"), m.scid).bind(QStringLiteral("c"), m.ccid).bind(QStringLiteral("ph"), m.batch)
        .bind(QStringLiteral("rq"), m.expiry).bind(QStringLiteral("id"), swkcid).bind(QStringLiteral("q"), m.qty.unitsAt(Q)).exec();
}

} // namespace

StockRefusal postPhysical(Connection& c, qint64 dcode, const BillHead& h, const GoodsFamily& f, const QList<BillRow>& rows,
                          const QList<qint64>& rowIds, qint64 postSeq)
{
    for (const PhysicalMove& m : physicalMovesOf(f, rows)) {
        const qint64 id = applyPhysical(c, m.scid, m.ccid, m.batch, m.expiry, m.qty);
        if (id == 0)
            return {m.batch.isEmpty() ? physicalcode::kShort : physicalcode::kBatchShort, m.scid, m.ccid};
        writePhysicalMove(c, dcode, h, postSeq, rowIds[m.row], 2 * m.row + m.side, m, id);
    }
    return {};
}

StockRefusal undoPhysical(Connection& c, qint64 original, qint64 reversal, const BillHead& h, qint64 postSeq, int shortCode)
{
    QList<std::tuple<PhysicalMove, qint64, int>> moves;
    BoundQuery q(c, QStringLiteral("SELECT LineNo, scid, ccid, SP_PH, SC_RQ, Qty, dj_jlid FROM sw_mx WHERE dcode = :d ORDER BY Qty DESC, id"));
    q.bind(QStringLiteral("d"), original).exec();
    while (q.next()) {
        PhysicalMove m{q.value(0).toInt() / 2, q.value(0).toInt() % 2, q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), -Decimal(q.value(5).toLongLong(), Q)};
        moves.append({m, q.value(6).toLongLong(), q.value(0).toInt()});
    }
    // What comes back is applied before what goes out.
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return std::get<0>(a).qty > std::get<0>(b).qty; });
    for (const auto& [m, rowId, line] : moves) {
        const qint64 id = applyPhysical(c, m.scid, m.ccid, m.batch, m.expiry, m.qty);
        if (id == 0)
            return {shortCode, m.scid, m.ccid};
        if (reversal > 0)
            writePhysicalMove(c, reversal, h, postSeq, rowId, line, m, id);
    }
    if (reversal <= 0)
        BoundQuery(c, QStringLiteral("DELETE FROM sw_mx WHERE dcode = :d")).bind(QStringLiteral("d"), original).exec();
    return {};
}

} // namespace ledra::db
