#pragma once

#include "controls/grid/model/GridTypes.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The hidden data grid of the list grid: one text column per column kind that
// has been written, rows 1..n the data rows (row 0 the kind's caption), plus
// a background and a font colour per data row. Texts of a column share one
// character block, so 100,000 rows cost a few bytes more than their text.
namespace ledra::controls {

// The cells of one kind, by row.
class TextColumn {
public:
    QStringView at(int row) const
    {
        if (row < 0 || std::size_t(row) >= m_len.size())
            return {};
        return QStringView(m_chars.data() + m_begin[std::size_t(row)], qsizetype(m_len[std::size_t(row)]));
    }
    void set(int row, QStringView text);
    // The cell read as a number (StrToFloat4), kept until the cell changes:
    // filters, totals and running balances read the same cells again and again.
    double number(int row) const;
    void clear();
    void reserve(int rows, std::size_t chars);
    int rowCount() const { return int(m_len.size()); }
    std::size_t bytes() const;

private:
    void compact();

    std::vector<char16_t> m_chars;
    std::vector<std::uint32_t> m_begin;
    std::vector<std::uint32_t> m_len;
    std::size_t m_garbage = 0;
    mutable std::vector<double> m_numbers; // NaN: not read yet
};

class DataGridStore {
public:
    static constexpr int kKinds = 451;

    QStringView cell(int kind, int row) const
    {
        const TextColumn* c = column(kind);
        return c ? c->at(row) : QStringView();
    }
    void setCell(int kind, int row, QStringView text);
    // The cell as StrToFloat4 reads it (0 for a kind never written).
    double number(int kind, int row) const
    {
        const TextColumn* c = column(kind);
        return c ? c->number(row) : 0.0;
    }
    bool hasColumn(int kind) const { return column(kind) != nullptr; }
    // The kind's column, created on first write.
    TextColumn& columnOf(int kind);

    TColor background(int row) const;
    TColor font(int row) const;
    void setBackground(int row, TColor color);
    void setFont(int row, TColor color);

    // Empties every data row (rows 1..) and resets their colours; captions stay.
    void clearRows();
    // Empties rows first..last of every column and resets their colours.
    void clearRows(int first, int last);
    // Drops everything but the captions and prepares room for rows.
    void reset(int expectedRows);
    std::size_t bytes() const;

private:
    const TextColumn* column(int kind) const { return kind >= 0 && kind < kKinds ? m_columns[std::size_t(kind)].get() : nullptr; }

    std::array<std::unique_ptr<TextColumn>, kKinds> m_columns;
    std::vector<TColor> m_background;
    std::vector<TColor> m_font;
};

} // namespace ledra::controls
