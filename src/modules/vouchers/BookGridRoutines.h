#pragma once

#include "common/misc/CellGridRoutines.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace ledra::controls {
class AccountGridModel;
}

namespace ledra::vouchers {

// A plain string grid for printing: row 0 the field names of the print
// templates, rows 1..n the book's rows.
class BookPrintGrid final : public CellGrid {
public:
    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return m_columns; }
    QString cell(int column, int row) const override;
    void setCell(int column, int row, const QString& text) override;
    void clearRow(int row) override;
    void reset(int columns, int rows);

private:
    int m_columns = 0;
    QList<QStringList> m_rows;
};

// The shared routines of the account books over their grid's data rows
// (1 to the data-row count): emptied before a book is filled (white rows,
// empty black cells of columns 0..50), zero cells ("0" exactly) blanked
// after, and the book copied into the print grid of its head mode (a red
// amount printed as its negative); a head mode without a print layout
// leaves the print grid as it was.
void ClearBookGrid(controls::AccountGridModel& book);
void BlankZeroBookCells(controls::AccountGridModel& book);
void CopyBookToPrintGrid(const controls::AccountGridModel& book, BookPrintGrid& print);

} // namespace ledra::vouchers
