#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace ledra::db {

// A live bill in SQL: the sd_lead header of alias `a` is posted (Draft 2),
// neither a reversal (Red_Z 'T') nor reversed (RED_ndx 'T'). A reader that
// must keep SQLite off the state's index writes "+h.Draft = 2" itself.
inline QString liveBill(QStringView a)
{
    return QStringLiteral("%1.Draft = 2 AND %1.Red_Z = 'F' AND %1.RED_ndx = 'F'").arg(a);
}

} // namespace ledra::db
