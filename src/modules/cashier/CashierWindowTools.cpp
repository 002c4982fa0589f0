/*
 * Helpers the cashier's windows share for printing, help, buttons and keys. A print copies the
 * grid to text, drops hidden columns and the blank tail, and hands the result to the books
 * module's printer. The Enter handling is an event filter owned by the window, which turns the key
 * into a Tab unless the caller's callback takes it first. The remaining helpers look up a help
 * topic or a system value through the session client.
 */
#include "modules/cashier/CashierWindowTools.h"

#include "forms/help/Help.h"
#include "modules/books/AccountBooks.h"
#include "session/TdmClient.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::cashier {

QList<QStringList> printableRows(const QTableWidget& grid)
{
    // The later steps work on this copy, so the grid on screen is untouched; column c of the copy
    // is taken to be column c of the grid.
    QList<QStringList> table = books::gridCopy(grid);
    // Hidden columns from the right, so the indexes stay right.
    for (int c = grid.columnCount() - 1; c >= 0; --c)
        if (grid.isColumnHidden(c))
            for (QStringList& row : table)
                if (c < row.size())
                    row.removeAt(c);
    // Row 0 holds the headings and stays even when it is blank. The loop stops at the last row
    // with text, so blank rows in the middle are kept: headings, A, blank, B, blank, blank prints
    // as four rows.
    while (table.size() > 1) {
        const QStringList& last = table.last();
        if (std::any_of(last.begin(), last.end(), [](const QString& cell) { return !cell.trimmed().isEmpty(); }))
            break;
        table.removeLast();
    }
    return table;
}

bool printCashierGrid(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QTableWidget& grid, QChar choice,
                      const QString& outputFile)
{
    return books::printTable(templateName, head, printableRows(grid), choice, outputFile);
}

QPushButton* addFirstButton(QWidget* panel, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(name);
    // A panel without a box layout still gets the button as its child, but nothing places it
    // there.
    if (auto* row = qobject_cast<QBoxLayout*>(panel->layout()))
        row->insertWidget(0, button);
    return button;
}

void showFunctionHelp(client::TdmClient& dm, const QString& function)
{
    forms::ShowHelp(dm.GetFunctionHelp(function));
}

namespace {

class EnterMovesOn : public QObject {
public:
    EnterMovesOn(QWidget& window, std::function<bool(QWidget*)> first)
        : QObject(&window)
        , m_first(std::move(first))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* control = qobject_cast<QWidget*>(watched);
        // The keypad's Enter carries KeypadModifier, so that bit is masked out; Enter with Shift,
        // Ctrl or Alt is left to the control.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier || !control
            || qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractItemView*>(control))
            return false;
        // A drop-down's open list and a grid's editor keep their Enter.
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QAbstractItemView*>(w))
                return false;
        if (m_first && m_first(control))
            return true;
        // sendEvent delivers before it returns, so the event can live on the stack. The Tab passes
        // through this same filter, which lets it by because it is no Enter key.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &tab);
        return true;
    }

private:
    std::function<bool(QWidget*)> m_first;
};

} // namespace

void enterMovesOn(QWidget& window, std::function<bool(QWidget* control)> first)
{
    // The filter is a child of the window and is deleted with it, so anything the callback
    // captures must stay valid that long.
    auto* filter = new EnterMovesOn(window, std::move(first));
    for (QWidget* w : window.findChildren<QWidget*>())
        w->installEventFilter(filter);
}

QString companyFullName(client::TdmClient& dm)
{
    return dm.ReadSysValueCW(QStringLiteral("companyfullname")).trimmed();
}

} // namespace ledra::cashier
