#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace ledra::db {
class Connection;

// The full name of an account: the names of its levels from the first
// level down joined by "→"; names caches the levels already read.
QString accountPath(Connection& c, const QString& acid, QHash<QString, QString>& names);

// The result columns of the voucher procedures.
inline FieldInfo textField(const char* name, int size = 50)
{
    return {QString::fromLatin1(name), FieldType::String, size, 0, 0};
}
inline FieldInfo intField(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0, 10, 0};
}
inline FieldInfo decField(const char* name, int scale)
{
    return {QString::fromLatin1(name), FieldType::Decimal, 0, 18, scale};
}

} // namespace ledra::db
