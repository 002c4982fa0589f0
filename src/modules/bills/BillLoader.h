#pragma once

#include "session/ClientDataSet.h"

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

// The bill cannot be loaded (no header, or a header in no loadable state).
inline constexpr int kBillGone = -6052;

// The type of a stored bill; 0 when there is no header with that code.
int GetBillStyleOfBill(client::TdmClient& dm, int dcode, bool isOrder);

// A stored bill into the three datasets: the header (sd_lead or
// sd_leadorder), the rows ("Suc_Load_dj;1" from dly for a posted bill,
// cddraft for drafts and bills in audit, cddraftOrder for orders) and, but
// for orders, the serial lines (D_djxlh posted, F_xlh otherwise,
// cddraftxulie for the warehouse bills 46..49). 0 loaded, -6052 gone, or
// the row procedure's negative result.
int LoadBill(client::TdmClient& dm, int dcode, int billstyle, client::ClientDataSet& head, client::ClientDataSet& detail,
             client::ClientDataSet& serial, bool isOrder);

// The neighbouring bills of a type ("Suc_HQ_SXdj;1" modes 0..3); the code
// passed in when there is none.
int GetFirstBill(client::TdmClient& dm, int dcode, int billstyle, int period);
int GetPrevBill(client::TdmClient& dm, int dcode, int billstyle, int period);
int GetNextBill(client::TdmClient& dm, int dcode, int billstyle, int period);
int GetLastBill(client::TdmClient& dm, int dcode, int billstyle, int period);

} // namespace ledra::bills
