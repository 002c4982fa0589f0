#pragma once

#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/posting/GoodsFamilies.h"

namespace ledra::db {

class Connection;

inline constexpr int kFeeSharesDiffer = -6102;

// The second rows a posted shipment settlement or fee bill keeps: a
// settlement row of 24 or 26 naming its delivery row (Sourcedj_jlid) gets
// its J_Fhjs_dj line; a fee bill its fee items (the second rows with a fee
// item or amount, J_FYtoMx) and each goods row's share (J_Dj_fy, target
// row in originaldj_jlid). -6102 when the shares do not make up the fees.
int writeConsignmentLines(Connection& c, qint64 dcode, const BillHead& h, const GoodsFamily& f, const QList<BillRow>& rows,
                          const QList<qint64>& rowIds, const QList<BillSerial>& lines);
void deleteConsignmentLines(Connection& c, qint64 dcode);

} // namespace ledra::db
