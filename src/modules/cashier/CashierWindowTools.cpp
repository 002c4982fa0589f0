#include "modules/cashier/CashierWindowTools.h"

#include "forms/help/Help.h"
#include "modules/books/AccountBooks.h"
#include "session/TdmClient.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::cashier {

QList<QStringList> printableRows(const QTableWidget& grid)
{
    QList<QStringList> table = books::gridCopy(grid);
    // Hidden columns from the right, so the indexes stay right.
    for (int c = grid.columnCount() - 1; c >= 0; --c)
        if (grid.isColumnHidden(c))
            for (QStringList& row : table)
                if (c < row.size())
                    row.removeAt(c);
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
    if (auto* row = qobject_cast<QBoxLayout*>(panel->layout()))
        row->insertWidget(0, button);
    return button;
}

void showFunctionHelp(client::TdmClient& dm, const QString& function)
{
    forms::ShowHelp(dm.GetFunctionHelp(function));
}

QString companyFullName(client::TdmClient& dm)
{
    return dm.ReadSysValueCW(QStringLiteral("companyfullname")).trimmed();
}

} // namespace ledra::cashier
