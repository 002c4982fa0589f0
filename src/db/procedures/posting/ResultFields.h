#pragma once

#include "common/data/DataPacket.h"

namespace ledra::db::fields {

// The columns of the posting readers' result packets: a text of at most
// size characters, a 64-bit integer, a decimal of the given scale.
inline FieldInfo str(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::String, size};
}
// A text column whose name is not Latin-1 (the names of the procedures' Chinese result columns).
inline FieldInfo str(const QString& name, int size)
{
    return {name, FieldType::String, size};
}
inline FieldInfo num(const char* name)
{
    return {QString::fromLatin1(name), FieldType::LargeInt};
}
inline FieldInfo dec(const QString& name, int scale)
{
    return {name, FieldType::Decimal, 0, 18, scale};
}
inline FieldInfo dec(const char* name, int scale)
{
    return dec(QString::fromLatin1(name), scale);
}

} // namespace ledra::db::fields
