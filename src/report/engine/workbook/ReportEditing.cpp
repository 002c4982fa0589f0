/*
 * Edits the format page through one path. Each command hands a lambda to TReportHistory::Do, which
 * snapshots sheet 0, runs the change, snapshots again and stores both as a step that Undo and Redo
 * put back whole. Inserting and deleting rebuild the page content in shift, while borders and
 * formats replace shared style objects cell by cell. The clipboard half writes and reads a
 * little-endian binary form whose field order must match between putStyle, cellEntry and
 * readEntry. Pasting that form parses all of it before the history is touched.
 */
#include "report/engine/workbook/ReportEditing.h"

#include "report/engine/workbook/SheetBook.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>

#include <array>
#include <map>
#include <optional>
#include <utility>

namespace ledra::report {
namespace {

// Tells Do whether a change left a trace worth a step. A property not compared here cannot create
// a step on its own, so a new editable property of a cell or header needs a comparison too.
bool sameContent(const SheetContent& a, const SheetContent& b)
{
    // The sizes must match before the loops below, because they advance two iterators together and
    // test only the first one for its end.
    if (a.cells.size() != b.cells.size() || a.merged != b.merged || a.columns.size() != b.columns.size() || a.rows.size() != b.rows.size())
        return false;
    for (auto i = a.cells.begin(), j = b.cells.begin(); i != a.cells.end(); ++i, ++j)
        if (i->first != j->first || i->second.text != j->second.text || i->second.kind != j->second.kind
            || i->second.style != j->second.style || i->second.displayText != j->second.displayText
            || i->second.keyCode != j->second.keyCode)
            return false;
    auto sameHeaders = [](const std::map<int, HeaderItem>& x, const std::map<int, HeaderItem>& y) {
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i->first != j->first || i->second.size != j->second.size || i->second.visible != j->second.visible)
                return false;
        return true;
    };
    return sameHeaders(a.columns, b.columns) && sameHeaders(a.rows, b.rows);
}

// Visits the range column by column, top to bottom in each. The binary clipboard form relies on
// this order: CopyCellsForm writes its entries in it and PasteCellsForm consumes them in it. A
// range whose right is less than its left, or bottom less than its top, visits nothing.
template <typename F> void eachCell(const CellRange& r, F f)
{
    for (int col = r.left; col <= r.right; ++col)
        for (int row = r.top; row <= r.bottom; ++row)
            f(col, row);
}

// A copy of the cell's style changed by the function.
template <typename F> void restyle(TcxSSBookSheet& page, int col, int row, F change)
{
    ReportCell& cell = page.cellObject(col, row);
    // A cell without its own style starts from the one the book resolves for it, so the properties
    // the change does not touch keep their present look.
    CellStyle style = cell.style ? *cell.style : page.book()->styleOf(cell);
    change(style);
    // A style object is const and can be shared by several cells and by the history's snapshots.
    // Giving the cell a new object keeps the change from reaching those other holders.
    cell.style = std::make_shared<const CellStyle>(std::move(style));
}

// Moves every cell, header item and merged range at or after `from` on the
// axis (rows: vertical) by `by` (negative: deletes the `-by` lines there).
// A band (first..last on the other axis) moves only the cells in it and
// the merged ranges wholly in it, and keeps the sizes.
void shift(TcxSSBookSheet& page, bool rows, int from, int by, std::optional<std::pair<int, int>> band = std::nullopt)
{
    // The result is built in a second content object. Moving cells within the map could overwrite
    // a neighbour that has not moved yet.
    SheetContent c = page.content();
    SheetContent out;
    // The header map of the axis that moves starts empty and is refilled further down. The other
    // axis is copied as it is, and with a band both are, since a row or column that moves only in
    // part keeps its size.
    out.columns = rows || band ? c.columns : std::map<int, HeaderItem>{};
    out.rows = rows && !band ? std::map<int, HeaderItem>{} : c.rows;
    auto inBand = [&](int other) { return !band || (other >= band->first && other <= band->second); };
    for (const auto& [key, cell] : c.cells) {
        int col = TcxSSBookSheet::colOfKey(key), row = TcxSSBookSheet::rowOfKey(key);
        // A reference into col or row, so that changing it also changes the key built at the end
        // of the loop.
        int& at = rows ? row : col;
        if (inBand(rows ? col : row)) {
            // Deleting rows 3 and 4 comes in as from = 3, by = -2. Rows 3 and 4 satisfy at < 5 and
            // are dropped, then row 5 moves to 3.
            if (by < 0 && at >= from && at < from - by)
                continue;
            if (at >= from)
                at += by;
        }
        // The key holds the column in its upper 32 bits and the row in its lower 32. The cast
        // through uint32 stops a negative row from spreading its sign into the column half.
        out.cells.emplace((std::uint64_t(std::uint32_t(col)) << 32) | std::uint32_t(row), cell);
    }
    if (!band)
        for (const auto& [index, item] : rows ? c.rows : c.columns) {
            if (by < 0 && index >= from && index < from - by)
                continue;
            (rows ? out.rows : out.columns)[index >= from ? index + by : index] = item;
        }
    for (CellRange m : c.merged) {
        int& first = rows ? m.top : m.left;
        int& last = rows ? m.bottom : m.right;
        // With a band, a merged range counts as moving only if both its ends on the other axis lie
        // inside. One that sticks out stays where it is, because shifting it would tear it apart.
        const bool moves = !band || (inBand(rows ? m.left : m.top) && inBand(rows ? m.right : m.bottom));
        if (moves) {
            if (by < 0 && first >= from && last < from - by)
                continue; // deleted with its lines
            // The limit at `from` serves a range whose first lines are deleted. With rows 3 and 4
            // deleted, a range starting at row 4 gets max(3, 2) = 3, the place where its remaining
            // row 5 arrives.
            if (first >= from)
                first = std::max(from, first + by);
            if (last >= from)
                last = std::max(first, last + by);
        }
        out.merged.push_back(m);
    }
    page.restore(out);
}

} // namespace

