/*
 * Holds the text, formats, column widths and cursor of a string grid and applies the rules that
 * change them. Text and format sit in one cell record, so moving or removing a row carries both.
 * Size changes pull the cursor back inside the grid, and reads or writes outside it are ignored.
 * The row operations first call onEndEditing, so an open editor can finish before the rows change.
 * The arrow methods work from the column widths and the grid width, which the view must supply
 * beforehand.
 */
#include "controls/plain/PlainGridCore.h"

#include <algorithm>

namespace ledra::controls {

PlainGridCore::PlainGridCore()
{
    // The string grid's defaults, plus the plain grid's own: row and column
    // moving, editing and tabbing, rows of 20 pixels, column 0 of 30.
    m_options = GridOption::goFixedVertLine | GridOption::goFixedHorzLine | GridOption::goVertLine | GridOption::goHorzLine
        | GridOption::goRangeSelect | GridOption::goRowMoving | GridOption::goColMoving | GridOption::goEditing | GridOption::goTabs;
    // One width per column must exist from the start, because setColCount only fills in widths for
    // columns it adds.
    m_colWidths = QList<int>(m_colCount, m_defaultColWidth);
    m_colWidths[0] = 30;
    setRowCount(5);
}

void PlainGridCore::setRowCount(int rows)
{
    // At least one row always remains, which keeps the upper bound in setRow from falling below 0.
    rows = std::max(rows, 1);
    while (m_rows.size() > rows)
        m_rows.removeLast();
    while (m_rows.size() < rows)
        m_rows.append(emptyRow());
    // Shrinking from 5 rows to 3 moves a cursor on row 4 to row 2; growing leaves it alone.
    m_row = std::min(m_row, rows - 1);
}

void PlainGridCore::setColCount(int cols)
{
    cols = std::max(cols, 1);
    m_colCount = cols;
    for (Row& r : m_rows)
        r.resize(cols);
    // The old count marks where the new columns begin: existing widths are kept, and the added
    // ones would otherwise be 0 instead of the default.
    const qsizetype old = m_colWidths.size();
    m_colWidths.resize(cols);
    for (qsizetype i = old; i < cols; ++i)
        m_colWidths[i] = m_defaultColWidth;
    m_col = std::min(m_col, cols - 1);
    m_leftCol = std::min(m_leftCol, cols - 1);
}

QString PlainGridCore::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colCount)
        return {};
    return m_rows[row][col].text;
}

void PlainGridCore::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colCount)
        return;
    m_rows[row][col].text = text;
}

CellFormat PlainGridCore::format(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colCount)
        return {};
    return m_rows[row][col].format;
}

void PlainGridCore::setFormat(int col, int row, const CellFormat& format)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colCount)
        return;
    m_rows[row][col].format = format;
}

int PlainGridCore::colWidth(int col) const
{
    return col >= 0 && col < m_colWidths.size() ? m_colWidths[col] : 0;
}

void PlainGridCore::setColWidth(int col, int width)
{
    if (col >= 0 && col < m_colWidths.size())
        m_colWidths[col] = width;
}

void PlainGridCore::setCol(int c)
{
    m_col = std::clamp(c, 0, m_colCount - 1);
}

void PlainGridCore::setRow(int r)
{
    m_row = std::clamp(r, 0, rowCount() - 1);
}

void PlainGridCore::setLeftCol(int c)
{
    // The first scrolled column cannot be a fixed one. The inner max keeps the upper bound from
    // dropping below the lower when every column is fixed, since std::clamp requires ordered
    // bounds.
    m_leftCol = std::clamp(c, m_fixedCols, std::max(m_fixedCols, m_colCount - 1));
}

bool PlainGridCore::setSteps(int steps)
{
    // Both limits are accepted: 5 and 100 pass, while 4 and 101 are refused and leave m_steps
    // unchanged.
    const char* refusal = steps > 100 ? "Too Long Steps" : steps < 5 ? "Too Small steps" : nullptr;
    if (refusal) {
        if (onRefusal)
            onRefusal(QString::fromLatin1(refusal));
        return false;
    }
    m_steps = steps;
    return true;
}

void PlainGridCore::endEditing() const
{
    if (onEndEditing)
        onEndEditing();
}

