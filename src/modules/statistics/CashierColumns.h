#pragma once

#include "forms/base/core/QueryDescription.h"

namespace ledra::statistics {

// The cashier daily report's columns from its result's fields: field i
// takes the i-th kind caption (ID号, 职员编号, 职员全名, 金额1..金额10,
// 销售金额, ...; at most 24 fields, later ones get no column); every amount
// column is headed by its field's name, and the last captioned column is
// the sum of the amount columns before it (the server sends it as 0).
forms::QueryColumns cashierColumns(const QStringList& fieldNames);

} // namespace ledra::statistics
