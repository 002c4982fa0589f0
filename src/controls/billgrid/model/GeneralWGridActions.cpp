// What the user does in the editable grid: selecting and committing cells,
// picking base records, Enter and F3, double clicks, sorting, the double
// header, column set-up and locate.
#include "controls/billgrid/model/GeneralWGridModel.h"

#include "common/format/NumberRead.h"
#include "controls/grid/model/SortOrder.h"

namespace ledra::billgrid {

namespace {

bool isBooleanKind(int kind)
{
    return kind >= 158 && kind <= 162;
}

// The kinds whose sort key is their number; every other kind sorts as text.
bool sortsAsNumber(int kind)
{
    return kind == 11 || kind == 187 || (kind >= 311 && kind <= 350) || (kind >= 361 && kind <= 380) || (kind >= 385 && kind <= 440)
        || kind == 156 || kind == 157 || kind == 441 || kind == 442;
}

const QString kHintTitle = QStringLiteral("提示");

} // namespace

// ---- selection and commit ---------------------------------------------------------

void GeneralWGridModel::rememberEditText()
{
    m_rows.setRememberedText(m_rows.visibleCell(m_editCol, m_rows.editRow()));
}

// Hands a changed edit cell to the line calculation and returns whether it did. It works on the
// edit cell, which can still be the previous cell when the current one has already moved on. With
// compareStored, a masked cell or text equal to the stored value is skipped too.
bool GeneralWGridModel::commitEditCell(bool compareStored)
{
    const int row = m_rows.editRow();
    const int kind = VisibleKind(m_editCol);
    if (row <= 0 || row >= m_rows.rowCount() || kind < 0)
        return false;
    const QString text = m_rows.visibleCell(m_editCol, row);
    // A cell left as it was entered is not committed: its shown text may be
    // the formatted value, and reading it back would round the line anew.
    if (text == m_rows.rememberedText())
        return false;
    if (compareStored && (m_rows.isMasked(kind) || text == m_rows.cell(kind, row)))
        return false;
    m_calc.CellEdited(kind, row, text);
    rememberEditText();
    emitRows(row, row);
    emit editTextChanged(m_editCol, row);
    return true;
}

// Commits the cell being left, makes the new one the edit cell and returns whether its value may
// be edited. A read-only grid only moves the current position.
bool GeneralWGridModel::CellSelected(int col, int row)
{
    col = std::clamp(col, FixedCols(), ColCount() - 1);
    row = std::clamp(row, 1, std::max(m_rows.rowCount() - 1, 1));
    m_lastSelectedCol = col;
    m_currentCol = col;
    m_currentRow = row;
    if (ReadOnly())
        return false;
    const int kind = VisibleKind(col);
    const bool masked = m_rows.isMasked(kind);
    // Has to run before m_editCol and the edit row change, since both still name the cell the
    // typed text belongs to.
    commitEditCell(true);

    m_editCol = col;
    m_rows.setEditCell(kind, row);
    // The cell being entered switches from its formatted text to the stored one: a kind 156 cell
    // showing 13% becomes 0.13 for typing. Masks, row numbers, boolean marks and the total row
    // keep what they show.
    if (!masked && kind != grid::kRowNumberKind && !isBooleanKind(kind) && row != m_totalRow) {
        m_rows.setVisibleCell(col, row, m_rows.cell(kind, row));
        emitRows(row, row);
    }
    // setEditCell remembered the formatted text; without this second call an untouched cell would
    // look edited and FocusLost would commit it.
    rememberEditText();
    const bool editable = !masked && CanModifyKind(kind);
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    return editable;
}

void GeneralWGridModel::SetCurrentCell(int col, int row)
{
    CellSelected(col, row);
    emit currentChanged(m_currentCol, m_currentRow);
}

void GeneralWGridModel::FocusLost()
{
    if (!ReadOnly())
        commitEditCell(false);
}

bool GeneralWGridModel::CanShowEditor(int col) const
{
    if (ReadOnly())
        return false;
    const int kind = VisibleKind(col);
    if (m_rows.isMasked(kind))
        return false;
    if (Columns().VisibleItem(col))
        return CanModifyKind(kind);
    return true;
}

// Returns 0 while the limit is switched off. Otherwise a kind such as 320 gets 18 characters and a
// kind such as 1 gets 8000.
int GeneralWGridModel::EditorMaxLength(int col) const
{
    if (!m_limitMaxLength)
        return 0;
    const int kind = VisibleKind(col);
    const bool number = (kind >= 311 && kind <= 350) || (kind >= 361 && kind <= 380) || (kind >= 385 && kind <= 442);
    return number ? 18 : 8000;
}

// ---- picks, keys, double clicks ------------------------------------------------------

bool GeneralWGridModel::isPickKind(int kind) const
{
    switch (kind) {
    case 1:
    case 2:
    case 26:
    case 27:
    case 46:
    case 47:
    case 54:
    case 55:
        return true;
    default:
        return false;
    }
}

// Leaves the picking to SelectBasicEvent and goes on only when the handler sets modified, so a
// cancelled pick leaves the cursor where it is.
void GeneralWGridModel::SelectBasicRecord(const QString& filter, int kind, int row)
{
    if (ReadOnly())
        return;
    bool modified = false;
    if (SelectBasicEvent)
        SelectBasicEvent(filter, kind, row, modified);
    if (!modified)
        return;
    RefreshRow(row);
    rememberEditText();
    // A pick on the last line adds an empty one before the cursor moves on, so there is a line to
    // go to. With 6 rows and a pick in row 5, row 6 is added and the count becomes 7.
    if (row == m_rows.rowCount() - 1) {
        const int added = m_rows.rowCount();
        m_rows.setRowCount(added + 1);
        m_rows.clearDataRow(added);
        m_rows.setLink(added, added);
        NumberRows();
        emit viewReset();
    }
    MoveToNextEditable(m_currentCol);
}

void GeneralWGridModel::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_F3)
        LocateNext();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const int kind = GetCurrentKind();
    const bool pick = enter && isPickKind(kind);
    if (pick)
        SelectBasicRecord(m_rows.visibleCell(m_currentCol, m_currentRow), kind, m_currentRow);
    if (OnKeyDown)
        OnKeyDown(key, modifiers);
    // A pick column moves on inside SelectBasicRecord. Moving here as well would skip a cell, and
    // a cancelled pick would lose its place.
    if (enter && !pick)
        MoveToNextEditable(m_currentCol);
}

