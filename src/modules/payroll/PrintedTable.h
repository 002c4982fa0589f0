#pragma once

#include "common/misc/CellGridRoutines.h"

#include <QtWidgets/QTableWidget>

#include <functional>

namespace ledra::payroll {

// A window's table as the print layer takes a grid: row 0 the headings,
// then the rows; `shown` may put a printed text in place of a cell's (its
// row counted from 0 at the table's first row).
class PrintedTable : public CellGrid {
public:
    using Shown = std::function<QString(int row, int column, const QString& text)>;
    explicit PrintedTable(const QTableWidget& table, Shown shown = {})
        : m_table(table)
        , m_shown(std::move(shown))
    {
    }
    int rowCount() const override { return m_table.rowCount() + 1; }
    int columnCount() const override { return m_table.columnCount(); }
    QString cell(int column, int row) const override
    {
        const QTableWidgetItem* item = row == 0 ? m_table.horizontalHeaderItem(column) : m_table.item(row - 1, column);
        const QString text = item ? item->text() : QString();
        return row > 0 && m_shown ? m_shown(row - 1, column, text) : text;
    }
    // The print layer only reads it.
    void setCell(int, int, const QString&) override {}
    void clearRow(int) override {}

private:
    const QTableWidget& m_table;
    Shown m_shown;
};

} // namespace ledra::payroll
