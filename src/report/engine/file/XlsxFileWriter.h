#pragma once

// Export of a report to the ".xlsx" form (through libxlsxwriter): every
// page a worksheet named by its caption, each cell as it shows (numbers as
// numbers), with its font, alignment, borders, the column widths, row
// heights and merged ranges. No formulas, keys or passwords go out.

#include <QtCore/QString>

namespace ledra::report {

class TcxSpreadSheetBook;

// Throws UserError when the file cannot be written.
void ExportToXlsx(const TcxSpreadSheetBook& book, const QString& fileName);

} // namespace ledra::report