// The single entry point for changes that can be undone. The change must touch nothing but the
// page it is given, since only that page's content is recorded and put back.
void TReportHistory::Do(const QString& name, const std::function<void(TcxSSBookSheet& page)>& change)
{
    TcxSSBookSheet& page = m_book.sheet(0);
    Step step{name, page.content(), {}};
    try {
        change(page);
    } catch (...) {
        // A change can fail halfway with some cells already written. The page goes back to the
        // snapshot before the exception travels on to the caller, and neither step list is
        // touched.
        page.restore(step.before);
        throw;
    }
    step.after = page.content();
    // Leaving here also keeps the redo list, so a refused paste or an unchanged text does not cost
    // the user the steps that could be redone.
    if (sameContent(step.before, step.after))
        return;
    m_undo.push_back(std::move(step));
    // The undone steps hold whole page contents from before this change. Redoing one now would
    // wipe the new step out, so they are dropped.
    m_redo.clear();
}

QStringList TReportHistory::UndoNames() const
{
    QStringList out;
    // The vectors keep the latest step at the back, so walking backwards gives the newest first. A
    // name's position i in the list therefore matches Undo(i + 1).
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        out.append(it->name);
    return out;
}

QStringList TReportHistory::RedoNames() const
{
    QStringList out;
    for (auto it = m_redo.rbegin(); it != m_redo.rend(); ++it)
        out.append(it->name);
    return out;
}

// Takes back up to `steps` steps and stops quietly when none is left. Zero or a negative count
// does nothing.
void TReportHistory::Undo(int steps)
{
    for (; steps > 0 && !m_undo.empty(); --steps) {
        // The content must be restored before the step is moved to the redo list, because the move
        // empties the one still at the back.
        m_book.sheet(0).restore(m_undo.back().before);
        m_redo.push_back(std::move(m_undo.back()));
        m_undo.pop_back();
    }
}

