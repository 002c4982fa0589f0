#pragma once

#include "common/data/DataPacket.h"
#include "common/misc/CellGridRoutines.h"
#include "modules/bills/BillRecords.h"

#include <QtCore/QString>

// The stock count entry's own rules ("库存盘点"), over the count grid as
// cells: the columns, the auxiliary quantity text, the lines filled from
// the count procedure and from a goods' stock rows, the recomputing of a
// line, and the gain (14) and loss (9) drafts its differences become.
// Qt Core only.

namespace ledra::inventory {

// The count grid's columns (row 0 the heading).
namespace countcol {
enum : int {
    RowNo = 0,
    Code = 1,
    Name = 2,
    Spec = 3,
    Origin = 4,
    BaseUnit = 5,
    AuxUnit = 6,
    Model = 7,
    Relation = 8,
    Stock = 9,
    Batch = 10,
    Expiry = 11,
    AuxStock = 12,
    Price = 13,
    Amount = 14,
    Counted = 15,
    AuxCounted = 16,
    Difference = 17,
    AuxDifference = 18,
    DifferenceAmount = 19,
    LineDate = 20,
    GoodsId = 21,
    State = 22,
    Tracking = 23,
    DetailOrder = 24,
    FromDatabase = 25,
    CostMethod = 26,
    Layer = 27,
    SerialFlag = 28,
    Count = 29
};
} // namespace countcol

// A quantity in auxiliary units and base units ("2箱3个" for 27 at 12 a
// box); the plain 4-decimal number when the relation is 0 or 1.
QString FormatAuxQty(const QString& baseUnit, const QString& auxUnit, double relation, double quantity);

// The count lines of "Suc_BB_sckgoods_cx" into the grid from row 1 on: a
// row holding a goods is stepped over; when `reloaded`, a record whose goods
// and expiry date a row already has is skipped. The grid grows as needed
// and keeps at least one data row.
void fillCountLines(CellGrid& grid, const DataPacket& lines, bool reloaded, const std::function<void(int rows)>& setRowCount);

// The stock rows of one goods ("Suc_BB_onesp") added at `current`: a row of
// the goods with the same batch and expiry only becomes current again (its
// name and code refreshed); otherwise the current row when it is empty,
// else a new last row. The rows of one batch and expiry are one line (their
// stock added). Answers the row made current.
int addGoodsLines(CellGrid& grid, const DataPacket& stockRows, int current, const std::function<void(int rows)>& setRowCount);

// The gain or loss of a row from its stock, counted quantity and price.
void recomputeCountLine(CellGrid& grid, int row);

struct CountDraft {
    QString date;
    int billType = 0; // 14 the gain, 9 the loss
    int period = 0;
    QString store;
    QString operatorId;
    int costMethod = 0;
};
// Whether a row has a difference of the sign of the bill type (3 decimals).
bool anyCountDifference(const CellGrid& grid, int billType);
// The draft of the gains (14) or losses (9, quantities positive) at the
// rows' unit cost.
void fillCountDraft(const CountDraft& d, const CellGrid& grid, bills::TBillTitleData& title, bills::TBillDetailDatas& details);

} // namespace ledra::inventory
