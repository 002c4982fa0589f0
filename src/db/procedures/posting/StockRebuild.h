#pragma once

#include "common/data/DataPacket.h"

namespace ledra::db {

class Connection;
struct PostedBills;

// The rows of the balance check's answer: (TableName, KeyText, Stored,
// Computed), one per difference.
DataPacket balanceDifferences();

// The stock part of the balance check: replays every posted goods bill in
// posting order through the costing rules (from the opening snapshot),
// recomputes the moves, the rows' costs, the warehouse rows and the goods
// pools, and lists every stored value that differs: (table, key, stored,
// computed), appended to differences. With repair the computed values are written, the rows' costs
// in `posted` too (the parts checked after it see the repaired rows).
void checkStock(Connection& c, bool repair, PostedBills& posted, DataPacket& differences);

} // namespace ledra::db
