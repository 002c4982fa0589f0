#pragma once

// A report window: one workbook shown page by page with its tabs, its file
// name, the format-unlocked flag, editing with undo and redo on the format
// page, the passwords and saving. The main window holds one per open
// report and sends it its menu commands.

#include "report/engine/workbook/ReportEditing.h"
#include "report/engine/workbook/ReportPasswords.h"
#include "report/engine/workbook/SheetBook.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTabBar;
class QTableView;

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

class SheetTableModel;
class TReportLedger;

// How a report window asks (the main window's, which tests replace).
struct ReportQuestions {
    std::function<std::optional<QString>(ReportPassword kind, const QString& fileName)> enterPassword;
    std::function<std::optional<QString>(ReportPassword kind, bool hasPassword)> newPassword;
    std::function<QString(const QString& reference, const QString& formula)> formulaEditor;
    // The name to save an unnamed report under (empty: cancelled).
    std::function<QString()> saveName;
    // "单元格格式": the changes to the selection, shown from its top-left
    // cell's style (none: cancelled).
    std::function<std::optional<CellStyleChanges>(const CellStyle& current)> cellFormat;
};

// The chosen name with the extension (".exl") in place of any other.
QString WithExtension(const QString& fileName, const QString& extension);
// The name a report is saved under from the save dialogs: its extension
// ".exl" unless it names a spreadsheet form (".xls", ".xlsx").
QString ReportFileName(const QString& chosen);

class TfmChildForm : public QWidget {
public:
    TfmChildForm(TReportLedger* ledger, const QDate& loginDate, const ReportQuestions& questions, QWidget* parent = nullptr);
    ~TfmChildForm() override;

    TlcSheetBook& book() { return *m_book; }
    const QString& fileName() const { return m_fileName; }
    // Loads a report file with the password checks: the file password
    // first, then the format password at once for a report without data
    // pages; one with data pages opens on page 1 and asks when the user
    // turns to the format page, once per window. False when it cannot be
    // read (UserError) or a password was refused.
    bool load(const QString& fileName);
    // A template: loaded without a file name, history and page counter clear.
    void loadTemplate(const QString& path);
    // The report file named on the command line (the client hands over a
    // template's path): loaded with the password checks as load() does, then
    // kept without a file name, history and page counter clear, so that saving
    // asks for a name and the file stays as it is. False: a password refused.
    bool loadFromCommandLine(const QString& path);

    bool formatUnlocked() const { return m_formatUnlocked; }
    // True while a cell's editor is open.
    bool editing() const { return m_editing; }
    // Shows the page; false when the format password was refused.
    bool turnToPage(int page);
    // The data page of a period (PreparePeriodPage) with its tab, shown;
    // 0 (nothing added) for a report without a month key.
    int showPeriodPage(int year, int month);

    // Editing: the selection of the shown page, the commands of the Edit
    // and Format menus (the format page's steps undo and redo).
    CellRange selection() const;
    void select(const CellRange& range);
    void typeText(int col, int row, const QString& text);
    void undo(int steps = 1);
    void redo(int steps = 1);
    void clearSelection();
    // The clipboard: the selection's texts; cut clears them (a step);
    // paste writes from the selection's top-left cell (a step).
    void copySelection();
    void cutSelection();
    void paste();
    void mergeSelection(bool merge);
    void boldSelection(bool bold);
    // The formatting toolbar: style changes and border presets on the
    // selection of the format page.
    void applyStyle(const CellStyleChanges& changes);
    void applyBorder(int preset);
    // "单元格格式(&R)...": the cell format dialog on the selection, one step.
    void formatCells();
    void insertRows();
    // Asks "您是否要删除 %s %s？" first.
    void deleteRows();
    // The editing dialogs' commands: rows and pages inserted by a count,
    // the row height and column width of the selection, the data page's
    // caption, the report keys (mode 0 define, 1 remove, 2 values) and
    // the formula list.
    void insertRowsByCount();
    void insertPages();
    void insertColumnsByCount();
    // "插入单元格..." / "删除单元格...": the cells dialog's mode.
    void modifyCells(bool insert);
    // Ask "您是否要删除 %s %s？" first; the last data page stays.
    void deleteColumns();
    void deletePage();
    void setRowHeightOrWidth(int kind);
    void setPageCaption();
    // A double click on a data page's tab: its caption edited in place.
    void renameTabInPlace(int page);
    void editKeys(int mode);
    void showFormulaList();
    // "编辑公式(&F)...": the current cell's formula through the formula
    // definition dialog, as one step.
    void editFormula();

    // "分页预览": the printed pages' boundaries on every page.
    void setPageView(bool on);
    bool pageView() const { return m_book->ShowPage(); }

    // Saving: the report file (".exl") or the plain spreadsheet forms
    // (".xls" without keys, formulas or passwords; ".xlsx"), by the name's
    // ending. False (after the message) when it cannot be written.
    bool saveAs(const QString& fileName);
    void setFilePassword(); // "文件口令(&R)..."
    void lockFormat();      // "格式加锁(&L)..."
    void unlockFormat();    // "格式解锁(&U)..."

    // After a change of page, content or history (the main window's
    // commands follow).
    std::function<void()> changed;
    // The page popup at a position of the window (right button or the
    // context-menu key), shown by the main window.
    std::function<void(const QPoint& globalPos)> popup;
    // After the current cell moved (the main window's cell bar follows).
    std::function<void()> selectionMoved;
    // The book was changed and is shown again.
    void edited();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(int page);
    void rebuildTabs();
    bool passwordEntered(ReportPassword kind, const TlcCustomSheetBook& book, const QString& fileName);
    void notify();

    ReportQuestions m_questions;
    std::unique_ptr<TlcSheetBook> m_book;
    SheetTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QTabBar* m_tabs = nullptr;
    QString m_fileName;
    bool m_formatUnlocked = true;
    bool m_editing = false;
};

} // namespace ledra::report
