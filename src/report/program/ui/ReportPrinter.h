#pragma once

// Printing a report page: its cells laid out by the page's column widths
// and row heights, with their fonts, alignment, borders and merged ranges,
// over as many paper pages as it needs down and across, within the book's
// page setup: paper, orientation, margins and centring, the header and
// footer titles, and the scaling (a percentage, or fitted to a number of
// pages wide and tall). The same painting serves the printer, the preview
// and a PDF file.

#include <QtCore/QDate>
#include <QtCore/QString>

class QPagedPaintDevice;
class QPrinter;

namespace ledra::report {

class TlcCustomSheetBook;

// Paints the page onto the device; the number of paper pages. The titles'
// date field shows `printDate` (today when invalid).
int PrintReportPage(const TlcCustomSheetBook& book, int page, QPagedPaintDevice& device, const QDate& printDate = {});
// Writes the page as a PDF file; throws UserError when it can't be written.
int PrintReportPageToPdf(const TlcCustomSheetBook& book, int page, const QString& fileName, const QDate& printDate = {});
// The book's page setup on a printer (paper, orientation, margins).
void ApplyPageSetup(const TlcCustomSheetBook& book, QPagedPaintDevice& device);

// The fields a header or footer title may hold, replaced on every paper
// page: its number, the number of pages and the date of printing.
inline constexpr const char16_t* kTitlePageNumber = u"[页码]";
inline constexpr const char16_t* kTitlePageCount = u"[总页数]";
inline constexpr const char16_t* kTitleDate = u"[日期]";
// A title's lines with its fields replaced.
QString TitleText(const QStringList& lines, int pageNumber, int pageCount, const QDate& date);

} // namespace ledra::report
