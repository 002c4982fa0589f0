/*
 * Reads a cell as an exact decimal, choosing the route by the type the variant holds, and tests
 * doubles for zero by the same route.
 */
#include "common/numeric/DecimalCell.h"

#include <stdexcept>

namespace ledra {

Decimal decimalOfCell(const QVariant& cell, int scale)
{
    const QMetaType type = cell.metaType();
    // Tested apart from the switch because the id of a custom type is no compile-time constant.
    if (type == QMetaType::fromType<Decimal>())
        return cell.value<Decimal>().rescaled(scale);
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return Decimal::fromInt(cell.toLongLong()).rescaled(scale);
    case QMetaType::Double:
    case QMetaType::Float:
        try {
            return Decimal::fromDouble(cell.toDouble(), scale);
        } catch (const std::overflow_error&) {
            return Decimal(0, scale); // not a figure: infinite or beyond any column
        }
    default:
        break;
    }
    if (const std::optional<Decimal> d = Decimal::parse(cell.toString().trimmed()))
        return d->rescaled(scale);
    return Decimal(0, scale);
}

bool isZeroAmount(double value)
{
    // 0.00004 counts as zero, 0.00005 rounds up to 0.0001 and does not.
    return decimalOfCell(value, Decimal::kMoneyScale).isZero();
}

} // namespace ledra
