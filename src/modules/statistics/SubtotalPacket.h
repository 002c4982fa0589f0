#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QStringList>

namespace ledra::statistics {

// A result grouped by class with the grid's subtotal rows
// (grid::BuildSubtotalDataSet): per run of one class id a heading row, the
// rows, "小计" and a blank row, then "合计"; the class id and name fields
// leave the result, every other field keeps its type. Throws
// grid::SubtotalError as that routine does.
DataPacket subtotalled(const DataPacket& rows, const QString& classIdField, const QString& classNameField, const QStringList& sumFields);

} // namespace ledra::statistics
