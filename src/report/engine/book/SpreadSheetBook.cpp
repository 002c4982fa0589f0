/*
 * Stores report pages as sparse maps of cells and decides how each cell's text is shown, styled
 * and guarded against editing. A sheet holds a pointer back to its book, because default style,
 * recoloured styles and the read-only rule live there and are shared by the pages. Text enters
 * through setText, which also decides whether it counts as a number, and leaves through shownText
 * and formattedText. Page order, visibility flags and the active index must change together, so
 * the book's page methods update them in one place.
 */
#include "report/engine/book/SpreadSheetBook.h"

#include "common/error/UserError.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace ledra::report {

namespace {

// A text that typing would store as a number: optional sign, digits, one
// point, an optional exponent; blanks around are allowed.
bool readsAsNumber(const QString& text, double* value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar ch : trimmed) {
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != u'.' && ch != u'-' && ch != u'+' && ch != u'e' && ch != u'E')
            return false;
    }
    bool ok = false;
    const double v = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

// ---- sheet ---------------------------------------------------------------

TcxSSBookSheet::TcxSSBookSheet(TcxSpreadSheetBook* book, QString caption)
    : m_book(book)
    , m_caption(std::move(caption))
{
}

const ReportCell* TcxSSBookSheet::cell(int col, int row) const
{
    const auto it = m_cells.find(key(col, row));
    return it == m_cells.end() ? nullptr : &it->second;
}

// An existing cell comes back untouched; the sheet's default kind goes to a new one alone. The
// reference survives later insertions, as map nodes do not move, but not clearCells, restore or
// assign.
ReportCell& TcxSSBookSheet::cellObject(int col, int row)
{
    auto [it, added] = m_cells.try_emplace(key(col, row));
    if (added)
        it->second.kind = m_defaultKind;
    return it->second;
}

// The text is kept exactly as given even when it is a number: " 12.50 " stores 12.5 beside the
// unchanged text. With parse off, or for text that is no number, the value is reset to 0 so that
// none from earlier content remains. Kind, style and display text stay as they were.
void TcxSSBookSheet::setText(int col, int row, const QString& text, bool parse)
{
    ReportCell& c = cellObject(col, row);
    c.text = text;
    double value = 0;
    c.isNumber = parse && readsAsNumber(text, &value);
    c.number = c.isNumber ? value : 0;
}

QString TcxSSBookSheet::shownText(int col, int row) const
{
    const ReportCell* c = cell(col, row);
    if (!c)
        return {};
    // A formula or key cell that holds a number shows its text, not its display text.
    if (!c->isNumber && (c->kind == ckFormula || c->kind == ckKey))
        return c->displayText;
    return c->text;
}

QString TcxSSBookSheet::formattedText(int col, int row) const
{
    const QString shown = shownText(col, row);
    const ReportCell* c = cell(col, row);
    double value = 0;
    // The shown text is parsed again instead of using the stored number, so a formula cell whose
    // display text is numeric is formatted as well.
    if (!c || !readsAsNumber(shown, &value))
        return shown;
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions({}); // the C locale leaves the thousands separator out by default
    // 1234.5 gives "1234.50" under format 2 and "1,234.50" under 4; 0.256 gives "26%" under 9 and
    // "25.60%" under 10.
    switch (m_book->styleOf(*c).formatIndex) {
    case 1:
        return QLocale::c().toString(value, 'f', 0);
    case 2:
        return QLocale::c().toString(value, 'f', 2);
    case 3:
        return grouped.toString(value, 'f', 0);
    case 4:
        return grouped.toString(value, 'f', 2);
    case 9:
        return QLocale::c().toString(value * 100, 'f', 0) + u'%';
    case 10:
        return QLocale::c().toString(value * 100, 'f', 2) + u'%';
    default:
        return shown;
    }
}

bool TcxSSBookSheet::showsNumber(int col, int row) const
{
    double value = 0;
    const ReportCell* c = cell(col, row);
    return c && (c->isNumber || readsAsNumber(shownText(col, row), &value));
}

// The colour is applied on top of the cell's present style, so its other settings survive. Kinds
// other than formula and key leave the style alone, including a colour set by an earlier kind.
void TcxSSBookSheet::setKind(int col, int row, std::uint8_t kind)
{
    ReportCell& c = cellObject(col, row);
    if (kind == ckFormula)
        c.style = m_book->recoloured(c.style, m_book->formulaColorIndex);
    else if (kind == ckKey)
        c.style = m_book->recoloured(c.style, m_book->keyColorIndex);
    c.kind = kind;
}

