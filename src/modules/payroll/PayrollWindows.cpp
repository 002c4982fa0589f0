/*
 * Gives the payroll windows their common parts: choosing a record, building tables and buttons,
 * logging, printing a month's table and the last step after a voucher is written. Both
 * printMonthGrid overloads go through printMonth and differ only in how the body is filled.
 * Widgets made here get the caller's parent or dialog, which owns them by Qt's rules.
 */
#include "modules/payroll/PayrollWindows.h"

#include "common/error/UserError.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PrintedTable.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::payroll {

bool pickRecord(client::TdmClient& dm, QChar letter, PickedRecord& picked, QWidget* parent)
{
    basedata::TBaseArray records;
    const QString start = letter == u'A' ? QStringLiteral("0000000000") : QString();
    // On Cancel or an empty choice picked keeps its old content, so callers must look at the
    // result first. The empty check also protects the first() calls below.
    if (!basedata::SelectBaseByLetter(dm, letter, u'0', start, QString(), QString(), {}, records, parent) || records.isEmpty())
        return false;
    // Just the first record counts, even when several come back.
    picked = {records.first().TypeID.trimmed(), records.first().UserCode.trimmed(), records.first().FullName.trimmed()};
    return true;
}

QTableWidget* readOnlyTable(QWidget* parent, const QString& name, const QStringList& headings)
{
    // Starts without rows; the number of columns follows from the headings, so callers fill cells
    // in the order of that list.
    auto* table = new QTableWidget(0, int(headings.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    return table;
}

QPushButton* addRowButton(QBoxLayout* row, QWidget* parent, const QString& caption, const char* shortcut)
{
    auto* button = new QPushButton(caption, parent);
    // With a null shortcut, a "&" letter in the caption keeps working as the button's key; setting
    // a shortcut replaces it.
    if (shortcut)
        button->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    row->addWidget(button);
    return button;
}

void writePayrollLog(client::TdmClient& dm, const QString& event)
{
    client::DataModuleServices calls(dm);
    forms::WriteSysLog(calls, event);
}

void addOkCancel(QDialog& dialog, QBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    // As the default button it also answers the Enter key.
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    // The button box only emits signals; these two connections are what close the dialog with its
    // accepted or rejected result.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

namespace {

// The body comes as a callable so that it runs inside the try block, between head and template. A
// UserError from any of the three steps becomes a notice and skips the steps after it; other
// exceptions pass on to the caller.
template <typename FillBody>
void printMonth(const QString& title, const QString& month, const QString& templateName, QChar mode, FillBody fillBody)
{
    try {
        // The month as wide as its text in bytes (a width in characters cut it).
        forms::SetPrintHead(2, {{QStringLiteral("表名"), 20, title}, forms::PrintHeadEntry(QStringLiteral("月份"), month)});
        fillBody();
        forms::HandOverTemplate(templateName, mode);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

} // namespace

void printMonthGrid(const QTableWidget& grid, const QString& title, const QString& month, const QString& templateName, QChar mode)
{
    // Capturing by reference is enough, since printMonth calls the lambda before it returns.
    printMonth(title, month, templateName, mode, [&] { forms::PrintBodyFromStringGrid(PrintedTable(grid)); });
}

void printMonthGrid(const controls::TGeneralGrid& grid, const QString& title, const QString& month, const QString& templateName, QChar mode)
{
    printMonth(title, month, templateName, mode, [&] { forms::PrintBodyFromGeneralGrid(grid); });
}

// A voucher number above zero opens that voucher; with zero or a negative number the user just
// gets the text in done.
void showWrittenVoucher(qint64 voucher, const QString& done)
{
    // The voucher window is the voucher area's; a build without it is told
    // so by the dispatcher, naming the function.
    if (voucher > 0)
        client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, voucher, QChar(u'D'), QChar(u'E'), QChar(u'N')},
                               QStringLiteral("凭证录入"));
    else
        inform(done);
}

} // namespace ledra::payroll
