#pragma once

#include "modules/bills/BillRecords.h"

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

class BillDocument;

// The records of the bill on screen as the save calls take them, built
// from the header and the two grids, and the change list of a reopened
// posted bill against its rows as they were loaded.

// One record per filled row of the main grid (and of the other grid when
// it holds rows of its own, tags 3 and 4), then the money rows of the
// header (account and amount, the oddment of a sale).
void BuildDetailRows(const BillDocument& doc, client::TdmClient& dm, TBillDetailDatas& rows);

// The batch lines, then the serial-number lines of both grids; the fee
// item lines of a fee bill; the settled delivery lines of a delivery
// settlement (24).
void BuildSerialRows(const BillDocument& doc, TBillSerialDatas& lines);

// A delivery settlement's settled lines (type 3): one per settled delivery
// line with an amount, naming its delivery bill, goods and line.
void BuildDeliverySettledLines(const BillDocument& doc, TBillSerialDatas& lines);

// The rows to send for a reopened posted bill: `loaded` the rows as they
// were loaded, `current` the rows on screen (both left as they are). Rows
// that differ are marked 'M' (same key, other values), 'D' and 'N' (other
// key, or one list longer); for bill types without a row-by-row compare
// every current row goes as 'N' (the bill is sent whole). The result owns
// copies.
void GetChangedDetails(int billstyle, int sourceBillstyle, bool option33, const TBillDetailDatas& loaded, const TBillDetailDatas& current,
                       TBillDetailDatas& changes);

} // namespace ledra::bills
