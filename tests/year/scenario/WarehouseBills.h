#pragma once

// The warehouse's own stock beside the book stock: its month check.
#include "YearReplay.h"

#include "ServerSession.h"

#include <QtCore/QStringList>

namespace ledra::year {

// The warehouse stock the replay holds against the server's rows (sw_kc per
// goods and store) and against its read ("Suc_HQ_Curtotal" "FactGoods" per
// goods over every store); a line for every figure that differs.
void compareWarehouseStock(ServerConnection& c, test::AccountSetDb& db, const YearReplay& replay, QStringList& out);

} // namespace ledra::year