// Mirrors Undo with the `after` content. Undo stacks the steps it takes back, so the one undone
// last is redone first.
void TReportHistory::Redo(int steps)
{
    for (; steps > 0 && !m_redo.empty(); --steps) {
        m_book.sheet(0).restore(m_redo.back().after);
        m_undo.push_back(std::move(m_redo.back()));
        m_redo.pop_back();
    }
}

void TReportHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
}

void SetCellText(TReportHistory& h, int col, int row, const QString& text)
{
    h.Do(QStringLiteral("输入"), [&](TcxSSBookSheet& page) { page.setText(col, row, text); });
}

void ClearCells(TReportHistory& h, const CellRange& range)
{
    h.Do(QStringLiteral("清除"), [&](TcxSSBookSheet& page) {
        eachCell(range, [&](int col, int row) {
            // The check comes before cellObject so that positions without a cell are passed over
            // instead of being handed to a call that gives back a writable cell.
            if (page.hasCell(col, row)) {
                ReportCell& cell = page.cellObject(col, row);
                if (cell.kind == ckKey)
                    return; // a key is removed with its own command
                cell.text.clear();
                cell.displayText.clear();
                cell.isNumber = false;
                cell.number = 0;
                // With its text gone the cell has no formula left, so it returns to the normal
                // kind.
                if (cell.kind == ckFormula)
                    page.setKind(col, row, ckNormal);
            }
        });
    });
}

namespace {

// The lines of a range's edges: left, top, right, bottom and the lines
// inside it, each a line style or −1 to keep it. A right (bottom) line is
// the left (top) edge of the cell beyond the range.
void setRangeLines(TcxSSBookSheet& page, const CellRange& range, const std::array<int, 5>& lines)
{
    // Each line is stored once, as the left or top edge of the cell after it. For columns 2 to 4
    // the right outline is written to the left edge of column 5, so a cell outside the selection
    // is restyled as well.
    auto set = [&](int col, int row, EdgeIndex edge, int style) {
        if (style >= 0)
            restyle(page, col, row, [&](CellStyle& s) { s.edges[edge].lineStyle = style; });
    };
    for (int row = range.top; row <= range.bottom; ++row) {
        set(range.left, row, edgeLeft, lines[0]);
        set(range.right + 1, row, edgeLeft, lines[2]);
    }
    for (int col = range.left; col <= range.right; ++col) {
        set(col, range.top, edgeTop, lines[1]);
        set(col, range.bottom + 1, edgeTop, lines[3]);
    }
    eachCell(range, [&](int col, int row) {
        // The first row and the first column are skipped because their top and left edges are the
        // outline, written just above. Without the tests the inner style would replace it.
        if (row > range.top)
            set(col, row, edgeTop, lines[4]);
        if (col > range.left)
            set(col, row, edgeLeft, lines[4]);
    });
}

// The item's new value, when it has one.
template <typename T> void take(T& item, const std::optional<T>& change)
{
    if (change)
        item = *change;
}

void applyStyleChanges(TcxSSBookSheet& page, const CellRange& range, const CellStyleChanges& changes)
{
    eachCell(range, [&](int col, int row) {
        restyle(page, col, row, [&](CellStyle& s) {
            take(s.hAlign, changes.hAlign);
            take(s.vAlign, changes.vAlign);
            take(s.wordWrap, changes.wordWrap);
            take(s.locked, changes.locked);
            // The font is shared and const like the style, so it is copied, changed and stored as
            // a new object.
            CellFont font = *s.font;
            take(font.name, changes.fontName);
            take(font.size, changes.fontSize);
            take(font.bold, changes.bold);
            take(font.italic, changes.italic);
            take(font.underline, changes.underline);
            take(font.strikeOut, changes.strikeOut);
            s.font = std::make_shared<const CellFont>(std::move(font));
        });
    });
    if (changes.outline || changes.inner) {
        // -1 means keep the present line, while 0 is a real value that removes it. An item left
        // empty must therefore become -1 and not 0.
        const int outline = changes.outline.value_or(-1), inner = changes.inner.value_or(-1);
        setRangeLines(page, range, {outline, outline, outline, outline, inner});
    }
}

} // namespace

