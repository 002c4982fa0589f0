/*
 * Keeps the texts of an account book by data column and maps them onto a scrolling body and the
 * head bar above it. A head change runs buildHead, which fetches the columns, and then
 * applyBodyLayout, which resets widths, row count and scroll; renderBody then sizes the body to
 * the data and LoadColumnWidths puts saved widths back, so the order matters. Head widths lead and
 * the body follows, while scrolling goes from the body to the head. Views learn of changes through
 * the signals, but SetCell sends none.
 */
#include "controls/accountgrid/model/AccountGridModel.h"

#include "controls/grid/model/XtConfigFile.h"

#include <algorithm>

namespace ledra::controls {

namespace {

// Packs row and column into one hash key; the column gets the low 8 bits, which 0 to 249 fit. Row
// 3, column 21 gives 3 * 256 + 21 = 789.
quint64 cellKey(int dataCol, int row)
{
    return (quint64(quint32(row)) << 8) | quint64(dataCol);
}

} // namespace

// The body options start without goRangeSelect, so setCurrentCell takes the anchor along even with
// extend, until SetOptions replaces both sets.
AccountGridModel::AccountGridModel(QObject* parent)
    : QObject(parent)
    , m_layoutFile(XtConfigFile::defaultPath())
    , m_options(GridOption::goFixedVertLine | GridOption::goFixedHorzLine | GridOption::goVertLine | GridOption::goHorzLine
                | GridOption::goRangeSelect)
    , m_bodyOptions(GridOption::goFixedVertLine | GridOption::goFixedHorzLine | GridOption::goVertLine | GridOption::goHorzLine
                    | GridOption::goColSizing)
{
    buildHead();
}

AccountGridModel::~AccountGridModel() = default;

// ---- data grid ----

QString AccountGridModel::GetCell(int dataCol, int row) const
{
    if (dataCol < 0 || dataCol >= kDataColumns || row < 0)
        return QString();
    const std::vector<QString>& column = m_data[std::size_t(dataCol)];
    return std::size_t(row) < column.size() ? column[std::size_t(row)] : QString();
}

void AccountGridModel::SetCell(int dataCol, int row, const QString& text)
{
    if (dataCol < 0 || dataCol >= kDataColumns || row < 0) {
        qCWarning(lcGrid) << "account grid: no data column" << dataCol << "row" << row;
        return;
    }
    std::vector<QString>& column = m_data[std::size_t(dataCol)];
    if (std::size_t(row) >= column.size()) {
        if (text.isEmpty())
            return;
        column.resize(std::size_t(row) + 1);
    }
    column[std::size_t(row)] = text;
}

TAccountCellFont& AccountGridModel::GetCellFont(int dataCol, int row)
{
    // Out-of-range numbers are clamped rather than refused: column 300 gets the record of column
    // 249. A mere look creates a record here, so bodyFont goes through cellFont instead.
    return m_fonts[cellKey(std::clamp(dataCol, 0, kDataColumns - 1), std::max(row, 0))];
}

const TAccountCellFont* AccountGridModel::cellFont(int dataCol, int row) const
{
    if (m_fonts.isEmpty() || dataCol < 0 || dataCol >= kDataColumns || row < 0)
        return nullptr;
    const auto it = m_fonts.constFind(cellKey(dataCol, row));
    return it == m_fonts.constEnd() ? nullptr : &*it;
}

void AccountGridModel::SetRowColor(int row, TColor color)
{
    m_rowColors.insert(row, color);
    emit bodyChanged();
}

std::optional<TColor> AccountGridModel::rowColor(int row) const
{
    const auto it = m_rowColors.constFind(row);
    if (it == m_rowColors.constEnd())
        return std::nullopt;
    return *it;
}

void AccountGridModel::ClearData()
{
    // Swapping with a fresh vector releases the memory, which clear() would keep. Row 0 goes too,
    // so the data grid has no captions until the next buildHead; the layout keeps its own.
    for (std::vector<QString>& column : m_data)
        std::vector<QString>().swap(column);
    m_fonts.clear();
    m_rowColors.clear();
    m_dataRowCount = 0;
}

// ---- head ----

void AccountGridModel::SetHeadMode(TAccountGridMode mode)
{
    m_mode = mode;
    buildHead();
    applyBodyLayout();
}

void AccountGridModel::SetDuoLanCount(int count)
{
    m_duoLanCount = std::clamp(count, 0, kMaxDuoLanCount);
    buildHead();
    applyBodyLayout();
}

void AccountGridModel::SetOutMoney(bool on)
{
    if (m_headApplied)
        BeforeHeadChange();
    // The two variants exclude each other, so this call ends the quantity variant even when on is
    // false. Both flags must be set before buildHead reads them.
    m_qtyTotal = false;
    m_outMoney = on;
    buildHead();
    applyBodyLayout();
    renderBody();
    // Saved widths come last, because applyBodyLayout has just put the layout's own widths in
    // place and LayoutKey now names the new variant.
    if (m_headApplied)
        LoadColumnWidths();
}

void AccountGridModel::SetQtyTotal(bool on)
{
    if (m_headApplied)
        BeforeHeadChange();
    m_outMoney = false;
    m_qtyTotal = on;
    buildHead();
    applyBodyLayout();
    renderBody();
    if (m_headApplied)
        LoadColumnWidths();
}

void AccountGridModel::SetDuoLanLastName(const QString& text)
{
    m_duoLanLastName = text;
    emit headChanged();
}

void AccountGridModel::SetAccountYear(const QString& text)
{
    m_accountYear = text;
    emit headChanged();
}

void AccountGridModel::SetSelfColCount(int n)
{
    m_selfColCount = n;
    applyBodyLayout();
}

void AccountGridModel::SetSelfDirection(int n)
{
    m_selfDirection = n;
    applyBodyLayout();
}

void AccountGridModel::ApplyHead()
{
    m_headApplied = true;
    renderBody();
    LoadColumnWidths();
}

void AccountGridModel::buildHead()
{
    AccountHeadInput in;
    in.mode = m_mode;
    in.outMoney = m_outMoney;
    in.qtyTotal = m_qtyTotal;
    in.outMoneyStr = m_outMoneyStr;
    in.depUsercode = m_depUsercode;
    in.depFullname = m_depFullname;
    in.duoLanCount = m_duoLanCount;
    in.fieldCaption = m_fieldCaption;
    in.duoLanLastName = m_duoLanLastName;
    m_layout = buildAccountHead(in);
    m_barLayout = m_layout;

    const int colCount = m_layout.ColCount();
    const int split = m_layout.DateSplit;
    m_bodyWidths.resize(std::size_t(colCount), 64);
    // One entry is added for the filler at the right end; a date split takes one away, because
    // month and day share a head column.
    m_headWidths.assign(std::size_t(colCount - split + 1), 64);
    for (int k = 0; k < colCount - split; ++k)
        m_headWidths[std::size_t(k)] = m_layout.Columns[std::size_t(k + split)].Width;
    for (const TAccountHeadColumn& c : m_layout.Columns)
        SetCell(c.DataCol, 0, c.Caption);
    m_headWidths.back() = kHeadFillerWidth;
    // Month and day with the line between them: 22 + 22 + 1 = 45. This replaces the day width
    // alone, which the loop above put there.
    if (split == 1)
        m_headWidths[0] = m_layout.Columns[0].Width + m_layout.Columns[1].Width + kLineWidth;
    // The lower bound is held to the last column because std::clamp needs low <= high, which a
    // head with few columns would break.
    m_headLeftCol = std::clamp(m_headLeftCol, std::min(m_headFixed, headColCount() - 1), headColCount() - 1);
    syncBodyWidths();
    clampCurrent();
    emit headChanged();
    emit bodyChanged();
}

void AccountGridModel::applyBodyLayout()
{
    m_bodyRowCount = 10;
    m_bodyFixed = m_layout.FixedCols;
    m_headFixed = m_layout.FixedCols - m_layout.DateSplit;
    for (int i = 0; i < bodyColCount(); ++i)
        m_bodyWidths[std::size_t(i)] = m_layout.Columns[std::size_t(i)].Width;
    // A new head starts at its left end, body and head bar alike.
    m_bodyLeftCol = std::min(m_bodyFixed, std::max(bodyColCount() - 1, 0));
    m_bodyTopRow = 1;
    m_headLeftCol = std::clamp(2, std::min(m_headFixed, headColCount() - 1), headColCount() - 1);
    clampCurrent();
    emit headChanged();
    emit bodyChanged();
}

void AccountGridModel::renderBody()
{
    // Rows beyond this count are padding, which bodyText leaves blank.
    m_renderedRows = m_dataRowCount;
    // One row is added for the fixed row 0. With 3 data rows and 10 needed the body gets max(4,
    // 11) = 11 rows; with neither it gets 2, one blank row under the fixed one.
    if (m_needRowCount > 0)
        m_bodyRowCount = std::max(m_dataRowCount + 1, m_needRowCount + 1);
    else
        m_bodyRowCount = m_dataRowCount > 0 ? m_dataRowCount + 1 : 2;
    m_bodyTopRow = std::clamp(m_bodyTopRow, 1, std::max(1, m_bodyRowCount - 1));
    clampCurrent();
    emit bodyChanged();
}

// ---- widths ----

QString AccountGridModel::LayoutKey() const
{
    QString key = accountModeCode(m_mode);
    if (m_outMoney)
        key += QLatin1Char('O');
    if (m_qtyTotal)
        key += QLatin1Char('Q');
    return key;
}

int AccountGridModel::SavedWidth(int dataCol) const
{
    return dataCol >= 1 && dataCol <= kSavedWidthColumns ? m_savedWidths[std::size_t(dataCol)] : 0;
}

void AccountGridModel::LoadColumnWidths()
{
    if (m_layoutFile.isEmpty())
        return;
    const std::optional<std::array<qint32, 160>> widths = readAccountGridWidths(XtConfigFile(m_layoutFile),
                                                                                QString(m_noteFileName + LayoutKey()));
    if (!widths)
        return;
    // Entry i of the file belongs to data column i + 1, so entry 7 is column 8. An entry of 0 or
    // less leaves the width already held.
    for (int i = 0; i < kSavedWidthColumns; ++i)
        if ((*widths)[std::size_t(i)] > 0)
            m_savedWidths[std::size_t(i) + 1] = (*widths)[std::size_t(i)];
    // The first two body columns keep their layout widths. In a dated head body column 2 is head
    // column 1, hence the subtraction; setHeadColWidth then carries the width back to the body.
    for (int j = 2; j < bodyColCount(); ++j) {
        const int saved = SavedWidth(m_layout.Columns[std::size_t(j)].DataCol);
        if (saved > 0)
            setHeadColWidth(j - m_layout.DateSplit, saved);
    }
}

int AccountGridModel::headColWidth(int col) const
{
    return col >= 0 && col < headColCount() ? m_headWidths[std::size_t(col)] : 0;
}

void AccountGridModel::setHeadColWidth(int col, int width)
{
    if (col < 0 || col >= headColCount() || m_headWidths[std::size_t(col)] == width)
        return;
    m_headWidths[std::size_t(col)] = width;
    syncBodyWidths();
    emit headChanged();
    emit bodyChanged();
    emit barColWidthChanged();
}

// Head bar column 0 of a dated head covers body columns 0 and 1; every
// other head bar column sits over one body column.
void AccountGridModel::syncBodyWidths()
{
    // List heads match the body column for column. In a dated head, head column 1 feeds body
    // column 2, while body columns 0 and 1 keep their own widths.
    if (isAccountListMode(m_mode)) {
        for (int i = 0; i < std::min(bodyColCount(), headColCount()); ++i)
            m_bodyWidths[std::size_t(i)] = m_headWidths[std::size_t(i)];
        return;
    }
    for (int i = 1; i + 1 < bodyColCount() && i < headColCount(); ++i)
        m_bodyWidths[std::size_t(i) + 1] = m_headWidths[std::size_t(i)];
}

void AccountGridModel::syncHeadScroll()
{
    // Body column 5 at the left edge means head column 4 in a dated head, since two body columns
    // share head column 0.
    const int left = isAccountListMode(m_mode) ? m_bodyLeftCol : m_bodyLeftCol - 1;
    const int clamped = std::clamp(left, std::min(m_headFixed, headColCount() - 1), headColCount() - 1);
    if (clamped != m_headLeftCol) {
        m_headLeftCol = clamped;
        emit headChanged();
    }
}

// ---- body ----

int AccountGridModel::bodyColWidth(int col) const
{
    return col >= 0 && col < bodyColCount() ? m_bodyWidths[std::size_t(col)] : 0;
}

void AccountGridModel::setBodyColWidth(int col, int width)
{
    if (col < 0 || col >= bodyColCount())
        return;
    // The head bar does not follow, and the next syncBodyWidths puts the head's width back on a
    // column it covers.
    m_bodyWidths[std::size_t(col)] = width;
    emit bodyChanged();
}

void AccountGridModel::SetRowCount(int rows)
{
    m_bodyRowCount = std::max(rows, 1);
    m_bodyTopRow = std::clamp(m_bodyTopRow, 1, std::max(1, m_bodyRowCount - 1));
    clampCurrent();
    emit bodyChanged();
}

void AccountGridModel::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 1);
    emit bodyChanged();
}

