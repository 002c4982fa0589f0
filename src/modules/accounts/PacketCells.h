#pragma once

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"

// The cells of the procedures' rows as the finance set-up reads them, by
// column name: a missing column reads empty or 0.
namespace ledra::accounts {

inline QString cellText(const DataPacket& p, qsizetype row, const char* name)
{
    const int i = p.fieldIndex(QString::fromUtf8(name));
    return i < 0 ? QString() : p.value(row, i).toString().trimmed();
}

inline double cellNumber(const DataPacket& p, qsizetype row, const char* name)
{
    const int i = p.fieldIndex(QString::fromUtf8(name));
    if (i < 0)
        return 0;
    const QVariant v = p.value(row, i);
    return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

} // namespace ledra::accounts
