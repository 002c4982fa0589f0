/*
 * Edits the column list in place by row numbers that start at 1, while the vector starts at 0;
 * move and toggle check their conditions before the first write, so a refusal leaves the rows
 * untouched.
 */
#include "controls/grid/model/ColumnSetupList.h"

#include "common/format/NumberRead.h"

namespace ledra::controls {

int ColumnSetupList::group(int number) const
{
    return StrToIntSafe(row(number)[6]);
}

bool ColumnSetupList::move(int& current, int target)
{
    if (current < 1 || current > rowCount() || isFixed(current))
        return false;
    if (target < 1 || target > rowCount() || isFixed(target))
        return false;
    if (group(target) != group(current) && group(current) > 0)
        return false;
    Row& a = m_rows[std::size_t(current - 1)];
    Row& b = m_rows[std::size_t(target - 1)];
    // Cell 0 stays behind, so the row numbers keep running in order while the column's data
    // changes places.
    for (int c = 1; c < kCells; ++c)
        std::swap(a[std::size_t(c)], b[std::size_t(c)]);
    current = target;
    return true;
}

bool ColumnSetupList::toggle(int current)
{
    if (current < 1 || current > rowCount() || isFixed(current))
        return false;
    Row& r = m_rows[std::size_t(current - 1)];
    if (!isShown(current)) {
        r[4] = QStringLiteral("*");
        return true;
    }
    const int g = group(current);
    int others = 0;
    for (int n = 1; n <= rowCount(); ++n)
        if (n != current && isShown(n) && (g <= 0 || group(n) == g))
            ++others;
    // For a row without a group the count covers shown rows of every group, fixed ones too: with
    // three shown one may go, with two none.
    if (others < (g <= 0 ? 2 : 1))
        return false;
    r[4].clear();
    return true;
}

void ColumnSetupList::rename(int current, const QString& display)
{
    if (current >= 1 && current <= rowCount())
        m_rows[std::size_t(current - 1)][2] = display;
}

} // namespace ledra::controls
