/*
 * Reads the moves and the openings of partners' positions in one virtual store and turns the
 * stored integers into Decimals of quantity or money scale. Both queries narrow goods and partners
 * by id prefix in the same way, so their results cover the same positions and can be added up: the
 * openings plus the moves up to a date give the position at that date. The functions share no
 * state and can be called in any order.
 */
#include "db/procedures/posting/PositionMoves.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {

namespace {
constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
} // namespace

QList<PositionMove> positionMoves(Connection& c, const QString& store, const QString& goods, const QString& partner, const QString& from,
                                  const QString& to)
{
    // The prefix test compares as many leading characters as the prefix has, so '00001' takes
    // '0000100002' too and an empty prefix takes every id that is not NULL. Goods, partner and
    // bill type are left joined, so a move whose catalogue record is gone still appears with empty
    // names; the head and the bill row are required.
    BoundQuery q(
        c,
        QStringLiteral(
            "SELECT m.dcode, m.billstyle, m.Date, h.Red_Z, d.RED_ndx, m.scid, m.dcid, COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), "
            "COALESCE(g.unit_mc1, ''), COALESCE(p.wh_mc, ''), h.Number, COALESCE(t.Name, ''), m.Qty, m.cbTotal, d.qty, d.CJ_total, d.total "
            "FROM kc_mx m JOIN sd_lead h ON h.dcode = m.dcode JOIN dly d ON d.dj_jlid = m.dj_jlid LEFT JOIN gtion g ON g.dataid = m.scid "
            "LEFT JOIN ction p ON p.dataid = m.dcid LEFT JOIN Xb_billstyle t ON t.billstyle = m.billstyle "
            "WHERE m.ccid = :c AND substr(m.scid, 1, length(:g)) = :g2 AND substr(m.dcid, 1, length(:p)) = :p2 "
            "AND m.Date >= :f AND m.Date <= :t ORDER BY m.Date, m.PostSeq, m.LineNo, m.mx_id"));
    // Dates compare as text, which works for year-month-day order. An empty start lies before
    // every date and needs no care, but an empty end would shut out every move and is replaced by
    // a last date.
    q.bind(QStringLiteral("c"), store)
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("p"), partner)
        .bind(QStringLiteral("p2"), partner)
        .bind(QStringLiteral("f"), from)
        .bind(QStringLiteral("t"), to.isEmpty() ? QStringLiteral("9999-12-31") : to)
        .exec();
    QList<PositionMove> out;
    while (q.next()) {
        PositionMove m;
        m.dcode = q.value(0).toLongLong();
        m.billstyle = q.value(1).toInt();
        m.date = q.value(2).toString();
        m.redZ = q.value(3).toString();
        m.redNdx = q.value(4).toString();
        m.scid = q.value(5).toString();
        m.dcid = q.value(6).toString();
        m.goodsCode = q.value(7).toString();
        m.goodsName = q.value(8).toString();
        m.unit = q.value(9).toString();
        m.partnerName = q.value(10).toString();
        m.number = q.value(11).toString();
        m.billName = q.value(12).toString();
        m.qty = Decimal(q.value(13).toLongLong(), Q);
        m.cost = Decimal(q.value(14).toLongLong(), M);
        // The signs of the bill row are dropped here; the direction comes from the move's own
        // quantity further down.
        const Decimal rowQty = Decimal(q.value(15).toLongLong(), Q).abs();
        const Decimal priceAmount = Decimal(q.value(16).toLongLong(), M).abs();
        // A move without quantity has no share to work out and no direction to take, so the row's
        // total is used with its stored sign.
        if (m.qty.isZero())
            m.amount = Decimal(q.value(17).toLongLong(), M);
        else {
            // One bill row may be split over several moves, each taking its part by quantity. For
            // a row of 10 at 1000.00, a move of -4 gets 4 × 1000.00 / 10 = 400.00, stored as
            // -400.00. A row quantity of zero would divide by zero, so the whole amount is taken
            // instead.
            const Decimal share = rowQty.isZero() ? priceAmount : Decimal::mulDiv(m.qty.abs(), priceAmount, rowQty, M);
            m.amount = m.qty.isNegative() ? -share : share;
        }
        out.append(m);
    }
    return out;
}

QList<PositionOpening> positionOpenings(Connection& c, const QString& store, const QString& goods, const QString& partner)
{
    // Opening the books makes the positions' openings positions of their own
    // under every cost method (StockOpenings: layers of their own, or stock
    // rows with their own average), so the readers count them under all.
    BoundQuery
        q(c,
          QStringLiteral(
              "SELECT scid, dcid, SUM(Qty), SUM(Total), SUM(HsTotal) FROM qsckgoods WHERE ccid = :c "
              "AND substr(scid, 1, length(:g)) = :g2 AND substr(dcid, 1, length(:p)) = :p2 GROUP BY scid, dcid ORDER BY scid, dcid"));
    q.bind(QStringLiteral("c"), store)
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("p"), partner)
        .bind(QStringLiteral("p2"), partner)
        .exec();
    QList<PositionOpening> out;
    // The values follow the field order of PositionOpening, where the amount stands before the
    // cost. That is why column 4 (HsTotal) comes before column 3 (Total); swapping them would
    // still compile and exchange the two sums.
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), Decimal(q.value(2).toLongLong(), Q), Decimal(q.value(4).toLongLong(), M),
                    Decimal(q.value(3).toLongLong(), M)});
    return out;
}

} // namespace ledra::db