void ApplyCellStyle(TReportHistory& h, const CellRange& range, const CellStyleChanges& changes)
{
    h.Do(QStringLiteral("设置格式"), [&](TcxSSBookSheet& page) { applyStyleChanges(page, range, changes); });
}

void FormatCells(TReportHistory& h, const CellRange& range, const CellStyleChanges& changes)
{
    h.Do(QStringLiteral("单元格格式"), [&](TcxSSBookSheet& page) { applyStyleChanges(page, range, changes); });
}

void MergeCells(TReportHistory& h, const CellRange& range, bool merge)
{
    h.Do(merge ? QStringLiteral("合并单元格") : QStringLiteral("拆分单元格"), [&](TcxSSBookSheet& page) {
        auto& merged = page.mergedRanges();
        // Ranges that overlap the selection are split first.
        std::erase_if(merged, [&](const CellRange& m) {
            // Both ends count, so sharing a single cell is enough. A selection that touches only a
            // corner of a merged area splits that whole area, for merging and splitting alike.
            return m.left <= range.right && range.left <= m.right && m.top <= range.bottom && range.top <= m.bottom;
        });
        // A single cell is not recorded as merged. Merging one cell therefore only splits what
        // overlapped it.
        if (merge && (range.right > range.left || range.bottom > range.top))
            merged.push_back(range);
    });
}

void InsertRows(TReportHistory& h, const CellRange& range)
{
    // The count is the number of selected rows: rows 3 to 5 give 5 - 3 + 1 = 3 new rows, and the
    // old row 3 moves to 6.
    h.Do(QStringLiteral("插入行"), [&](TcxSSBookSheet& page) { shift(page, true, range.top, range.bottom - range.top + 1); });
}

void DeleteRows(TReportHistory& h, const CellRange& range)
{
    h.Do(QStringLiteral("删除行"), [&](TcxSSBookSheet& page) { shift(page, true, range.top, -(range.bottom - range.top + 1)); });
}

void InsertColumns(TReportHistory& h, const CellRange& range)
{
    h.Do(QStringLiteral("插入列"), [&](TcxSSBookSheet& page) { shift(page, false, range.left, range.right - range.left + 1); });
}

void DeleteColumns(TReportHistory& h, const CellRange& range)
{
    h.Do(QStringLiteral("删除列"), [&](TcxSSBookSheet& page) { shift(page, false, range.left, -(range.right - range.left + 1)); });
}

void InsertCells(TReportHistory& h, const CellRange& r, int mode)
{
    h.Do(QStringLiteral("插入单元格"), [&](TcxSSBookSheet& page) {
        // The band is given on the axis that does not move: mode 0 shifts columns and limits the
        // rows, mode 1 shifts rows and limits the columns. Modes 2 and 3 pass no band, so the
        // column widths or row heights move too.
        switch (mode) {
        case 0:
            shift(page, false, r.left, r.right - r.left + 1, std::pair(r.top, r.bottom));
            break;
        case 1:
            shift(page, true, r.top, r.bottom - r.top + 1, std::pair(r.left, r.right));
            break;
        case 2:
            shift(page, false, r.left, r.right - r.left + 1);
            break;
        default:
            shift(page, true, r.top, r.bottom - r.top + 1);
            break;
        }
    });
}

void DeleteCells(TReportHistory& h, const CellRange& r, int mode)
{
    h.Do(QStringLiteral("删除单元格"), [&](TcxSSBookSheet& page) {
        switch (mode) {
        case 0:
            shift(page, false, r.left, -(r.right - r.left + 1), std::pair(r.top, r.bottom));
            break;
        case 1:
            shift(page, true, r.top, -(r.bottom - r.top + 1), std::pair(r.left, r.right));
            break;
        case 2:
            shift(page, false, r.left, -(r.right - r.left + 1));
            break;
        default:
            shift(page, true, r.top, -(r.bottom - r.top + 1));
            break;
        }
    });
}

