#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QVariant>

// The posting tables keep quantities and prices as integers at 8 decimals
// and money at 4: one reading and writing of those units for every file of
// the engine.
namespace ledra::db::stored {

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

inline Decimal qty(const QVariant& v)
{
    return Decimal(v.toLongLong(), Q);
}
inline Decimal money(const QVariant& v)
{
    return Decimal(v.toLongLong(), M);
}
inline Decimal zero()
{
    return Decimal(0, M);
}
inline qint64 u4(const Decimal& d)
{
    return d.unitsAt(M);
}
inline qint64 u8(const Decimal& d)
{
    return d.unitsAt(Q);
}

} // namespace ledra::db::stored
