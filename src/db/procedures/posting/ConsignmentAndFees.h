#pragma once

#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/posting/GoodsFamilies.h"

namespace ledra::db {

class Connection;

inline constexpr int kFeeSharesDiffer = -6102;
// A settled line of a delivery settlement names no line of a posted
// delivery (23) or delivery price adjustment (52) of the settlement's partner.
inline constexpr int kSettledLineNotDelivered = -6027;

// The second rows a posted shipment settlement or fee bill keeps: each
// settled line of a 24 its J_Fhjs_dj line (with the quantity of the rows
// settling that line; -6027 for a line of no live delivery of the
// partner, one other live settlements settled whole or one named twice, its
// goods in refusedGoods), a settlement row of 24 or 26 naming another delivery row
// (Sourcedj_jlid) its own on that row, and where it took more than is open
// of that row, on the partner's delivery rows whose layers (under the moving
// average: whose quantities, oldest first) it took, so that no delivery row
// is settled beyond what it delivered; a fee bill its fee items (the second rows with a fee
// item or amount, J_FYtoMx) and each goods row's share (J_Dj_fy, target
// row in originaldj_jlid). -6102 when the shares do not make up the fees.
int writeConsignmentLines(Connection& c, qint64 dcode, const BillHead& h, const GoodsFamily& f, const QList<BillRow>& rows,
                          const QList<qint64>& rowIds, const QList<BillSerial>& lines, QString* refusedGoods = nullptr);
void deleteConsignmentLines(Connection& c, qint64 dcode);

// Under the moving average a fee share goes onto the warehouse row its
// target row (`@originaldj_jlid@`, else Sourcedj_jlid) brought the goods
// into: the row takes the target's store and batch and names it in
// Sourcedj_jlid, so that a replay finds the same warehouse row.
void pointFeeRowAtTarget(Connection& c, BillRow& row);

// What the live settlements other than the one bound as `other` settled
// of each line of the delivery bound as `delivery` (both parameter names,
// each used once): a derived table of sdcode, dj_jlid, q (the quantity)
// and t (the amount, tax included), in stored units.
QString settledByOtherSettlements(QStringView delivery, QStringView other);
// A delivery line (dly `d`) that such a table's row `o` settled whole:
// all of its quantity or all of its amount, or lines that carry neither
// (they cannot tell a part, so they stand for the whole line). A line
// settled in part is still open for the rest, to be settled by another
// settlement.
inline constexpr QLatin1StringView kSettledWhole{"(o.q >= ABS(d.qty) OR o.t >= ABS(d.CJ_total) OR (o.q = 0 AND o.t = 0))"};

// A delivery settlement's settled line (24, type 3): the delivery bill
// (sdcode), its goods and line (lineNo; 0 a price adjustment settled
// whole) and the amount settled. It is kept in J_Fhjs_dj, never as a
// batch line.
bool isSettledDeliveryLine(int billstyle, const BillSerial& line);
// A second row that is a fee item (a fee item id or an amount).
bool isFeeItem(const BillSerial& line);
// The fee items of a stored draft live where a posted fee bill keeps its
// own (J_FYtoMx under the draft's code) and travel with it when it posts.
void keepDraftFeeItems(Connection& c, qint64 draft, const QList<BillSerial>& lines);
// The fee items kept under a bill's code (a draft's or a posted bill's).
QList<BillSerial> storedFeeItems(Connection& c, qint64 dcode);
// The settled lines of a stored draft of a delivery settlement live where a
// posted one keeps its own (J_Fhjs_dj under the draft's code; no reader
// counts a line of a settlement that is not posted) and travel with it
// when it posts; nothing is checked before the post.
void keepDraftSettledLines(Connection& c, qint64 draft, const BillHead& h, const QList<BillSerial>& lines);
// The settled lines kept under a delivery settlement's code, as the window
// sends them (type 3).
QList<BillSerial> storedSettledLines(Connection& c, qint64 dcode);

} // namespace ledra::db
