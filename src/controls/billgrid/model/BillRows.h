#pragma once

#include <QtCore/QString>

#include <array>
#include <functional>
#include <vector>

// The lines of an editable bill grid as the line calculation sees them: per
// data row one text per kind (0..449, kind 185 the row link), per visible row
// the texts of the shown columns, the per-kind digits and masks, and the edit
// cell with its remembered text. Row 0 is the heading row; lines start at 1.
namespace ledra::billgrid {

inline constexpr int kDataKindCount = 450;  // kinds 0..449 have a data column
inline constexpr int kLinkKind = 185;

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
    void setDataCell(int kind, int dataRow, const QString& text);
    // Data cells of the row a visible row links to.
    QString cell(int kind, int row) const { return dataCell(kind, linkedRow(row)); }
    void setCell(int kind, int row, const QString& text) { setDataCell(kind, linkedRow(row), text); }

    // The kinds of the visible columns, in display order.
    void setShownKinds(std::vector<int> kinds);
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
    // Redraws a line from its data row and tells onRowRefreshed.
    void refreshRow(int row);
    // Called after refreshRow with the visible row.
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
    int columnOf(int kind) const;

    std::vector<std::array<QString, kDataKindCount>> m_data;
    std::vector<std::vector<QString>> m_visible;  // per row, per visible column
    std::vector<int> m_shownKinds;
    std::array<int, kDataKindCount + 1> m_columnOfKind{};  // -1: not shown
    std::array<signed char, kDataKindCount + 1> m_digits{};
    std::array<bool, kDataKindCount + 1> m_masked{};
    int m_editKind = 0;
    int m_editRow = 0;
    QString m_remembered;
};

} // namespace ledra::billgrid
