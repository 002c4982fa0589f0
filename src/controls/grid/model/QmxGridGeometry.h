#pragma once

#include <vector>

// Where the mouse is and where the arrow keys go in the string grid
// `TQmxGrid`, computed from its column widths: the widget asks these and
// applies the answers.
namespace ledra::controls {

struct QmxColumnsView {
    std::vector<int> widths; // of every column, hidden ones as 0 or less
    int fixedCols = 1;
    int leftCol = 1;   // the first scrollable column shown
    int lineWidth = 1; // the grid line between two columns
    int gridWidth = 0; // of the grid's client area
    int rendered = 0;  // the rendered column count
};

// The heading column under (x, y) of the grid (x from the grid's left edge,
// y from the top of the heading row); -1 unless 0 < y < rowHeight. Columns
// are scanned from column 0 with x starting at 1, the non-fixed columns left
// of LeftCol skipped; each spans x .. x + width - 3 (its last 3 pixels are
// the sizing edge) and the next starts after its width and a grid line.
int qmxMouseColumn(const QmxColumnsView& view, int x, int y, int rowHeight);

// The first column that does not fit: the fixed columns and the columns from
// LeftCol on are added until their width exceeds the grid's; held to
// rendered - 1.
int qmxFirstHiddenColumn(const QmxColumnsView& view);
// Whether the fixed columns and the columns LeftCol .. rendered - 1, each
// with a grid line, are wider than the grid.
bool qmxMoreColumnsRight(const QmxColumnsView& view);

struct QmxArrowMove {
    int leftCol = 0;
    int col = 0;
};
// The left or right arrow: the new LeftCol and current column.
QmxArrowMove qmxArrowKey(const QmxColumnsView& view, bool right, bool rowSelect, int col, int colCount);

} // namespace ledra::controls
