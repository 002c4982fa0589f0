#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace ledra::db {

// A text with a NUL character: PostgreSQL keeps none and its driver would
// cut the statement at it, so neither engine stores one. `field` names
// what the text was given for (a parameter, a packet element, a column).
inline QString nulInTextRefusal(QStringView field)
{
    return QStringLiteral("“%1”的文本中含有空字符，不能保存。").arg(field);
}

} // namespace ledra::db
