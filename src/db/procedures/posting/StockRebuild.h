#pragma once

#include "common/data/DataPacket.h"

namespace ledra::db {

class Connection;

// The stock part of the balance check: replays every posted goods bill in
// posting order through the costing rules (from the opening snapshot),
// recomputes the moves, the rows' costs, the warehouse rows and the goods
// pools, and lists every stored value that differs: (table, key, stored,
// computed). With repair the computed values are written.
DataPacket checkStock(Connection& c, bool repair);

} // namespace ledra::db
