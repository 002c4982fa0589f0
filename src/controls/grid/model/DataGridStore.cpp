/*
 * Keeps a grid's texts by column kind and its row colours beside them. A column packs its texts
 * into one character block, with a start and a length per row, and caches the number read from a
 * text until set changes it. Replaced texts leave dead characters behind, tallied in m_garbage
 * until compact rebuilds the block. The caption in row 0 outlives both clearRows methods.
 */
#include "controls/grid/model/DataGridStore.h"

#include "common/format/NumberRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ledra::controls {

void TextColumn::set(int row, QStringView text)
{
    if (row < 0)
        return;
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    if (!m_chars.empty() && p >= m_chars.data() && p < m_chars.data() + m_chars.size()) {
        const QString copy = text.toString(); // the text lives in this block, which may move
        set(row, copy);
        return;
    }
    const std::size_t r = std::size_t(row);
    if (r >= m_len.size()) {
        m_begin.resize(r + 1, 0);
        m_len.resize(r + 1, 0);
    }
    // NaN marks a number not yet read; resetting it ahead of both ways of storing makes number()
    // read the new text.
    if (r < m_numbers.size())
        m_numbers[r] = std::numeric_limits<double>::quiet_NaN();
    const std::size_t n = std::size_t(text.size());
    // A text that fits overwrites the old one in place: 2 characters over 5 leave 3 dead, and a
    // later text of 4 is appended, as the room is measured by the current length.
    if (n <= m_len[r]) {
        if (n > 0)
            std::memcpy(m_chars.data() + m_begin[r], p, n * sizeof(char16_t));
        m_garbage += m_len[r] - n;
        m_len[r] = std::uint32_t(n);
        return;
    }
    m_garbage += m_len[r];
    // Both limits must be passed, so small blocks are not rebuilt: 70000 dead characters compact a
    // block of 130000 but not one of 150000. As compact shortens the block, the new start is taken
    // after it.
    if (m_garbage > 65536 && m_garbage * 2 > m_chars.size())
        compact();
    const std::size_t begin = m_chars.size();
    m_chars.insert(m_chars.end(), p, p + n);
    m_begin[r] = std::uint32_t(begin);
    m_len[r] = std::uint32_t(n);
}

void TextColumn::compact()
{
    std::vector<char16_t> chars;
    chars.reserve(m_chars.size() - m_garbage + 1024);
    for (std::size_t r = 0; r < m_len.size(); ++r) {
        const std::uint32_t begin = std::uint32_t(chars.size());
        chars.insert(chars.end(), m_chars.begin() + m_begin[r], m_chars.begin() + m_begin[r] + m_len[r]);
        // Overwritten last, as the old start still locates the text in the old block.
        m_begin[r] = begin;
    }
    m_chars.swap(chars);
    m_garbage = 0;
}

double TextColumn::number(int row) const
{
    // A row outside the column reads as an empty text does and leaves the cache alone.
    if (row < 0 || std::size_t(row) >= m_len.size())
        return StrToFloat4(QStringView());
    const std::size_t r = std::size_t(row);
    if (m_numbers.size() < m_len.size())
        m_numbers.resize(m_len.size(), std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(m_numbers[r]))
        m_numbers[r] = StrToFloat4(at(row));
    return m_numbers[r];
}

void TextColumn::clear()
{
    m_numbers.clear();
    m_chars.clear();
    m_begin.clear();
    m_len.clear();
    m_garbage = 0;
}

void TextColumn::reserve(int rows, std::size_t chars)
{
    m_begin.reserve(std::size_t(rows));
    m_len.reserve(std::size_t(rows));
    m_chars.reserve(chars);
}

std::size_t TextColumn::bytes() const
{
    return m_chars.capacity() * sizeof(char16_t) + (m_begin.capacity() + m_len.capacity()) * sizeof(std::uint32_t)
        + m_numbers.capacity() * sizeof(double);
}

void DataGridStore::setCell(int kind, int row, QStringView text)
{
    if (kind < 0 || kind >= kKinds || row < 0)
        return;
    // Empty text creates no column, but in an existing one it goes on to wipe the old text.
    if (text.isEmpty() && !hasColumn(kind))
        return;
    columnOf(kind).set(row, text);
}

TextColumn& DataGridStore::columnOf(int kind)
{
    auto& c = m_columns[std::size_t(kind)];
    if (!c)
        c = std::make_unique<TextColumn>();
    return *c;
}

TColor DataGridStore::background(int row) const
{
    return row >= 0 && std::size_t(row) < m_background.size() ? m_background[std::size_t(row)] : clWindow;
}

TColor DataGridStore::font(int row) const
{
    return row >= 0 && std::size_t(row) < m_font.size() ? m_font[std::size_t(row)] : clBlack;
}

void DataGridStore::setBackground(int row, TColor color)
{
    if (row < 0)
        return;
    // Growing fills the gap with the default: row 5 in an empty list sets rows 0 to 4 to clWindow.
    if (std::size_t(row) >= m_background.size())
        m_background.resize(std::size_t(row) + 1, clWindow);
    m_background[std::size_t(row)] = color;
}

void DataGridStore::setFont(int row, TColor color)
{
    if (row < 0)
        return;
    if (std::size_t(row) >= m_font.size())
        m_font.resize(std::size_t(row) + 1, clBlack);
    m_font[std::size_t(row)] = color;
}

void DataGridStore::clearRows()
{
    for (auto& c : m_columns) {
        if (!c)
            continue;
        // Copied out first, since clear drops the characters.
        const QString caption = c->at(0).toString();
        c->clear();
        c->set(0, caption);
    }
    m_background.clear();
    m_font.clear();
}

void DataGridStore::clearRows(int first, int last)
{
    first = std::max(first, 1);
    // Rows past a column's end are passed over, as set would lengthen the column.
    for (auto& c : m_columns)
        if (c)
            for (int r = first; r <= last && r < c->rowCount(); ++r)
                c->set(r, QStringView());
    for (int r = first; r <= last; ++r) {
        if (std::size_t(r) < m_background.size())
            m_background[std::size_t(r)] = clWindow;
        if (std::size_t(r) < m_font.size())
            m_font[std::size_t(r)] = clBlack;
    }
}

void DataGridStore::reset(int expectedRows)
{
    clearRows();
    // One more than expectedRows, which leaves room for row 0.
    m_background.reserve(std::size_t(expectedRows) + 1);
}

std::size_t DataGridStore::bytes() const
{
    std::size_t n = (m_background.capacity() + m_font.capacity()) * sizeof(TColor);
    for (const auto& c : m_columns)
        if (c)
            n += c->bytes() + sizeof(TextColumn);
    return n;
}

} // namespace ledra::controls
