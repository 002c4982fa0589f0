#pragma once

#include "common/data/DataPacket.h"

namespace ledra::db {

class Connection;
struct PostedBills;

// The parts of the balance check beside the stock and partner replay. Each
// appends its differences to the check's rows (table, key, stored,
// computed); with repair it writes the computed value where one can be
// derived from the posted bills, through the same routines the posting
// keeps them with.

// The posting order: no PostSeq held by two posted bills. Runs before the
// replay (which follows PostSeq): with repair each bill after the first of
// a shared PostSeq draws a new one (its moves with it), so the replay then
// places it after every other bill and re-costs it there.
void checkPostingOrder(Connection& c, bool repair, DataPacket& differences);

// The openings' stock snapshot (kc_qm and kc_cb_qm of OpenPeriod - 1)
// against the openings as opening the books makes them (qsckgoods and its
// batch lines). Runs before the stock replay, which starts from it.
void checkOpeningSnapshot(Connection& c, bool repair, DataPacket& differences);

// The values kept from the posted rows: each row's quantity taken by later
// bills (dly.ToQty), each order row's executed quantity and each order's
// completion (cddraftorder.toqty, sd_leadorder.ORDEROVER), the last
// purchase and sale prices (Price, gtion.zjPrice / agizj_price), the
// stock and partner snapshots of every closed trade period (kc_qm,
// kc_cb_qm, sw_qm, wl_qm, against what the close writes), the moves kept
// of each closed trade period (kc_qm_bd, against its moves), the bills' states (a posted header has rows, a posted
// row has a posted header) and the ledger's rules every saved voucher
// keeps (balanced, one side per line, numbers, ...; reported only). The
// values kept from the rows are computed from the posted bills as the
// check has read them (in posting order).
void checkKeptValues(Connection& c, bool repair, const PostedBills& posted, DataPacket& differences);

} // namespace ledra::db
