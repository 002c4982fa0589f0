#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {

// A change that either of two functions lets an operator make (two windows
// do the same work): the first when the caller holds it, else the second.
inline CallRight eitherRight(const ProcedureCall& call, int first, int second)
{
    const CallerInfo& caller = call.caller();
    const bool holdsFirst = caller.isManager || holdsFunction(call.connection(), caller.operatorId, first);
    return CallRight{.changes = true, .functionRight = holdsFirst ? first : second};
}

} // namespace ledra::db
