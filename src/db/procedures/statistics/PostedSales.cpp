/*
 * Runs date-range queries over the bill headers, their rows and the partners' ledger, and hands
 * each result to a callback while the query is still being read. One struct is refilled for row
 * after row, so a callback that wants to keep a value must copy it. The per-bill sums are built on
 * top of the row reader and depend on its sort order, while both ledger readers go through one
 * shared query. Empty date ends are replaced by the widest text bounds, and both ends are
 * inclusive.
 */
#include "db/procedures/statistics/PostedSales.h"

#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/StoredUnits.h"

namespace ledra::db {

namespace {

// Explicit types win over the purchases flag. The list goes into the SQL text because one bound
// parameter cannot stand for a whole IN list; types {6, 28} give "6,28".
QString typeList(const SalesRange& range)
{
    if (range.types.isEmpty())
        return range.purchases ? QStringLiteral("6, 28, 34, 161") : QStringLiteral("11, 12, 13, 24, 26, 45");
    QStringList list;
    for (int t : range.types)
        list.append(QString::number(t)); // the code's own constants
    return list.join(u',');
}

} // namespace

// Only rows with a goods id come through, since the scid condition drops both empty and NULL ids.
// A bill without such a row is therefore not reported at all.
void forEachPostedSaleRow(Connection& c, const SalesRange& range, const std::function<void(const SalesRow&)>& use)
{
    // "+h.Draft": by the state's index SQLite would read every posted bill.
    QString sql =
        QStringLiteral(
            "SELECT h.dcode, h.billstyle, h.Date, h.Number, h.ZY, h.dcid, h.zcid, h.proctid, h.Red_Z, h.RED_ndx, d.dj_jlid, d.scid, d.ccid, "
            "d.qty, d.agiprice, d.cbprice, d.agitotal, d.cbtotal, d.CJ_total, d.price, d.HS_price, d.HS_total, d.total FROM sd_lead h "
            "JOIN dly d ON d.dcode = h.dcode "
            "WHERE h.billstyle IN (%1) AND h.Date >= :b AND h.Date <= :e AND +h.Draft = 2 AND d.scid <> ''")
            .arg(typeList(range));
    // Both flags must be 'F' to drop the pair, the reversed bill and its reversal. When they are
    // kept, the callback can tell them by the red field.
    if (!range.withReversals)
        sql += QStringLiteral(" AND h.Red_Z = 'F' AND h.RED_ndx = 'F'");
    // A prefix test without LIKE, so no character of the id acts as a wildcard. The prefix 00001
    // has length 5 and matches 0000100002, but not 0000200001.
    if (!range.goods.isEmpty())
        sql += QStringLiteral(" AND substr(d.scid, 1, length(:g)) = :g2");
    // The bill id comes before the row id so that the rows of one bill stay together.
    // forEachPostedSale detects a new bill by a change of dcode and would report a bill in pieces
    // under another order.
    sql += QStringLiteral(" ORDER BY h.billstyle, h.Date, h.dcode, d.dj_jlid");
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("b"), lowestDate(range.begin)).bind(QStringLiteral("e"), highestDate(range.end));
    // These names exist in the statement only when the goods clause was appended, so this
    // condition has to stay the same as the one above.
    if (!range.goods.isEmpty())
        q.bind(QStringLiteral("g"), range.goods).bind(QStringLiteral("g2"), range.goods);
    q.exec();
    // Stored with the stock's sign: a sale's rows are negative, a purchase's positive.
    const bool asStored = range.purchases || !range.types.isEmpty();
    // Turns quantity and amounts, not prices. A sale of 3 stored as -3 is reported as 3, and a
    // return stored as 2 becomes -2. Explicit types keep the stored sign even if they are selling
    // types, so the same sale asked for through types {11} arrives as -3.
    auto asDone = [asStored](const Decimal& d) { return asStored ? d : -d; };
    SalesRow r;
    while (q.next()) {
        r.dcode = q.value(0).toLongLong();
        r.billstyle = q.value(1).toInt();
        r.date = q.value(2).toString();
        r.number = q.value(3).toString();
        r.summary = q.value(4).toString();
        r.partner = q.value(5).toString();
        r.employee = q.value(6).toString();
        r.department = q.value(7).toString();
        r.red = q.value(8).toString() == u"T" || q.value(9).toString() == u"T";
        r.rowId = q.value(10).toLongLong();
        r.goods = q.value(11).toString();
        r.store = q.value(12).toString();
        r.qty = asDone(stored::qty(q.value(13)));
        r.price = stored::qty(q.value(14));
        r.costPrice = stored::qty(q.value(15));
        r.amount = asDone(stored::money(q.value(16)));
        r.cost = asDone(stored::money(q.value(17)));
        r.taxIncluded = asDone(stored::money(q.value(18)));
        r.listPrice = stored::qty(q.value(19));
        r.taxPrice = stored::qty(q.value(20));
        r.tax = asDone(stored::money(q.value(21)));
        r.listAmount = asDone(stored::money(q.value(22)));
        use(r);
    }
}

