/*
 * Two single-row queries: the server clock, taken either as a typed date-time or as UTC text, and
 * a bill type's number prefix.
 */
#include "db/procedures/system/Lookups.h"

#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

namespace ledra::db {

QDateTime databaseNow(Connection& c)
{
    SqlQuery q(c, QStringLiteral("SELECT CURRENT_TIMESTAMP AS nowdate"));
    q.exec();
    if (!q.next())
        throw DbError(QStringLiteral("数据库没有返回当前时间。"));
    const QVariant v = q.value(0);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toLocalTime();
    // SQLite answers with UTC text.
    QDateTime t = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        throw DbError(QStringLiteral("数据库返回的时间 '%1' 无法识别。").arg(v.toString()));
    // The parsed value counts as local until marked, so this must precede the conversion: 08:00
    // UTC becomes 16:00 on a UTC+8 machine.
    t.setTimeSpec(Qt::UTC);
    return t.toLocalTime();
}

QString billNumberPrefix(Connection& c, qint64 billstyle)
{
    SqlQuery q(c, QStringLiteral("SELECT DJ_head FROM Xb_billstyle WHERE billstyle = :b"));
    q.bind(QStringLiteral("b"), billstyle).exec();
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace ledra::db
