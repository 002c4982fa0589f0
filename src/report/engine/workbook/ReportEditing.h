#pragma once

// The editing and formatting commands of the format page, each one named
// step of the book's history, which undoes and redoes them (the history
// keeps the page's content before and after each step). Data pages are
// filled by typing and computing and keep no history.

#include "report/engine/book/SpreadSheetBook.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace ledra::report {

class TlcCustomSheetBook;

class TReportHistory {
public:
    explicit TReportHistory(TlcCustomSheetBook& book)
        : m_book(book)
    {
    }
    // Runs the change on the format page as one step; a change that
    // changes nothing adds no step. A change that throws leaves the page
    // as it was.
    void Do(const QString& name, const std::function<void(TcxSSBookSheet& page)>& change);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // The steps' names, newest first.
    QStringList UndoNames() const;
    QStringList RedoNames() const;
    void Undo(int steps = 1);
    void Redo(int steps = 1);
    void Clear();

private:
    struct Step {
        QString name;
        SheetContent before, after;
    };
    TlcCustomSheetBook& m_book;
    std::vector<Step> m_undo, m_redo;
};

// What ApplyCellStyle and FormatCells change; an item left empty stays as it is.
struct CellStyleChanges {
    std::optional<int> hAlign, vAlign; // CellStyle's codes
    std::optional<QString> fontName;
    std::optional<int> fontSize;
    std::optional<bool> bold, italic, underline, strikeOut;
    std::optional<bool> wordWrap, locked;
    // The edge line style (CellEdge's codes, 0 no line) of the range's
    // outline and of the lines between its cells.
    std::optional<int> outline, inner;
    bool operator==(const CellStyleChanges&) const = default;
};

// The commands (range: the selection of the format page).
void SetCellText(TReportHistory& h, int col, int row, const QString& text);                      // "输入"
void ClearCells(TReportHistory& h, const CellRange& range);                                      // "清除": texts, styles kept
void ApplyCellStyle(TReportHistory& h, const CellRange& range, const CellStyleChanges& changes); // "设置格式"
void FormatCells(TReportHistory& h, const CellRange& range, const CellStyleChanges& changes);    // "单元格格式" (the dialog)
void MergeCells(TReportHistory& h, const CellRange& range, bool merge);                          // "合并单元格" / "拆分单元格"
// Entire rows or columns of the selection inserted before it or deleted.
void InsertRows(TReportHistory& h, const CellRange& range);    // "插入行"
void DeleteRows(TReportHistory& h, const CellRange& range);    // "删除行"
void InsertColumns(TReportHistory& h, const CellRange& range); // "插入列"
void DeleteColumns(TReportHistory& h, const CellRange& range); // "删除列"
// Cells inserted or deleted by mode: 0 shifting along the row (the
// selection's rows only), 1 along the column (its columns only), 2 entire
// columns, 3 entire rows: "插入单元格" / "删除单元格".
void InsertCells(TReportHistory& h, const CellRange& range, int mode);
void DeleteCells(TReportHistory& h, const CellRange& range, int mode);
void SetRowHeight(TReportHistory& h, const CellRange& range, int height);  // "行高"
void SetColumnWidth(TReportHistory& h, const CellRange& range, int width); // "列宽"
// The two forms copying puts on the clipboard (a data page copies
// nothing). The text form: the selection's shown texts, a tab between
// cells, "\r\n" after each row; for other programs.
QString CopyCells(const TcxSSBookSheet& page, const CellRange& range);
// The book's own form (kBookClipboardFormat): the range, its merged areas
// and an entry per cell, column by column (style, value, text, display
// text, kind, key code). A key cell keeps its place with an empty entry and
// an empty text, so that its content is in neither form and the cells after
// it paste where they were.
QByteArray CopyCellsForm(const TcxSSBookSheet& page, const CellRange& range);
// The clipboard format name of the book's own form ("ExpressSpreadSheet 1.0",
// registered under that name on Windows).
inline constexpr char kBookClipboardFormat[] = "application/x-qt-windows-mime;value=\"ExpressSpreadSheet 1.0\"";

// Pasting at a cell: "粘贴". Nothing is pasted when the cell is read-only;
// read-only target cells are skipped. The text form fills the texts cell by
// cell; the book's own form places the copied cells with their styles,
// kinds, key codes and display texts, and their merged areas.
enum class PasteOutcome { Pasted, Refused, OverMergedArea };
PasteOutcome PasteCells(TReportHistory& h, int col, int row, const QString& text);
// OverMergedArea (nothing pasted): the copied range would cover a merged
// area of the target ("合并单元格不能复制格式。"); Refused: not the book's form
// or a read-only target.
PasteOutcome PasteCellsForm(TReportHistory& h, int col, int row, const QByteArray& form);
// Presets 0..11 of the border drop-down.
void ApplyBorderPreset(TReportHistory& h, const CellRange& range, int preset); // "设置边框"

} // namespace ledra::report
