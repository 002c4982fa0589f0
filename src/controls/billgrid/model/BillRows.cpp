/*
 * Keeps each line as raw text by kind and as formatted text by shown column, joined by a link, so
 * lines can change places on screen without their data moving. Text travels one way here:
 * refreshRow follows the link, formats the stored cells and writes them to the visible row. A data
 * write therefore stays off the screen until that row is refreshed. setShownKinds sizes the
 * visible rows and builds the kind-to-column index, so it must run before visible text can be
 * held. Positions outside the grid read as empty or default values and ignore writes.
 */
#include "controls/billgrid/model/BillRows.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"

#include <algorithm>

namespace ledra::billgrid {

namespace {

// Kind 450 passes here because the per-kind tables have 451 entries; the data cells stop at 449
// and are checked separately.
bool inKindRange(int kind)
{
    return kind >= 0 && kind <= kDataKindCount;
}

bool isBooleanTrue(QStringView v)
{
    return v == u"T" || v == u"True" || StrToIntSafe(v) == 1;
}

} // namespace

BillRows::BillRows(int rowCount)
{
    m_columnOfKind.fill(-1);
    m_digits.fill(0);
    for (int k : {187, 311, 330, 361, 363, 364, 385, 386, 387, 391, 396})
        m_digits[k] = 4;
    m_digits[188] = 2;
    m_digits[362] = 6;
    setRowCount(rowCount);
}

void BillRows::setRowCount(int count)
{
    // rowCount() reads m_data, so the old count has to be taken before the resize; otherwise the
    // loop below would link no new row.
    const int old = rowCount();
    count = std::max(count, 1);
    m_data.resize(count);
    m_dataColors.resize(count);
    m_tracking.resize(count);
    m_visible.resize(count, std::vector<QString>(m_shownKinds.size()));
    m_rowColors.resize(count);
    for (int r = old; r < count; ++r)
        m_data[r][kLinkKind] = QString::number(r);
}

int BillRows::linkedRow(int row) const
{
    if (!validRow(row))
        return row;
    const int link = StrToIntSafe(m_data[row][kLinkKind]);
    // A link may outlive its target when the grid shrinks. With 4 rows left, a link of 5 is out of
    // range and the row falls back to its own data row.
    return link > 0 && link < rowCount() ? link : row;
}

QString BillRows::dataCell(int kind, int dataRow) const
{
    if (kind < 0 || kind >= kDataKindCount || !validRow(dataRow))
        return {};
    return m_data[dataRow][kind];
}

void BillRows::setDataCell(int kind, int dataRow, const QString& text)
{
    if (kind < 0 || kind >= kDataKindCount || !validRow(dataRow))
        return;
    m_data[dataRow][kind] = text;
}

void BillRows::clearDataRow(int dataRow)
{
    if (!validRow(dataRow))
        return;
    auto& cells = m_data[dataRow];
    for (int k = 1; k < kDataKindCount; ++k)
        if (k != kLinkKind)
            cells[k].clear();
    m_tracking[dataRow] = {};
}

bool BillRows::dataRowFilled(int dataRow) const
{
    if (!validRow(dataRow))
        return false;
    const auto& cells = m_data[dataRow];
    for (int k = 1; k < kDataKindCount; ++k)
        if (k != kLinkKind && !cells[k].isEmpty())
            return true;
    return false;
}

void BillRows::removeDataRow(int dataRow)
{
    if (dataRow <= 0 || !validRow(dataRow))
        return;
    for (int r = dataRow; r + 1 < rowCount(); ++r) {
        // The link belongs to the visible row with this number, not to the data moving up, so it
        // is taken out before the move and put back after it.
        QString link = std::move(m_data[r][kLinkKind]);
        m_data[r] = std::move(m_data[r + 1]);
        m_data[r][kLinkKind] = std::move(link);
        m_dataColors[r] = m_dataColors[r + 1];
        m_tracking[r] = m_tracking[r + 1];
    }
    const int last = rowCount() - 1;
    QString link = m_data[last][kLinkKind];
    m_data[last] = {};
    m_data[last][kLinkKind] = link;
    m_dataColors[last] = {};
    m_tracking[last] = {};
}

void BillRows::removeVisibleRow(int row)
{
    if (row <= 0 || !validRow(row))
        return;
    for (int r = row; r + 1 < rowCount(); ++r) {
        for (std::size_t col = 1; col < m_shownKinds.size(); ++col)
            m_visible[r][col] = std::move(m_visible[r + 1][col]);
        m_rowColors[r] = m_rowColors[r + 1];
        // The link travels with the shown text: if row 3 showed data row 5 and row 2 is removed,
        // row 2 now shows data row 5. No data row moves.
        m_data[r][kLinkKind] = std::move(m_data[r + 1][kLinkKind]);
    }
    const int last = rowCount() - 1;
    for (std::size_t col = 1; col < m_shownKinds.size(); ++col)
        m_visible[last][col].clear();
    m_rowColors[last] = {};
    setLink(last, last);
}

controls::TColor BillRows::dataFont(int dataRow) const
{
    return validRow(dataRow) ? m_dataColors[dataRow].font : controls::clBlack;
}

controls::TColor BillRows::dataBackground(int dataRow) const
{
    return validRow(dataRow) ? m_dataColors[dataRow].background : controls::clWindow;
}

void BillRows::setDataFont(int dataRow, controls::TColor color)
{
    if (validRow(dataRow))
        m_dataColors[dataRow].font = color;
}

void BillRows::setDataBackground(int dataRow, controls::TColor color)
{
    if (validRow(dataRow))
        m_dataColors[dataRow].background = color;
}

controls::TColor BillRows::rowFont(int row) const
{
    return validRow(row) ? m_rowColors[row].font : controls::clBlack;
}

controls::TColor BillRows::rowBackground(int row) const
{
    return validRow(row) ? m_rowColors[row].background : controls::clWindow;
}

void BillRows::setRowColors(int row, controls::TColor font, controls::TColor background)
{
    if (validRow(row))
        m_rowColors[row] = {font, background};
}

LineTracking BillRows::tracking(int dataRow) const
{
    return validRow(dataRow) ? m_tracking[dataRow] : LineTracking{};
}

void BillRows::setTracking(int dataRow, LineTracking tracking)
{
    if (validRow(dataRow))
        m_tracking[dataRow] = tracking;
}

QString BillRows::visibleCell(int col, int row) const
{
    return col >= 0 && col < columnCount() && validRow(row) ? m_visible[row][col] : QString();
}

void BillRows::setVisibleCell(int col, int row, const QString& text)
{
    if (col >= 0 && col < columnCount() && validRow(row))
        m_visible[row][col] = text;
}

void BillRows::setShownKinds(std::vector<int> kinds, bool refresh)
{
    m_shownKinds = std::move(kinds);
    m_columnOfKind.fill(-1);
    // Walking from the right lets the leftmost column win when a kind is listed twice: for kinds
    // {0, 7, 1, 7} columnOf(7) is 1.
    for (int i = static_cast<int>(m_shownKinds.size()) - 1; i >= 0; --i)
        if (inKindRange(m_shownKinds[i]))
            m_columnOfKind[m_shownKinds[i]] = i;
    // The old texts fit the old columns, so all are dropped. refreshRow refills only from column
    // 1, so column 0 stays blank until something else writes it.
    for (auto& row : m_visible)
        row.assign(m_shownKinds.size(), QString());
    if (!refresh)
        return;
    for (int r = 1; r < rowCount(); ++r)
        refreshRow(r);
}

int BillRows::columnOf(int kind) const
{
    return inKindRange(kind) ? m_columnOfKind[kind] : -1;
}

bool BillRows::isShown(int kind) const
{
    return columnOf(kind) >= 0;
}

QString BillRows::visibleText(int kind, int row) const
{
    const int col = columnOf(kind);
    return col >= 0 && validRow(row) ? m_visible[row][col] : QString();
}

void BillRows::setVisibleText(int kind, int row, const QString& text)
{
    const int col = columnOf(kind);
    if (col >= 0 && validRow(row))
        m_visible[row][col] = text;
}

int BillRows::kindDigits(int kind) const
{
    return inKindRange(kind) ? m_digits[kind] : 0;
}

void BillRows::setKindDigits(int kind, int digits)
{
    // The digits are stored in a signed char, so 300 becomes 127 and -5 becomes -1 instead of
    // wrapping.
    if (inKindRange(kind))
        m_digits[kind] = static_cast<signed char>(std::clamp(digits, -1, 127));
}

bool BillRows::isMasked(int kind) const
{
    return inKindRange(kind) && m_masked[kind];
}

void BillRows::setMasked(int kind, bool masked)
{
    if (inKindRange(kind))
        m_masked[kind] = masked;
}

QString BillRows::formatCell(QStringView value, int kind) const
{
    if (isMasked(kind))
        return QStringLiteral("****");
    if ((kind == 394 || kind == 395) && StrToFloatDigits(value, 8) < 0.0001)
        value = u"0.00";
    if (kind == 11 || kind == 187 || (kind >= 311 && kind <= 350) || (kind >= 361 && kind <= 380) || (kind >= 385 && kind <= 440))
        return FloatToStrBlank(StrToFloatDigits(value, 8));
    if (kind == 156 || kind == 157)
        return RoundTo4Str(StrToFloat4(value) * 100) + u'%';
    if (kind >= 158 && kind <= 162)
        return isBooleanTrue(value) ? QStringLiteral("√") : QString();
    if (kind == 441 || kind == 442)
        return QString::number(StrToIntSafe(value));
    if (kind >= 81 && kind <= 84) {
        if (value.trimmed().isEmpty())
            return {};
        // Characters 4 and 7 are replaced whatever they are and everything from 10 on is dropped:
        // "2024/03/05 08:30" gives "2024-03-05". Month and day have to be two digits wide, as the
        // positions are fixed.
        return value.mid(0, 4).toString() + u'-' + value.mid(5, 2).toString() + u'-' + value.mid(8, 2).toString();
    }
    return value.toString();
}

void BillRows::refreshRow(int row)
{
    if (row <= 0 || !validRow(row))
        return;
    if (beforeRefresh)
        beforeRefresh(row);
    // Read after beforeRefresh, so a link or data cell which that hook changes is already used in
    // this pass.
    const int dataRow = linkedRow(row);
    for (std::size_t col = 1; col < m_shownKinds.size(); ++col) {
        const int kind = m_shownKinds[col];
        m_visible[row][col] = formatCell(dataCell(kind, dataRow), kind);
    }
    if (onRowRefreshed)
        onRowRefreshed(row);
}

void BillRows::setEditCell(int kind, int row)
{
    m_editKind = kind;
    m_editRow = row;
    // Takes the text on screen at this moment, so a caller that changes the visible cell
    // afterwards has to store the remembered text again.
    m_remembered = visibleText(kind, row);
}

} // namespace ledra::billgrid