void GeneralWGridModel::MoveToNextEditable(int col)
{
    // If the code stands in column 2 and its name is shown, start becomes 3 and the search begins
    // at column 4. Only the name's being shown is tested, so it has to stand directly after its
    // code.
    int start = col;
    // A name column right after its code column is skipped.
    for (const auto& [code, name] : {std::pair{1, 2}, {54, 55}, {46, 47}, {26, 27}})
        if (VisibleKind(start) == code && ColumnOfKind(name) > 0)
            ++start;
    for (int c = start + 1; c < m_rows.columnCount(); ++c) {
        if (CanModifyKind(VisibleKind(c))) {
            SetCurrentCell(c, m_currentRow);
            return;
        }
    }
    if (m_currentRow < m_rows.rowCount() - 1)
        SetCurrentCell(1, m_currentRow + 1);
}

void GeneralWGridModel::HeaderDoubleClick(int col)
{
    if (col == 0 || m_closeSort)
        return;
    SortByColumn(col, 1, 0);
    if (OnDblClick)
        OnDblClick();
}

void GeneralWGridModel::CellDoubleClick(bool rowSelect)
{
    const int kind = GetCurrentKind();
    const int eventKind = rowSelect ? VisibleKind(m_lastSelectedCol) : kind;
    if (isPickKind(kind)) {
        SelectBasicRecord(QString(), kind, m_currentRow);
    } else if (isBooleanKind(kind)) {
        bool allow = true;
        if (OnChangeYesNoFieldEvent)
            OnChangeYesNoFieldEvent(kind, allow);
        if (allow)
            ToggleBooleanCell();
    } else {
        switch (kind) {
        case 6:
        case 7:
        case 10:
        case 14:
        case 81:
        case 418:
        case 419: {
            bool modified = false;
            if (DblClickColEvent)
                DblClickColEvent(eventKind, m_currentRow, modified);
            break;
        }
        case 361:
        case 362: {
            bool modified = false;
            if (DblClickColEvent)
                DblClickColEvent(eventKind, m_currentRow, modified);
            if (modified) {
                // Calls the calculation directly, as commitEditCell would return early when the
                // visible text still equals the remembered one.
                m_calc.CellEdited(VisibleKind(m_editCol), m_rows.editRow(), m_rows.visibleCell(m_editCol, m_rows.editRow()));
                rememberEditText();
            }
            break;
        }
        default:
            break;
        }
    }
    if (OnDblClick)
        OnDblClick();
}

