#pragma once

// The spreadsheet book of the report program: pages (sheets) of cells with
// styles and the report cell model (kind, key code, display text, data
// pages). Windowless; the sheet view of the program draws it.
//
// Map: ReportCell and CellRange; TcxSSBookSheet (one page); TcxSpreadSheetBook
// (the pages, the two report texts, palette, names, events).

#include "report/engine/book/CellStyle.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ledra::report {

enum CellKind : std::uint8_t { ckNormal = 0, ckFormula = 1, ckKey = 2, ckLocked = 3, ckFixed = 4, ckInput = 5 };

// A rectangle of cells, both corners included, zero-based.
struct CellRange {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CellRange&) const = default;
};

// One cell. A cell that holds a number keeps it as a value (the writer stores
// a NUMBER record); every other cell holds text.
struct ReportCell {
    QString text;
    QString displayText;
    std::uint8_t kind = ckNormal;
    std::uint8_t keyCode = 0;
    bool isNumber = false;
    double number = 0;
    StyleRef style; // null: the book's default style
};

// The size and visibility of a column or a row that has its own.
struct HeaderItem {
    int size = 0;
    bool visible = true;
    bool locked = true;
};

struct DefinedName {
    QString name;
    int page = 0;
    CellRange range;
};

class TcxSpreadSheetBook;

// What a sheet holds: its cells, column and row sizes and merged ranges (an
// editing step keeps it to undo and redo).
struct SheetContent {
    std::map<std::uint64_t, ReportCell> cells;
    std::map<int, HeaderItem> columns, rows;
    std::vector<CellRange> merged;
};

class TcxSSBookSheet {
public:
    explicit TcxSSBookSheet(TcxSpreadSheetBook* book, QString caption);

    TcxSpreadSheetBook* book() const { return m_book; }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // The cell or null when it does not exist.
    const ReportCell* cell(int col, int row) const;
    // The cell, created on first use with the sheet's default kind.
    ReportCell& cellObject(int col, int row);
    bool hasCell(int col, int row) const { return cell(col, row) != nullptr; }
    // Every existing cell, column by column, top to bottom within a column.
    const std::map<std::uint64_t, ReportCell>& cells() const { return m_cells; }
    static int colOfKey(std::uint64_t key) { return int(key >> 32); }
    static int rowOfKey(std::uint64_t key) { return int(key & 0xFFFFFFFFu); }

    // The text as typing it would store it: a number is kept as a number.
    void setText(int col, int row, const QString& text, bool parse = true);
    // The shown text: the display text of a formula or key cell, else the text.
    QString shownText(int col, int row) const;
    // The shown text as the window and the print show it: a number written
    // with the cell's built-in number format (1 "0", 2 "0.00", 3 "#,##0",
    // 4 "#,##0.00", 9 "0%", 10 "0.00%"); any other format, the text format
    // (49) among them, shows it as stored.
    QString formattedText(int col, int row) const;
    // The shown text reads as a number (set to the right under the general
    // alignment).
    bool showsNumber(int col, int row) const;
    // Sets the report kind with its rules (font colour of formula and key
    // cells); a kind above 5 is stored too.
    void setKind(int col, int row, std::uint8_t kind);
    void clearCells(const CellRange& range);
    SheetContent content() const { return {m_cells, m_columns, m_rows, m_merged}; }
    void restore(const SheetContent& content);

    // Used extent: columns and rows that hold cells.
    int colCount() const;
    int rowCount() const;

    // Data pages: every untyped cell becomes fixed text or an input cell.
    void setDataPage(bool dataPage);
    bool dataPage() const { return m_dataPage; }
    std::uint8_t defaultKind() const { return m_defaultKind; }

    // Copies content, layout and switches of another sheet (the format page
    // into a data page); the sheet becomes a data page.
    void assign(const TcxSSBookSheet& source);

    std::map<int, HeaderItem>& columns() { return m_columns; }
    std::map<int, HeaderItem>& rows() { return m_rows; }
    const std::map<int, HeaderItem>& columns() const { return m_columns; }
    const std::map<int, HeaderItem>& rows() const { return m_rows; }
    void setHeaderItem(int kind, int index, bool visible, bool locked, int size);
    int defaultColWidth = 85;
    int defaultRowHeight = 20;
    int columnWidth(int col) const;
    int rowHeight(int row) const;

    std::vector<CellRange>& mergedRanges() { return m_merged; }
    const std::vector<CellRange>& mergedRanges() const { return m_merged; }

