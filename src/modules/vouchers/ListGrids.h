#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

namespace ledra::vouchers {

// A read-only list of whole rows with its headings, as the voucher area's
// list windows show them.
inline QTableWidget* listGrid(const QStringList& headings, QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

// A ticked row's mark in a list's 选择 column (an unticked row shows none).
inline QString tickMark(bool ticked)
{
    return ticked ? QStringLiteral("√") : QString();
}

inline void setRow(QTableWidget* grid, int r, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(r, c, new QTableWidgetItem(cells[c]));
}

} // namespace ledra::vouchers