void AccountGridModel::setBodyLeftCol(int col)
{
    const int clamped = std::clamp(col, std::min(m_bodyFixed, std::max(bodyColCount() - 1, 0)), std::max(bodyColCount() - 1, 0));
    if (clamped == m_bodyLeftCol)
        return;
    m_bodyLeftCol = clamped;
    syncHeadScroll();
    emit bodyChanged();
}

void AccountGridModel::setBodyTopRow(int row)
{
    const int clamped = std::clamp(row, 1, std::max(1, m_bodyRowCount - 1));
    if (clamped == m_bodyTopRow)
        return;
    m_bodyTopRow = clamped;
    emit bodyChanged();
}

int AccountGridModel::bodyDataCol(int col) const
{
    return col >= 0 && col < m_layout.ColCount() ? m_layout.Columns[std::size_t(col)].DataCol : 0;
}

AccountCellAlign AccountGridModel::bodyAlign(int col) const
{
    return dataColumnAlign(bodyDataCol(col));
}

QString AccountGridModel::bodyText(int col, int row) const
{
    // Row 0 is refused because its captions belong to the head bar. Rows past the last render stay
    // blank even when data has since been written there.
    if (row < 1 || row > m_renderedRows || row >= m_bodyRowCount || col < 0 || col >= bodyColCount())
        return QString();
    const int dataCol = bodyDataCol(col);
    const QString text = GetCell(dataCol, row);
    if (text.isEmpty() && !rowHoldsData(row))
        return QString(); // an empty row (between two accounts) shows no zero balance
    return formatAccountCell(text, dataCol);
}

