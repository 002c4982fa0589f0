// What the user does with the list grid: sorting, filter, locate, column
// set-up and dragging, header groups, colours and double-clicks.
#include "controls/grid/model/GeneralGridModel.h"
#include "controls/grid/model/GeneralGridPaged.h"

#include "common/format/DateText.h"
#include "common/format/NumberRead.h"
#include "common/routines/TrimText.h"
#include "controls/grid/model/SortOrder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ledra::controls {

using grid::TKindValueType;

namespace {

// Tolerance of a numeric locate: searching 12.5 also finds 12.50004.
constexpr double kZero = 0.0001;

bool sortsAsText(TKindValueType t)
{
    return t == TKindValueType::kvtText || t == TKindValueType::kvtBoolean || t == TKindValueType::kvtDate;
}

// The exact opposite of sortsAsText: a kind is filtered by a number range unless it is text,
// boolean or date.
bool filtersAsNumber(TKindValueType t)
{
    return t != TKindValueType::kvtText && t != TKindValueType::kvtBoolean && t != TKindValueType::kvtDate;
}

// Narrower than filtersAsNumber. A ratio, for example, is filtered by range but located by a piece
// of its shown text.
bool locatesAsNumber(TKindValueType t)
{
    return t == TKindValueType::kvtQuantity || t == TKindValueType::kvtAmount || t == TKindValueType::kvtInteger
        || t == TKindValueType::kvtPrice;
}

} // namespace

// ---- sorting --------------------------------------------------------------------------

void GeneralGridModel::SortByColumn(int column, int firstRow, int direction)
{
    if (m_paged && !FetchAllRows()) // sorting needs every row
        return;
    m_sortColumn = column;
    // -1 asks for a toggle: it flips the last direction used, even if that belonged to another
    // column.
    if (direction == -1)
        direction = m_sortDirection == kAscending ? kDescending : kAscending;
    m_sortDirection = direction;
    // Sent before the row checks below, so the sort mark changes even when there are too few rows
    // to reorder.
    emit sortMarkChanged();

    int last = RowCount() - 1;
    auto rowHasText = [this](int r) {
        for (int c = 0; c < ColCount(); ++c)
            if (!isTrimmedEmpty(viewText(r, c)))
                return true;
        return false;
    };
    // Trailing rows without any text are left out of the sort. Row 0, the header, is never tested.
    while (last >= 1 && !rowHasText(last))
        --last;
    if (last < 2)
        return;
    // With a totals row, the last row holding text is taken to be that row; it stays below the
    // sorted range.
    if (m_needTotalRow)
        --last;
    firstRow = std::max(firstRow, 1);
    const int n = last - firstRow + 1;
    if (n < 2)
        return;

    const int kind = VisibleKind(column);
    // A column without a kind is sorted by its text.
    const bool textKeys = kind < 0 || sortsAsText(grid::KindValueType(kind));
    std::vector<std::string> texts;
    std::vector<double> numbers;
    std::vector<int> keyed;
    std::vector<int> blanks;
    (textKeys ? texts.reserve(std::size_t(n)) : numbers.reserve(std::size_t(n)));
    // The keys are indexed by the offset from firstRow, not by view row. Blank rows get a key as
    // well, which keeps the offsets aligned, but with m_noSortSpace on their index goes to blanks
    // and takes no part in the comparison.
    for (int i = 0; i < n; ++i) {
        const int r = firstRow + i;
        const QString text = viewText(r, column);
        if (textKeys)
            texts.push_back(sortTextKey(text));
        else
            numbers.push_back(StrToFloat4(text));
        (m_noSortSpace && RowIsBlank(r) ? blanks : keyed).push_back(i);
    }
    const bool ascending = direction == kAscending;
    std::vector<int> order = textKeys ? sortedOrder(texts, keyed, ascending) : sortedOrder(numbers, keyed, ascending);
    // Blank rows stay last in either direction.
    if (!ascending)
        std::reverse(blanks.begin(), blanks.end());
    order.insert(order.end(), blanks.begin(), blanks.end());
    // The rows are read from a copy because writing in place would overwrite rows still to be
    // moved. With order 2, 0, 1 the third row comes first, then the first and the second. Just the
    // view rows move; the data store keeps its order and is still reached through each row's link.
    const std::vector<ViewRow> copy(m_view.begin() + firstRow, m_view.begin() + last + 1);
    for (int i = 0; i < n; ++i)
        m_view[std::size_t(firstRow + i)] = copy[std::size_t(order[std::size_t(i)])];
    // Row numbers belong to the position and not to the record, so they are written anew after the
    // move.
    if (firstColumnIsRowNumber())
        renumberRows();
    emit rowsChanged(firstRow, last);
}

// ---- filter ----------------------------------------------------------------------------

