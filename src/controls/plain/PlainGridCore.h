#pragma once

#include <QtCore/QFlags>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

// The cells and the cursor rules of the plain string grid `TSupGrids`,
// without a window: a string grid with per-cell alignment and style data,
// row insertion and deletion that keep that data in step, row clearing,
// and the left/right arrow keys that scroll the columns one at a time.
// Qt Core only, so the rules are tested without a screen.
namespace ledra::controls {

enum class GridOption : quint32 {
    goFixedVertLine = 1 << 0,
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2,
    goHorzLine = 1 << 3,
    goRangeSelect = 1 << 4,
    goRowSizing = 1 << 5,
    goColSizing = 1 << 6,
    goRowMoving = 1 << 7,
    goColMoving = 1 << 8,
    goEditing = 1 << 9,
    goTabs = 1 << 10,
    goRowSelect = 1 << 11,
};
Q_DECLARE_FLAGS(GridOptions, GridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOptions)

// What an alignment grid keeps per cell beside its text.
struct CellFormat {
    int alignment = 0; // Qt::Alignment bits, 0 = the grid's default
    QVariant color;    // a colour, null = the grid's default
    QVariant font;     // a font, null = the grid's default
};

class PlainGridCore {
public:
    PlainGridCore();

    // Dimensions count the fixed rows and columns, as the string grid does.
    int rowCount() const { return int(m_rows.size()); }
    void setRowCount(int rows);
    int colCount() const { return m_colCount; }
    void setColCount(int cols);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n) { m_fixedRows = std::max(0, n); }
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n) { m_fixedCols = std::max(0, n); }

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    CellFormat format(int col, int row) const;
    void setFormat(int col, int row, const CellFormat& format);

    // A width of -1 hides the column.
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultColWidth() const { return m_defaultColWidth; }
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int h) { m_defaultRowHeight = h; }

    GridOptions options() const { return m_options; }
    void setOptions(GridOptions o) { m_options = o; }

    int col() const { return m_col; }
    void setCol(int c);
    int row() const { return m_row; }
    void setRow(int r);
    int leftCol() const { return m_leftCol; }
    void setLeftCol(int c);
    // The width of the grid's client area, for the arrow keys.
    int gridWidth() const { return m_gridWidth; }
    void setGridWidth(int w) { m_gridWidth = w; }

    // Steps accepts 5 to 100; outside that the old value stays and the
    // refusal ("Too Long Steps" / "Too Small steps") goes to onRefusal.
    int steps() const { return m_steps; }
    bool setSteps(int steps);
    std::function<void(const QString& message)> onRefusal;
    // Called before a row operation: the view ends its cell editing.
    std::function<void()> onEndEditing;

    // The row leaves; rows below move up; the grid has one row less.
    void DeleteRow(int row);
    // An empty row at the index; the rows from there move down.
    void InsertRow(int row);
    // Empties every cell of the row.
    void ClearRow(int row);
    // Empties every cell of rows 1 to the last (the heading stays).
    void ClearRows();
    // Takes the cells, formats, sizes and cursor of another grid; the
    // callbacks stay this grid's.
    void copyFrom(const PlainGridCore& other);
    // Moves a row or a column, cells and their formats together.
    void moveRow(int from, int to);
    void moveColumn(int from, int to);

    // The left and right arrow keys.
    void arrowRight();
    void arrowLeft();

    // The column after the last one that fits beside column 0, from LeftCol on.
    int firstHiddenColumn() const;
    bool moreColumnsToTheRight() const;

private:
    struct Cell {
        QString text;
        CellFormat format;
    };
    using Row = QList<Cell>;
    Row emptyRow() const { return Row(m_colCount); }
    void endEditing() const;
    int effectiveWidth(int col) const;

    QList<Row> m_rows;
    int m_colCount = 5;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    QList<int> m_colWidths;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 20;
    GridOptions m_options;
    int m_col = 1;
    int m_row = 1;
    int m_leftCol = 1;
    int m_gridWidth = 320;
    int m_steps = 5;
};

} // namespace ledra::controls