// Folds each run of rows with the same dcode into one record, holding back the current bill until
// the next one starts.
void forEachPostedSale(Connection& c, const SalesRange& range, const std::function<void(const SalesRow&)>& use)
{
    // A dcode of 0 marks that no bill has been started. It keeps the first flush, and the last one
    // after an empty result, from calling the callback.
    SalesRow bill;
    auto flush = [&] {
        if (bill.dcode != 0)
            use(bill);
    };
    forEachPostedSaleRow(c, range, [&](const SalesRow& r) {
        // The first row of a bill is copied whole, amounts included, so it must return before the
        // additions or it would count twice. Rows of 10 and 5 for one bill start at 10, grow to
        // 15, and are handed over when the next dcode appears.
        if (r.dcode != bill.dcode) {
            flush();
            bill = r;
            return;
        }
        bill.listAmount += r.listAmount;
        bill.amount += r.amount;
        bill.cost += r.cost;
        bill.taxIncluded += r.taxIncluded;
        bill.tax += r.tax;
    });
    // The last bill has no following row to push it out, so without this call it would be lost.
    flush();
}

} // namespace ledra::db

namespace ledra::db {

namespace {

// The money that settled one side of the partners' ledger: its receipts or
// payments (`moneyBill`) and the part paid on its bills, positive when
// settled (a refund lowers it).
void forEachSettlement(Connection& c, char side, int moneyBill, const QString& begin, const QString& end,
                       const std::function<void(const Collection&)>& use)
{
    // Rows of kind 'G' count whatever their bill type, rows of kind 'B' only when they belong to
    // the given money bill type. The ledger id settles the order within one date.
    BoundQuery q(c,
                 QStringLiteral("SELECT Date, dcid, zcid, proctid, billstyle, Amount, dcode FROM wl_mx WHERE Side = :s AND Date >= :b "
                                "AND Date <= :e AND (Kind = 'G' OR (Kind = 'B' AND billstyle = %1)) ORDER BY Date, wl_id")
                     .arg(moneyBill));
    q.bind(QStringLiteral("s"), QString(QLatin1Char(side)))
        .bind(QStringLiteral("b"), lowestDate(begin))
        .bind(QStringLiteral("e"), highestDate(end))
        .exec();
    Collection k;
    while (q.next()) {
        k.date = q.value(0).toString();
        k.partner = q.value(1).toString();
        k.employee = q.value(2).toString();
        k.department = q.value(3).toString();
        k.billstyle = q.value(4).toInt();
        // A stored -50 is reported as 50 and a stored 20 as -20.
        k.amount = -stored::money(q.value(5)); // settling lowers the side
        k.dcode = q.value(6).toLongLong();
        use(k);
    }
}

} // namespace

void forEachCollection(Connection& c, const QString& begin, const QString& end, const std::function<void(const Collection&)>& use)
{
    forEachSettlement(c, 'R', 4, begin, end, use);
}

void forEachPayment(Connection& c, const QString& begin, const QString& end, const std::function<void(const Collection&)>& use)
{
    forEachSettlement(c, 'P', 66, begin, end, use);
}

// There is no default type list here, unlike in typeList: an empty list produces IN (), which
// SQLite accepts and which matches nothing.
void forEachMoneyBill(Connection& c, const QList<int>& types, const QString& begin, const QString& end,
                      const std::function<void(const MoneyBill&)>& use)
{
    QStringList list;
    for (int t : types)
        list.append(QString::number(t)); // the code's own constants
    BoundQuery q(c,
                 QStringLiteral("SELECT dcode, billstyle, Date, dcid, zcid, proctid, DJJE FROM sd_lead WHERE billstyle IN (%1) "
                                "AND Date >= :b AND Date <= :e AND +Draft = 2 AND Red_Z = 'F' AND RED_ndx = 'F' "
                                "ORDER BY billstyle, Date, dcode")
                     .arg(list.join(u',')));
    q.bind(QStringLiteral("b"), lowestDate(begin)).bind(QStringLiteral("e"), highestDate(end)).exec();
    MoneyBill b;
    while (q.next()) {
        b.dcode = q.value(0).toLongLong();
        b.billstyle = q.value(1).toInt();
        b.date = q.value(2).toString();
        b.partner = q.value(3).toString();
        b.employee = q.value(4).toString();
        b.department = q.value(5).toString();
        // The bill total keeps its stored sign; nothing is turned as it is for goods rows.
        b.amount = stored::money(q.value(6));
        use(b);
    }
}

} // namespace ledra::db

