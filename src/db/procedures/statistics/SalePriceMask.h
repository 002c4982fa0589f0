#pragma once

#include "common/data/DataPacket.h"
#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QStringList>

namespace ledra::db {

// The sales price right: without it an operator sees no sales prices.
inline constexpr int kSalePriceRight = 2002;

// The rows with the sales price columns masked (as cost is masked) when the
// caller lacks the sales price right.
void maskSalePrices(const ProcedureCall& call, DataPacket& rows, const QStringList& columns);

} // namespace ledra::db