void SetRowHeight(TReportHistory& h, const CellRange& range, int height)
{
    h.Do(QStringLiteral("行高"), [&](TcxSSBookSheet& page) {
        for (int row = range.top; row <= range.bottom; ++row) {
            const auto it = page.rows().find(row);
            // setHeaderItem takes visible and locked together with the size. The present values
            // are read first and passed back, so that a new height does not show a hidden row or
            // unlock a locked one. A row without an entry uses the defaults.
            const HeaderItem item = it == page.rows().end() ? HeaderItem{} : it->second;
            page.setHeaderItem(1, row, item.visible, item.locked, height);
        }
    });
}

void SetColumnWidth(TReportHistory& h, const CellRange& range, int width)
{
    h.Do(QStringLiteral("列宽"), [&](TcxSSBookSheet& page) {
        for (int col = range.left; col <= range.right; ++col) {
            const auto it = page.columns().find(col);
            const HeaderItem item = it == page.columns().end() ? HeaderItem{} : it->second;
            page.setHeaderItem(0, col, item.visible, item.locked, width);
        }
    });
}

QString CopyCells(const TcxSSBookSheet& page, const CellRange& range)
{
    if (page.dataPage())
        return {};
    QString text;
    for (int row = range.top; row <= range.bottom; ++row) {
        QStringList cells;
        for (int col = range.left; col <= range.right; ++col) {
            const ReportCell* c = page.cell(col, row);
            // A key cell gives an empty text but still takes its tab position, so the columns
            // after it stay aligned.
            cells << (c && c->kind == ckKey ? QString() : page.shownText(col, row));
        }
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return text;
}

namespace {

// The entry layout is little-endian, as the form always was.
void putText(QDataStream& out, const QString& text)
{
    // The length in front counts UTF-8 bytes, not characters, and no terminating zero follows.
    const QByteArray bytes = text.toUtf8();
    out << qint32(bytes.size());
    out.writeRawData(bytes.constData(), int(bytes.size()));
}

QString takeText(QDataStream& in)
{
    qint32 size = 0;
    in >> size;
    // The length is checked before memory is reserved for it, so a damaged form cannot ask for
    // more than 16 MiB here. The failure is kept in the stream status, which readEntry looks at
    // once after its last field.
    if (size < 0 || size > (1 << 24) || in.status() != QDataStream::Ok) {
        in.setStatus(QDataStream::ReadCorruptData);
        return {};
    }
    QByteArray bytes(size, Qt::Uninitialized);
    if (in.readRawData(bytes.data(), size) != size)
        in.setStatus(QDataStream::ReadPastEnd);
    return QString::fromUtf8(bytes);
}

// The style part of a cell entry.
void putStyle(QDataStream& out, const CellStyle& st)
{
    // readEntry takes these fields in the same order and widths, so both must change together. The
    // constant zero byte fills the place it reads as spare.
    out << quint16(st.formatIndex) << quint8(st.hAlign) << quint8(st.vAlign) << quint8(st.wordWrap) << quint8(0) << quint8(st.fill)
        << quint16(st.brushFg) << quint16(st.brushBg);
    putText(out, st.font->name);
    // One bit per attribute: bold and underlined text gives 1 | 4 = 5, which readEntry takes apart
    // with the same masks.
    const quint8 fontStyle = quint8((st.font->bold ? 1 : 0) | (st.font->italic ? 2 : 0) | (st.font->underline ? 4 : 0)
                                    | (st.font->strikeOut ? 8 : 0));
    out << quint16(st.font->colorIndex) << fontStyle << quint8(st.font->charset) << quint8(st.font->size);
    for (const CellEdge& e : st.edges)
        out << quint8(e.lineStyle) << quint16(e.colorIndex);
    out << quint8(st.locked ? 1 : 0);
}

// Turns a style into a comparable key. Two style objects with the same stored fields give equal
// bytes, which lets PasteCellsForm recognise equal styles.
QByteArray styleBytes(const CellStyle& st)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    putStyle(out, st);
    return bytes;
}

QByteArray cellEntry(const TcxSpreadSheetBook& book, const ReportCell* cell)
{
    static const ReportCell kEmpty;
    // A key cell's content stays on its page.
    const ReportCell& c = cell && cell->kind != ckKey ? *cell : kEmpty;
    QByteArray entry;
    QDataStream out(&entry, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    putStyle(out, book.styleOf(c));
    // The tag 2 announces a number, and the double follows only then. With 0 the texts come next,
    // so a reader must test the tag before it goes on.
    out << quint8(c.isNumber ? 2 : 0);
    if (c.isNumber)
        out << c.number;
    putText(out, c.text);
    putText(out, c.displayText);
    out << c.kind << c.keyCode;
    return entry;
}

// The style is kept by value beside the cell because the shared style object is only chosen while
// pasting, when equal styles can be brought together.
struct PastedCell {
    CellStyle style;
    ReportCell cell;
};

// Reads one entry in the order cellEntry writes it, first into locals of the stored widths and
// then into the cell and style. Gives nothing when the entry ends early or a length is damaged.
std::optional<PastedCell> readEntry(QDataStream& in)
{
    PastedCell p;
    CellStyle& st = p.style;
    auto font = std::make_shared<CellFont>();
    quint16 format = 0, fg = 0, bg = 0, fontColor = 0;
    quint8 hAlign = 0, vAlign = 0, wrap = 0, spare = 0, fill = 0, fontStyle = 0, charset = 0, size = 0;
    in >> format >> hAlign >> vAlign >> wrap >> spare >> fill >> fg >> bg;
    font->name = takeText(in);
    in >> fontColor >> fontStyle >> charset >> size;
    for (CellEdge& e : st.edges) {
        quint8 line = 0;
        quint16 color = 0;
        in >> line >> color;
        e = {line, color};
    }
    quint8 flags = 0, valueKind = 0;
    in >> flags >> valueKind;
    double number = 0;
    if (valueKind == 2)
        in >> number;
    QByteArray compiled;
    if (valueKind == 1) { // a formula of another engine: its references cannot be placed here
        quint16 length = 0;
        in >> length;
        // The bytes are read only to move the stream past them, so that the texts which follow are
        // found at the right place.
        compiled.resize(length);
        in.readRawData(compiled.data(), length);
    }
    p.cell.text = takeText(in);
    p.cell.displayText = takeText(in);
    in >> p.cell.kind >> p.cell.keyCode;
    // The fill code is checked against the last enum value before the cast below, so an unknown
    // code rejects the entry instead of becoming a fill style that does not exist.
    if (in.status() != QDataStream::Ok || fill > quint8(FillStyle::fsThinThickCrossHatch))
        return std::nullopt;
    if (valueKind == 1)
        p.cell.text = QStringLiteral("#REF!");
    p.cell.isNumber = valueKind == 2;
    p.cell.number = number;
    font->colorIndex = fontColor;
    font->bold = fontStyle & 1;
    font->italic = fontStyle & 2;
    font->underline = fontStyle & 4;
    font->strikeOut = fontStyle & 8;
    font->charset = charset;
    font->size = size;
    st.font = std::move(font);
    st.formatIndex = format;
    st.hAlign = hAlign;
    st.vAlign = vAlign;
    st.wordWrap = wrap != 0;
    st.locked = flags & 1;
    st.fill = FillStyle(fill);
    st.brushFg = fg;
    st.brushBg = bg;
    return p;
}

bool overlaps(const CellRange& a, const CellRange& b)
{
    // The ends are inclusive: columns 1 to 2 and 3 to 4 are neighbours that do not overlap, while
    // 1 to 3 and 3 to 4 do.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

QByteArray CopyCellsForm(const TcxSSBookSheet& page, const CellRange& range)
{
    if (page.dataPage())
        return {};
    QByteArray form;
    QDataStream out(&form, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(range.left) << qint32(range.top) << qint32(range.right) << qint32(range.bottom);
    std::vector<CellRange> merged;
    // Only areas wholly inside the range are written. PasteCellsForm refuses a form with an area
    // that reaches outside its range.
    for (const CellRange& m : page.mergedRanges())
        if (m.left >= range.left && m.right <= range.right && m.top >= range.top && m.bottom <= range.bottom)
            merged.push_back(m);
    out << qint32(merged.size());
    for (const CellRange& m : merged)
        out << qint32(m.left) << qint32(m.top) << qint32(m.right) << qint32(m.bottom);
    eachCell(range, [&](int col, int row) {
        const QByteArray entry = cellEntry(*page.book(), page.cell(col, row));
        // The size in front of each entry lets the reader cut it out and parse it on its own.
        out << qint32(entry.size());
        out.writeRawData(entry.constData(), int(entry.size()));
    });
    out.writeRawData("\r\n", 3); // with the terminating zero
    return form;
}

PasteOutcome PasteCells(TReportHistory& h, int col, int row, const QString& text)
{
    QString body = text;
    body.remove(u'\r');
    // The text form ends each row with a line break. Without this step "a\tb\r\n" would split into
    // two rows, and the second would write an empty text into the cell below.
    if (body.endsWith(u'\n'))
        body.chop(1);
    // The lambda returns early for a data page or a read-only target, and then this starting value
    // is the answer.
    PasteOutcome outcome = PasteOutcome::Refused;
    h.Do(QStringLiteral("粘贴"), [&](TcxSSBookSheet& page) {
        const TcxSpreadSheetBook& book = *page.book();
        if (page.dataPage() || book.isCellReadOnly(page, col, row))
            return;
        outcome = PasteOutcome::Pasted;
        const QStringList lines = body.split(u'\n');
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines[r].split(u'\t');
            for (int c = 0; c < cells.size(); ++c)
                if (!book.isCellReadOnly(page, col + c, row + r))
                    page.setText(col + c, row + r, cells[c]);
        }
    });
    return outcome;
}

PasteOutcome PasteCellsForm(TReportHistory& h, int col, int row, const QByteArray& form)
{
    QDataStream in(form);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 left = 0, top = 0, right = 0, bottom = 0, count = 0;
    in >> left >> top >> right >> bottom >> count;
    // The subtraction runs in 64 bits because the corners come from the clipboard and could
    // overflow a 32-bit difference. A range 2,3 to 4,5 gives 3 columns and 3 rows, so 9 entries
    // must follow.
    const qint64 columns = qint64(right) - left + 1, rows = qint64(bottom) - top + 1;
    if (in.status() != QDataStream::Ok || columns < 1 || rows < 1 || columns * rows > (1 << 20) || count < 0 || count > (1 << 16))
        return PasteOutcome::Refused;
    std::vector<CellRange> merged;
    for (qint32 i = 0; i < count; ++i) {
        qint32 l = 0, t = 0, r = 0, b = 0;
        in >> l >> t >> r >> b;
        if (l < left || r > right || t < top || b > bottom || l > r || t > b)
            return PasteOutcome::Refused;
        // Moves the area from the copied place to the target: copied from column 2 and pasted at
        // column 10, an area starting at column 3 lands at 10 + 3 - 2 = 11.
        merged.push_back({col + l - left, row + t - top, col + r - left, row + b - top});
    }
    std::vector<PastedCell> cells;
    for (qint64 i = 0; i < columns * rows; ++i) {
        qint32 size = 0;
        in >> size;
        if (size < 0 || size > (1 << 20) || in.status() != QDataStream::Ok)
            return PasteOutcome::Refused;
        QByteArray entry(size, Qt::Uninitialized);
        if (in.readRawData(entry.data(), size) != size)
            return PasteOutcome::Refused;
        // Each entry gets its own stream, so a damaged one cannot read into the next, and extra
        // bytes at its end are passed over.
        QDataStream entryIn(entry);
        entryIn.setByteOrder(QDataStream::LittleEndian);
        std::optional<PastedCell> cell = readEntry(entryIn);
        if (!cell)
            return PasteOutcome::Refused;
        cells.push_back(std::move(*cell));
    }
    const CellRange target{col, row, int(col + columns - 1), int(row + rows - 1)};
    PasteOutcome outcome = PasteOutcome::Refused;
    h.Do(QStringLiteral("粘贴"), [&](TcxSSBookSheet& page) {
        const TcxSpreadSheetBook& book = *page.book();
        if (page.dataPage() || book.isCellReadOnly(page, col, row))
            return;
        // The overlap test covers the whole target and comes before the first write, so this
        // outcome leaves the page unchanged and adds no step.
        for (const CellRange& m : page.mergedRanges())
            if (overlaps(m, target)) {
                outcome = PasteOutcome::OverMergedArea;
                return;
            }
        outcome = PasteOutcome::Pasted;
        // Equal styles share one object (the file writes one format per
        // object); the book's default style stays the default.
        const QByteArray defaultStyle = styleBytes(*book.defaultStyle());
        std::map<QByteArray, StyleRef> styles;
        std::size_t next = 0;
        eachCell(target, [&](int c, int r) {
            // The index must advance before the read-only test. Otherwise the cells after a
            // skipped one would receive their neighbour's entry.
            PastedCell& p = cells[next++];
            if (book.isCellReadOnly(page, c, r))
                return; // its entry is passed over
            const QByteArray key = styleBytes(p.style);
            // A style equal to the book's default is not attached at all, which leaves the cell's
            // style reference as readEntry left it, empty.
            if (key != defaultStyle) {
                StyleRef& style = styles[key];
                if (!style)
                    style = std::make_shared<const CellStyle>(p.style);
                p.cell.style = style;
            }
            page.cellObject(c, r) = p.cell;
        });
        // Added after the overlap test above, so a pasted area cannot collide with one the page
        // already had.
        for (const CellRange& m : merged)
            page.mergedRanges().push_back(m);
    });
    return outcome;
}

void ApplyBorderPreset(TReportHistory& h, const CellRange& range, int preset)
{
    // An unknown preset returns before the history is involved, and the check also guards the
    // array index below.
    if (preset < 0 || preset > 11)
        return;
    // K is the -1 that setRangeLines skips, so a preset changes only the lines it names. Preset 2,
    // for instance, sets a thin top and a thick bottom and leaves the left, right and inner lines
    // alone.
    constexpr int K = -1, C = 0, T = 1, B = 5, D = 6; // keep, clear, thin, thick, double
    // left, top, right, bottom, inner lines
    constexpr std::array<std::array<int, 5>, 12> presets{{{C, C, C, C, C},
                                                          {K, K, K, D, K},
                                                          {K, T, K, B, K},
                                                          {K, K, K, T, K},
                                                          {K, K, K, B, K},
                                                          {T, T, T, T, T},
                                                          {T, K, K, K, K},
                                                          {K, T, K, T, K},
                                                          {T, T, T, T, K},
                                                          {K, K, T, K, K},
                                                          {K, T, K, D, K},
                                                          {B, B, B, B, K}}};
    const auto& p = presets[std::size_t(preset)];
    h.Do(QStringLiteral("设置边框"), [&](TcxSSBookSheet& page) {
        // Clearing applies only with preset 0; the others leave such edges.
        std::array<int, 5> lines{};
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i] = p[i] == C && preset != 0 ? K : p[i];
        setRangeLines(page, range, lines);
    });
}

} // namespace ledra::report
