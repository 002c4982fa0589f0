/*
 * Computes the cell widths and captions of the head bar by summing, for each entry, the widths of
 * the body columns in its range that are in view.
 */
#include "controls/grid/model/HeadBarLayout.h"

#include "common/format/NumberRead.h"

#include <algorithm>

namespace ledra::controls {

std::vector<HeadBarCell> layoutHeadBar(const HeadBarInput& in)
{
    // Taking the larger count gives the filler a cell of its own behind the last entry.
    const int count = std::max(in.barColCount, int(in.colToCol.size()));
    std::vector<HeadBarCell> cells(std::size_t(count) + 1);
    for (int i = 0; i < in.colToCol.size(); ++i) {
        const QString& entry = in.colToCol[i];
        const qsizetype comma = entry.indexOf(u',');
        const qsizetype hash = entry.indexOf(u'#');
        const int first = std::min(StrToIntSafe(entry), in.rendered);
        const int last = std::min(comma < 0 ? first : StrToIntSafe(QStringView(entry).mid(comma + 1)), in.rendered);
        int width = 0;
        int shown = 0;
        for (int c = first; c <= last; ++c) {
            if (c < 0 || std::size_t(c) >= in.bodyWidths.size())
                continue;
            // Columns scrolled out to the left add no width, but fixed ones still count.
            if (c >= in.fixedCols && c < in.leftCol)
                continue;
            // Lines count between columns, not before the first: widths 50 and 60 with a line of 1
            // give 111.
            width += in.bodyWidths[std::size_t(c)] + (shown > 0 ? in.lineWidth : 0);
            ++shown;
        }
        if (i + 1 == in.colToCol.size())
            width += 1 - in.lineWidth;
        HeadBarCell& cell = cells[std::size_t(i)];
        // An entry with no width left is hidden.
        cell.width = width == 0 ? -1 : width;
        if (hash >= 0) {
            cell.caption = entry.mid(hash + 1);
            cell.hasCaption = true;
        }
    }
    cells.back().width = 1000;
    return cells;
}

} // namespace ledra::controls
