#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::cashier {

// A money cell or output of the cashier's procedures in units (scale 4),
// whether it arrives as a decimal or as a number.
inline qint64 moneyUnits(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(Decimal::kMoneyScale);
    return Decimal::fromDouble(v.toDouble(), Decimal::kMoneyScale).units();
}

// An amount typed into a cashier window in units; 0 for none or no number.
inline qint64 moneyUnitsOfText(const QString& text)
{
    const std::optional<Decimal> d = Decimal::parse(text.trimmed());
    return d ? d->unitsAt(Decimal::kMoneyScale) : 0;
}

} // namespace ledra::cashier
