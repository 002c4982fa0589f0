#pragma once

#include <QtCore/QString>

#include <array>
#include <vector>

// The column list of the grids' dialog: one row per column of the calling
// grid with the cells 0 row number, 1 column name, 2 display name, 3 "*" when
// fixed, 4 "*" when shown, 5 the grid's own key for the column and 6 the
// header group number (0 or empty for none). The dialog moves rows, toggles
// their display and renames them; the grid reads the rows back.
namespace ledra::controls {

class ColumnSetupList {
public:
    static constexpr int kCells = 7;
    using Row = std::array<QString, kCells>;

    // Rows are numbered from 1 as the dialog shows them.
    void setRows(std::vector<Row> rows) { m_rows = std::move(rows); }
    const std::vector<Row>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int number) const { return m_rows.at(std::size_t(number - 1)); }

    bool isFixed(int number) const { return row(number)[3] == u"*"; }
    bool isShown(int number) const { return row(number)[4] == u"*"; }
    int group(int number) const;

    // Moves the current row one up or down (within its header group, never
    // a fixed row nor onto one); `current` follows the row. False when
    // nothing moved.
    bool moveUp(int& current) { return move(current, current - 1); }
    bool moveDown(int& current) { return move(current, current + 1); }
    // Shows a hidden row, or hides a shown one while enough stay shown:
    // two other ungrouped rows, or one other row of its group. Never a fixed row.
    bool toggle(int current);
    void rename(int current, const QString& display);

private:
    bool move(int& current, int target);
    std::vector<Row> m_rows;
};

} // namespace ledra::controls
