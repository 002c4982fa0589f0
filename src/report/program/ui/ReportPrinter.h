#pragma once

// Printing a report page: its cells laid out by the page's column widths
// and row heights, with their fonts, alignment, borders and merged ranges,
// over as many paper pages as its height needs, within the book's page
// setup (paper, orientation and margins). The same painting serves the
// printer, the preview and a PDF file.

#include <QtCore/QString>

class QPagedPaintDevice;
class QPrinter;

namespace ledra::report {

class TlcCustomSheetBook;

// Paints the page onto the device; the number of paper pages.
int PrintReportPage(const TlcCustomSheetBook& book, int page, QPagedPaintDevice& device);
// Writes the page as a PDF file; throws UserError when it can't be written.
int PrintReportPageToPdf(const TlcCustomSheetBook& book, int page, const QString& fileName);
// The book's page setup on a printer (paper, orientation, margins).
void ApplyPageSetup(const TlcCustomSheetBook& book, QPagedPaintDevice& device);

} // namespace ledra::report