void GeneralWGridModel::ToggleBooleanCell()
{
    // A read-only grid changes no value, not even by a double click.
    if (ReadOnly())
        return;
    const int row = m_currentRow;
    if (Vchtype() != 0 && m_rows.cell(m_calc.KeyIdKind(), row).isEmpty())
        return;
    const int kind = GetCurrentKind();
    const QString stored = m_rows.cell(kind, row);
    // Blank counts as F, so the first toggle gives T. Other texts, True and 1 among them, become
    // F.
    m_rows.setCell(kind, row, stored.isEmpty() || stored == u"F" ? QStringLiteral("T") : QStringLiteral("F"));
    m_rows.setRememberedText(m_rows.cell(kind, row));
    RefreshRow(row);
}

// ---- sorting ---------------------------------------------------------------------------

void GeneralWGridModel::SortByColumn(int col, int firstRow, int direction)
{
    // A typed cell belongs to the line it was typed in: commit it before the
    // lines move.
    if (!ReadOnly())
        commitEditCell(true);
    m_currentCol = std::min(1, ColCount() - 1);
    m_sortColumn = col;
    // Direction 0 sorts ascending first and then alternates. The state belongs to the grid, not to
    // a column: after an ascending sort, another column starts descending. m_sorted is read here
    // and so must be set afterwards.
    m_sortAscending = direction > 0 || (direction == 0 && !(m_sorted && m_sortAscending));
    m_sorted = true;

    auto blank = [this](int r) {
        for (int c = 1; c < m_rows.columnCount(); ++c)
            if (!m_rows.visibleCell(c, r).trimmed().isEmpty())
                return false;
        return true;
    };
    // Blank lines at the end take no part: with rows 1 to 4 filled and 5 to 7 empty, last is 4.
    // Blank lines in between are sorted with the rest.
    int last = 0;
    for (int r = m_rows.rowCount() - 1; r > 0 && last == 0; --r)
        if (r != m_totalRow && !blank(r))
            last = r;
    // The total row keeps its place.
    std::vector<int> rows;
    for (int r = std::max(firstRow, 1); r <= last; ++r)
        if (r != m_totalRow)
            rows.push_back(r);
    if (rows.size() >= 2) {
        const int kind = VisibleKind(col);
        std::vector<int> positions(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            positions[i] = int(i);
        std::vector<int> order;
        if (sortsAsNumber(kind)) {
            std::vector<double> keys;
            for (int r : rows)
                keys.push_back(StrToFloat4(m_rows.visibleCell(col, r)));
            order = controls::sortedOrder(keys, positions, m_sortAscending);
        } else {
            std::vector<std::string> keys;
            for (int r : rows)
                keys.push_back(controls::sortTextKey(m_rows.visibleCell(col, r)));
            order = controls::sortedOrder(keys, positions, m_sortAscending);
        }
        // All lines are copied first, since writing them back in place would overwrite lines that
        // are still to be moved.
        struct Copy {
            std::vector<QString> cells;
            TColor font;
            TColor background;
            QString link;
        };
        std::vector<Copy> copies;
        for (int r : rows) {
            Copy c{{}, m_rows.rowFont(r), m_rows.rowBackground(r), m_rows.linkText(r)};
            for (int col2 = 0; col2 < m_rows.columnCount(); ++col2)
                c.cells.push_back(m_rows.visibleCell(col2, r));
            copies.push_back(std::move(c));
        }
        // The order holds indexes into copies: for rows 1, 2, 3 and order 2, 0, 1, row 1 receives
        // old row 3, row 2 old row 1 and row 3 old row 2.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Copy& c = copies[std::size_t(order[i])];
            const int r = rows[i];
            for (int col2 = 0; col2 < int(c.cells.size()); ++col2)
                m_rows.setVisibleCell(col2, r, c.cells[std::size_t(col2)]);
            m_rows.setRowColors(r, c.font, c.background);
            // Moving the link keeps each line on its data row, as the data itself stays put. It is
            // written without following a link, because the slot belongs to visible row r.
            m_rows.setDataCell(kLinkKind, r, c.link);
        }
        renumberAfterSort();
        emitRows(1, m_rows.rowCount() - 1);
    }
    // The old edit position may now hold another line's text, so the edit cell and its remembered
    // text are set anew; a later commit could otherwise write to the wrong line.
    m_editCol = m_currentCol;
    m_rows.setEditCell(VisibleKind(m_editCol), m_currentRow);
    rememberEditText();
    emit sortMarkChanged();
    emit currentChanged(m_currentCol, m_currentRow);
}

