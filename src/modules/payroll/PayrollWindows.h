#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class QBoxLayout;
class QPushButton;
class QTableWidget;
class QDialog;
class QWidget;

namespace ledra::client {
class TdmClient;
}
namespace ledra::controls {
class TGeneralGrid;
}

// What the payroll windows share: the picker of an employee or an account,
// and the ending of a voucher the server wrote.
namespace ledra::payroll {

// The record picked with the picker of the letter ('E' employees, 'A'
// accounts): its id, code and name; false on Cancel.
struct PickedRecord {
    QString id, code, name;
};
bool pickRecord(client::TdmClient& dm, QChar letter, PickedRecord& picked, QWidget* parent);

// A read-only table selected by whole rows, without row headers (the
// payroll's lists): its object name and its headings.
QTableWidget* readOnlyTable(QWidget* parent, const QString& name, const QStringList& headings = {});
// A push button added at the end of a row of buttons, with its shortcut when given.
QPushButton* addRowButton(QBoxLayout* row, QWidget* parent, const QString& caption, const char* shortcut = nullptr);
// The system-log line of entering or leaving a payroll window.
void writePayrollLog(client::TdmClient& dm, const QString& event);

// The buttons "确定(&O)" (the default) and "取消(&C)" of a dialog, at the
// end of its layout.
void addOkCancel(QDialog& dialog, QBoxLayout* layout);

// A grid handed to the print layer with the template named: the head fields
// "表名" (the title) and "月份", the grid as the body; `mode` as the print
// menus' letters (forms::runPrint): 'G' the template designer, 'V' the
// preview, any other prints at once. A print failure is told.
void printMonthGrid(const QTableWidget& grid, const QString& title, const QString& month, const QString& templateName, QChar mode = u'P');
// The same of a list grid: its rows and columns as shown, its totals row too.
void printMonthGrid(const controls::TGeneralGrid& grid, const QString& title, const QString& month, const QString& templateName,
                    QChar mode = u'P');

// The books' voucher opened in the voucher window, or, while the finance
// side has still to take it (voucher 0), the message that all went well.
void showWrittenVoucher(qint64 voucher, const QString& done);

} // namespace ledra::payroll