void GeneralGridModel::SetFilterDates(int fromDay, int toDay)
{
    m_filterFrom = fromDay;
    m_filterTo = toDay;
}

// The type code is "2" for dates, "1" for number ranges and "3" for text and booleans. The row
// number column is skipped, so an entry's place in the list can differ from the view column it
// carries.
std::vector<FilterColumn> GeneralGridModel::FilterColumns() const
{
    std::vector<FilterColumn> out;
    for (int c = 0; c < int(m_visibleKinds.size()); ++c) {
        const int kind = m_visibleKinds[std::size_t(c)];
        if (kind == grid::kRowNumberKind)
            continue;
        const TKindValueType t = grid::KindValueType(kind);
        const QString type = t == TKindValueType::kvtDate ? QStringLiteral("2")
            : filtersAsNumber(t)                          ? QStringLiteral("1")
                                                          : QStringLiteral("3");
        out.push_back({c, Kind(kind).display, type});
    }
    return out;
}

void GeneralGridModel::ApplyFilterDialog(int viewColumn, const QString& maxText, const QString& minText, int fromDay, int toDay,
                                         bool fromCurrent, const QString& text)
{
    CaptureWidths();
    // An empty limit leaves its side open by way of a very large bound: a minimum of 100 with no
    // maximum keeps 100 to 1e10.
    const double max = isTrimmedEmpty(maxText) ? 1e10 : StrToFloat4(maxText);
    const double min = isTrimmedEmpty(minText) ? -1e10 : StrToFloat4(minText);
    // The day range travels through members, not parameters, so it has to be set before
    // ApplyFilter compares dates.
    SetFilterDates(fromDay, toDay);
    ApplyFilter(viewColumn, fromCurrent ? QStringLiteral("Cur") : QStringLiteral("ALL"), max, min, text);
}

// Mode "ALL", in any letter case, stores the limits and has RenderView build the view again. Any
// other mode narrows the rows now in view, so repeated filters add up.
void GeneralGridModel::ApplyFilter(int column, const QString& mode, double max, double min, const QString& text)
{
    if (m_paged && !FetchAllRows()) // filtering needs every row
        return;
    if (mode.compare(u"ALL", Qt::CaseInsensitive) == 0) {
        m_filterMin = min;
        m_filterMax = max;
        RenderView(column, text);
        return;
    }
    const int kind = VisibleKind(column);
    const TKindValueType type = kind >= 0 ? grid::KindValueType(kind) : TKindValueType::kvtText;
    // The old totals row is not a candidate; it is computed again from the rows that stay.
    const int end = m_totalRow > 0 ? m_totalRow - 1 : RowCount() - 1;
    // Starts with one element, the header row, so that data rows keep beginning at index 1.
    std::vector<ViewRow> kept(1);
    for (int r = 1; r <= end; ++r) {
        const ViewRow& v = m_view[std::size_t(r)];
        if (v.link <= 0)
            continue; // filler rows come back by the row count
        bool keep = true;
        if (type == TKindValueType::kvtDate) {
            // Cutting off the fraction compares whole days, so a time of day on the last day does
            // not push a row out of the range.
            const double day = std::trunc(StrToDateDef(rowText(v, column), 0));
            keep = day >= m_filterFrom && day <= m_filterTo;
        } else if (kind >= 0 && filtersAsNumber(type)) {
            // Compares the stored number and not the formatted text, so display rounding has no
            // influence. Both limits are inclusive.
            const double value = m_store.number(kind, v.link);
            // An empty search text falls through all branches and keeps the row.
            keep = value >= min && value <= max;
        } else if (!isTrimmedEmpty(text)) {
            keep = rowText(v, column).contains(text);
        }
        if (keep)
            kept.push_back(v);
    }
    m_view.swap(kept);
    // The kept rows contain no totals row, so the old position must be dropped before
    // appendTotalRow adds a new one.
    m_totalRow = 0;
    int lastUsed = int(m_view.size()) - 1;
    if (m_needTotalRow) {
        const int columns = int(m_visibleKinds.size());
        // Totals run over the kept rows alone: if 10 and 20 stay out of 10, 20 and 30, the new
        // total is 30. Columns that are not summed keep 0.0 here.
        std::vector<double> totals(std::size_t(columns), 0.0);
        for (std::size_t r = 1; r < m_view.size(); ++r)
            for (int c = 0; c < columns; ++c)
                if (isSummed(m_visibleKinds[std::size_t(c)]))
                    totals[std::size_t(c)] += m_store.number(m_visibleKinds[std::size_t(c)], m_view[r].link);
        lastUsed = appendTotalRow(totals);
    }
    finishRowCount(lastUsed);
    if (rowNumberColumn() >= 0)
        renumberRows();
    emitReset();
}

// ---- locate ------------------------------------------------------------------------------

