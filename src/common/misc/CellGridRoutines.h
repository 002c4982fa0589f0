#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Clearing, searching and reformatting the cells of a string grid. The grid
// controls implement CellGrid; the routines address cells as (column, row)
// with row 0 the heading.
namespace ledra {

class CellGrid {
public:
    virtual ~CellGrid() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString cell(int column, int row) const = 0;
    virtual void setCell(int column, int row, const QString& text) = 0;
    // The grid's own row clearing (it ends editing and empties the row's cells).
    virtual void clearRow(int row) = 0;
};

// Rows of texts held in memory as a grid (row 0 the heading): a print copy
// handed to the print layer's grid fillers.
class RowsCellGrid : public CellGrid {
public:
    explicit RowsCellGrid(QList<QStringList> rows)
        : m_rows(std::move(rows))
    {
    }
    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return m_rows.isEmpty() ? 0 : int(m_rows.first().size()); }
    QString cell(int column, int row) const override { return m_rows.value(row).value(column); }
    void setCell(int column, int row, const QString& text) override { m_rows[row][column] = text; }
    void clearRow(int row) override { m_rows[row].fill(QString()); }

private:
    QList<QStringList> m_rows;
};

// clearRow on every row from 1 to the last; answers false.
bool ClearGridRows(CellGrid& grid);
// clearRow on every row, heading included, whose cell in the column equals the text exactly.
void ClearGridRowsMatching(CellGrid& grid, int column, QStringView text);
// Empties every cell of rows 1 to the last.
void ClearGridCells(CellGrid& grid);
// The first row, heading included, whose cell trimmed (trimText) equals the
// text so trimmed; -1 when none.
int FindGridRow(const CellGrid& grid, int column, QStringView text);
// The first row whose trimmed cell in column1 equals the trimmed text1 and
// whose cell in column2 trimmed equals text2 unchanged; -1 when none.
int FindGridRowBy2(const CellGrid& grid, int column1, int column2, QStringView text1, QStringView text2);
// Rewrites, in each listed column of rows 1 to the last, every cell that is
// neither blank nor "…" as FormatAmountText of its value (StrToFloat4 of the
// text without ",", so a cell formatted before keeps its value).
void FormatGridAmounts(CellGrid& grid, const QList<int>& columns);
// Empties the cells of columns first..last, rows 1 to the last, whose value (StrToFloat4) is 0.
void ClearZeroCells(CellGrid& grid, int firstColumn, int lastColumn);

} // namespace ledra
