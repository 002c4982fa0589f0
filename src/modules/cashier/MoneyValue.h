#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QVariant>

namespace ledra::cashier {

// A money cell or output of the cashier's procedures in units (scale 4),
// whether it arrives as a decimal or as a number.
inline qint64 moneyUnits(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(Decimal::kMoneyScale);
    return Decimal::fromDouble(v.toDouble(), Decimal::kMoneyScale).units();
}

} // namespace ledra::cashier