bool AccountGridModel::rowHoldsData(int row) const
{
    // Looks at every data column, also those the layout does not show, so one text in an
    // undisplayed column is enough to make the row's balances show a zero.
    for (const std::vector<QString>& column : m_data)
        if (std::size_t(row) < column.size() && !column[std::size_t(row)].isEmpty())
            return true;
    return false;
}

const TAccountCellFont* AccountGridModel::bodyFont(int col, int row) const
{
    if (row < 1 || row > m_renderedRows || col < 0 || col >= bodyColCount())
        return nullptr;
    return cellFont(bodyDataCol(col), row);
}

void AccountGridModel::SetOptions(GridOptions options)
{
    m_options = options;
    m_bodyOptions = options;
    emit bodyChanged();
}

void AccountGridModel::setCurrentCell(int col, int row, bool extend)
{
    m_col = col;
    m_row = row;
    clampCurrent();
    // The anchor is copied after clamping, so it never starts from the raw arguments.
    if (!extend || !(m_bodyOptions & GridOption::goRangeSelect)) {
        m_anchorCol = m_col;
        m_anchorRow = m_row;
    }
    emit bodyChanged();
}

void AccountGridModel::clampCurrent()
{
    // With no columns the column bounds all fall to 0, and with a single row the row bounds do, so
    // low never exceeds high in the clamps below.
    const int firstCol = std::min(m_bodyFixed, std::max(bodyColCount() - 1, 0));
    m_col = std::clamp(m_col, firstCol, std::max(bodyColCount() - 1, 0));
    m_row = std::clamp(m_row, bodyFixedRows(), std::max(m_bodyRowCount - 1, 0));
    m_anchorCol = std::clamp(m_anchorCol, firstCol, std::max(bodyColCount() - 1, 0));
    m_anchorRow = std::clamp(m_anchorRow, bodyFixedRows(), std::max(m_bodyRowCount - 1, 0));
}

} // namespace ledra::controls
