#include "db/procedures/statistics/PostedSales.h"

#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/StoredUnits.h"

namespace ledra::db {

void forEachPostedSale(Connection& c, const QString& begin, const QString& end, const std::function<void(const SalesBill&)>& use)
{
    // "+h.Draft": by the state's index SQLite would read every posted bill.
    BoundQuery q(c,
                 QStringLiteral("SELECT h.dcode, h.billstyle, h.Date, h.dcid, h.zcid, h.proctid, SUM(d.agitotal), SUM(d.cbtotal), "
                                "SUM(d.CJ_total) FROM sd_lead h JOIN dly d ON d.dcode = h.dcode "
                                "WHERE h.billstyle IN (11, 12, 13, 24, 26, 45) AND h.Date >= :b AND h.Date <= :e AND +h.Draft = 2 "
                                "AND h.Red_Z = 'F' AND h.RED_ndx = 'F' AND d.scid <> '' "
                                "GROUP BY h.dcode, h.billstyle, h.Date, h.dcid, h.zcid, h.proctid ORDER BY h.billstyle, h.Date, h.dcode"));
    q.bind(QStringLiteral("b"), lowestDate(begin)).bind(QStringLiteral("e"), highestDate(end)).exec();
    SalesBill b;
    while (q.next()) {
        b.dcode = q.value(0).toLongLong();
        b.billstyle = q.value(1).toInt();
        b.date = q.value(2).toString();
        b.partner = q.value(3).toString();
        b.employee = q.value(4).toString();
        b.department = q.value(5).toString();
        // Stored with the stock's sign: a sale's rows are negative.
        b.amount = -stored::money(q.value(6));
        b.cost = -stored::money(q.value(7));
        b.taxIncluded = -stored::money(q.value(8));
        use(b);
    }
}

} // namespace ledra::db

namespace ledra::db {

void forEachCollection(Connection& c, const QString& begin, const QString& end, const std::function<void(const Collection&)>& use)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT Date, dcid, zcid, proctid, billstyle, Amount FROM wl_mx WHERE Side = 'R' AND Date >= :b "
                                "AND Date <= :e AND (Kind = 'G' OR (Kind = 'B' AND billstyle = 4)) ORDER BY Date, wl_id"));
    q.bind(QStringLiteral("b"), lowestDate(begin)).bind(QStringLiteral("e"), highestDate(end)).exec();
    Collection k;
    while (q.next()) {
        k.date = q.value(0).toString();
        k.partner = q.value(1).toString();
        k.employee = q.value(2).toString();
        k.department = q.value(3).toString();
        k.billstyle = q.value(4).toInt();
        k.amount = -stored::money(q.value(5)); // a collection lowers the receivable
        use(k);
    }
}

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
        b.amount = stored::money(q.value(6));
        use(b);
    }
}

} // namespace ledra::db
