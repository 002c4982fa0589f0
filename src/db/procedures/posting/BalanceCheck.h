#pragma once

#include "common/data/DataPacket.h"

namespace ledra::db {

class Connection;

// The whole balance check ("P_SYS_RebuildBalances"): every value kept from
// the posted bills and vouchers (the posting order, the openings'
// snapshot, the stock replay, the partner sides, the voucher queue, the
// kept values of KeptValuesCheck.h and the ledger's account balances)
// against what the bills and vouchers make. With repair the computed
// values are written; without, nothing is. Answers the differences
// (balanceDifferences' rows). Runs in the caller's transaction, which
// must hold the posting lock exclusively (takePostingLock).
DataPacket checkAllKeptValues(Connection& c, bool repair);

} // namespace ledra::db
