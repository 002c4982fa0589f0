#pragma once

#include "session/ClientDataSet.h"

// Values of the current row of a procedure's rows by field name, for
// answers whose fields a caller cannot be sure of (an empty answer has
// none): a missing field reads as empty.
namespace ledra::basedata {

inline bool hasField(const client::ClientDataSet& rows, QStringView name)
{
    return rows.data().fieldIndex(name) >= 0;
}

inline QString fieldText(const client::ClientDataSet& rows, QStringView name)
{
    return hasField(rows, name) ? rows.fieldByName(name).asString() : QString();
}

inline qint64 fieldInteger(const client::ClientDataSet& rows, QStringView name)
{
    return hasField(rows, name) ? rows.fieldByName(name).asInteger() : 0;
}

} // namespace ledra::basedata
