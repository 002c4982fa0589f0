#pragma once

#include "common/misc/CellGridRoutines.h"

#include <QtCore/QString>

// The rules of the stock reconciliation's windows that need no widget: the
// done mark's text, the goods name as the
// detail shows it, and the remaining difference of a group over the book
// and the warehouse bill grids (row 0 the headings, then the bills, then
// the total row).
namespace ledra::inventory::reconcile {

// The columns of one side's grid.
struct SideColumns {
    int qty;
    int group;
    int remaining;
};
inline constexpr SideColumns kBookColumns{5, 7, 8};
inline constexpr SideColumns kWarehouseColumns{6, 8, 9};
inline constexpr int kBillIdColumn = 11;
inline constexpr int kColumnCount = 12;

// "未完成" for "F", "完成" for any other mark.
QString doneText(const QString& over);
// The full name cut to its first 10 bytes (code page 936) and "..." when longer.
QString shortName(const QString& fullName);

// The group's remaining difference: the book bills' quantities less the
// warehouse bills', on the first row of each side and on every further row
// when it is "0" (else empty); the warehouse side shows it negated.
void recomputeGroup(CellGrid& book, CellGrid& warehouse, const QString& group);
// Every group of the book grid (of the warehouse grid when the book grid
// has no bills).
void recomputeAll(CellGrid& book, CellGrid& warehouse);

} // namespace ledra::inventory::reconcile
