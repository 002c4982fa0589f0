#pragma once

#include "common/bills/BillNumberFormat.h"
#include "modules/bills/BillRecords.h"

#include <QtCore/QDateTime>

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

// Reads the layout of layout.billstyle (the caller sets it; the rest should
// be zero): the grid kinds from Xb_billstyle, then the header fields with the
// number prefix, format and grid flags ("suc_xt_billstyleheadpz;1"), then
// the columns ("suc_xt_billstylecolpz;1"). 1 loaded, -1 no header rows, -2
// no column rows. A row whose field or column number has no place in the
// layout is skipped with a log line.
int LoadBillStyle(client::TdmClient& dm, TBills& layout);

// The number of a new bill of the layout's type at the moment: the counter
// from the server ("GetVchNumber" mode 2; 0 when it fails or has no digits).
QString MakeBillNumber(client::TdmClient& dm, const TBills& layout, const QDateTime& moment);

} // namespace ledra::bills