void GeneralWGridModel::renumberAfterSort()
{
    if (VisibleKind(0) != grid::kRowNumberKind)
        return;
    int last = 0;
    for (int r = m_rows.rowCount() - 1; r > 0 && last == 0; --r)
        for (int c = 1; c < m_rows.columnCount() && last == 0; ++c)
            if (!m_rows.visibleCell(c, r).trimmed().isEmpty())
                last = r;
    for (int r = 1; r <= last; ++r) {
        // Column 0 moved with its line, so the dots are still with the line that had them: "7.."
        // sorted into row 2 becomes "2..".
        const bool dots = m_rows.visibleCell(0, r).endsWith(u"..");
        m_rows.setVisibleCell(0, r, QString::number(r) + (dots ? QStringLiteral("..") : QString()));
    }
}

// ---- double header -------------------------------------------------------------------------

void GeneralWGridModel::BuildHeadGroups()
{
    m_headGroups.clear();
    int start = 0;
    // Counting stops at the first group number without columns, so the numbers have to run from 0
    // without a gap. Spans come from the counts alone, so columns have to stand in group order:
    // groups 0, 0, 1, 1, 1 give columns 0 to 1 and 2 to 4.
    for (int n = 0; n <= 25; ++n) {
        int count = 0;
        for (int c = 0; c < m_rows.columnCount(); ++c)
            if (Kind(VisibleKind(c)).headGroup == n)
                ++count;
        if (count == 0)
            break;
        m_headGroups.push_back({start, start + count - 1, n < m_fieldColToCol.size() ? m_fieldColToCol[n] : QString()});
        start += count;
    }
    emit headGroupsChanged();
}