void GeneralGridModel::Locate(int column, int startRow, const QString& text, int direction)
{
    // The search is remembered in members so that LocateNext can repeat it from another row.
    m_locateColumn = column;
    m_locateText = text;
    m_locateDirection = direction;
    LocateFrom(startRow);
}

void GeneralGridModel::LocateFrom(int startRow)
{
    const int kind = VisibleKind(m_locateColumn);
    const bool numeric = kind >= 0 && locatesAsNumber(grid::KindValueType(kind));
    const double value = StrToFloat4(m_locateText);
    const int last = RowCount() - 1;
    const int step = m_locateDirection == kAscending ? 1 : -1;
    // An empty search text or a column without a kind skips the loop and goes straight to the "not
    // found" message.
    if (kind >= 0 && !m_locateText.isEmpty()) {
        // The search does not wrap around: it ends at row 1 or at the last row. A start row
        // outside that range finds nothing.
        for (int r = startRow; r >= 1 && r <= last; r += step) {
            const QString text = viewText(r, m_locateColumn);
            const bool match = numeric ? std::fabs(StrToFloat4(text) - value) < kZero : text.contains(m_locateText);
            if (match) {
                SetCurrentRow(r);
                return;
            }
        }
    }
    emit message(UiText(1035), UiText(1036));
}

void GeneralGridModel::LocateNext()
{
    // Starts one row past the current one; starting on it would find the same match again.
    LocateFrom(m_locateDirection == kAscending ? m_currentRow + 1 : m_currentRow - 1);
}

// ---- column set-up and dragging ---------------------------------------------------------

std::vector<ColumnSetupRow> GeneralGridModel::ColumnSetupRows() const
{
    std::vector<ColumnSetupRow> rows;
    for (const QString& entry : m_allColumns) {
        // A trailing "@@@" marks a hidden column. It must come off before the caption is looked
        // up.
        const bool hidden = entry.endsWith(u"@@@");
        const QString caption = hidden ? entry.chopped(3) : entry;
        const KindRecord& k = Kind(grid::KindOfCaption(caption));
        rows.push_back({k.definedDisplay, k.display, k.fixed, !hidden, caption, k.headGroup});
    }
    return rows;
}

// Takes the dialog's row order as the new column order. Hidden columns stay in m_allColumns with
// their "@@@" mark, so their place is kept, but a changed display text is taken over for visible
// ones only.
void GeneralGridModel::ApplyColumnSetup(const std::vector<ColumnSetupRow>& rows)
{
    CaptureWidths();
    m_visibleOrder.clear();
    m_allColumns.clear();
    for (const ColumnSetupRow& row : rows) {
        if (!row.visible) {
            m_allColumns.append(row.caption + QStringLiteral("@@@"));
            continue;
        }
        m_visibleOrder.append(row.caption);
        m_allColumns.append(row.caption);
        kindRecord(grid::KindOfCaption(row.caption)).display = row.display;
    }
    ClearSort();
    // Width changes reported while rendering would each save the layout through
    // ColumnWidthChanged. The raised counter holds that back, and SaveLayout runs once afterwards.
    ++m_ignoreWidthChanges;
    RenderView(-1, QString());
    --m_ignoreWidthChanges;
    SaveLayout();
    BuildHeadGroups();
    emit headGroupsChanged();
}