namespace ledra::db {

void forEachTillBill(Connection& c, const QList<int>& types, const QString& begin, const QString& end,
                     const std::function<void(const TillBill&)>& use)
{
    QStringList list;
    for (int t : types)
        list.append(QString::number(t)); // the code's own constants
    // Both sums come from one pass over the bill's rows, and a row that fits neither case adds 0
    // to each. Goods rows of -60 and -40 with an oddment row of 0.5 give 100 for the goods and 0.5
    // rounded off after the sign handling below.
    BoundQuery q(c,
                 QStringLiteral("SELECT h.dcode, h.billstyle, h.Date, h.Number, h.ZY, h.dcid, h.zcid, h.zcid2, h.proctid, h.ccid, "
                                "h.ZDR, SUM(CASE WHEN d.scid <> '' THEN d.CJ_total ELSE 0 END), "
                                "SUM(CASE WHEN d.scid = '' AND d.usedtype = 6 THEN d.total ELSE 0 END) "
                                "FROM sd_lead h JOIN dly d ON d.dcode = h.dcode WHERE h.billstyle IN (%1) AND h.Date >= :b "
                                "AND h.Date <= :e AND +h.Draft = 2 AND h.Red_Z = 'F' AND h.RED_ndx = 'F' "
                                "GROUP BY h.dcode, h.billstyle, h.Date, h.Number, h.ZY, h.dcid, h.zcid, h.zcid2, h.proctid, h.ccid, "
                                "h.ZDR ORDER BY h.Date, h.dcode")
                     .arg(list.join(u',')));
    q.bind(QStringLiteral("b"), lowestDate(begin)).bind(QStringLiteral("e"), highestDate(end)).exec();
    TillBill b;
    while (q.next()) {
        b.dcode = q.value(0).toLongLong();
        b.billstyle = q.value(1).toInt();
        b.date = q.value(2).toString();
        b.number = q.value(3).toString();
        b.summary = q.value(4).toString();
        b.partner = q.value(5).toString();
        b.employee = q.value(6).toString();
        b.otherEmployee = q.value(7).toString();
        b.department = q.value(8).toString();
        b.store = q.value(9).toString();
        b.maker = q.value(10).toString();
        b.goods = -stored::money(q.value(11));
        // The absolute value drops the direction, so the callback sees only how much was rounded.
        b.roundedOff = stored::money(q.value(12)).abs();
        use(b);
    }
}

} // namespace ledra::db
