#pragma once

#include "forms/base/core/QueryDescription.h"

#include <QtCore/QStringList>

namespace ledra::statistics {

// The warehouse sales distribution's columns, without a window: its result
// is bound by position (id, child count, code, name, then a quantity and
// an amount per warehouse of the group, consignment, the group's total and
// every store's total) to the kinds of a fixed table of 50 captions.
const QStringList& warehouseSalesCaptions();

// The columns of a result with these fields over the warehouses named:
// one quantity and amount column per pair under its heading (each name
// once, then "代销", "当前仓库合计", "全部仓库总计"), the group's pair computed
// as the sum of the warehouses' and the consignment's pairs.
forms::QueryColumns warehouseSalesColumns(const QStringList& fields, const QStringList& warehouseNames, const QString& quantityText,
                                          const QString& amountText);

} // namespace ledra::statistics
