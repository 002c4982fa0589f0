#pragma once

namespace ledra::db {

class Connection;

// The trade side of opening the books: the opening book stock (qsckgoods,
// real warehouses) becomes the maintained stock (sckgoods, sckgoods_cb) and
// the snapshot of the period before the first open period (kc_qm,
// kc_cb_qm). Replaces whatever maintained stock there was.
void openStock(Connection& c, int openPeriod);

// Back to the opening state: no maintained stock, moves or snapshots.
void resetStock(Connection& c);

} // namespace ledra::db
