#pragma once

#include "forms/print/core/PrintData.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QPushButton;
class QTableWidget;
class QWidget;

namespace ledra::client {
class TdmClient;
}

// What the cashier's windows share for their "打印" and "帮助".
namespace ledra::cashier {

// A grid's headings and rows to print: its hidden columns and the blank
// rows at its end left out.
QList<QStringList> printableRows(const QTableWidget& grid);
// A cashier window's print: its head, the grid as shown, its template
// ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into
// it). False after the print layer's message.
bool printCashierGrid(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QTableWidget& grid, QChar choice,
                      const QString& outputFile);
// A button put first on a window's button panel (its horizontal layout).
QPushButton* addFirstButton(QWidget* panel, const QString& caption, const QString& name);
// "帮助": the help topic of the function.
void showFunctionHelp(client::TdmClient& dm, const QString& function);
// Enter (or the keypad's) in a control of the window moves on to the next
// control, as Tab does; `first` may take the key for a control first (a
// picker on an empty field) and answers whether it did. Buttons keep Enter
// as their press, grids and the list of a drop-down their own. For the
// controls the window holds when it is called.
void enterMovesOn(QWidget& window, std::function<bool(QWidget* control)> first = {});
// The finance value "companyfullname", as the print heads name the company.
QString companyFullName(client::TdmClient& dm);

} // namespace ledra::cashier