void TcxSSBookSheet::clearCells(const CellRange& range)
{
    // On a data page one read-only cell in the range stops the whole clearing. The check runs to
    // its end before anything is erased, so a refused call leaves no half-cleared range.
    for (int col = range.left; col <= range.right; ++col)
        for (int row = range.top; row <= range.bottom; ++row)
            if (m_dataPage && m_book->isCellReadOnly(*this, col, row))
                return;
    // Keys sort by column and then row, so the walk starts at the left column and ends at the
    // first key past the right one. It visits stored cells only, skips rows outside the range, and
    // continues from the iterator that erase returns.
    for (auto it = m_cells.lower_bound(key(range.left, 0)); it != m_cells.end() && colOfKey(it->first) <= range.right;) {
        const int row = rowOfKey(it->first);
        if (row >= range.top && row <= range.bottom)
            it = m_cells.erase(it);
        else
            ++it;
    }
}

int TcxSSBookSheet::colCount() const
{
    return m_cells.empty() ? 0 : colOfKey(m_cells.rbegin()->first) + 1;
}

int TcxSSBookSheet::rowCount() const
{
    // The last key has the greatest column but not necessarily the greatest row, so unlike
    // colCount this has to look at every cell.
    int rows = 0;
    for (const auto& [k, c] : m_cells)
        rows = std::max(rows, rowOfKey(k) + 1);
    return rows;
}

// Switching on also changes the default kind, so cells created later are input cells. Switching
// off clears just the flag; kinds already given and the default kind stay.
void TcxSSBookSheet::setDataPage(bool dataPage)
{
    m_dataPage = dataPage;
    if (!dataPage)
        return;
    m_defaultKind = ckInput;
    for (auto& [k, c] : m_cells) {
        if (c.kind == ckNormal)
            c.kind = c.text.isEmpty() ? ckInput : ckFixed;
    }
}

// Replaces the four parts that content() copies and nothing else: caption, switches and default
// sizes stay. Pointers to cells obtained before are invalid afterwards.
void TcxSSBookSheet::restore(const SheetContent& content)
{
    m_cells = content.cells;
    m_columns = content.columns;
    m_rows = content.rows;
    m_merged = content.merged;
}

void TcxSSBookSheet::assign(const TcxSSBookSheet& source)
{
    m_cells = source.m_cells;
    m_columns = source.m_columns;
    m_rows = source.m_rows;
    m_merged = source.m_merged;
    defaultColWidth = source.defaultColWidth;
    defaultRowHeight = source.defaultRowHeight;
    showGrid = source.showGrid;
    showFormulas = source.showFormulas;
    m_caption = source.m_caption + QLatin1Char('2');
    // This comes last because it retypes the cells just copied: normal cells with text become
    // fixed and empty ones input, while formula, key and other typed cells keep their kind.
    setDataPage(true);
}

// Kind 0 addresses the columns, any other value the rows. The whole entry is replaced, so size,
// visibility and lock must all be passed.
void TcxSSBookSheet::setHeaderItem(int kind, int index, bool visible, bool locked, int size)
{
    if (index < 0)
        return;
    (kind == 0 ? m_columns : m_rows)[index] = HeaderItem{size, visible, locked};
}

// A hidden column still reports its stored size here; the page boundary calculation counts it as
// zero.
int TcxSSBookSheet::columnWidth(int col) const
{
    const auto it = m_columns.find(col);
    return it == m_columns.end() ? defaultColWidth : it->second.size;
}

int TcxSSBookSheet::rowHeight(int row) const
{
    const auto it = m_rows.find(row);
    return it == m_rows.end() ? defaultRowHeight : it->second.size;
}

namespace {

// A boundary falls within the item when its right (bottom) edge, counted
// over the visible items, has passed a multiple of the page size by less
// than the item's size.
bool boundaryIn(const std::map<int, HeaderItem>& items, int index, int defaultSize, int pageSize)
{
    const auto sizeOf = [&](int i) {
        const auto it = items.find(i);
        if (it == items.end())
            return defaultSize;
        return it->second.visible ? it->second.size : 0;
    };
    const int size = sizeOf(index);
    if (size <= 0 || pageSize <= 0)
        return false;
    long long edge = 0;
    for (int i = 0; i <= index; ++i)
        edge += sizeOf(i);
    // With columns of 85 and a page of 816, column 8 ends at 765 and has no boundary; column 9
    // ends at 850, 34 past the page, which is less than 85, so the boundary lies in it. An edge
    // exactly on the multiple counts for the item that ends there.
    return edge >= pageSize && edge % pageSize < size;
}

} // namespace

bool TcxSSBookSheet::pageBoundaryInColumn(int col) const
{
    return showPage && showGrid && boundaryIn(m_columns, col, defaultColWidth, pageWidth);
}

bool TcxSSBookSheet::pageBoundaryInRow(int row) const
{
    return showPage && showGrid && boundaryIn(m_rows, row, defaultRowHeight, pageHeight);
}

// ---- book ----------------------------------------------------------------

