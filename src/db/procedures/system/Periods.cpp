/*
 * Turns a stored date text into a QDate, ignoring anything after ten characters.
 */
#include "db/procedures/system/Periods.h"

namespace ledra::db {

QDate periodDateOf(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u'/', u'-');
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace ledra::db
