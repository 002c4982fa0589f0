/*
 * Reads goods movements from the database and shapes them into result packets. One path loads the
 * ledger rows of a goods and store selection as plain records holding unscaled integers, and the
 * packet builder on top of it splits the signed quantity into in and out and works out a unit
 * price. The other path reads purchase or sales bill lines straight from the bill tables and turns
 * their sign to suit the side asked for. Both build their filters as SQL text first and then bind
 * just the names that text contains.
 */
#include "db/procedures/receivables/GoodsMoves.h"

#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/receivables/PartnerMoves.h"

namespace ledra::db {

namespace {
constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
using fields::dec;
using fields::num;
using fields::str;
} // namespace

// The moves come back by date, then posting sequence, then line, so a caller can run a balance
// down the list. The bill head and the goods are left-joined: a move without them still yields a
// row, with 'F' for the red marks and blank texts.
QList<PostedStockMove> stockMoves(Connection& c, bool physical, const QString& goods, const QString& store, const QString& from,
                                  const QString& to)
{
    const QString table = physical ? QStringLiteral("sw_mx") : QStringLiteral("kc_mx");
    QString where = treeIdCondition(c, "gtion", goods, QStringLiteral("m"), QStringLiteral("scid"), QStringLiteral("g"));
    const QString storeWhere = treeIdCondition(c, "stion", store, QStringLiteral("m"), QStringLiteral("ccid"), QStringLiteral("w"));
    where += storeWhere.isEmpty() ? QStringLiteral(" AND m.ccid NOT LIKE '99999%'") : storeWhere;
    // The physical table is read with a literal 0 for cost and price and without the join to dly,
    // which keeps the column positions the same for both tables. The joined text must end in a
    // space, since WHERE follows it directly. The join counts on dj_jlid being unique in dly; a
    // second match would repeat the move.
    BoundQuery q(c,
                 QStringLiteral("SELECT m.dcode, m.billstyle, COALESCE(h.Red_Z, 'F'), m.Date, COALESCE(h.Number, ''), COALESCE(h.ZY, ''), "
                                "COALESCE(g.wh_mc, ''), m.Qty, %1, %2, m.Period, COALESCE(h.RED_ndx, 'F') FROM %3 m "
                                "LEFT JOIN sd_lead h ON h.dcode = m.dcode LEFT JOIN gtion g ON g.dataid = m.scid %4"
                                "WHERE m.Period >= :p1 AND m.Period <= :p2 AND m.Date >= :f AND m.Date <= :t%5 "
                                "ORDER BY m.Date, m.PostSeq, m.LineNo")
                     .arg(physical ? QStringLiteral("0") : QStringLiteral("m.cbTotal"),
                          physical ? QStringLiteral("0") : QStringLiteral("COALESCE(d.agiprice, 0)"), table,
                          physical ? QString() : QStringLiteral("LEFT JOIN dly d ON d.dj_jlid = m.dj_jlid "), where));
    PostingStore periods(c);
    const PostingSettings settings = periods.settings();
    // The period range accompanies the date range and must never cut into it, so an unknown end is
    // left wide: with both dates empty it runs from 0 to 9999, a negative start is raised to 0,
    // and an end of 0 or less becomes 9999.
    const int fromPeriod = from.isEmpty() ? 0 : periods.periodOf(from, settings);
    const int toPeriod = to.isEmpty() ? 0 : periods.periodOf(to, settings);
    q.bind(QStringLiteral("f"), from)
        .bind(QStringLiteral("t"), to.isEmpty() ? QStringLiteral("9999-12-31") : to)
        .bind(QStringLiteral("p1"), std::max(0, fromPeriod))
        .bind(QStringLiteral("p2"), toPeriod > 0 ? toPeriod : 9999);
    // The tree condition can come back empty, and then the statement has no such placeholder to
    // bind.
    if (where.contains(u":g"))
        q.bind(QStringLiteral("g"), goods.trimmed());
    if (where.contains(u":w"))
        q.bind(QStringLiteral("w"), store.trimmed());
    q.exec();
    QList<PostedStockMove> out;
    while (q.next()) {
        PostedStockMove m;
        m.dcode = q.integer(0);
        m.billstyle = int(q.integer(1));
        m.redZ = q.value(2).toString();
        m.date = q.value(3).toString();
        m.number = q.value(4).toString();
        m.summary = q.value(5).toString();
        m.goodsName = q.value(6).toString();
        // Quantity, cost and price stay unscaled integers here; whoever reads them must apply the
        // quantity scale to the first and last and the money scale to the cost.
        m.qty = q.integer(7);
        m.cost = q.integer(8);
        m.agiPrice = q.integer(9);
        m.period = int(q.integer(10));
        m.redNdx = q.value(11).toString();
        out.append(m);
    }
    return out;
}

DataPacket goodsMoves(Connection& c, bool physical, const QString& goods, const QString& store, const QString& from, const QString& to)
{
    DataPacket out({num("dcode"), num("billstyle"), str("Red_Z", 1), str("DATE", 10), str("NUMBER", 60), str("BZ", 250), str("Pwh_mc", 66),
                    dec("aQTY", Q), dec("bQTY", Q), dec("dQTY", Q), dec("QTY", Q), dec("TOTAL", M), dec("PRICE", Q), dec("agiPRICE", Q)});
    for (const PostedStockMove& m : stockMoves(c, physical, goods, store, from, to)) {
        const Decimal qty(m.qty, Q), cost(m.cost, M);
        // The sign decides the column: a quantity of -3 gives in 0 and out 3, while QTY keeps -3.
        // The out figure fills both bQTY and dQTY.
        const Decimal in = qty.isNegative() ? Decimal(0, Q) : qty, outQty = qty.isNegative() ? (-qty).rescaled(Q) : Decimal(0, Q);
        // The price is taken from absolute values, so a cost of -30 over a quantity of -3 gives
        // 10. A zero quantity gets price 0 instead of a division by zero, and physical moves get 0
        // because their cost is 0.
        const Decimal price = qty.isZero() ? Decimal(0, Q) : Decimal::mulDiv(cost.abs(), Decimal(1, 0), qty.abs(), Q);
        out.appendRow({m.dcode, m.billstyle, m.redZ, m.date, m.number, m.summary, m.goodsName, QVariant::fromValue(in),
                       QVariant::fromValue(outQty), QVariant::fromValue(outQty), QVariant::fromValue(qty), QVariant::fromValue(cost),
                       QVariant::fromValue(price), QVariant::fromValue(Decimal(m.agiPrice, Q))});
    }
    return out;
}

// Lists bill lines with Draft 2 that name a goods item. The keys of ids are the column names scid,
// dcid, ccid and zcid; a missing key reads as an empty id.
DataPacket tradeRows(Connection& c, bool purchases, int billstyle, const QHash<QString, QString>& ids, const QString& from,
                     const QString& to, bool giftsOnly)
{
    const int bought = purchases ? 34 : 11, returned = purchases ? 6 : 45;
    constexpr int kGiftRow = 5;
    // Gifts look at the bought type alone and ignore billstyle. Otherwise a billstyle outside the
    // chosen side falls back to both types: 11 asked with purchases set gives "34, 6".
    const QString types = giftsOnly                    ? QString::number(bought)
        : billstyle == bought || billstyle == returned ? QString::number(billstyle)
                                                       : QStringLiteral("%1, %2").arg(bought).arg(returned);
    QString where = giftsOnly ? QStringLiteral(" AND d.usedtype = %1 AND h.Red_Z = 'F' AND h.RED_ndx = 'F'").arg(kGiftRow) : QString();
    const std::pair<const char*, const char*> filters[] = {{"gtion", "scid"}, {"ction", "dcid"}, {"stion", "ccid"}, {"etion", "zcid"}};
    // The column name serves as the key into ids, the SQL column and the placeholder, so the
    // binding loop below can find its conditions by searching for a colon and that name.
    for (const auto& [tree, column] : filters)
        where += treeIdCondition(c, tree, ids.value(QString::fromLatin1(column)), QStringLiteral("d"), QString::fromLatin1(column),
                                 QString::fromLatin1(column));
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT d.dcode, d.billstyle, h.Red_Z, h.Date, h.Number, h.ZY, COALESCE(t.Name, ''), COALESCE(g.wh_mc, ''), "
                     "COALESCE(s.wh_mc, ''), COALESCE(p.wh_mc, ''), COALESCE(e.wh_mc, ''), d.qty, d.HS_price, d.CJ_total, d.total "
                     "FROM sd_lead h JOIN dly d ON d.dcode = h.dcode LEFT JOIN Xb_billstyle t ON t.billstyle = h.billstyle "
                     "LEFT JOIN gtion g ON g.dataid = d.scid LEFT JOIN stion s ON s.dataid = d.ccid "
                     "LEFT JOIN ction p ON p.dataid = d.dcid LEFT JOIN etion e ON e.dataid = d.zcid "
                     "WHERE h.billstyle IN (%1) AND h.Draft = 2 AND h.Date >= :f AND h.Date <= :t AND d.scid <> ''%2 "
                     "ORDER BY h.Date, h.dcode, d.dj_jlid")
                     .arg(types, where));
    q.bind(QStringLiteral("f"), from).bind(QStringLiteral("t"), to.isEmpty() ? QStringLiteral("9999-12-31") : to);
    for (const auto& [tree, column] : filters)
        if (where.contains(u':' + QString::fromLatin1(column)))
            q.bind(QString::fromLatin1(column), ids.value(QString::fromLatin1(column)).trimmed());
    q.exec();
    DataPacket out({num("dcode"), num("billstyle"), str("Red_Z", 1), str("DATE", 10), str("NUMBER", 60), str("BZ", 250), str("MEMO", 30),
                    str("Pwh_mc", 66), str("Kwh_mc", 66), str("Bwh_mc", 66), str("Ewh_mc", 66), dec("UQTY", Q), dec("IQTY", Q),
                    dec("QTY", Q), dec("HS_PRICE", Q), dec("cj_TOTAL", M), dec("TOTAL", M)});
    while (q.next()) {
        // Stored with the stock's sign: a purchase and a sales return come in.
        const int sign = purchases ? 1 : -1;
        // For sales, a line stored as -2 shows as 2 and a return stored as 2 shows as -2. Both
        // totals turn with the quantity, but the unit price keeps its stored sign.
        const Decimal qty = Decimal(q.integer(11) * sign, Q);
        out.appendRow({q.integer(0), q.integer(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7), q.value(8),
                       q.value(9), q.value(10), QVariant::fromValue(qty), QVariant::fromValue(qty), QVariant::fromValue(qty),
                       QVariant::fromValue(Decimal(q.integer(12), Q)), QVariant::fromValue(Decimal(q.integer(13) * sign, M)),
                       QVariant::fromValue(Decimal(q.integer(14) * sign, M))});
    }
    return out;
}

} // namespace ledra::db
