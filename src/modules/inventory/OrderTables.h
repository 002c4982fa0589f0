#pragma once

#include "common/data/DataPacket.h"
#include "forms/base/core/QueryDescription.h"
#include "forms/conditions/core/ConditionSets.h"

#include <QtCore/QChar>

// The order summaries' and detail tables' own rules without a window: their
// titles and columns by side and grouping, and the rows of the detail table
// with a subtotal per group. Qt Core only.

namespace ledra::inventory {

// 0 goods, 1 partner, 2 employee.
QString orderSummaryTitle(QChar side, int mode);
QString orderSummaryProcedure(int mode);
// The purchase side masks its prices and amounts without the cost right.
forms::QueryColumns orderSummaryColumns(QChar side, int mode);
forms::QueryColumns orderLedgerColumns(QChar side);
QString orderDetailTitle(QChar side, int method);
forms::QueryColumns orderDetailColumns(QChar side, int method);

// The order windows' condition entries: a picker of a class or all, a date.
forms::TConditionItem orderPickItem(int kind);
forms::TConditionItem orderDateItem(int kind, int captionNo = 0);

// The detail table's rows grouped by the method's id and name ("scid" /
// "pName", "dcid" / "bName", "zcid" / "eName") with a "小计" row per group
// and a "合计" row, the quantities and amounts summed.
DataPacket orderDetailWithSubtotals(const DataPacket& rows, int method);
// Rows ordered by the id field grouped as the subtotal tables show them (a
// heading with the group's name, its rows, "小计", an empty row; "合计" at
// the end), the id and name fields dropped; the sums are of `sums`.
DataPacket packetWithSubtotals(const DataPacket& rows, const QString& idField, const QString& nameField, const QStringList& sums);

} // namespace ledra::inventory
