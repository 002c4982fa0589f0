#pragma once

// The report program's main window: an MDI frame with one report window
// (TfmChildForm) per open report; its File, Edit, Format and Data commands
// act on the active report window. The template commands open templates
// of the account set's industry.

#include "report/program/ui/TfmChildForm.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QToolBar;
class QValidator;

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

class ClientLedger;
class TemplateLibrary;
struct ReportArguments;
struct StartupUi;

class TfmReportMain : public QMainWindow {
public:
    TfmReportMain(client::TdmClient& dm, QWidget* parent = nullptr);
    ~TfmReportMain() override;

    // A new empty report window ("新建(&N)").
    TfmChildForm* NewReport();
    // Opens a report file in a new report window with the password checks;
    // false (after the message unless quiet, none for a refused password)
    // when it can't be read.
    bool openBook(const QString& fileName, bool quiet = false);
    // The report file the client names on the command line: opened in a new
    // window (loadFromCommandLine; a load error shows "打开报表模板文件 %s
    // 出错…" and leaves the empty window, a refused password closes it); a
    // missing file shows "不能打开报表文件 %s …" and the reduced window. The
    // main window's caption names the file in both cases.
    bool openFromCommandLine(const QString& fileName);
    // Started by the client with its ten values: connects and logs in with
    // them (connectFromArguments; a failure has shown its message) and opens
    // value 10 (openClientFile).
    void startFromClient(const ReportArguments& args, const StartupUi& ui);
    // The client's report file: opened as openFromCommandLine does and,
    // when connected, computed for the log-in period (computeForLoginPeriod).
    void openClientFile(const QString& fileName);
    // A statement computed for the log-in period with no further step: its
    // data page with the year and month keys of the period, computed and
    // shown in a window filling the frame. A log-in date in no period or a
    // report without a month key is said, and nothing is computed.
    void computeForLoginPeriod(TfmChildForm& report);
    // The active report window (none while no report is open).
    TfmChildForm* activeReport() const;
    QList<TfmChildForm*> reports() const;
    void UpdateStatusBar();
    // The message of an error no code caught: "错误: %s ", and the program goes on.
    void ShowAppError(const QString& message);
    void setLoginAgain(std::function<bool()> login) { m_loginAgain = std::move(login); }

    // Templates: one template in a new report window; every template of the
    // account set's industry ("生成常用报表(&Q)..."; asks first). The
    // template folder is the program's folder unless set.
    bool openTemplate(const QString& industry, const QString& name);
    void buildReports();
    void setTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    QString templateFolder() const;
    // "报表模板(&T)...": the picker (templatePicker, which tests replace),
    // then the chosen template.
    void chooseTemplate();
    std::function<bool(const TemplateLibrary&, QString& industry, QString& name)> templatePicker;

    // How the report windows ask (tests replace them).
    ReportQuestions questions;

    // The history toolbar's lists: the undo (redo) steps' names, newest
    // first, and a last entry "撤消 %d 步" ("重做 %d 步"); entry k undoes
    // (redoes) k steps.
    QStringList stepList(bool redo) const;
    // The cell bar: the selection's reference and its top-left cell's text;
    // a text entered there goes into that cell.
    QString cellBarReference() const;
    QLineEdit* cellBarEdit() const { return m_cellText; }
    void syncCellBar();
    // The full form while a report is open, the reduced one (the kept
    // commands: new, open, log-in, exit and the template commands) else.
    void SetFullUI(bool show);
    bool fullUI() const { return m_full; }
    void runSteps(bool redo, int entry);
    // "另存为Excel格式...": the active report as a plain spreadsheet under the
    // chosen name with the extension ".xls" (replacing any other); the window keeps its
    // file name.
    bool saveAsExcel(const QString& chosenName);
    // The Window menu's list of report windows (refilled as the menu opens).
    void fillWindowList();
    QList<QAction*> windowListEntries() const;
    QMenu* windowMenu() const { return m_windowMenu; }
    void tileReports(bool horizontal);
    void arrangeMinimized();
    // "计算器" (F9): the program's calculator, brought to the front when it
    // is already open.
    void RunCalculator();
    QWidget* calculator() const { return m_calculator; }

protected:
    // Every report window's close question first; a Cancel keeps the
    // program running.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbars();
    void syncToolbar(const TlcSheetBook& book, const ReportCell* cell);
    void showBars();
    // "打印预览(&V)", "打印(&P)" (with the print dialog) and the toolbar's
    // "打印" (without it) on the active page; an error is shown.
    enum class Printing { Preview, Dialog, Direct };
    void printActivePage(Printing how);
    // Makes the report window an MDI child and activates it.
    TfmChildForm* adopt(TfmChildForm* report);
    void openFromDialog();
    void calculate(bool allPages);
    void updateCommands();
    template <typename F> void onReport(F f);
    void formatOnlyAction(QAction* a) { m_formatOnly << a; }

    client::TdmClient& m_dm;
    std::unique_ptr<ClientLedger> m_ledger; // the books the accounting functions read
    QMdiArea* m_area = nullptr;
    QLabel* m_panels[5] = {};
    std::function<bool()> m_loginAgain;
    QString m_templateFolder;
    QList<QAction*> m_formatOnly;   // enabled while a format page shows
    QList<QAction*> m_withReport;   // enabled while a report is open
    QList<QAction*> m_dataOnly;     // enabled while a data page shows
    QAction* m_enterKeys = nullptr; // on a data page of a report with keys
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_unlockFormat = nullptr;
    // The File and Edit commands the standard toolbar shows as well.
    QAction* m_save = nullptr;
    QAction* m_preview = nullptr;
    QAction* m_print = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_merge = nullptr;
    QAction* m_split = nullptr;
    // The formatting toolbar: left, centre, right, top, middle, bottom;
    // bold, italic, underline, strike-out; the font boxes.
    QAction* m_alignButtons[6] = {};
    QAction* m_fontStyleButtons[4] = {};
    QFontComboBox* m_fontName = nullptr;
    QComboBox* m_fontSize = nullptr;
    // Hidden in the reduced form of the window (no report open).
    QList<QAction*> m_fullOnly;
    QToolBar* m_standardBar = nullptr;
    QToolBar* m_formatBar = nullptr;
    QToolBar* m_historyBar = nullptr;
    QToolBar* m_cellBar = nullptr;
    // The Tools menu's switches of the toolbars and the page view.
    QAction* m_showToolBar = nullptr;
    QAction* m_showFormatBar = nullptr;
    QAction* m_pageView = nullptr;
    QPointer<QWidget> m_calculator;
    QMenu* m_popup = nullptr; // the page popup
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowEntries; // the window list's separator and entries
    QLabel* m_cellReference = nullptr;
    QLineEdit* m_cellText = nullptr;
    QValidator* m_digitsOnly = nullptr; // the cell bar on a data page's input cell
    bool m_full = true;
};

} // namespace ledra::report