const std::array<std::uint32_t, 56>& TcxSpreadSheetBook::defaultPalette()
{
    static const std::array<std::uint32_t, 56> colors = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                                                         0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                                                         0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                                                         0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                                                         0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
                                                         0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                                                         0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    return colors;
}

TcxSpreadSheetBook::TcxSpreadSheetBook()
{
    clear();
}

TcxSpreadSheetBook::~TcxSpreadSheetBook() = default;

void TcxSpreadSheetBook::clear()
{
    m_pages.clear();
    m_visible.clear();
    names.clear();
    m_recoloured.clear();
    palette = defaultPalette();
    m_defaultStyle = std::make_shared<CellStyle>();
    // With no active page and no pages left, addSheet captions the new page "Sheet1" and makes it
    // active.
    m_activePage = -1;
    addSheet();
    m_activePage = 0;
}

// Until a page is added again the active index is -1, and activeSheet() throws.
void TcxSpreadSheetBook::removeAllPages()
{
    m_pages.clear();
    m_visible.clear();
    m_activePage = -1;
}

// Counts below 1 are raised to 1. Shrinking does not ask onDeleteSheet, and it activates page 0
// even if the active page survives.
void TcxSpreadSheetBook::setPageCount(int count)
{
    count = std::max(1, count);
    if (count > pageCount()) {
        while (pageCount() < count)
            addSheet();
        return;
    }
    if (count == pageCount())
        return;
    m_pages.resize(std::size_t(count));
    m_visible.resize(std::size_t(count));
    m_activePage = 0;
}

// The number in the caption comes from the page count, not from the captions in use. The returned
// reference stays valid while further pages are added, because the vector holds pointers to the
// sheets.
TcxSSBookSheet& TcxSpreadSheetBook::addSheet(const QString& caption)
{
    const QString name = caption.isEmpty() ? QStringLiteral("Sheet%1").arg(pageCount() + 1) : caption;
    m_pages.push_back(std::make_unique<TcxSSBookSheet>(this, name));
    m_pages.back()->formulaChar = QLatin1Char('=');
    m_visible.push_back(true);
    if (m_activePage < 0)
        m_activePage = 0;
    return *m_pages.back();
}

TcxSSBookSheet& TcxSpreadSheetBook::sheet(int index)
{
    if (index < 0 || index >= pageCount())
        throw UserError(QStringLiteral("错误的页数。"));
    return *m_pages[std::size_t(index)];
}

const TcxSSBookSheet& TcxSpreadSheetBook::sheet(int index) const
{
    return const_cast<TcxSpreadSheetBook*>(this)->sheet(index);
}

int TcxSpreadSheetBook::sheetIndex(const TcxSSBookSheet* s) const
{
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == s)
            return int(i);
    return -1;
}

void TcxSpreadSheetBook::setActivePage(int index)
{
    if (index == m_activePage || index < 0 || index >= pageCount())
        return;
    // A hidden target moves on to the next visible page, or back if none follows. With pages 2 and
    // 3 of four hidden, asking for 2 runs to 3 and then back to 1. The events receive the
    // resulting index, not the one asked for.
    while (!m_visible[std::size_t(index)] && index < pageCount() - 1)
        ++index;
    while (!m_visible[std::size_t(index)] && index > 0)
        --index;
    if (!onActiveSheetChanging || onActiveSheetChanging(index))
        m_activePage = index;
    if (onActiveSheetChange)
        onActiveSheetChange(index);
}

void TcxSpreadSheetBook::setSheetHidden(int index)
{
    if (index >= 0 && index < pageCount())
        m_visible[std::size_t(index)] = false;
}

void TcxSpreadSheetBook::deleteSheet(int index)
{
    if (index < 0 || index >= pageCount() || pageCount() == 1)
        return;
    if (onDeleteSheet && !onDeleteSheet(index))
        return;
    // The active index is corrected before the erase, while pageCount() still includes the page.
    // Deleting page 1 while 3 is active makes it 2, the same sheet as before.
    if (index == m_activePage) {
        if (index == pageCount() - 1)
            m_activePage = index - 1;
        // Otherwise the page after it becomes active, which takes this index.
    } else if (index < m_activePage) {
        --m_activePage;
    }
    m_pages.erase(m_pages.begin() + index);
    m_visible.erase(m_visible.begin() + index);
}

void TcxSpreadSheetBook::exchangeSheets(int index1, int index2)
{
    if (index1 < 0 || index2 < 0 || index1 >= pageCount() || index2 >= pageCount())
        return;
    if (onExchangeSheets && !onExchangeSheets(index1, index2))
        return;
    std::swap(m_pages[std::size_t(index1)], m_pages[std::size_t(index2)]);
    // Elements of vector<bool> are proxies, not real references, so they need the vector's own
    // swap. The active index then follows its sheet to the new position.
    std::vector<bool>::swap(m_visible[std::size_t(index1)], m_visible[std::size_t(index2)]);
    if (m_activePage == index1)
        m_activePage = index2;
    else if (m_activePage == index2)
        m_activePage = index1;
}