    bool showGrid = true;
    bool showFormulas = false;
    bool isProtected = false;
    bool readOnly = false;
    QChar formulaChar = QLatin1Char('=');
    // Page view: boundaries of the printed pages, in screen pixels.
    bool showPage = false;
    int pageWidth = 816;
    int pageHeight = 1050;
    // Whether a page boundary falls within the column (row), whose left
    // (top) edge then shows it dotted; only with the page view and the grid.
    bool pageBoundaryInColumn(int col) const;
    bool pageBoundaryInRow(int row) const;
    QString formulaCaption = QStringLiteral("公式单元");

private:
    static std::uint64_t key(int col, int row) { return (std::uint64_t(std::uint32_t(col)) << 32) | std::uint32_t(row); }

    TcxSpreadSheetBook* m_book;
    QString m_caption;
    std::map<std::uint64_t, ReportCell> m_cells;
    std::map<int, HeaderItem> m_columns;
    std::map<int, HeaderItem> m_rows;
    std::vector<CellRange> m_merged;
    bool m_dataPage = false;
    std::uint8_t m_defaultKind = ckNormal;
};

class TcxSpreadSheetBook {
public:
    TcxSpreadSheetBook();
    virtual ~TcxSpreadSheetBook();
    TcxSpreadSheetBook(const TcxSpreadSheetBook&) = delete;
    TcxSpreadSheetBook& operator=(const TcxSpreadSheetBook&) = delete;

    int pageCount() const { return int(m_pages.size()); }
    // A larger count adds pages captioned "Sheet<n>", a smaller one releases
    // pages from the end and activates page 0.
    void setPageCount(int count);
    TcxSSBookSheet& addSheet(const QString& caption = {});
    // Throws UserError "错误的页数。" for an index outside the pages.
    TcxSSBookSheet& sheet(int index);
    const TcxSSBookSheet& sheet(int index) const;
    int sheetIndex(const TcxSSBookSheet* sheet) const;

    int activePage() const { return m_activePage; }
    TcxSSBookSheet& activeSheet() { return sheet(m_activePage); }
    void setActivePage(int index);
    void setSheetHidden(int index);
    bool isSheetVisible(int index) const { return m_visible.at(std::size_t(index)); }

    virtual void deleteSheet(int index);
    void exchangeSheets(int index1, int index2);

    // Veto events (null: allowed).
    std::function<bool(int)> onDeleteSheet;
    std::function<bool(int, int)> onExchangeSheets;
    std::function<bool(int)> onActiveSheetChanging;
    std::function<void(int)> onActiveSheetChange;

    // Reference text of a range: "C5", "A1:B3", with the flag a defined name
    // that covers exactly the range, or "A1 x B3".
    QString rangeReference(int page, const CellRange& range, bool useNames) const;
    static QString columnLetters(int col);

    // The read-only rule of the report cells.
    bool isCellReadOnly(const TcxSSBookSheet& sheet, int col, int row) const;

    // Empties the book to one page "Sheet1" with default settings.
    void clear();
    // Releases every page (the file reader adds them again).
    void removeAllPages();

    QString propertyListText;
    QString cellListText;
    // The custom records of the report file: 0x9001 property list, 0x9002 key list.
    void setCustomRecordText(int recordNumber, const QString& text);

    std::array<std::uint32_t, 56> palette{}; // 0x00RRGGBB
    static const std::array<std::uint32_t, 56>& defaultPalette();
    int nearestPaletteIndex(std::uint32_t rgb) const;

    StyleRef defaultStyle() const { return m_defaultStyle; }
    void setDefaultStyle(StyleRef style) { m_defaultStyle = std::move(style); }
    // The cell's style, the default style when it has none.
    const CellStyle& styleOf(const ReportCell& cell) const { return cell.style ? *cell.style : *m_defaultStyle; }
    // A style equal to the given one but with another font colour, shared by
    // every cell that asks for the same pair.
    StyleRef recoloured(const StyleRef& base, int colorIndex);
    // The same for a solid fill of a palette colour.
    StyleRef filled(const StyleRef& base, int colorIndex);

    std::vector<DefinedName> names;
    bool isProtected = false;
    bool readOnly = false;
    bool excelProtectionStyle = false;
    bool loading = false;
    int formulaColorIndex = 0;
    int keyColorIndex = 2;
    void setFormulaConfig(QChar ch);

    void beginUpdate() { ++m_updateLock; }
    void endUpdate()
    {
        if (m_updateLock > 0)
            --m_updateLock;
    }
    bool updating() const { return m_updateLock > 0; }

protected:
    std::vector<std::unique_ptr<TcxSSBookSheet>> m_pages;

private:
    std::vector<bool> m_visible;
    int m_activePage = 0;
    int m_updateLock = 0;
    QChar m_formulaConfig = QLatin1Char('=');
    StyleRef m_defaultStyle;
    // Keyed by the base style, which the entry keeps alive.
    std::map<std::pair<const CellStyle*, int>, std::pair<StyleRef, StyleRef>> m_recoloured;
};

} // namespace ledra::report
