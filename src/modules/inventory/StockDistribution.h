#pragma once

#include "forms/base/core/QueryDescription.h"

#include <QtCore/QStringList>

// The stock distribution's own rules, without a window: the kind captions
// its result's fields take by position, and the columns, sums, header
// groups and cost masks made from a result and the names of the group's
// warehouses.
namespace ledra::inventory {

// The 46 kind captions: child count, id, code, name, then the quantity and
// amount kind of each of 21 pairs (the warehouses of a group in order, the
// last pair used their total).
const QStringList& distributionCaptions();
// The amount kind of pair p (0-based): masked without right 1519.
int distributionAmountKind(int pair);

struct DistributionTexts {
    QString quantity; // text 1491, the quantity columns' caption
    QString amount;   // text 1525, the amount columns' caption
    QString total;    // text 1266, the total group's heading
};

// The columns of a result with the given fields over the warehouses
// named: the bindings by position, one quantity and one amount column per
// pair under the warehouse's heading (the unit cost before the total's
// amount when the cost is kept per warehouse, `sameCostMode` false), the
// total pair computed as the sums of the warehouses' pairs.
forms::QueryColumns distributionColumns(const QStringList& fields, const QStringList& warehouseNames, bool sameCostMode,
                                        const DistributionTexts& texts);

} // namespace ledra::inventory
