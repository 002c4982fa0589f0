#pragma once

#include "forms/print/core/PrintData.h"

#include <QtCore/QString>

class QTableWidget;
class QWidget;

// The windows' side of printing: the head of a window from its labelled
// controls (and its body from its grids), the body fillers for the grid
// widgets, and the four hand-overs to the print layer: template editor,
// preview, print and export. The template name is the window's caption
// unless the caller names one; the template file is the name and ".tpl".
namespace ledra::controls {
class TGeneralGrid;
}
namespace ledra::billgrid {
class TGeneralWGrid;
}

namespace ledra::forms {

class TLedraForm;

// The name the print layer's messages give it.
inline constexpr QStringView kPrintLibraryName = u"Tavrel.Dll";

// Builds the head of the window: with the system entries first (date,
// time, log-in date, operator, the company's name, address and telephone),
// then every labelled control in component order, at most 200 entries;
// its list grids, bill grids and string grids fill the body on the way.
bool FillPrintHead(TLedraForm& form, bool withSystemEntries);
// The system entries alone, for a window that builds its head itself.
class FrameworkServices;
QList<TPrintHeadItem> SystemPrintHeadEntries(FrameworkServices& services);
// A head entry: the name cut to 30 bytes, the value to 80, the width the
// value's bytes unless given.
TPrintHeadItem PrintHeadEntry(const QString& name, const QString& value, qint32 width = -1);

// The fillers on the grid widgets (the hourglass shows while they copy).
void PrintBodyFromGeneralGrid(const controls::TGeneralGrid& grid);
void PrintBodyFromGeneralGridB(const controls::TGeneralGrid& grid);
void PrintBodyFromGeneralGridEx(const controls::TGeneralGrid& grid, bool dropLastRow);
void PrintBodyFromWideGrid(const billgrid::TGeneralWGrid& grid);
// A plain table widget: its headings and its rows of texts (without the
// rows that are blank throughout when told), hidden columns included.
void PrintBodyFromTable(const QTableWidget& grid, bool skipBlankRows = false);
void PrintBodyFromTwoWideGrids(const billgrid::TGeneralWGrid& grid1, const billgrid::TGeneralWGrid& grid2, const QString& separatorText);

// Hand-overs of the current head and body. Throws UserError ("无法加载 …",
// "… 无法获取 … 方法入口") when the print layer cannot work here.
void EditTemplate(const QString& name);
void PreviewTemplate(const QString& name);
bool PrintReport(const QString& name);
// One of the three by the print menus' letters (runPrint): 'G' the template
// designer, 'V' the preview, any other prints.
void HandOverTemplate(const QString& name, QChar mode);
// The report object in the mode (a PDF: into outputFile); true when its
// status is not negative and its result positive.
bool RunReport(const QString& name, int mode, const QString& outputFile = {});
void PreviewFormTemplate(TLedraForm& form, const QString& name);
void PrintFormReport(TLedraForm& form, const QString& name);
// The head without the system entries, then the report object's export;
// the object's status.
int ExportFormReport(TLedraForm& form, const QString& name);

} // namespace ledra::forms
