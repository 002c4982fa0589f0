#pragma once

#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/posting/GoodsFamilies.h"

namespace ledra::db {

class Connection;

namespace serialcode {
constexpr int kNotInStock = -6016;
constexpr int kAlreadyInStock = -6022;
constexpr int kTwiceInBill = -6023;
constexpr int kCountDiffers = -6012;
constexpr int kIssuedBeforeDelete = -8081;
constexpr int kReversalNotInStock = -8094;
} // namespace serialcode

namespace physicalcode {
constexpr int kShort = -6024;
constexpr int kBatchShort = -6025;
constexpr int kNotStarted = -8182;
} // namespace physicalcode

struct StockRefusal {
    int code = 0;
    QString scid, ccid;
};

// Serial numbers of book stock (xb_xlhno) for serial goods (hz_pz 2): the
// packet's second rows with a serial come in with in-rows (-6022 when the
// serial is in stock already), go out with out-rows (-6016 when it is not
// in that store), move with transfers and shipments; twice in one bill
// -6023; with option 64 a row needs one serial per unit (-6012). Every
// second row of a posted bill is kept in D_djxlh (VC_lno = its row).
StockRefusal postSerials(Connection& c, qint64 dcode, const GoodsFamily& f, const QList<BillRow>& rows, const QList<BillSerial>& lines,
                         bool oneSerialPerUnit);

// The second rows (batch lines, serials) a posted bill keeps in D_djxlh,
// in the order they were posted, with the position of the row each
// belongs to among the bill's rows.
struct KeptSecondRow {
    BillSerial line;
    int row = -1;
};
QList<KeptSecondRow> keptSecondRows(Connection& c, qint64 dcode);

// Undoes the serial moves of the posted bill `original` (a reversal, a
// delete or a change): shortCode when a serial it brought in is no longer
// where it put it. A reversal (reversal > 0) keeps its own D_djxlh lines.
StockRefusal undoSerials(Connection& c, qint64 original, const GoodsFamily& f, qint64 reversal, int shortCode);

// Physical (warehouse) stock of the warehouse bills 46-49: sw_kc by goods,
// warehouse, batch and expiry date, one sw_mx move per row side; out short
// -6024, a named batch short -6025. Book stock is not touched. The serials
// of serial goods move in sw_kc_xlh as in book stock (-6022, -6016,
// -6023; with option 65 one per unit, -6012); every second row is kept
// in D_djxlh.
StockRefusal postPhysical(Connection& c, qint64 dcode, const BillHead& h, const GoodsFamily& f, const QList<BillRow>& rows,
                          const QList<qint64>& rowIds, qint64 postSeq, const QList<BillSerial>& lines);
// The physical moves and serials of `original` negated (written for
// `reversal` when > 0, else removed); shortCode when the stock no longer
// holds them.
StockRefusal undoPhysical(Connection& c, qint64 original, qint64 reversal, const BillHead& h, qint64 postSeq, int shortCode);
// The physical moves of `reversal` name its own rows: rowOf maps each row
// of the original to the reversal's row that repeats it.
void pointPhysicalMovesAt(Connection& c, qint64 reversal, const QHash<qint64, qint64>& rowOf);

} // namespace ledra::db
