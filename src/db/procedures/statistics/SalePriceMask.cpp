/*
 * Runs the named columns through the cost mask unless the caller is logged in and holds the sales
 * price right.
 */
#include "db/procedures/statistics/SalePriceMask.h"

#include "db/procedures/operators/CostMask.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {

void maskSalePrices(const ProcedureCall& call, DataPacket& rows, const QStringList& columns)
{
    const CallerInfo& caller = call.caller();
    // Without a login the right is not queried.
    if (!caller.loggedIn || !holdsFunction(call.connection(), caller.operatorId, kSalePriceRight))
        rows = maskCostColumns(rows, columns);
}

} // namespace ledra::db
