#pragma once

#include "report/engine/workbook/ReportPasswords.h"
#include "report/engine/workbook/SheetBook.h"

#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QTabBar;
class QTableView;

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

class SheetTableModel;
class ClientLedger;

// The report program's main window until the report windows come: one
// workbook opened from a file, computed and shown read-only page by page.
class TfmReportMain : public QMainWindow {
public:
    TfmReportMain(client::TdmClient& dm, QWidget* parent = nullptr);
    ~TfmReportMain() override;

    // Opens a report file; false (after the message unless quiet) when it can't be read.
    bool openBook(const QString& fileName, bool quiet = false);
    void UpdateStatusBar();
    // The message of an error no code caught: "错误: %s ", and the program goes on.
    void ShowAppError(const QString& message);
    void setLoginAgain(std::function<bool()> login) { m_loginAgain = std::move(login); }

    TlcSheetBook& book() { return *m_book; }
    const QString& fileName() const { return m_fileName; }

    // Passwords. Opening asks the file password, then the format password
    // at once for a report without data pages; a report with data pages
    // opens on page 1 and asks when the user turns to the format page, once
    // per window (the format-unlocked flag).
    bool formatUnlocked() const { return m_formatUnlocked; }
    // Shows the page; false when the format password was refused.
    bool turnToPage(int page);
    // Editing: the selection of the shown page, the commands of the Edit
    // and Format menus (the format page's steps undo and redo).
    CellRange selection() const;
    void select(const CellRange& range);
    void typeText(int col, int row, const QString& text);
    void undo(int steps = 1);
    void redo(int steps = 1);
    void clearSelection();
    void mergeSelection(bool merge);
    void boldSelection(bool bold);
    void insertRows();
    // "编辑公式(&F)...": the current cell's formula through the formula
    // definition dialog (formulaEditor, which tests replace), as one step.
    void editFormula();
    std::function<QString(const QString& reference, const QString& formula)> formulaEditor;
    // Asks "您是否要删除 %s %s？" first.
    void deleteRows();

    // Saving: the report file (".exl") or the plain spreadsheet forms
    // (".xls" without keys, formulas or passwords; ".xlsx"), by the name's
    // ending. False (after the message) when it cannot be written.
    bool saveAs(const QString& fileName);

    void setFilePassword(); // "文件口令(&R)..."
    void lockFormat();      // "格式加锁(&L)..."
    void unlockFormat();    // "格式解锁(&U)..."
    // How the window asks (tests replace them): the entered password and
    // the new password, nothing on Cancel.
    std::function<std::optional<QString>(ReportPassword kind, const QString& fileName)> enterPassword;
    std::function<std::optional<QString>(ReportPassword kind, bool hasPassword)> newPassword;

private:
    void showPage(int page);
    void rebuildTabs();
    void openFromDialog();
    void calculate(bool allPages);
    bool passwordEntered(ReportPassword kind, const TlcCustomSheetBook& book, const QString& fileName);
    void updateCommands();
    void edited();

    client::TdmClient& m_dm;
    std::unique_ptr<ClientLedger> m_ledger; // the books the accounting functions read
    std::unique_ptr<TlcSheetBook> m_book;
    SheetTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QTabBar* m_tabs = nullptr;
    QLabel* m_panels[5] = {};
    std::function<bool()> m_loginAgain;
    QString m_fileName;
    bool m_formatUnlocked = false;
    QAction* m_lockFormat = nullptr;
    QList<QAction*> m_formatOnly; // enabled while the format page shows
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_unlockFormat = nullptr;
};

} // namespace ledra::report
