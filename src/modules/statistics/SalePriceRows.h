#pragma once

#include "common/data/DataPacket.h"

namespace ledra::statistics {

// The rows of the sales price analysis from the procedure's two answers:
// per customer (byCustomer) or goods of `main` (dataid, ACODE, wh_mc and
// for goods GG, TYPE, AREA) its lowest priced sale (date1, qty1, price1:
// the first of its lines, which come in ascending price), its highest
// (date2, qty2, price2: the last) and the totals (qty3 and total3 of the
// quantities as sold, avg3 their average price, empty for a quantity of 0).
DataPacket salePriceRows(const DataPacket& main, const DataPacket& lines, bool byCustomer);

} // namespace ledra::statistics