std::vector<int> GeneralWGridModel::LayoutHeadGroups(const std::vector<int>& widths, int leftCol, int lineWidth) const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < m_headGroups.size(); ++i) {
        const WHeadGroup& g = m_headGroups[i];
        int width = 0;
        int shown = 0;
        for (int c = g.first; c <= g.last && c < int(widths.size()); ++c) {
            if (c >= FixedCols() && c < leftCol)
                continue;
            width += widths[std::size_t(c)];
            ++shown;
        }
        // Grid lines between columns belong to the group: three columns of 80 with a line of 1
        // make 242.
        if (shown > 1)
            width += (shown - 1) * lineWidth;
        if (i + 1 == m_headGroups.size())
            width += 1 - lineWidth;
        out.push_back(width <= 0 ? -1 : width);
    }
    out.push_back(1000);
    return out;
}

// ---- column set-up --------------------------------------------------------------------------

bool GeneralWGridModel::CanSetupColumns()
{
    if (!m_headVisible)
        return true;
    if (ShowMessage)
        ShowMessage(QStringLiteral("使用了双表头，不能使用列调整功能！"), kHintTitle);
    return false;
}

std::vector<WColumnSetupRow> GeneralWGridModel::ColumnSetupRows() const
{
    std::vector<WColumnSetupRow> rows;
    for (const QString& entry : m_allColumns) {
        // The @@@ ending marks a hidden column and is not part of the caption, so it is cut off
        // before the kind is looked up.
        const bool hidden = entry.endsWith(u"@@@");
        const QString caption = hidden ? entry.chopped(3) : entry;
        const WKindRecord& k = Kind(grid::KindOfCaption(caption, grid::CatalogueGrid::Bill));
        rows.push_back({k.definedDisplay, k.display, k.fixed, !hidden, caption, k.headGroup});
    }
    return rows;
}

void GeneralWGridModel::ApplyColumnSetup(const std::vector<WColumnSetupRow>& rows)
{
    CaptureWidths();
    m_visibleOrder.clear();
    m_allColumns.clear();
    for (const WColumnSetupRow& r : rows) {
        if (r.visible) {
            m_visibleOrder.append(r.caption);
            m_allColumns.append(r.caption);
            kindRecord(grid::KindOfCaption(r.caption, grid::CatalogueGrid::Bill)).display = r.display.left(40);
        } else {
            // A hidden column keeps its place among all columns and loses only its visible entry;
            // a heading changed in its row is not stored.
            m_allColumns.append(r.caption + QStringLiteral("@@@"));
        }
    }
    RenderView();
    m_currentCol = std::clamp(m_currentCol, FixedCols(), ColCount() - 1);
    m_rows.setVisibleCell(m_currentCol, m_currentRow, m_rows.dataCell(VisibleKind(m_currentCol), m_currentRow));
    m_editCol = m_currentCol;
    m_rows.setEditCell(VisibleKind(m_currentCol), m_currentRow);
    emit currentChanged(m_currentCol, m_currentRow);
}

// ---- locate ------------------------------------------------------------------------------------

void GeneralWGridModel::Locate(int col, const QString& text, LocateDirection direction, int startRow)
{
    m_locateColumn = col;
    m_locateText = text;
    m_locateDirection = direction;
    LocateFrom(startRow);
}

void GeneralWGridModel::LocateFrom(int startRow)
{
    const int step = m_locateDirection == LocateDirection::Down ? 1 : -1;
    // The start row itself is tested, and the search ends at either edge without wrapping round.
    for (int r = startRow; r >= 1 && r < m_rows.rowCount(); r += step) {
        if (m_locateColumn >= 0 && m_rows.visibleCell(m_locateColumn, r).contains(m_locateText, Qt::CaseSensitive)) {
            SetCurrentCell(m_currentCol, r);
            return;
        }
    }
    if (ShowMessage)
        ShowMessage(QStringLiteral("没有找到满足条件的记录！"), kHintTitle);
}

void GeneralWGridModel::LocateNext()
{
    // Starts one row past the current one, so the last hit is not found again. Going up from row 1
    // gives 0, the loop does not run and the message appears.
    LocateFrom(m_locateDirection == LocateDirection::Down ? m_currentRow + 1 : m_currentRow - 1);
}

} // namespace ledra::billgrid