void PlainGridCore::DeleteRow(int row)
{
    // Editing ends before the index is checked, so even a call that deletes nothing closes the
    // editor. The last remaining row is never deleted.
    endEditing();
    if (row < 0 || row >= rowCount() || rowCount() <= 1)
        return;
    // The string grid moves the row past the last one, empties it and drops
    // the last row: cells and formats below move up together.
    m_rows.removeAt(row);
    m_row = std::min(m_row, rowCount() - 1);
}

void PlainGridCore::InsertRow(int row)
{
    endEditing();
    // An index equal to the row count appends. With 5 rows, 9 becomes 5 and a negative index
    // becomes 0.
    row = std::clamp(row, 0, rowCount());
    m_rows.insert(row, emptyRow());
}

void PlainGridCore::ClearRow(int row)
{
    endEditing();
    if (row >= 0 && row < rowCount())
        m_rows[row] = emptyRow();
}

void PlainGridCore::ClearRows()
{
    endEditing();
    // Starts at row 1 whatever the number of fixed rows is.
    for (int r = 1; r < rowCount(); ++r)
        m_rows[r] = emptyRow();
}

void PlainGridCore::copyFrom(const PlainGridCore& other)
{
    if (&other == this)
        return;
    // The assignment below copies every member, callbacks included, and those of the other grid
    // may act on another view. This grid's own callbacks and its width, which belongs to its view,
    // are set aside and put back.
    auto refusal = std::move(onRefusal);
    auto endEditingHook = std::move(onEndEditing);
    const int width = m_gridWidth;
    *this = other;
    onRefusal = std::move(refusal);
    onEndEditing = std::move(endEditingHook);
    m_gridWidth = width;
}

void PlainGridCore::moveRow(int from, int to)
{
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to)
        return;
    m_rows.move(from, to);
}

void PlainGridCore::moveColumn(int from, int to)
{
    if (from < 0 || from >= m_colCount || to < 0 || to >= m_colCount || from == to)
        return;
    for (Row& r : m_rows)
        r.move(from, to);
    // Widths are kept apart from the cells, so they must make the same move to stay with their
    // column.
    m_colWidths.move(from, to);
}

int PlainGridCore::effectiveWidth(int col) const
{
    // A hidden column has width -1, which would otherwise shorten the sums below.
    return std::max(0, colWidth(col));
}

int PlainGridCore::firstHiddenColumn() const
{
    int sum = effectiveWidth(0);
    int c = m_leftCol;
    for (; c < m_colCount; ++c) {
        sum += effectiveWidth(c);
        // The result is one past the column that crosses the edge. With width 200, column 0 of 30,
        // others of 64 and LeftCol 1, the sums are 94, 158 and 222, so column 3 crosses and 4 is
        // returned. If nothing crosses, it is the column count.
        if (sum > m_gridWidth)
            return c + 1;
    }
    return c;
}

bool PlainGridCore::moreColumnsToTheRight() const
{
    int sum = effectiveWidth(0);
    for (int c = m_leftCol; c < m_colCount; ++c)
        sum += effectiveWidth(c);
    return sum > m_gridWidth;
}

void PlainGridCore::arrowRight()
{
    // With whole rows selected the cursor column stays put and the key only scrolls, as long as
    // something is still cut off on the right.
    if (m_options.testFlag(GridOption::goRowSelect)) {
        if (m_leftCol < m_colCount - 1 && moreColumnsToTheRight())
            setLeftCol(m_leftCol + 1);
        return;
    }
    // Scrolls first, so that the cursor can then step on. With 8 columns and the widths above, a
    // cursor on 4 equals the result 4: LeftCol becomes 2, the result becomes 5, and the cursor
    // moves to 5.
    if (firstHiddenColumn() == m_col)
        setLeftCol(m_leftCol + 1);
    if (firstHiddenColumn() > m_leftCol && m_col < m_colCount - 1)
        setCol(m_col + 1);
    else if (m_col != m_colCount - 1)
        setCol(m_leftCol);
}

void PlainGridCore::arrowLeft()
{
    if (m_options.testFlag(GridOption::goRowSelect)) {
        if (m_leftCol > m_fixedCols)
            setLeftCol(m_leftCol - 1);
        return;
    }
    if (m_col <= m_fixedCols)
        return;
    // At the left edge the view scrolls back first, which makes the next test true. With LeftCol
    // and cursor both on 3, LeftCol becomes 2 and then the cursor follows to 2.
    if (m_leftCol == m_col && m_leftCol > 1)
        setLeftCol(m_leftCol - 1);
    if (m_col > m_leftCol && m_col > 1)
        setCol(m_col - 1);
}

} // namespace ledra::controls
