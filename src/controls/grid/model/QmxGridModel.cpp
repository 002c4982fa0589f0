/*
 * Holds a string grid as two tables: the master rows as they were set, and a view derived from
 * them by column order, filter and sort. RenderColumns rebuilds the view from the master, while
 * sorting and narrowing work on the view rows in place. Each view row ends in an extra cell with
 * the number of its master row, through which totals and numeric filters find the original values.
 * Column widths travel back from the view through StoreWidths, which relies on the order last
 * rendered, and the layout file keeps widths and order between sessions.
 */
#include "controls/grid/model/QmxGridModel.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/TrimText.h"
#include "common/text/Cp936.h"
#include "controls/grid/model/SortOrder.h"
#include "controls/grid/model/XtConfigFile.h"

#include <algorithm>
#include <string>

namespace ledra::controls {

namespace {

constexpr int kNameField = 256;

} // namespace

int EstimateTextWidth(QStringView text)
{
    // Two bytes in code page 936 count as 10 pixels, so "abcd" gives 20 and so do two Chinese
    // characters. An odd last byte is dropped by the integer division.
    return int(cp936::byteLength(text) / 2) * 10;
}

QmxGridModel::QmxGridModel(QObject* parent)
    : QObject(parent)
    , m_layoutFile(XtConfigFile::defaultPath())
    , m_columns(std::size_t(m_allColCount))
{
    // The cell after the last data column is the one for the master row number, hence the + 1 here
    // and wherever view rows are sized.
    m_view.assign(2, std::vector<QString>(std::size_t(m_allColCount) + 1));
    m_rowColor.assign(2, clWindow);
    m_rowFont.assign(2, clBlack);
}

void QmxGridModel::SetFixedCols(int v)
{
    m_fixedCols = std::max(0, v);
    // The count of coloured fixed columns may not exceed the fixed columns themselves.
    m_fixColColor = std::min(m_fixColColor, m_fixedCols);
}

void QmxGridModel::SetColOrders(const QStringList& orders)
{
    // The widths on screen belong to the order last rendered and are taken over before a new order
    // is set.
    StoreWidths();
    m_colOrders = orders;
}

void QmxGridModel::SetAllColCount(int count)
{
    count = std::clamp(count, 0, kMaxColumns);
    if (count == m_allColCount)
        return;
    for (auto& row : m_master)
        row.resize(std::size_t(count));
    // View rows keep their one extra cell, while master rows have exactly one cell per data
    // column.
    for (auto& row : m_view)
        row.resize(std::size_t(count) + 1);
    m_columns.resize(std::size_t(count));
    m_allColCount = count;
    m_visibleColCount = std::min(m_visibleColCount, count);
    for (QmxColumn& c : m_columns)
        if (c.width <= 0)
            c.width = 64;
}

void QmxGridModel::ensureMaster(int rows)
{
    // The table grows here and does not shrink, so a smaller row number leaves the later rows in
    // place.
    if (int(m_master.size()) < rows)
        m_master.resize(std::size_t(rows), std::vector<QString>(std::size_t(m_allColCount)));
}

void QmxGridModel::ensureView(int rows)
{
    if (int(m_view.size()) < rows) {
        m_view.resize(std::size_t(rows), std::vector<QString>(std::size_t(m_allColCount) + 1));
        m_rowColor.resize(std::size_t(rows), clWindow);
        m_rowFont.resize(std::size_t(rows), clBlack);
    }
}

void QmxGridModel::SetDataCell(int dataCol, int masterRow, const QString& text)
{
    if (dataCol < 0 || dataCol >= m_allColCount || masterRow < 0)
        return;
    QString value = text;
    if (masterRow == 0) {
        QmxColumn& c = m_columns[std::size_t(dataCol)];
        // Row 0 holds the titles, and what follows "@@" sets up the column. "Amount@@numYright"
        // stores "Amount" and makes the column numeric, summed and right-aligned. Without "@@" the
        // settings go back to plain left-aligned text.
        const qsizetype at = text.indexOf(u"@@");
        // The display title is emptied so that the next RenderColumns fills it from the new title.
        c.display.clear();
        if (at < 0) {
            c.number = c.sum = c.fixed = c.money = false;
            c.align = grid::TMyAlign::alLeft;
        } else {
            value = text.left(at);
            const QString options = text.mid(at + 2).toUpper();
            c.number = options.startsWith(u"NUM");
            // Sum, money and the alignments other than left need the leading NUM; without it they
            // are ignored, while F counts either way.
            c.sum = c.number && options.contains(u'Y');
            c.money = c.number && options.contains(u"ACCOUNT");
            c.align = !c.number              ? grid::TMyAlign::alLeft
                : options.contains(u"MID")   ? grid::TMyAlign::alCenter
                : options.contains(u"RIGHT") ? grid::TMyAlign::alRight
                                             : grid::TMyAlign::alLeft;
            c.fixed = options.contains(u'F');
        }
    }
    ensureMaster(masterRow + 1);
    m_master[std::size_t(masterRow)][std::size_t(dataCol)] = value;
    const int viewCol = ViewColOfDataCol(dataCol);
    // The text also goes straight into the view under the same row number, which fits a view that
    // is neither filtered nor sorted.
    if (viewCol >= 0 && viewCol < m_allColCount) {
        ensureView(masterRow + 1);
        m_view[std::size_t(masterRow)][std::size_t(viewCol)] = value;
        m_view[std::size_t(masterRow)][std::size_t(m_allColCount)] = QString::number(masterRow);
    }
}

QString QmxGridModel::MasterCell(int dataCol, int masterRow) const
{
    if (dataCol < 0 || dataCol >= m_allColCount || masterRow < 0 || masterRow >= int(m_master.size()))
        return QString();
    return m_master[std::size_t(masterRow)][std::size_t(dataCol)];
}

QString QmxGridModel::Cell(int viewCol, int row) const
{
    // viewCol may equal m_allColCount, which reads the master row number of the row.
    if (row < 0 || row >= RowCount() || viewCol < 0 || viewCol > m_allColCount)
        return QString();
    return m_view[std::size_t(row)][std::size_t(viewCol)];
}

void QmxGridModel::SetCell(int viewCol, int row, const QString& text)
{
    if (row < 0 || viewCol < 0 || viewCol > m_allColCount)
        return;
    ensureView(row + 1);
    m_view[std::size_t(row)][std::size_t(viewCol)] = text;
}

int QmxGridModel::ColOfField(QStringView text) const
{
    for (int d = 0; d < m_fieldName.size() && d < m_allColCount; ++d) {
        const QString& entry = m_fieldName[d];
        const qsizetype at = entry.indexOf(u"@@");
        // The part before "@@" must equal the text exactly, letter case included, and the first
        // match decides.
        if ((at < 0 ? QStringView(entry) : QStringView(entry).left(at)) == text)
            return ViewColOfDataCol(d);
    }
    return -1;
}

int QmxGridModel::ViewColOfDataCol(int dataCol) const
{
    // Ordered columns come first, then the trailing data columns that keep their own number. With
    // 10 columns, 6 of them visible, and the order 2, 0, data column 2 is at 0, column 1 is hidden
    // and gives -1, and column 7 stays at 7.
    for (int i = 0; i < m_colOrders.size(); ++i)
        if (StrToIntSafe(m_colOrders[i]) == dataCol)
            return i;
    if (dataCol < m_visibleColCount)
        return -1;
    return dataCol < m_allColCount ? dataCol : -1;
}

int QmxGridModel::DataColOfViewCol(int viewCol) const
{
    // This covers the ordered columns only; the trailing ones give -1 even though ViewColOfDataCol
    // finds them.
    return viewCol >= 0 && viewCol < m_colOrders.size() ? StrToIntSafe(m_colOrders[viewCol]) : -1;
}

QStringList QmxGridModel::VisibleCaptions() const
{
    QStringList out;
    for (int c = 0; c < m_rendered; ++c)
        out.append(Cell(c, 0));
    return out;
}

int QmxGridModel::ViewWidth(int viewCol) const
{
    return viewCol >= 0 && std::size_t(viewCol) < m_viewWidths.size() ? m_viewWidths[std::size_t(viewCol)] : -1;
}

grid::TMyAlign QmxGridModel::ViewAlignment(int viewCol) const
{
    const int d = DataColOfViewCol(viewCol);
    return d >= 0 && d < m_allColCount ? m_columns[std::size_t(d)].align : grid::TMyAlign::alLeft;
}

TColor QmxGridModel::RowColor(int row) const
{
    return row >= 0 && std::size_t(row) < m_rowColor.size() ? m_rowColor[std::size_t(row)] : clWindow;
}

void QmxGridModel::SetRowColor(int row, TColor color)
{
    ensureView(row + 1);
    m_rowColor[std::size_t(row)] = color;
}

TColor QmxGridModel::RowFont(int row) const
{
    return row >= 0 && std::size_t(row) < m_rowFont.size() ? m_rowFont[std::size_t(row)] : clBlack;
}

void QmxGridModel::SetRowFont(int row, TColor color)
{
    ensureView(row + 1);
    m_rowFont[std::size_t(row)] = color;
}

void QmxGridModel::SetCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

// A blank text keeps every row, in the rebuilt view and in the rows shown
// alike: an empty filter is no filter.
bool QmxGridModel::passes(int dataCol, QStringView cell, double lower, double upper, const QString& text) const
{
    // A numeric column is judged by its bounds alone, both inclusive, and the text is ignored.
    if (dataCol >= 0 && dataCol < m_allColCount && m_columns[std::size_t(dataCol)].number) {
        const double v = StrToFloat4(cell);
        return lower <= v && v <= upper;
    }
    if (isTrimmedEmpty(text))
        return true;
    return cell.contains(text);
}

void QmxGridModel::writeTotals(int row, bool moneyFormat)
{
    std::vector<QString>& cells = m_view[std::size_t(row)];
    // The master row number is blanked too, so the total row points to no data row.
    std::fill(cells.begin(), cells.end(), QString());
    for (int c = 0; c < m_rendered; ++c) {
        const int d = DataColOfViewCol(c);
        if (d < 0 || d >= m_allColCount || !m_columns[std::size_t(d)].sum)
            continue;
        // Summed from the master cells of the rows shown: a money column's view
        // text ("1,500.00") does not read back as its value.
        double total = 0;
        // All rows from 1 up to the total row are added, so the total row has to be placed
        // directly after the data and before any padding.
        for (int r = 1; r < row; ++r)
            total += StrToFloat4(MasterCell(d, StrToIntSafe(m_view[std::size_t(r)][std::size_t(m_allColCount)])));
        cells[std::size_t(c)] = moneyFormat && m_columns[std::size_t(d)].money ? FormatMoneyGrouped2(total) : RoundTo4Str(total);
    }
    // The label is written after the sums and replaces a sum that falls in the same column.
    if (m_totalCol >= 0 && m_totalCol < m_allColCount)
        cells[std::size_t(m_totalCol)] = QStringLiteral("合计");
    m_rowColor[std::size_t(row)] = clWindow;
    m_rowFont[std::size_t(row)] = clBlack;
}

void QmxGridModel::finishRows(int used)
{
    // Padding brings the view up to m_fixRowNeed: 3 used rows and a need of 10 give 10 rows, with
    // rows 3 to 9 blank. At least the title row remains.
    const int rows = std::max(used, m_fixRowNeed);
    ensureView(rows);
    for (int r = used; r < int(m_view.size()); ++r)
        std::fill(m_view[std::size_t(r)].begin(), m_view[std::size_t(r)].end(), QString());
    m_view.resize(std::size_t(std::max(rows, 1)));
    m_rowColor.resize(m_view.size(), clWindow);
    m_rowFont.resize(m_view.size(), clBlack);
}

void QmxGridModel::RenderColumns(int filterCol, const QString& filterText)
{
    // An empty order stands for all visible columns in data order.
    if (m_colOrders.isEmpty())
        for (int i = 0; i < m_visibleColCount; ++i)
            m_colOrders.append(QString::number(i));
    for (int d = 0; d < m_allColCount; ++d)
        if (m_columns[std::size_t(d)].display.isEmpty())
            m_columns[std::size_t(d)].display = MasterCell(d, 0);
    const int filterData = filterCol >= 0 ? DataColOfViewCol(filterCol) : -1;
    // The count includes the title row, and 0 still gives the titles and one row below them.
    const int masterRows = m_totalRowCount == 0 ? 2 : m_totalRowCount;
    const int orderCount = std::min(int(m_colOrders.size()), m_visibleColCount);
    std::vector<std::vector<QString>> view;
    view.reserve(std::size_t(masterRows) + 1);
    int used = 0;
    for (int m = 0; m < masterRows; ++m) {
        // Row 0 is exempt from the filter, so the titles stay even if no data row passes.
        if (m >= 1 && filterData >= 0 && !passes(filterData, MasterCell(filterData, m), m_lower, m_upper, filterText))
            continue;
        std::vector<QString> row(std::size_t(m_allColCount) + 1);
        used = 0;
        for (int i = 0; i < orderCount; ++i) {
            const int h = StrToIntSafe(m_colOrders[i]);
            // An entry outside the data columns ends the rendered columns at that point instead of
            // leaving a gap.
            if (h < 0 || h >= m_allColCount)
                break;
            ++used;
            if (h > m_visibleColCount)
                continue;
            const QmxColumn& c = m_columns[std::size_t(h)];
            row[std::size_t(i)] = m == 0 ? c.display : c.money ? FormatMoneyGrouped2(StrToFloat4(MasterCell(h, m))) : MasterCell(h, m);
        }
        // The columns after the visible ones keep their own positions, so their data can be read
        // from the view row without a detour through the order.
        for (int d = m_visibleColCount; d < m_allColCount; ++d)
            row[std::size_t(d)] = MasterCell(d, m);
        row[std::size_t(m_allColCount)] = QString::number(m);
        view.push_back(std::move(row));
    }
    m_rendered = used;
    m_view = std::move(view);
    m_rowColor.assign(m_view.size(), clWindow);
    m_rowFont.assign(m_view.size(), clBlack);
    m_totalRow = 0;
    // The new view must be in place before this step, since writeTotals reads the master row
    // numbers out of m_view.
    if (m_needTotalRow) {
        ensureView(int(m_view.size()) + 1);
        m_totalRow = int(m_view.size()) - 1;
        writeTotals(m_totalRow, true);
    }
    // Padding comes after the total row, which therefore stands directly below the data.
    finishRows(int(m_view.size()));
    m_viewWidths.assign(std::size_t(ColCount()), -1);
    for (int i = 0; i < orderCount; ++i) {
        const int d = DataColOfViewCol(i);
        if (d >= 0 && d < m_allColCount) {
            const int w = m_columns[std::size_t(d)].width;
            // A stored width of 5 or less is shown as 64, so a column that was dragged nearly shut
            // comes back at a usable size.
            m_viewWidths[std::size_t(i)] = w <= 5 ? 64 : w;
        }
    }
    // StoreWidths needs the order these widths belong to, even after m_colOrders has been
    // replaced.
    m_renderedOrders = m_colOrders;
    // The rows are in master order again, so the old sort mark no longer applies.
    m_sortCol = -1;
    m_renderedOnce = true;
    emit viewReset();
    emit sortMarkChanged();
}

bool QmxGridModel::rowHasText(int row) const
{
    for (int c = 0; c < m_rendered; ++c)
        if (!isTrimmedEmpty(Cell(c, row)))
            return true;
    return false;
}

int QmxGridModel::lastTextRow() const
{
    int last = RowCount() - 1;
    // Blank padding rows at the bottom are passed over; the result is 0 when no row below the
    // titles has text.
    while (last > 0 && !rowHasText(last))
        --last;
    return last;
}

void QmxGridModel::renumber()
{
    if (m_fieldName.isEmpty())
        return;
    const QString& first = m_fieldName.front();
    const qsizetype at = first.indexOf(u"##");
    // Row numbers are written only if the first field name asks for them after "##"; otherwise
    // column 0 holds ordinary data.
    if (at < 0 || !QStringView(first).mid(at + 2).startsWith(u"行号"))
        return;
    int last = lastTextRow();
    // The total row and anything below it get no number.
    if (m_totalRow > 0 && last >= m_totalRow)
        last = m_totalRow - 1;
    for (int r = 1; r <= last; ++r) {
        QString& cell = m_view[std::size_t(r)][0];
        // A trailing ".." in the old cell is carried over to the new number: "7.." in row 3
        // becomes "3..".
        cell = QString::number(r) + (cell.endsWith(u"..") ? QStringLiteral("..") : QString());
    }
}

void QmxGridModel::SortByColumn(int viewCol, int firstRow, int direction, int firstMovedCol)
{
    m_sortCol = viewCol;
    // -1 keeps the first moved column of the previous call.
    if (firstMovedCol != -1)
        m_sortFirstCol = firstMovedCol;
    // -1 reverses the last direction used, whichever column that was for.
    if (direction == -1)
        direction = m_sortDir == kAscending ? kDescending : kAscending;
    m_sortDir = direction;
    // The mark is announced before the row checks, so it changes even when there are too few rows
    // to sort.
    emit sortMarkChanged();
    int last = lastTextRow();
    if (last < 2)
        return;
    // The last row with text is taken to be the total row and stays out of the sort.
    if (m_needTotalRow)
        --last;
    firstRow = std::max(firstRow, 1);
    const int n = last - firstRow + 1;
    if (n < 2)
        return;
    const int d = DataColOfViewCol(viewCol);
    const bool numeric = d >= 0 && d < m_allColCount && m_columns[std::size_t(d)].number;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<int> positions;
    for (int r = firstRow; r <= last; ++r) {
        // Positions count from 0 at firstRow, and the resulting order refers back to them.
        positions.push_back(r - firstRow);
        if (numeric)
            numbers.push_back(StrToFloat4(Cell(viewCol, r)));
        else
            texts.push_back(sortTextKey(Cell(viewCol, r)));
    }
    const bool ascending = direction == kAscending;
    const std::vector<int> order = numeric ? sortedOrder(numbers, positions, ascending) : sortedOrder(texts, positions, ascending);
    // Columns left of this one stay where they are while the rest of the row moves; a value of 1
    // keeps column 0 in place.
    const int from = std::clamp(m_sortFirstCol, 0, m_allColCount);
    // The rows are copied first because the loop overwrites them. With firstRow 1 and the order 2,
    // 0, 1, view row 1 receives what was in row 3.
    std::vector<std::vector<QString>> rows(m_view.begin() + firstRow, m_view.begin() + last + 1);
    const std::vector<TColor> colors(m_rowColor.begin() + firstRow, m_rowColor.begin() + last + 1);
    const std::vector<TColor> fonts(m_rowFont.begin() + firstRow, m_rowFont.begin() + last + 1);
    for (int i = 0; i < n; ++i) {
        const int src = order[std::size_t(i)];
        std::vector<QString>& target = m_view[std::size_t(firstRow + i)];
        // The upper bound includes m_allColCount, so the master row number moves with its row.
        for (int c = from; c <= m_allColCount; ++c)
            target[std::size_t(c)] = rows[std::size_t(src)][std::size_t(c)];
        m_rowColor[std::size_t(firstRow + i)] = colors[std::size_t(src)];
        m_rowFont[std::size_t(firstRow + i)] = fonts[std::size_t(src)];
    }
    // Rows that carried their numbers along are numbered from 1 again.
    renumber();
    emit rowsChanged();
}

void QmxGridModel::FilterRows(int viewCol, const QString& mode, double upper, double lower, const QString& text)
{
    // "ALL" starts over from the master rows and keeps the bounds for RenderColumns. Any other
    // mode narrows the rows now shown, so several filters can be applied one after another.
    if (mode.compare(u"ALL", Qt::CaseInsensitive) == 0) {
        m_upper = upper;
        m_lower = lower;
        RenderColumns(viewCol, text);
        renumber();
        return;
    }
    const int d = DataColOfViewCol(viewCol);
    // The old total row is left out of the test and is built anew below.
    const int end = m_totalRow > 0 ? m_totalRow - 1 : RowCount() - 1;
    int target = 1;
    const bool numeric = d >= 0 && d < m_allColCount && m_columns[std::size_t(d)].number;
    for (int r = 1; r <= end; ++r) {
        // Numbers are tested on the master value (money texts are grouped), texts on the view cell.
        const QString cell = numeric ? MasterCell(d, StrToIntSafe(Cell(m_allColCount, r))) : Cell(viewCol, r);
        if (!passes(d, cell, lower, upper, text))
            continue;
        // Kept rows close up in place. As target never passes r, no row is overwritten before it
        // was tested: if rows 2 and 5 pass, they end up in rows 1 and 2, and a total row goes to
        // 3.
        if (target != r) {
            m_view[std::size_t(target)] = m_view[std::size_t(r)];
            m_rowColor[std::size_t(target)] = m_rowColor[std::size_t(r)];
            m_rowFont[std::size_t(target)] = m_rowFont[std::size_t(r)];
        }
        ++target;
    }
    m_totalRow = 0;
    if (m_needTotalRow) {
        ensureView(target + 1);
        m_totalRow = target;
        writeTotals(target, false);
        ++target;
    }
    // Rows left over behind the kept ones are cleared or cut off here.
    finishRows(target);
    renumber();
    emit viewReset();
}

void QmxGridModel::Locate(int viewCol, int startRow, const QString& text, int direction)
{
    // The search is remembered before it runs, so LocateNext can repeat it even after a miss.
    m_locateCol = viewCol;
    m_locateText = text;
    m_locateDir = direction;
    const int step = direction == kAscending ? 1 : -1;
    // An empty text would match any cell, so it goes straight to the message below. The title row
    // is not searched.
    if (!text.isEmpty())
        for (int r = startRow; r >= 1 && r < RowCount(); r += step)
            if (Cell(viewCol, r).contains(text)) {
                SetCurrentRow(r);
                return;
            }
    emit message(QStringLiteral("没有找到满足条件的记录！"), QStringLiteral("提示"));
}

void QmxGridModel::LocateNext()
{
    // Starting one row beyond the current one keeps the search from finding the same row again.
    Locate(m_locateCol, m_locateDir == kAscending ? m_currentRow + 1 : m_currentRow - 1, m_locateText, m_locateDir);
}

void QmxGridModel::ViewWidthChanged(int viewCol, int width)
{
    if (viewCol < 0)
        return;
    // Columns in between get -1, which StoreWidths passes over.
    if (std::size_t(viewCol) >= m_viewWidths.size())
        m_viewWidths.resize(std::size_t(viewCol) + 1, -1);
    m_viewWidths[std::size_t(viewCol)] = width;
    // Before the first render there is no order to tell which data column a width belongs to.
    if (m_renderedOnce)
        StoreWidths();
    emit OnSetBarColWidth();
}

void QmxGridModel::StoreWidths()
{
    // The view shows the order it was rendered with, which ColOrders may have left since.
    for (int c = 0; c < m_rendered && std::size_t(c) < m_viewWidths.size(); ++c) {
        const int d = c < m_renderedOrders.size() ? StrToIntSafe(m_renderedOrders[c]) : -1;
        // Widths of 0 or less are not taken over, so a column hidden in the view keeps its last
        // stored width.
        if (d >= 0 && d < m_allColCount && m_viewWidths[std::size_t(c)] > 0)
            m_columns[std::size_t(d)].width = m_viewWidths[std::size_t(c)];
    }
}

// ---- the dialog ------------------------------------------------------------------

std::vector<ColumnSetupList::Row> QmxGridModel::ColumnSetupRows()
{
    // ApplyColumnSetup renders from the stored widths, so those on screen are saved before the
    // dialog gets its rows.
    StoreWidths();
    const int n = m_visibleColCount;
    std::vector<ColumnSetupList::Row> rows(static_cast<std::size_t>(n));
    int bottom = n;
    for (int d = 0; d < n; ++d) {
        int position = -1;
        for (int i = 0; i < m_colOrders.size(); ++i)
            if (StrToIntSafe(m_colOrders[i]) == d) {
                position = i;
                break;
            }
        // Shown columns take their place in the order and hidden ones fill up from the bottom.
        // With 4 columns and the order 2, 0, column 2 is in row 1, column 0 in row 2, column 3 in
        // row 3 and column 1 in row 4.
        const int row = position >= 0 && position < n ? position + 1 : bottom--;
        if (row < 1 || row > n)
            continue;
        ColumnSetupList::Row& r = rows[std::size_t(row - 1)];
        const QmxColumn& c = m_columns[std::size_t(d)];
        r[0] = QString::number(row);
        r[1] = MasterCell(d, 0);
        r[2] = c.display;
        r[3] = position >= 0 && c.fixed ? QStringLiteral("*") : QString();
        r[4] = position >= 0 ? QStringLiteral("*") : QString();
        // The data column number travels with the row, because ApplyColumnSetup may get the rows
        // back in another sequence.
        r[5] = QString::number(d);
    }
    return rows;
}

void QmxGridModel::ApplyColumnSetup(const std::vector<ColumnSetupList::Row>& rows)
{
    // The sequence of the rows becomes the new column order.
    m_colOrders.clear();
    for (const ColumnSetupList::Row& r : rows) {
        if (r[5].isEmpty())
            continue;
        const int d = StrToIntSafe(r[5]);
        if (d < 0 || d >= m_allColCount)
            continue;
        if (r[4] == u"*")
            m_colOrders.append(QString::number(d));
        // Hidden columns get their display title too, so it is there when they are shown again.
        m_columns[std::size_t(d)].display = r[2];
    }
    // If no row was marked as shown, the order is empty here and rendering falls back to all
    // visible columns.
    RenderColumns();
}

QStringList QmxGridModel::FilterTypes() const
{
    QStringList out;
    // There is one entry per visible column position, and positions without a rendered column
    // count as text.
    for (int c = 0; c < m_visibleColCount; ++c) {
        const int d = c < m_rendered ? DataColOfViewCol(c) : -1;
        out.append(d >= 0 && d < m_allColCount && m_columns[std::size_t(d)].number ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return out;
}

void QmxGridModel::ApplyFilterDialog(int viewCol, const QString& upperText, const QString& lowerText, bool fromCurrent, const QString& text)
{
    // A blank bound is replaced by plus or minus 1e10, which leaves that side practically open.
    const double upper = isTrimmedEmpty(upperText) ? 1e10 : StrToFloat4(upperText);
    const double lower = isTrimmedEmpty(lowerText) ? -1e10 : StrToFloat4(lowerText);
    FilterRows(viewCol, fromCurrent ? QStringLiteral("Cur") : QStringLiteral("ALL"), upper, lower, text);
}

void QmxGridModel::ApplyLocateDialog(int viewCol, int range, const QString& text)
{
    // Range 1 searches down from the row below the current one, 2 up from the row above it, and
    // other values from the first data row.
    switch (range) {
    case 1:
        Locate(viewCol, m_currentRow + 1, text, kAscending);
        break;
    case 2:
        Locate(viewCol, m_currentRow - 1, text, kDescending);
        break;
    default:
        Locate(viewCol, 1, text, kAscending);
        break;
    }
}

// ---- layout file -------------------------------------------------------------------

bool QmxGridModel::SaveLayout(QString* error)
{
    // This runs before the key is checked, so the widths reach the columns even if nothing is
    // written.
    StoreWidths();
    // A grid without a key has no slot of its own: it neither shares nor
    // overwrites another unnamed grid's layout.
    if (m_noteFileName.isEmpty())
        return true;
    LayoutRecordWriter w;
    // LoadLayout reads these fields in the same sequence and sizes: column count, then width,
    // title and one byte per column, then the order count and its entries.
    w.writeInt32(m_visibleColCount);
    for (int d = 0; d < m_visibleColCount; ++d) {
        const QmxColumn& c = m_columns[std::size_t(d)];
        w.writeInt32(c.width);
        w.writeStringCut(kNameField, c.display);
        w.writeByte(c.sum ? 1 : 0);
    }
    w.writeInt32(qint32(m_colOrders.size()));
    // The const view keeps the loop from detaching the shared list.
    for (const QString& entry : std::as_const(m_colOrders))
        w.writeStringCut(kNameField, entry);
    QString reason;
    if (XtConfigFile(m_layoutFile).writeSlot(m_noteFileName, w.bytes(), &reason))
        return true;
    qCWarning(lcGrid) << "layout of grid" << m_noteFileName << "not saved:" << reason;
    if (error)
        *error = reason;
    return false;
}

void QmxGridModel::LoadLayout(const ColumnNamesFn& names)
{
    if (m_noteFileName.isEmpty())
        return;
    const std::optional<QByteArray> slot = XtConfigFile(m_layoutFile).readSlot(m_noteFileName);
    if (!slot)
        return;
    LayoutSlotReader r(*slot);
    qint32 n = 0;
    // A layout written for another number of visible columns is ignored whole, as its widths could
    // not be matched to the present columns.
    if (!r.readInt32(n) || n != m_visibleColCount) {
        qCInfo(lcGrid) << "saved layout of grid" << m_noteFileName
                       << "ignored:" << (r.ok() ? QStringLiteral("written for %1 columns").arg(n) : r.reason());
        return;
    }
    QString serverNames = names ? names(m_noteFileName) : QString();
    // Widths and order are collected in local lists first, so a slot that breaks off halfway
    // leaves the grid unchanged.
    std::vector<int> widths;
    for (qint32 d = 0; d < n; ++d) {
        qint32 width = 0;
        QString name;
        // The stored title is read to reach the next field but not applied, and the sum byte is
        // skipped.
        if (!r.readInt32(width) || !r.readString(kNameField, name) || !r.skip(1)) {
            qCWarning(lcGrid) << "saved layout of grid" << m_noteFileName << "ignored:" << r.reason();
            return;
        }
        widths.push_back(width);
    }
    qint32 m = 0;
    QStringList orders;
    if (!r.readInt32(m) || m < 0 || m > m_allColCount) {
        qCWarning(lcGrid) << "saved layout of grid" << m_noteFileName << "ignored: damaged column order";
        return;
    }
    for (qint32 i = 0; i < m; ++i) {
        QString entry;
        if (!r.readString(kNameField, entry)) {
            qCWarning(lcGrid) << "saved layout of grid" << m_noteFileName << "ignored:" << r.reason();
            return;
        }
        orders.append(entry);
    }
    for (qint32 d = 0; d < n; ++d) {
        m_columns[std::size_t(d)].width = widths[std::size_t(d)];
        if (!names)
            continue;
        // Titles come from the callback as one text cut at "@#*": "Date@#*Sum@#*" names columns 0
        // and 1. Once no separator is left, the remaining columns keep their titles.
        const qsizetype end = serverNames.indexOf(u"@#*");
        if (end < 0)
            continue;
        m_columns[std::size_t(d)].display = serverNames.left(end);
        serverNames.remove(0, end + 3);
    }
    // Only the order and widths are set here; the view cells stay as they are until RenderColumns
    // runs.
    m_colOrders = orders;
    m_rendered = int(orders.size());
    emit OnSetBarColWidth();
}

} // namespace ledra::controls
