#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

namespace ledra::db {

// An id condition of a reader on a base tree: "00000" (the root) or empty
// is every record, anything else the record and those under it (as an id
// prefix); the condition's prefix.
inline QString treePrefix(const QString& condition)
{
    const QString s = condition.trimmed();
    return s == u"00000" ? QString() : s;
}

// The rows of one level of a base tree by their ids (row index by id):
// the row a record of the tree lies under is the one whose id is the
// longest id not after the record's and a prefix of it; -1 none.
inline int rowUnder(const QMap<QString, int>& levelRows, const QString& id)
{
    auto it = levelRows.upperBound(id);
    if (it == levelRows.begin())
        return -1;
    --it;
    return id.startsWith(it.key()) ? *it : -1;
}

} // namespace ledra::db
