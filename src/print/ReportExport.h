#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// Export of a laid-out report (its title, head and body with the totals) to
// an Excel workbook (libxlsxwriter) and to CSV. The cells are the texts the
// pages print; amounts and quantities go to the workbook as numbers.
namespace ledra::print {

class ReportLayout;

struct ExportCell {
    QString text;
    bool number = false; // a numeric value to store as a number
    int decimals = 0;
    bool bold = false;
};
using ExportRow = QList<ExportCell>;

struct ExportSheet {
    QString sheetName;
    QString title;
    QList<ExportRow> rows;      // head rows, a blank row, the headings, the body, the totals, the rows below
    QList<double> columnWidths; // millimetres
};

// The rows of the whole report, without page breaks (no carry rows).
ExportSheet exportSheetOf(const ReportLayout& layout, const QString& templateName);
// A valid worksheet name: the characters a sheet name may not hold
// replaced, at most 31 characters, "Sheet1" when empty.
QString sheetNameOf(const QString& name);

// Whether the file can be written (it is created and removed again when it
// was not there); false with the reason. For writers that find out only
// at the end.
bool checkWritable(const QString& path, QString* error);

// Writes the workbook; false with the reason when the file cannot be written.
bool writeWorkbook(const QString& path, const ExportSheet& sheet, QString* error);
// Writes UTF-8 CSV (with a byte-order mark, CR LF, fields quoted where
// needed); false with the reason.
bool writeCsv(const QString& path, const ExportSheet& sheet, QString* error);

} // namespace ledra::print