QString TcxSpreadSheetBook::columnLetters(int col)
{
    QString letters;
    // Letters count from 1 with no zero digit, hence the c - 1 in both places. Column 25 gives
    // "Z"; column 27 starts with c = 28, yields B, then c = 1 yields A, so "AB". A col of -1 gives
    // an empty text.
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

// The flag chooses both the name lookup and the " x " separator. The first matching name wins, and
// the page matters for that lookup alone.
QString TcxSpreadSheetBook::rangeReference(int page, const CellRange& range, bool useNames) const
{
    if (useNames) {
        for (const DefinedName& n : names)
            if (n.page == page && n.range == range)
                return n.name;
    }
    const auto cellText = [](int col, int row) { return columnLetters(col) + QString::number(row + 1); };
    QString text = cellText(range.left, range.top);
    if (range.right != range.left || range.bottom != range.top)
        text += (useNames ? QStringLiteral(" x ") : QStringLiteral(":")) + cellText(range.right, range.bottom);
    return text;
}

// Two separate rules: the report rule goes by read-only flags and cell kind, the other by
// protection and the locked setting. While loading is set, neither applies.
bool TcxSpreadSheetBook::isCellReadOnly(const TcxSSBookSheet& s, int col, int row) const
{
    if (loading)
        return false;
    if (!excelProtectionStyle) {
        if (readOnly || s.readOnly)
            return true;
        // A cell that does not exist is judged by the kind it would get on creation, so blank
        // places on a data page accept input.
        const std::uint8_t kind = s.hasCell(col, row) ? s.cell(col, row)->kind : s.defaultKind();
        return kind != ckNormal && kind != ckInput;
    }
    if (!isProtected && !s.isProtected)
        return false;
    if (const ReportCell* c = s.cell(col, row))
        return styleOf(*c).locked;
    // Without a cell the column's lock decides, then the default style's; the row's lock is not
    // consulted.
    const auto it = s.columns().find(col);
    return it == s.columns().end() ? m_defaultStyle->locked : it->second.locked;
}

void TcxSpreadSheetBook::setCustomRecordText(int recordNumber, const QString& text)
{
    if (recordNumber == 0x9001)
        propertyListText = text;
    else if (recordNumber == 0x9002)
        cellListText = text;
}

// Takes the smallest sum of squared channel differences. On a tie the lower index wins: 0x000080
// stands at 10 and 24 in the default palette and yields 10.
int TcxSpreadSheetBook::nearestPaletteIndex(std::uint32_t rgb) const
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 56; ++i) {
        const auto channel = [](std::uint32_t c, int shift) { return long((c >> shift) & 0xFF); };
        long d = 0;
        for (int shift : {0, 8, 16}) {
            const long diff = channel(palette[std::size_t(i)], shift) - channel(rgb, shift);
            d += diff * diff;
        }
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

StyleRef TcxSpreadSheetBook::recoloured(const StyleRef& base, int colorIndex)
{
    const StyleRef& from = base ? base : m_defaultStyle;
    // Returning base, possibly null, lets a cell without its own style keep following the book's
    // default.
    if (from->font->colorIndex == colorIndex)
        return base;
    // The key is an address, so the entry also holds the base: were it freed, a new style could
    // take the same address and be given the wrong result. An empty slot means the pair has not
    // been built yet. Font and style are copied because other cells may share them.
    auto& [keptBase, slot] = m_recoloured[{from.get(), colorIndex}];
    if (!slot) {
        keptBase = from;
        auto style = std::make_shared<CellStyle>(*from);
        auto font = std::make_shared<CellFont>(*from->font);
        font->colorIndex = colorIndex;
        style->font = std::move(font);
        slot = std::move(style);
    }
    return slot;
}

StyleRef TcxSpreadSheetBook::filled(const StyleRef& base, int colorIndex)
{
    const StyleRef& from = base ? base : m_defaultStyle;
    // Fills share the map with font colours; the offset of 1000 keeps them apart, so colour 2 is
    // key 2 as a font and 1002 as a fill.
    auto& [keptBase, slot] = m_recoloured[{from.get(), 1000 + colorIndex}];
    if (!slot) {
        keptBase = from;
        auto style = std::make_shared<CellStyle>(*from);
        style->fill = FillStyle::fsSolid;
        style->brushFg = style->brushBg = colorIndex;
        slot = std::move(style);
    }
    return slot;
}

void TcxSpreadSheetBook::setFormulaConfig(QChar ch)
{
    m_formulaConfig = ch;
    for (auto& page : m_pages)
        page->formulaChar = ch;
}

} // namespace ledra::report
