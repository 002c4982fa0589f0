/*
 * Reads stock and stock movements from the database for the inventory reports, grouped per goods,
 * and counts the days of a report's range. The two queries select goods and stores by the leading
 * characters of their ids and hand quantities on as scaled integers, one through a callback and
 * the other as a map. They share no state, so they may be called in any order.
 */
#include "db/procedures/inventory/BookStock.h"

#include "db/engine/DbError.h"
#include "db/procedures/common/ReportBillTypes.h"
#include "db/procedures/posting/BoundQuery.h"

#include <QtCore/QDate>

namespace ledra::db {

void forEachBookStock(Connection& c, const QString& goodsPrefix, const QString& storePrefix,
                      const std::function<void(const QString& goods, qint64 qty, qint64 total)>& each)
{
    // An empty prefix matches every row, since a substring of length 0 equals the empty text;
    // '00001' matches '00001' and '0000100002'.
    BoundQuery stock(c,
                     QStringLiteral("SELECT scid, SUM(qty), SUM(total) FROM sckgoods WHERE substr(scid, 1, length(:g)) = :g2 "
                                    "AND substr(ccid, 1, length(:w)) = :w2 AND ccid NOT IN ('9999900001', '9999900002', '9999900003') "
                                    "GROUP BY scid"));
    stock.bind(QStringLiteral("g"), goodsPrefix)
        .bind(QStringLiteral("g2"), goodsPrefix)
        .bind(QStringLiteral("w"), storePrefix)
        .bind(QStringLiteral("w2"), storePrefix)
        .exec();
    while (stock.next())
        each(stock.value(0).toString(), stock.value(1).toLongLong(), stock.value(2).toLongLong());
}

QMap<QString, qint64> goodsSold(Connection& c, const QString& reportSet, const QString& goodsPrefix, const QString& storePrefix,
                                const QString& begin, const QString& end)
{
    // A store prefix replaces the exclusion of the three fixed stores instead of adding to it.
    BoundQuery sold(c,
                    QStringLiteral("SELECT scid, SUM(Qty) FROM kc_mx WHERE billstyle > 0 AND %2 AND Date >= :f AND Date <= :e "
                                   "AND substr(scid, 1, length(:g)) = :g2 AND %1 GROUP BY scid")
                        .arg(storePrefix.isEmpty() ? QStringLiteral("ccid NOT IN ('9999900001', '9999900002', '9999900003')")
                                                   : QStringLiteral("substr(ccid, 1, length(:w)) = :w2"),
                             countedBillTypes(QStringLiteral("billstyle"))));
    sold.bind(QStringLiteral("reportSet"), reportSet)
        .bind(QStringLiteral("f"), begin)
        .bind(QStringLiteral("e"), end)
        .bind(QStringLiteral("g"), goodsPrefix)
        .bind(QStringLiteral("g2"), goodsPrefix);
    // These names stand in the SQL only when a store prefix was given, so the condition must match
    // the one that built the text.
    if (!storePrefix.isEmpty())
        sold.bind(QStringLiteral("w"), storePrefix).bind(QStringLiteral("w2"), storePrefix);
    sold.exec();
    QMap<QString, qint64> out;
    // Issues are stored negative: a sum of -300000000 becomes 300000000, which is 3 units at scale
    // 8. Goods whose sum is zero or positive get no entry.
    while (sold.next())
        if (const qint64 q = -sold.value(1).toLongLong(); q > 0)
            out.insert(sold.value(0).toString(), q);
    return out;
}

qint64 daysOfRange(const QString& begin, const QString& end)
{
    const QDate from = QDate::fromString(begin, QStringLiteral("yyyy-MM-dd")), to = QDate::fromString(end, QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid() || !to.isValid() || from > to)
        throw DbError(QStringLiteral("开始日期不能大于结束日期！"));
    // daysTo leaves out the first day: 2024-03-01 to 2024-03-31 gives 30, plus 1 is 31, and a
    // single day gives 1. The result is therefore at least 1.
    return from.daysTo(to) + 1;
}

} // namespace ledra::db
