/*
 * Numbers the undeleted goods in one ordered query, so deleted records leave no gaps.
 */
#include "db/procedures/posting/GoodsNumbers.h"

#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {

QHash<QString, int> goodsRecordNumbers(Connection& c)
{
    QHash<QString, int> out;
    BoundQuery q(c, QStringLiteral("SELECT dataid FROM gtion WHERE deled = 0 ORDER BY dataid"));
    q.exec();
    // The size is taken before the insert, so numbering starts at 1.
    while (q.next())
        out.insert(q.value(0).toString(), int(out.size()) + 1);
    return out;
}

} // namespace ledra::db
