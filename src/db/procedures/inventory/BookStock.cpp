#include "db/procedures/inventory/BookStock.h"

#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {

void forEachBookStock(Connection& c, const QString& goodsPrefix, const QString& storePrefix,
                      const std::function<void(const QString& goods, qint64 qty, qint64 total)>& each)
{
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

} // namespace ledra::db
