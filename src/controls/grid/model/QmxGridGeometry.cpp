/*
 * Answers position questions for a grid from a snapshot of its column widths, without changing any
 * state. qmxArrowKey builds on the two overflow functions to decide whether a step to the right
 * also scrolls.
 */
#include "controls/grid/model/QmxGridGeometry.h"

#include <algorithm>

namespace ledra::controls {
namespace {

int widthOf(const QmxColumnsView& v, int col)
{
    // Hidden columns and positions outside the list count as 0, so the sums need no checks of
    // their own.
    return col >= 0 && col < int(v.widths.size()) ? std::max(v.widths[std::size_t(col)], 0) : 0;
}

} // namespace

int qmxMouseColumn(const QmxColumnsView& view, int x, int y, int rowHeight)
{
    if (y <= 0 || y >= rowHeight)
        return -1;
    int left = 1;
    for (int c = 0; c < int(view.widths.size()); ++c) {
        if (c >= view.fixedCols && c < view.leftCol)
            continue;
        const int w = view.widths[std::size_t(c)];
        if (w <= 0)
            continue;
        // A first column 64 wide answers for x from 1 to 62; with a line of 1 the next one starts
        // at 66.
        if (x >= left && x <= left + w - 3)
            return c;
        left += w + view.lineWidth;
    }
    return -1;
}

int qmxFirstHiddenColumn(const QmxColumnsView& view)
{
    int sum = 0;
    for (int c = 0; c < view.fixedCols; ++c)
        sum += widthOf(view, c);
    int c = view.leftCol;
    while (c < int(view.widths.size())) {
        sum += widthOf(view, c);
        ++c;
        if (sum > view.gridWidth)
            break;
    }
    // When all columns fit, c runs to the end of widths and is held to the last rendered column
    // here.
    return std::min(c, view.rendered - 1);
}

bool qmxMoreColumnsRight(const QmxColumnsView& view)
{
    int sum = 0;
    for (int c = 0; c < view.fixedCols; ++c)
        sum += widthOf(view, c) + view.lineWidth;
    for (int c = view.leftCol; c < view.rendered; ++c)
        sum += widthOf(view, c) + view.lineWidth;
    return sum > view.gridWidth;
}

QmxArrowMove qmxArrowKey(const QmxColumnsView& view, bool right, bool rowSelect, int col, int colCount)
{
    QmxArrowMove m{view.leftCol, col};
    const int last = view.rendered - 1;
    if (right) {
        // With row selection the arrows scroll and leave the current column alone.
        if (rowSelect) {
            if (m.leftCol < colCount - 1 && qmxMoreColumnsRight(view))
                ++m.leftCol;
            return m;
        }
        const int hidden = qmxFirstHiddenColumn(view);
        if ((hidden == last && qmxMoreColumnsRight(view)) || hidden < last)
            ++m.leftCol;
        if (m.col < last)
            ++m.col;
        return m;
    }
    if (rowSelect) {
        if (m.leftCol > view.fixedCols)
            --m.leftCol;
        return m;
    }
    // Scrolling comes first so that the next test can move the column too: from leftCol 4 and col
    // 4 both become 3.
    if (m.leftCol == m.col && m.leftCol > view.fixedCols)
        --m.leftCol;
    if (m.col > m.leftCol && m.col > view.fixedCols)
        --m.col;
    return m;
}

} // namespace ledra::controls