void GeneralGridModel::MoveViewColumn(int from, int to)
{
    const int n = int(m_visibleOrder.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    m_visibleOrder.move(from, to);
    // Widths move along only when both positions have an entry. Erasing first and then inserting
    // at "to" matches what the list's move does: A, B, C, D moved from 0 to 2 becomes B, C, A, D
    // in both.
    if (std::size_t(std::max(from, to)) < m_viewWidths.size()) {
        const int w = m_viewWidths[std::size_t(from)];
        m_viewWidths.erase(m_viewWidths.begin() + from);
        m_viewWidths.insert(m_viewWidths.begin() + to, w);
    }
    int next = 0;
    // Hidden entries keep their places and the visible ones are refilled in the new order: A,
    // X@@@, B, C with A moved to the end becomes B, X@@@, C, A.
    for (QString& entry : m_allColumns)
        if (!entry.endsWith(u"@@@"))
            entry = m_visibleOrder.value(next++);
    Columns().SetVisibleOrder(m_visibleOrder);
    refreshVisibleKinds();
    emitReset();
}

// ---- header groups -----------------------------------------------------------------------

void GeneralGridModel::BuildHeadGroups()
{
    // Turns the group numbers of the visible columns into column ranges: three columns in group 0
    // and two in group 1 give 0..2 and 3..4. This relies on the columns of a group standing side
    // by side in group order. Counting ends at the first group without a visible column.
    m_headGroups.clear();
    int first = 0;
    for (int g = 0; g <= 25; ++g) {
        int count = 0;
        for (int c = 0; c < Columns().VisibleCount(); ++c)
            if (Columns().VisibleItem(c)->HeadGroup == g)
                ++count;
        if (count == 0)
            break;
        m_headGroups.push_back({first, first + count - 1, m_fieldColToCol.value(g)});
        first += count;
    }
}

std::vector<int> GeneralGridModel::LayoutHeadGroups(int leftCol, int lineWidth) const
{
    std::vector<int> widths;
    for (std::size_t i = 0; i < m_headGroups.size(); ++i) {
        const HeadGroupLine& g = m_headGroups[i];
        int width = 0;
        int shown = 0;
        for (int c = g.first; c <= g.last; ++c) {
            // Columns scrolled out to the left take no width; fixed columns always count.
            if (c >= FixedCols() && c < leftCol)
                continue;
            // A grid line is added between shown columns, not before the first: widths 80 and 60
            // with a line of 1 give 141.
            width += ViewColumnWidth(c) + (shown > 0 ? lineWidth : 0);
            ++shown;
        }
        // -1 tells a group that is scrolled out completely from one with a width of 0.
        if (shown == 0)
            width = -1;
        else if (i + 1 == m_headGroups.size())
            width += 1 - lineWidth;
        widths.push_back(width);
    }
    // One more entry follows the groups, so the result is always one longer than m_headGroups.
    widths.push_back(1000);
    return widths;
}

// ---- colours -----------------------------------------------------------------------------

void GeneralGridModel::SetRowColors(TColor color1, TColor color2, bool useTwo)
{
    m_color1 = color1;
    m_color2 = color2;
    m_useTwoColors = useTwo;
    emit rowsChanged(1, RowCount() - 1);
}

TColor GeneralGridModel::GroupColor(int group)
{
    static constexpr TColor kColors[] = {clWhite, rgbColor(229, 246, 219), 14610424};
    // The three colours repeat: group 4 gets the second one. Negative groups count as 0, which
    // also keeps the index in range.
    return kColors[std::size_t(std::max(group, 0)) % 3];
}

// ---- widths and double-clicks -----------------------------------------------------------

void GeneralGridModel::CaptureWidths()
{
    // All widths are cleared first, so after the call a kind outside the view has width 0 and not
    // an old value.
    for (KindRecord& k : m_kinds)
        k.width = 0;
    for (std::size_t c = 0; c < m_visibleKinds.size(); ++c)
        kindRecord(m_visibleKinds[c]).width = ViewColumnWidth(int(c));
}

void GeneralGridModel::ColumnWidthChanged(int viewColumn, int width)
{
    if (viewColumn < 0)
        return;
    // Columns skipped by the growth get the default width, so widths may be reported in any order.
    if (std::size_t(viewColumn) >= m_viewWidths.size())
        m_viewWidths.resize(std::size_t(viewColumn) + 1, m_defaultColWidth);
    m_viewWidths[std::size_t(viewColumn)] = width;
    // Before the definitions are applied there is no layout worth saving, and while the counter is
    // raised the change comes from the program.
    if (m_definitionsApplied && m_ignoreWidthChanges == 0)
        SaveLayout();
}

void GeneralGridModel::CellSelected(int col, int row)
{
    m_lastSelectedCol = col;
    m_currentCol = col;
    SetCurrentRow(row);
}

void GeneralGridModel::ToggleBooleanCell(int kind, int viewRow)
{
    // The header and rows without a data row behind them, such as fillers, are left alone.
    const int d = DataRowOf(viewRow);
    if (d <= 0 || kind < 0)
        return;
    const int stored = storeRowOf(d);
    const QStringView now = m_store.cell(kind, stored);
    // An empty cell counts as "F" and becomes "T"; any other text than "F" becomes "F".
    m_store.setCell(kind, stored, now == u"F" || now.isEmpty() ? u"T" : u"F");
    emit rowsChanged(viewRow, viewRow);
}

void GeneralGridModel::DataDoubleClick(bool rowSelect)
{
    const int checkKind = VisibleKind(rowSelect ? m_mouseCol : m_currentCol);
    if (checkKind >= 0 && grid::KindValueType(checkKind) == TKindValueType::kvtBoolean) {
        // Stays false unless the handler sets it, so without a handler a double-click changes no
        // value.
        bool allow = false;
        if (OnChangeYesNoFieldEvent)
            OnChangeYesNoFieldEvent(GetCurrentKind(), allow);
        if (allow)
            ToggleBooleanCell(checkKind, m_currentRow);
    }
    // Called after a possible toggle, so the handler already reads the new value. It runs for all
    // kinds, not just booleans.
    if (DblClickColEvent)
        DblClickColEvent(VisibleKind(rowSelect ? m_lastSelectedCol : m_currentCol), m_currentRow);
}

} // namespace ledra::controls
