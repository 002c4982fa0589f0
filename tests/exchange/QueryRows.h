#pragma once

#include "db/engine/SqlQuery.h"

#include <QtCore/QStringList>

namespace ledra::test {

// The rows of a query on a direct connection, each as its cells joined by "|".
inline QStringList queryRows(db::Connection& c, const QString& sql)
{
    db::SqlQuery q(c, sql);
    q.exec();
    const DataPacket p = q.fetchPacket();
    QStringList out;
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        QStringList cells;
        for (int i = 0; i < p.fieldCount(); ++i)
            cells << p.value(r, i).toString();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace ledra::test
