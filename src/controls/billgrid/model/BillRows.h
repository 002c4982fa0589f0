#pragma once

#include "controls/grid/model/GridTypes.h"

#include <QtCore/QString>

#include <array>
#include <functional>
#include <vector>

// The one row store of the editable grid, shared by the grid model and the
// line calculation: per data row one text per kind (0..449), a font and a
// background colour and the goods' tracking settings; per visible row the
// texts of the shown columns, its colours and its link (kept in kind 185 of
// the data row with the visible row's number); the per-kind digits and
// masks, and the edit cell with its remembered text. Row 0 is the heading
// row; lines start at 1. Data and visible grid always have the same rows.
namespace ledra::billgrid {

inline constexpr int kDataKindCount = 450; // kinds 0..449 have a data column
inline constexpr int kLinkKind = 185;

// The goods' batch setting (0 none, 1 batch numbers, 2 serial numbers) and
// serial scope of a line. They live beside the kinds so that refreshing them
// never touches the source and executed quantities in kinds 339 and 340.
struct LineTracking {
    int batchMode = 0;
    int serialScope = 0;
    bool operator==(const LineTracking&) const = default;
};

class BillRows {
public:
    explicit BillRows(int rowCount = 2);

    int rowCount() const { return static_cast<int>(m_data.size()); }
    // Rows added link to themselves.
    void setRowCount(int count);

    // The data row a visible row shows: its link, or the row itself when the
    // link reads 0 (blank or not starting with a digit).
    int linkedRow(int row) const;

    // Data cells of a data row (row numbers as stored, no link followed).
    QString dataCell(int kind, int dataRow) const;
    // The same without a copy; valid until the cell changes.
    QStringView dataView(int kind, int dataRow) const
    {
        if (kind < 0 || kind >= kDataKindCount || !validRow(dataRow))
            return {};
        return m_data[std::size_t(dataRow)][std::size_t(kind)];
    }
    void setDataCell(int kind, int dataRow, const QString& text);
    // Data cells of the row a visible row links to.
    QString cell(int kind, int row) const { return dataCell(kind, linkedRow(row)); }
    void setCell(int kind, int row, const QString& text) { setDataCell(kind, linkedRow(row), text); }

    // The raw link text of a visible row and writing a link.
    QString linkText(int row) const { return dataCell(kLinkKind, row); }
    void setLink(int row, int dataRow) { setDataCell(kLinkKind, row, QString::number(dataRow)); }

    // Empties kinds 1..449 of a data row except the link.
    void clearDataRow(int dataRow);
    // A data row with any text in kinds 1..449 but the link.
    bool dataRowFilled(int dataRow) const;
    // Data rows below `dataRow` move up by one (every kind but the link, the
    // colours and the tracking settings); the last data row is emptied.
    void removeDataRow(int dataRow);
    // Visible rows below `row` move up by one (cells from column 1 on, colours
    // and links); the last row is emptied and linked to itself.
    void removeVisibleRow(int row);

    controls::TColor dataFont(int dataRow) const;
    controls::TColor dataBackground(int dataRow) const;
    void setDataFont(int dataRow, controls::TColor color);
    void setDataBackground(int dataRow, controls::TColor color);
    controls::TColor rowFont(int row) const;
    controls::TColor rowBackground(int row) const;
    void setRowColors(int row, controls::TColor font, controls::TColor background);
    LineTracking tracking(int dataRow) const;
    void setTracking(int dataRow, LineTracking tracking);

    // The kinds of the visible columns, in display order; refresh: redraw
    // every line from its data row.
    void setShownKinds(std::vector<int> kinds, bool refresh = true);
    const std::vector<int>& shownKinds() const { return m_shownKinds; }
    int columnCount() const { return static_cast<int>(m_shownKinds.size()); }
    int columnOf(int kind) const;
    int kindAt(int col) const { return col >= 0 && col < columnCount() ? m_shownKinds[col] : -1; }
    // Text of a visible cell by column.
    QString visibleCell(int col, int row) const;
    void setVisibleCell(int col, int row, const QString& text);
    bool isShown(int kind) const;
    // Text of a kind's visible cell; empty when the kind is not shown.
    QString visibleText(int kind, int row) const;
    void setVisibleText(int kind, int row, const QString& text);

    // Decimals of a kind for the line calculation (defaults as the grid sets them).
    int kindDigits(int kind) const;
    void setKindDigits(int kind, int digits);
    bool isMasked(int kind) const;
    void setMasked(int kind, bool masked);

    // The visible text of a stored value.
    QString formatCell(QStringView value, int kind) const;
    // Redraws a line (columns from 1 on; column 0 is the fixed column) from
    // its data row; beforeRefresh and onRowRefreshed are told first and last.
    void refreshRow(int row);
    std::function<void(int row)> beforeRefresh;
    std::function<void(int row)> onRowRefreshed;

    // The cell being edited and the text it showed when it was entered or
    // last committed.
    void setEditCell(int kind, int row);
    int editKind() const { return m_editKind; }
    int editRow() const { return m_editRow; }
    QString rememberedText() const { return m_remembered; }
    void setRememberedText(const QString& text) { m_remembered = text; }

private:
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    struct RowColors {
        controls::TColor font = controls::clBlack;
        controls::TColor background = controls::clWindow;
    };

    std::vector<std::array<QString, kDataKindCount>> m_data;
    std::vector<RowColors> m_dataColors;
    std::vector<LineTracking> m_tracking;
    std::vector<std::vector<QString>> m_visible; // per row, per visible column
    std::vector<RowColors> m_rowColors;
    std::vector<int> m_shownKinds;
    std::array<int, kDataKindCount + 1> m_columnOfKind{}; // -1: not shown
    std::array<signed char, kDataKindCount + 1> m_digits{};
    std::array<bool, kDataKindCount + 1> m_masked{};
    int m_editKind = 0;
    int m_editRow = 0;
    QString m_remembered;
};

} // namespace ledra::billgrid
