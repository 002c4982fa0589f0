/*
 * Builds the main window of the report program and carries out its commands. Menu, toolbar and
 * popup actions go through onReport or a method of the window to the active report, and
 * updateCommands then sets again what is enabled, checked and shown. Reports live as MDI
 * sub-windows: adopt puts a report into one and hooks up its callbacks, while openBook,
 * openTemplate and the start from the client differ in how the report gets its content. The action
 * lists filled during construction hold two separate things, the page or report a command needs
 * and whether it belongs to the full form. Page 0 of a book is the format page and the pages from
 * 1 on are data pages, and many of the conditions rest on that.
 */
#include "report/program/ui/TfmReportMain.h"

#include "common/error/UserError.h"
#include "report/program/ClientLedger.h"
#include "report/program/ReportStartup.h"
#include "report/program/TemplateLibrary.h"
#include "report/program/ui/CellFormatDialog.h"
#include "report/program/ui/FormulaDialogs.h"
#include "report/program/ui/PageSetupDialog.h"
#include "report/program/ui/PasswordDialogs.h"
#include "report/program/ui/ReportPrinter.h"
#include "forms/help/Help.h"
#include "modules/desktop/TfrmCalc.h"
#include "report/program/ui/TemplateDialogs.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSignalBlocker>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QStatusBar>

namespace ledra::report {

namespace {

// Title of the message boxes raised here.
const QString kCaption = QStringLiteral("提示");

// The progress window of a page calculation.
class TfmProgressor : public ProgressSink {
public:
    // The range starts at 0 to 100 and is replaced by SetMax. The empty second text leaves the
    // dialog without a cancel caption.
    explicit TfmProgressor(QWidget* parent)
        : m_dialog(QStringLiteral("系统正在处理中，请等待..."), QString(), 0, 100, parent)
    {
        // A window modal progress dialog handles pending events whenever its value is set, so the
        // screen stays alive during the calculation. That is also why calculate disables the main
        // window meanwhile.
        m_dialog.setWindowModality(Qt::WindowModal);
        // A calculation expected to end within 300 milliseconds shows no window.
        m_dialog.setMinimumDuration(300);
        // There is no way to stop a calculation halfway, so no button is offered.
        m_dialog.setCancelButton(nullptr);
    }
    void Start(const QString& text) override
    {
        m_dialog.setLabelText(text);
        // The calculation runs in this same thread, so the new text would not be painted before
        // the next event handling without this call.
        QApplication::processEvents();
    }
    void SetMax(int n) override
    {
        // At least 1 is kept as the maximum: a range from 0 to 0 would turn the bar into an
        // endless busy display.
        if (n != m_dialog.maximum())
            m_dialog.setMaximum(std::max(n, 1));
    }
    void SetPosition(int n) override
    {
        // Repeated positions, positions below 1 and positions beyond the maximum are dropped. With
        // a maximum of 250 the step below is 2, so 2, 4 and 6 are shown and 3 is not; with a
        // maximum of 40 the quotient is 0, is raised to 1, and each position shows. The maximum
        // itself passes even when it is no multiple of the step.
        if (n == m_dialog.value() || n <= 0 || n > m_dialog.maximum())
            return;
        // Every cell would repaint the window: a step of one per cent is enough.
        if (n % std::max(1, m_dialog.maximum() / 100) == 0 || n == m_dialog.maximum())
            m_dialog.setValue(n);
    }
    void Finish() override
    {
        // Fills the bar first, so that it ends complete even when the last position reported was
        // lower.
        m_dialog.setValue(m_dialog.maximum());
        m_dialog.hide();
    }

private:
    // Owned by value: the window goes away with the progressor, which calculate keeps on its
    // stack.
    QProgressDialog m_dialog;
};

} // namespace

// The order of the steps matters. The question functions come first because reports are created
// with them, the menus come before the toolbars that reuse their actions, and the Tools menu comes
// after the toolbars that its switches act on. The client module is held by reference and has to
// outlive the window; the ledger made from it is shared by the reports.
TfmReportMain::TfmReportMain(client::TdmClient& dm, QWidget* parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_ledger(std::make_unique<ClientLedger>(dm))
{
    setWindowTitle(QApplication::applicationDisplayName());
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    // The enabled commands depend on which report is in front, so a change of the active
    // sub-window has to refresh them.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { updateCommands(); });
    // Report windows get this set of functions when they are created and put their questions to
    // the user through it. The dialogs therefore have the main window as parent.
    questions.enterPassword = [this](ReportPassword kind, const QString& file) { return EnterPasswordDialog(this, kind, file); };
    questions.newPassword = [this](ReportPassword kind, bool has) { return SetPasswordDialog(this, kind, has); };
    // The editor needs the book of the report in front; with no report open the answer is an empty
    // formula text.
    questions.formulaEditor = [this](const QString& reference, const QString& formula) {
        TfmChildForm* report = activeReport();
        return report ? EditCellFormula(report->book(), m_dm, reference, formula, this) : QString();
    };
    // Kept as a replaceable function; chooseTemplate calls it and takes false as a cancelled
    // choice.
    templatePicker = [this](const TemplateLibrary& library, QString& industry, QString& name) {
        return SelectTemplate(library, industry, name, this);
    };
    // No value means that the dialog was cancelled, which is different from an accepted dialog
    // without changes.
    questions.cellFormat = [this](const CellStyle& current) -> std::optional<CellStyleChanges> {
        TfmFormatCells dialog(current, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.result();
    };
    // A cancelled file dialog returns an empty name, and the save command below takes that as a
    // reason to stop.
    questions.saveName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("保存报表"), QString(), QStringLiteral("报表文件 (*.exl)"));
    };
    // Enabled while a report is open; hidden in the reduced form.
    auto withReport = [this](QAction* a) {
        // The two lists answer different questions: updateCommands enables the actions of the
        // first, SetFullUI shows or hides those of the second. The action is handed back so that
        // the helper can be wrapped around addAction.
        m_withReport << a;
        m_fullOnly << a;
        return a;
    };
    // Enabled while a data page shows.
    auto dataOnly = [this](QAction* a) {
        m_dataOnly << a;
        m_fullOnly << a;
        return a;
    };
    // Enabled while the format page, page 0, shows. A command that changes rows, columns, formulas
    // or key definitions belongs here.
    auto formatOnly = [this](QAction* a) {
        m_formatOnly << a;
        m_fullOnly << a;
        return a;
    };

    // New and Open are in none of the lists, so they remain available in the reduced form, where
    // no report is open yet.
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("新建(&N)"), QKeySequence::New, this, [this] { NewReport(); });
    file->addAction(QStringLiteral("打开(&O)..."), QKeySequence::Open, this, [this] { openFromDialog(); });
    withReport(file->addAction(QStringLiteral("关闭(&C)"), this, [this] { m_area->closeActiveSubWindow(); }));
    withReport(file->addAction(QStringLiteral("文件口令(&R)..."), QKeySequence(Qt::CTRL | Qt::Key_R), this,
                               [this] { onReport([](TfmChildForm& r) { r.setFilePassword(); }); }));
    file->addSeparator();
    // A report that already has a file name is saved under it without a question. A new report
    // asks for a name first, and an empty answer leaves it unsaved.
    m_save = file->addAction(QStringLiteral("保存(&S)"), QKeySequence::Save, this, [this] {
        onReport([this](TfmChildForm& r) {
            const QString name = r.fileName().isEmpty() ? questions.saveName() : r.fileName();
            if (!name.isEmpty())
                r.saveAs(WithExtension(name, QStringLiteral(".exl")));
        });
    });
    // The object names give the actions a fixed key for lookup that does not depend on the
    // caption.
    m_save->setObjectName(QStringLiteral("actSave"));
    m_fullOnly << m_save;
    withReport(file->addAction(QStringLiteral("另存为(&A)..."), this, [this] {
        onReport([this](TfmChildForm& r) {
            const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"), QString(),
                                                              QStringLiteral("报表文件 (*.exl);;Excel 97-2003 (*.xls);;Excel (*.xlsx)"));
            if (!name.isEmpty())
                r.saveAs(ReportFileName(name));
        });
    }));
    withReport(file->addAction(QStringLiteral("另存为Excel格式..."), this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("另存为Excel格式"), QString(),
                                                          QStringLiteral("Excel 97-2003 (*.xls)"));
        if (!name.isEmpty())
            saveAsExcel(name);
    }));
    file->addSeparator();
    withReport(file->addAction(QStringLiteral("打印设置(&T)"), this,
                               [this] { onReport([this](TfmChildForm& r) { EditPrintOptions(r.book(), this); }); }));
    withReport(file->addAction(QStringLiteral("页面设置(&U)"), this,
                               [this] { onReport([this](TfmChildForm& r) { EditPageSetup(r.book(), this); }); }));
    // Kept in a member because the standard toolbar shows this same action; its enabled state then
    // needs to be set once for both places.
    m_preview = withReport(file->addAction(QStringLiteral("打印预览(&V)"), this, [this] { printActivePage(Printing::Preview); }));
    m_print = withReport(
        file->addAction(QStringLiteral("打印(&P)"), QKeySequence::Print, this, [this] { printActivePage(Printing::Dialog); }));
    file->addSeparator();
    // The log-in function may be unset, hence the first test. The status bar is read again only
    // after a successful log-in, since the account set, the dates and the operator may then be
    // different.
    file->addAction(QStringLiteral("重新登录"), this, [this] {
        if (m_loginAgain && m_loginAgain())
            UpdateStatusBar();
    });
    file->addAction(QStringLiteral("退出(&Q)"), QKeySequence(Qt::ALT | Qt::Key_X), this, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    // Undo and redo are in none of the lists: updateCommands sets them singly, because they also
    // depend on the history and on whether a cell editor is open.
    m_undo = edit->addAction(QStringLiteral("撤消(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), this,
                             [this] { onReport([](TfmChildForm& r) { r.undo(); }); });
    m_redo = edit->addAction(QStringLiteral("重做(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y), this,
                             [this] { onReport([](TfmChildForm& r) { r.redo(); }); });
    m_undo->setObjectName(QStringLiteral("actUndo"));
    m_redo->setObjectName(QStringLiteral("actRedo"));
    edit->addSeparator();
    // Cut and paste change cells and are tied to the format page, while copy works on whichever
    // page shows.
    m_cut = formatOnly(edit->addAction(QStringLiteral("剪切(&X)"), QKeySequence::Cut, this,
                                       [this] { onReport([](TfmChildForm& r) { r.cutSelection(); }); }));
    m_copy = withReport(edit->addAction(QStringLiteral("复制(&C)"), QKeySequence::Copy, this,
                                        [this] { onReport([](TfmChildForm& r) { r.copySelection(); }); }));
    m_paste = formatOnly(
        edit->addAction(QStringLiteral("粘贴(&V)"), QKeySequence::Paste, this, [this] { onReport([](TfmChildForm& r) { r.paste(); }); }));
    formatOnly(edit->addAction(QStringLiteral("清除(&D)"), this, [this] { onReport([](TfmChildForm& r) { r.clearSelection(); }); }));
    QMenu* insert = edit->addMenu(QStringLiteral("插入(&I)"));
    formatOnly(insert->addAction(QStringLiteral("行(&R)..."), this, [this] { onReport([](TfmChildForm& r) { r.insertRowsByCount(); }); }));
    formatOnly(
        insert->addAction(QStringLiteral("列(&C)..."), this, [this] { onReport([](TfmChildForm& r) { r.insertColumnsByCount(); }); }));
    withReport(insert->addAction(QStringLiteral("页(&P)..."), this, [this] { onReport([](TfmChildForm& r) { r.insertPages(); }); }));
    QMenu* remove = edit->addMenu(QStringLiteral("删除(&E)"));
    formatOnly(remove->addAction(QStringLiteral("行(&R)"), this, [this] { onReport([](TfmChildForm& r) { r.deleteRows(); }); }));
    formatOnly(remove->addAction(QStringLiteral("列(&C)"), this, [this] { onReport([](TfmChildForm& r) { r.deleteColumns(); }); }));
    withReport(remove->addAction(QStringLiteral("页(&P)"), this, [this] { onReport([](TfmChildForm& r) { r.deletePage(); }); }));
    dataOnly(edit->addAction(QStringLiteral("页标题(&T)..."), this, [this] { onReport([](TfmChildForm& r) { r.setPageCaption(); }); }));

    // Hiding the menu's own action takes the whole Edit menu off the menu bar in the reduced form.
    m_fullOnly << edit->menuAction();
    QMenu* format = menuBar()->addMenu(QStringLiteral("格式(&O)"));
    // The argument picks the dimension: 0 for the row height here, 1 for the column width in the
    // next entry.
    formatOnly(
        format->addAction(QStringLiteral("行高(&H)..."), this, [this] { onReport([](TfmChildForm& r) { r.setRowHeightOrWidth(0); }); }));
    formatOnly(
        format->addAction(QStringLiteral("列宽(&W)..."), this, [this] { onReport([](TfmChildForm& r) { r.setRowHeightOrWidth(1); }); }));
    formatOnly(format->addAction(QStringLiteral("单元格格式(&R)..."), this, [this] {
        onReport([](TfmChildForm& r) { r.formatCells(); });
    }))->setObjectName(QStringLiteral("actFormatCells"));
    format->addSeparator();
    // One method serves both directions: true merges the selected cells, false splits them again.
    // Both actions are kept for the format toolbar.
    m_merge = formatOnly(
        format->addAction(QStringLiteral("合并单元格(&M)"), this, [this] { onReport([](TfmChildForm& r) { r.mergeSelection(true); }); }));
    m_split = formatOnly(
        format->addAction(QStringLiteral("拆分单元格(&S)"), this, [this] { onReport([](TfmChildForm& r) { r.mergeSelection(false); }); }));
    formatOnly(format->addAction(QStringLiteral("粗体"), this, [this] { onReport([](TfmChildForm& r) { r.boldSelection(true); }); }));
    format->addSeparator();
    QMenu* protect = format->addMenu(QStringLiteral("保护(&D)"));
    m_fullOnly << protect->menuAction();
    formatOnly(protect->addAction(QStringLiteral("格式加锁(&L)..."), this, [this] { onReport([](TfmChildForm& r) { r.lockFormat(); }); }));
    // Not wrapped in formatOnly, because being on the format page is not enough: updateCommands
    // also wants a format password to be set.
    m_unlockFormat = protect->addAction(QStringLiteral("格式解锁(&U)..."), this,
                                        [this] { onReport([](TfmChildForm& r) { r.unlockFormat(); }); });
    format->addSeparator();
    // The template commands need no open report and stay in the reduced form. For that reason the
    // Format menu is not hidden as a whole, unlike Edit and Data.
    format->addAction(QStringLiteral("自定义模板(&C)..."), this, [this] {
        // The library is made anew for each use, so it looks at the folder that templateFolder
        // gives at that moment.
        TemplateLibrary library(templateFolder());
        TfmlcTempCustom(library, this).exec();
    });
    format->addAction(QStringLiteral("生成常用报表(&Q)..."), this, [this] { buildReports(); });
    format->addAction(QStringLiteral("报表模板(&T)..."), this, [this] { chooseTemplate(); });

    QMenu* data = menuBar()->addMenu(QStringLiteral("数据(&D)"));
    QMenu* keys = data->addMenu(QStringLiteral("关键字"));
    // The number passed to editKeys chooses the task: 0 sets the keys and 1 cancels them, both on
    // the format page, and 2 enters their values.
    formatOnly(keys->addAction(QStringLiteral("设置(&S)..."), this, [this] { onReport([](TfmChildForm& r) { r.editKeys(0); }); }));
    // withReport alone would enable this on the format page as well; updateCommands narrows it
    // afterwards to a data page of a book that has keys.
    m_enterKeys = withReport(
        keys->addAction(QStringLiteral("录入(&I)..."), this, [this] { onReport([](TfmChildForm& r) { r.editKeys(2); }); }));
    m_enterKeys->setObjectName(QStringLiteral("actKeyValueSet"));
    formatOnly(keys->addAction(QStringLiteral("取消(&E)..."), this, [this] { onReport([](TfmChildForm& r) { r.editKeys(1); }); }));
    data->addSeparator();
    formatOnly(data->addAction(QStringLiteral("编辑公式(&F)..."), this, [this] { onReport([](TfmChildForm& r) { r.editFormula(); }); }));
    formatOnly(
        data->addAction(QStringLiteral("公式列表(&L)..."), this, [this] { onReport([](TfmChildForm& r) { r.showFormulaList(); }); }));
    data->addSeparator();
    // True calculates the data pages of the whole book, false in the next entry a single page.
    withReport(data->addAction(QStringLiteral("整表重算(&A)"), this, [this] { calculate(true); }));
    dataOnly(data->addAction(QStringLiteral("表页重算(&P)"), QKeySequence(Qt::Key_F8), this, [this] {
        calculate(false);
    }))->setObjectName(QStringLiteral("actCalcCurrentPage"));
    m_fullOnly << data->menuAction();
    // Has to run after the menus above, whose save, print, clipboard, merge and undo actions it
    // puts on the toolbars, and before the switches below, which reach for the finished toolbars.
    buildToolbars();
    QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    // Makes one checkable entry of the Tools menu. The check mark is set before the connection is
    // made, so creating a switch does not run its handler.
    const auto toggle = [this, tools](const char* name, const QString& caption, auto onToggled) {
        QAction* a = tools->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, this, onToggled);
        m_fullOnly << a;
        return a;
    };
    toggle("actShowStatusBar", QStringLiteral("状态栏(&S)"), [this](bool on) { statusBar()->setVisible(on); });
    // The handler ignores the new state and lets showBars read both switches, because the
    // visibility also depends on whether the form is full or reduced.
    m_showToolBar = toggle("actShowToolBar", QStringLiteral("常用工具栏(&C)"), [this](bool) { showBars(); });
    m_showFormatBar = toggle("actShowFormatBar", QStringLiteral("格式工具栏"), [this](bool) { showBars(); });
    QAction* drag = toggle("actDragToolbar", QStringLiteral("拖动工具栏"), [this](bool on) {
        for (QToolBar* bar : {m_standardBar, m_formatBar, m_historyBar})
            bar->setMovable(on);
    });
    // Changing the mark from the initial true to false runs the handler, so the three toolbars
    // must exist by now.
    drag->setChecked(false); // the toolbars stay in place until it is switched on
    tools->addSeparator();
    // The comparison stops a change that only repeats what the report already shows.
    m_pageView = toggle("actPageView", QStringLiteral("分页预览(&P)"), [this](bool on) {
        if (TfmChildForm* report = activeReport(); report && report->pageView() != on)
            report->setPageView(on);
    });
    // No report is open at this point, so the handler has nothing to act on.
    m_pageView->setChecked(false);
    // Added to the second list by hand, since toggle has put it only among the actions of the full
    // form.
    m_withReport << m_pageView;
    tools->addSeparator();
    QAction* calc = tools->addAction(QStringLiteral("计算器"), QKeySequence(Qt::Key_F9), this, [this] { RunCalculator(); });
    calc->setObjectName(QStringLiteral("actCalc"));
    m_windowMenu = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    // The window commands stay in the reduced form, enabled while windows exist.
    auto whileWindows = [this](QAction* a) {
        m_withReport << a;
        return a;
    };
    whileWindows(m_windowMenu->addAction(QStringLiteral("窗口层叠(&A)"), m_area, &QMdiArea::cascadeSubWindows));
    // True stands for windows stacked over the full width, false for windows side by side.
    whileWindows(m_windowMenu->addAction(QStringLiteral("水平排列(&H)"), this, [this] { tileReports(true); }));
    whileWindows(m_windowMenu->addAction(QStringLiteral("垂直排列(&V)"), this, [this] { tileReports(false); }));
    whileWindows(m_windowMenu->addAction(QStringLiteral("全部最小化(&M)"), this, [this] {
        for (QMdiSubWindow* sub : m_area->subWindowList())
            sub->showMinimized();
    }));
    whileWindows(m_windowMenu->addAction(QStringLiteral("窗口重排(&A)"), this, [this] { arrangeMinimized(); }));
    whileWindows(m_windowMenu->addAction(QStringLiteral("关闭窗口(&C)"), m_area, &QMdiArea::closeActiveSubWindow));
    // The list of windows is rebuilt each time the menu opens, so opening and closing reports does
    // not have to keep it up to date.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { fillWindowList(); });
    // Help: the menu stays hidden; F1 opens the program's overview.
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    QAction* helpTopic = help->addAction(QStringLiteral("帮助"), QKeySequence(Qt::Key_F1), this,
                                         [] { forms::ShowHelp(QStringLiteral("功能概述")); });
    helpTopic->setObjectName(QStringLiteral("actHelp"));
    help->addAction(QStringLiteral("如何开始"), this, [] { forms::ShowHelp(QStringLiteral("入门/开始使用")); });
    help->menuAction()->setVisible(false);
    addAction(helpTopic); // its key works while the menu is hidden

    // The page popup: the editing entries of the menus.
    m_popup = new QMenu(this);
    // These are the actions of the Edit menu themselves, so the popup shows them enabled or
    // disabled as updateCommands left them.
    m_popup->addActions({m_cut, m_copy, m_paste});
    m_popup->addAction(QStringLiteral("清除"), this, [this] { onReport([](TfmChildForm& r) { r.clearSelection(); }); });
    m_popup->addAction(QStringLiteral("行高..."), this, [this] { onReport([](TfmChildForm& r) { r.setRowHeightOrWidth(0); }); });
    m_popup->addAction(QStringLiteral("列宽..."), this, [this] { onReport([](TfmChildForm& r) { r.setRowHeightOrWidth(1); }); });
    m_popup->addAction(QStringLiteral("单元格格式..."), this, [this] { onReport([](TfmChildForm& r) { r.formatCells(); }); });
    m_popup->addAction(QStringLiteral("合并单元格"), this, [this] { onReport([](TfmChildForm& r) { r.mergeSelection(true); }); });
    m_popup->addAction(QStringLiteral("拆分单元格"), this, [this] { onReport([](TfmChildForm& r) { r.mergeSelection(false); }); });
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("插入单元格..."), this, [this] { onReport([](TfmChildForm& r) { r.modifyCells(true); }); });
    m_popup->addAction(QStringLiteral("删除单元格..."), this, [this] { onReport([](TfmChildForm& r) { r.modifyCells(false); }); });
    m_popup->addAction(QStringLiteral("插入数据页(&P)..."), this, [this] { onReport([](TfmChildForm& r) { r.insertPages(); }); });
    m_popup->addAction(QStringLiteral("删除数据页"), this, [this] { onReport([](TfmChildForm& r) { r.deletePage(); }); });
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("编辑公式"), this, [this] { onReport([](TfmChildForm& r) { r.editFormula(); }); });
    m_popup->addAction(QStringLiteral("表页重算"), this, [this] { calculate(false); });
    // Taking the pointers by reference fills the member array. The labels stay empty until
    // UpdateStatusBar writes to them by index.
    for (QLabel*& panel : m_panels) {
        panel = new QLabel(this);
        panel->setFixedWidth(200);
        statusBar()->addWidget(panel);
    }
    // Puts the window into its starting state without a report. It uses the actions, the toolbars
    // and the cell bar, so it belongs after the last of them is created.
    updateCommands();
    resize(1000, 700);
}

// Child widgets left alone would be deleted by the base class destructor, which runs after the
// members are gone. By then the ledger that the reports were created with would no longer exist.
TfmReportMain::~TfmReportMain()
{
    // The report windows go before the books' ledger.
    for (QMdiSubWindow* w : m_area->subWindowList())
        delete w;
}

// Builds the cell bar, the standard, format and history toolbars. The pointers it stores are what
// syncCellBar, syncToolbar and showBars work with later.
void TfmReportMain::buildToolbars()
{
    auto* cellBar = new QToolBar(QStringLiteral("单元格"), this);
    m_cellReference = new QLabel(QStringLiteral("A1"), cellBar);
    m_cellReference->setMinimumWidth(60);
    m_cellReference->setFrameShape(QFrame::StyledPanel);
    cellBar->addWidget(m_cellReference);
    cellBar->addWidget(new QLabel(QStringLiteral("单元格文本= "), cellBar));
    m_cellText = new QLineEdit(cellBar);
    cellBar->addWidget(m_cellText);
    // Leaving the line ends the editing too, not only Enter. The modified flag tells a typed text
    // from one that syncCellBar merely showed, so walking through the line does not write to the
    // cell.
    connect(m_cellText, &QLineEdit::editingFinished, this, [this] {
        TfmChildForm* report = activeReport();
        if (!report || !m_cellText->isModified())
            return;
        // With several cells selected the text goes to the top left one, the same cell whose text
        // the line shows.
        const CellRange r = report->selection();
        report->typeText(r.left, r.top, m_cellText->text());
        // Clearing the flag keeps a later loss of focus from writing the same text a second time.
        m_cellText->setModified(false);
    });
    QToolBar* standard = m_standardBar = addToolBar(QStringLiteral("常用工具栏"));
    standard->addAction(QStringLiteral("新建"), this, [this] { NewReport(); });
    standard->addAction(QStringLiteral("打开"), this, [this] { openFromDialog(); });
    // The rest only in the full form: save; preview and print (without
    // the print dialog); cut, copy and paste.
    m_fullOnly << standard->addSeparator();
    standard->addAction(m_save);
    m_fullOnly << standard->addSeparator();
    standard->addAction(m_preview);
    // A separate action from the one in the File menu: it prints at once, where the menu entry
    // opens the print dialog first.
    QAction* printStart = standard->addAction(QStringLiteral("打印"), this, [this] { printActivePage(Printing::Direct); });
    printStart->setObjectName(QStringLiteral("actPrintStart"));
    // It is made without the helpers of the constructor, which are local there, so it is added to
    // both lists by hand.
    m_withReport << printStart;
    m_fullOnly << printStart << standard->addSeparator();
    for (QAction* a : {m_cut, m_copy, m_paste})
        standard->addAction(a);
    QToolBar* formatBar = m_formatBar = addToolBar(QStringLiteral("格式工具栏"));
    m_cellBar = cellBar;
    auto* fontName = m_fontName = new QFontComboBox(formatBar);
    formatBar->addWidget(fontName);
    // A font chosen by the user is applied to the selection. When the box merely follows the
    // selection, syncToolbar blocks this signal.
    connect(fontName, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& f) { onReport([&](TfmChildForm& r) { r.applyStyle(CellStyleChanges{.fontName = f.family()}); }); });
    auto* fontSize = m_fontSize = new QComboBox(formatBar);
    fontName->setObjectName(QStringLiteral("fontNameBox"));
    fontSize->setObjectName(QStringLiteral("fontSizeBox"));
    fontSize->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        fontSize->addItem(QString::number(size));
    // Set before the signal is connected further down, so the starting value is not applied to a
    // report.
    fontSize->setCurrentText(QStringLiteral("9"));
    fontSize->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), fontSize));
    // Enter in either box gives the focus back to the report.
    for (QComboBox* box : {static_cast<QComboBox*>(fontName), fontSize})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (TfmChildForm* report = activeReport())
                report->setFocus();
        });
    formatBar->addWidget(fontSize);
    // The validator lets an empty box through; toInt then fails, whole stays false, and no style
    // is applied.
    connect(fontSize, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        bool whole = false;
        const int size = text.trimmed().toInt(&whole);
        if (whole && size > 0) // a size that is no whole number is ignored
            onReport([&](TfmChildForm& r) { r.applyStyle(CellStyleChanges{.fontSize = size}); });
    });
    // The order is fixed by syncToolbar: places 0 to 2 are the horizontal settings 1 to 3, places
    // 3 to 5 the vertical settings 0 to 2.
    const std::pair<const char*, CellStyleChanges> aligns[] = {
        {"左对齐", {.hAlign = 1}}, {"居中", {.hAlign = 2}},     {"右对齐", {.hAlign = 3}},
        {"上对齐", {.vAlign = 0}}, {"垂直居中", {.vAlign = 1}}, {"下对齐", {.vAlign = 2}},
    };
    // Each group shows the selected cell's alignment.
    auto* across = new QActionGroup(this);
    auto* down = new QActionGroup(this);
    for (int i = 0; i < 6; ++i) {
        const auto& [caption, changes] = aligns[i];
        // The loop entry is captured by copy under the name c, since the array and the reference
        // into it end with this method.
        QAction* a = formatBar->addAction(QString::fromUtf8(caption), this,
                                          [this, c = changes] { onReport([&](TfmChildForm& r) { r.applyStyle(c); }); });
        a->setCheckable(true);
        (i < 3 ? across : down)->addAction(a);
        // The groups are exclusive by default, so checking one of the three horizontal buttons
        // releases the other two and leaves the vertical ones alone.
        m_alignButtons[i] = a;
        formatOnlyAction(a);
    }
    // The order bold, italic, underline, strike-out is repeated in the choice of the field below
    // and in syncToolbar; a new style has to be added at the same place in all three.
    const std::pair<const char*, const char*> styles[] = {{"粗体", "设置单元格字体为粗体"},
                                                          {"斜体", "设置单元格字体为斜体"},
                                                          {"下划线", "单元格字体加下划线"},
                                                          {"删除线", "单元格字体加删除线"}};
    for (int i = 0; i < 4; ++i) {
        QAction* a = m_fontStyleButtons[i] = formatBar->addAction(QString::fromUtf8(styles[i].first));
        a->setToolTip(QString::fromUtf8(styles[i].second));
        a->setCheckable(true);
        // The signal carries the state after the click, so a second click takes the style away
        // again. Just the field of the clicked button is assigned.
        connect(a, &QAction::triggered, this, [this, i](bool down) {
            CellStyleChanges c;
            (i == 0 ? c.bold : i == 1 ? c.italic : i == 2 ? c.underline : c.strikeOut) = down;
            onReport([&](TfmChildForm& r) { r.applyStyle(c); });
        });
        formatOnlyAction(a);
    }
    formatBar->addAction(m_merge);
    formatBar->addAction(m_split);
    auto* borders = new QToolButton(formatBar);
    borders->setText(QStringLiteral("边框"));
    borders->setToolTip(QStringLiteral("设置单元格边框"));
    borders->setPopupMode(QToolButton::InstantPopup);
    auto* presets = new QMenu(borders);
    // The presets are numbered from 0 to 11, and the number goes unchanged to applyBorder.
    for (int p = 0; p < 12; ++p)
        presets->addAction(QStringLiteral("边框 %1").arg(p), this, [this, p] { onReport([p](TfmChildForm& r) { r.applyBorder(p); }); });
    borders->setMenu(presets);
    // addWidget returns the action that stands for the button on the toolbar, and it is this
    // action that the enabling has to work on.
    formatOnlyAction(formatBar->addWidget(borders));

    QToolBar* history = m_historyBar = addToolBar(QStringLiteral("历史记录工具栏"));
    // False comes first, which places undo to the left of redo.
    for (bool redo : {false, true}) {
        auto* button = new QToolButton(history);
        // The button itself performs a single step through the menu action; its arrow opens the
        // list for several steps.
        button->setDefaultAction(redo ? m_redo : m_undo);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        auto* list = new QMenu(button);
        // The history changes with the user's work, so the entries are made afresh at each
        // opening. An entry remembers only its index, and runSteps checks that against the list
        // once more.
        connect(list, &QMenu::aboutToShow, this, [this, list, redo] {
            list->clear();
            const QStringList entries = stepList(redo);
            for (int k = 0; k < entries.size(); ++k)
                list->addAction(entries[k], this, [this, redo, k] { runSteps(redo, k); });
        });
        button->setMenu(list);
        history->addWidget(button);
    }
    addToolBarBreak();
    addToolBar(cellBar); // below the toolbars
    // Agrees with the switch for movable toolbars, which starts switched off.
    for (QToolBar* bar : {standard, formatBar, history, cellBar})
        bar->setMovable(false);
}

QString TfmReportMain::cellBarReference() const
{
    return m_cellReference->text();
}

// Shows the reference and the text of the selection and passes its style on to the toolbar. It
// runs when the selection moves and at each updateCommands.
void TfmReportMain::syncCellBar()
{
    TfmChildForm* report = activeReport();
    if (!report) {
        // The line is emptied as well, so no text of a closed report stays behind.
        m_cellReference->setText(QStringLiteral("A1"));
        m_cellText->clear();
        return;
    }
    const CellRange r = report->selection();
    const TcxSSBookSheet& page = report->book().sheet(report->book().activePage());
    // Rows are counted from zero in the book and from one in the reference. A selection with top 2
    // and bottom 4 thus reads as rows 3 and 5, joined by a colon; a single cell gets no second
    // part.
    QString ref = TcxSpreadSheetBook::columnLetters(r.left) + QString::number(r.top + 1);
    if (r.right > r.left || r.bottom > r.top)
        ref += u':' + TcxSpreadSheetBook::columnLetters(r.right) + QString::number(r.bottom + 1);
    m_cellReference->setText(ref);
    // A cell without content may have no object at all, so a null pointer here means an empty
    // cell.
    const ReportCell* cell = page.cell(r.left, r.top);
    m_cellText->setText(cell ? cell->text : QString());
    m_cellText->setModified(false);
    // A formula or key cell is edited through its own commands, a fixed
    // text not at all; an input cell takes a whole number.
    m_cellText->setEnabled(!cell || (cell->kind != ckFormula && cell->kind != ckKey && cell->kind != ckFixed));
    // Created on first use and then kept, owned by the text line. The pattern also accepts an
    // empty text, so that an input cell can be cleared.
    if (!m_digitsOnly)
        m_digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), m_cellText);
    // The restriction holds for input cells of data pages; elsewhere the null pointer takes the
    // validator away again, as the line is shared by the cells.
    m_cellText->setValidator(cell && cell->kind == ckInput && page.dataPage() ? m_digitsOnly : nullptr);
    syncToolbar(report->book(), cell);
}

// The formatting buttons and boxes show the selected cell's style (they
// are set without acting on the cells).
void TfmReportMain::syncToolbar(const TlcSheetBook& book, const ReportCell* cell)
{
    // An empty cell shows the book's default style.
    const CellStyle& style = cell ? book.styleOf(*cell) : *book.defaultStyle();
    int across = style.hAlign; // 1 left, 2 centre, 3 right as shown
    if (across == 0) {
        // Setting 0 leaves the alignment to the content: a number shows as right, the words TRUE
        // and FALSE in either case as centred, other text and an empty cell as left.
        const QString text = cell ? cell->text.trimmed() : QString();
        const bool truth = text.compare(u"TRUE", Qt::CaseInsensitive) == 0 || text.compare(u"FALSE", Qt::CaseInsensitive) == 0;
        across = cell && cell->isNumber ? 3 : truth ? 2 : 1;
    } else if (across > 3) {
        across = 1; // fill and justify show as left
    }
    // The buttons count from 0 while the settings count from 1, so centred, setting 2, checks
    // button 1. Checking by code does not send triggered, the signal that applies a style, so the
    // buttons need no blocking.
    m_alignButtons[across - 1]->setChecked(true);
    // The vertical buttons begin at place 3. The clamp keeps an unusual setting from reaching past
    // the array: 5 becomes 2 and checks the last button.
    m_alignButtons[3 + std::clamp(style.vAlign, 0, 2)]->setChecked(true);
    const bool fontStyles[4] = {style.font->bold, style.font->italic, style.font->underline, style.font->strikeOut};
    for (int i = 0; i < 4; ++i)
        m_fontStyleButtons[i]->setChecked(fontStyles[i]);
    // The two boxes report changes made by code as well. Without the blockers, moving to another
    // cell would apply the shown font to it.
    const QSignalBlocker quietName(m_fontName), quietSize(m_fontSize);
    m_fontName->setCurrentFont(QFont(style.font->name));
    // Written after the font is chosen, so that the box reads exactly the name kept in the style,
    // whichever font it was matched to.
    m_fontName->setEditText(style.font->name);
    m_fontSize->setCurrentText(QString::number(style.font->size));
}

// The names of the steps that can be undone or redone, followed by one closing entry with their
// count. Away from the format page the list is empty, in line with the enabled state of both
// commands.
QStringList TfmReportMain::stepList(bool redo) const
{
    TfmChildForm* report = activeReport();
    if (!report || report->book().activePage() != 0)
        return {};
    QStringList out = redo ? report->book().history.RedoNames() : report->book().history.UndoNames();
    // The size is taken before the append, so three steps give the count 3 in a list of four
    // entries.
    out.append((redo ? QStringLiteral("重做 %1 步") : QStringLiteral("撤消 %1 步")).arg(out.size()));
    return out;
}

void TfmReportMain::runSteps(bool redo, int entry)
{
    const QStringList entries = stepList(redo);
    // With three steps the list has four entries: 0 to 2 run, 3 is the count and is refused. An
    // empty list gives the bound -1 and refuses as well.
    if (entry < 0 || entry >= entries.size() - 1)
        return; // the count entry does nothing
    // Choosing an entry includes the steps above it, so entry 0 runs one step and entry 2 runs
    // three.
    onReport([&](TfmChildForm& r) { redo ? r.redo(entry + 1) : r.undo(entry + 1); });
}

template <typename F> void TfmReportMain::onReport(F f)
{
    // Without a report the action is skipped quietly. Afterwards the commands are refreshed in
    // either case, because the function may have changed the page, the history or the set of
    // pages.
    if (TfmChildForm* report = activeReport())
        f(*report);
    updateCommands();
}

// The report gets the log-in date, or today's date as long as there is no valid one. It is in a
// window of its own when this returns.
TfmChildForm* TfmReportMain::NewReport()
{
    const QDate date = m_dm.login().LoginDate.isValid() ? m_dm.login().LoginDate : QDate::currentDate();
    return adopt(new TfmChildForm(m_ledger.get(), date, questions));
}

// Takes a finished report into the window. The callbacks are set before it is shown, so its first
// changes and selection moves already reach the cell bar and the commands.
TfmChildForm* TfmReportMain::adopt(TfmChildForm* report)
{
    report->changed = [this] { updateCommands(); };
    report->selectionMoved = [this] { syncCellBar(); };
    report->popup = [this](const QPoint& at) { m_popup->popup(at); };
    // The sub-window becomes the parent of the report and owns it from here on.
    QMdiSubWindow* sub = m_area->addSubWindow(report);
    // Closing the sub-window deletes it together with the report, so a pointer to a report must
    // not be kept beyond that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    report->show();
    m_area->setActiveSubWindow(sub);
    updateCommands();
    return report;
}

// Returns false when no report is open, otherwise what the saving reports.
bool TfmReportMain::saveAsExcel(const QString& chosenName)
{
    TfmChildForm* report = activeReport();
    if (!report)
        return false;
    return report->saveAs(WithExtension(chosenName, QStringLiteral(".xls")));
}

// The Window menu's list of report windows after its commands: one entry
// per window, numbered, its caption, the active one checked.
void TfmReportMain::fillWindowList()
{
    // The separator is in the list too, so the menu is back to its fixed commands after this loop.
    // The deletion is put off until control is back in the event loop.
    for (QAction* a : std::as_const(m_windowEntries)) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowEntries.clear();
    const QList<QMdiSubWindow*> subs = m_area->subWindowList();
    if (subs.isEmpty())
        return;
    // Comes first in the list and is left out by windowListEntries.
    m_windowEntries << m_windowMenu->addSeparator();
    QMdiSubWindow* active = m_area->activeSubWindow();
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs[i];
        // The first nine windows get their digit as a menu key: the third starts with &3, the
        // tenth with a plain 10.
        const QString caption = QStringLiteral("%1%2 %3").arg(i < 9 ? QStringLiteral("&") : QString()).arg(i + 1).arg(sub->windowTitle());
        QAction* a = m_windowMenu->addAction(caption, this, [this, sub] {
            // A minimized window is restored before it is activated, since activating alone would
            // leave it small.
            if (sub->isMinimized())
                sub->showNormal();
            m_area->setActiveSubWindow(sub);
        });
        a->setCheckable(true);
        a->setChecked(sub == active);
        m_windowEntries << a;
    }
}

// The window entries without the separator, as they were at the last opening of the menu.
QList<QAction*> TfmReportMain::windowListEntries() const
{
    QList<QAction*> out;
    for (QAction* a : m_windowEntries)
        if (!a->isSeparator())
            out << a;
    return out;
}

// "水平排列" stacks the windows one above the other across the full width,
// "垂直排列" sets them side by side over the full height.
void TfmReportMain::tileReports(bool horizontal)
{
    // Minimized windows are left out and take no share of the space.
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (!sub->isMinimized())
            subs << sub;
    // Also keeps the division by the number of windows below from being one by zero.
    if (subs.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        // A maximized window has to return to its normal state before a geometry of its own can
        // take effect.
        subs[i]->showNormal();
        if (horizontal) {
            const int h = area.height() / n;
            // The last window takes the rest of the division. A height of 700 for three windows
            // gives 233, 233 and 234, so no strip stays uncovered at the bottom.
            subs[i]->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int w = area.width() / n;
            subs[i]->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        }
    }
}

// "窗口重排": the minimized windows in a row along the bottom edge.
void TfmReportMain::arrangeMinimized()
{
    const QRect area = m_area->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // Each window starts where the one before it ended: with widths of 160 the left edges are
        // 0, 160 and 320.
        sub->move(x, area.height() - size.height());
        x += size.width();
    }
}

// The report that commands act on. With no active sub-window it falls back to the last one in the
// list, so a command does not fail just because none is active at the moment.
TfmChildForm* TfmReportMain::activeReport() const
{
    QMdiSubWindow* sub = m_area->activeSubWindow();
    if (!sub && !m_area->subWindowList().isEmpty())
        sub = m_area->subWindowList().last();
    // The cast gives null for a sub-window that holds something other than a report, and callers
    // treat that like no report.
    return sub ? dynamic_cast<TfmChildForm*>(sub->widget()) : nullptr;
}

QList<TfmChildForm*> TfmReportMain::reports() const
{
    QList<TfmChildForm*> out;
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (auto* r = dynamic_cast<TfmChildForm*>(sub->widget()))
            out.append(r);
    return out;
}

// The report is loaded before it gets a window, so a failed load leaves nothing on the screen and
// the unique pointer disposes of it. A false result from load ends without a message here; an
// error shows one unless quiet is set.
bool TfmReportMain::openBook(const QString& fileName, bool quiet)
{
    const QDate date = m_dm.login().LoginDate.isValid() ? m_dm.login().LoginDate : QDate::currentDate();
    auto report = std::make_unique<TfmChildForm>(m_ledger.get(), date, questions);
    try {
        if (!report->load(fileName))
            return false;
    } catch (const UserError& e) {
        if (!quiet)
            forms::SystemMessageBox(e.message(), kCaption, forms::SystemIcon::Warning);
        return false;
    }
    // Ownership passes to the sub-window that adopt creates.
    adopt(report.release());
    return true;
}

// Unlike openBook, it creates the window first and loads into it. A load that returns false closes
// that window again.
bool TfmReportMain::openFromCommandLine(const QString& fileName)
{
    TfmChildForm* report = NewReport();
    try {
        if (!report->loadFromCommandLine(fileName)) {
            // After adopt the parent of the report is its sub-window, which deletes itself and the
            // report on closing.
            if (QWidget* sub = report->parentWidget())
                sub->close();
            return false;
        }
    } catch (const UserError&) {
        forms::SystemMessageBox(QStringLiteral("打开报表模板文件 %1 出错，请检查模板文件是否存在！").arg(fileName), kCaption,
                                forms::SystemIcon::Warning);
        return false;
    }
    SetFullUI(true);
    updateCommands();
    return true;
}

// Connects first, because openClientFile calculates only when the connection stands. Argument 10
// carries the name of the report file and may be empty.
void TfmReportMain::startFromClient(const ReportArguments& args, const StartupUi& ui)
{
    connectFromArguments(m_dm, args, ui);
    openClientFile(args.value(10));
}

void TfmReportMain::openClientFile(const QString& fileName)
{
    // Without a file name the window starts in the reduced form with no report.
    if (fileName.isEmpty()) {
        SetFullUI(false);
        return;
    }
    if (QFileInfo(fileName).isFile()) {
        // The newly opened report is the active one, since adopt has just activated it. Without a
        // connection it is opened but not calculated.
        if (openFromCommandLine(fileName) && m_dm.connected())
            computeForLoginPeriod(*activeReport());
    } else {
        forms::SystemMessageBox(QStringLiteral("不能打开报表文件 %1 ，请检查文件是否被删除。").arg(fileName), kCaption,
                                forms::SystemIcon::Error);
        SetFullUI(false);
    }
    setWindowTitle(QApplication::applicationDisplayName() + fileName);
}

// Brings up the data page for the log-in period and calculates it. A problem with the period or a
// report without suitable keys ends this with a message, and the report stays open.
void TfmReportMain::computeForLoginPeriod(TfmChildForm& report)
{
    if (QWidget* sub = report.parentWidget())
        sub->showMaximized();
    const LoginPeriod period = loginPeriodOf(m_dm);
    if (!period.problem.isEmpty()) {
        forms::SystemMessageBox(period.problem, kCaption, forms::SystemIcon::Warning);
        return;
    }
    // A result below 1 names no data page, as page 0 is the format page.
    if (report.showPeriodPage(period.year, period.period) < 1) {
        forms::SystemMessageBox(QStringLiteral(
                                    "报表没有设置月份关键字，不能按登录期间（%1 年第 %2 期）计算：请在格式页上设置关键字（数据 → 关键字 → "
                                    "设置），再插入数据页计算。")
                                    .arg(period.year)
                                    .arg(period.period),
                                kCaption, forms::SystemIcon::Warning);
        return;
    }
    // Works on the page in front, so the page of the period has to be shown before this call.
    calculate(false);
}

// Opens a new report from a template of the given industry. A missing template is found out before
// a window is created.
bool TfmReportMain::openTemplate(const QString& industry, const QString& name)
{
    TemplateLibrary library(templateFolder());
    const QString path = library.templatePath(industry, name);
    // The message is prepared once for both failures and names the path, or the bare template name
    // when the library knows no path.
    const QString message = QStringLiteral("打开报表模板文件 %1 出错，请检查模板文件是否存在！").arg(path.isEmpty() ? name : path);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        forms::SystemMessageBox(message, kCaption, forms::SystemIcon::Warning);
        return false;
    }
    TfmChildForm* report = NewReport();
    try {
        report->loadTemplate(path);
    } catch (const UserError&) {
        forms::SystemMessageBox(message, kCaption, forms::SystemIcon::Warning);
        return false;
    }
    updateCommands();
    return true;
}

// Opens one report for each template of the industry set in the system values. It stops early when
// there is no industry, when the user declines or when there are no templates.
void TfmReportMain::buildReports()
{
    TemplateLibrary library(templateFolder());
    const std::optional<QString> industry = library.industryOf(m_dm.ReadSysValueCW(QStringLiteral("TradeAtype")));
    if (!industry) {
        forms::SystemMessageBox(QStringLiteral("当前行业类型为空，不能打开模板文件。"), kCaption, forms::SystemIcon::Information);
        return;
    }
    if (forms::SystemQuestionBox(QStringLiteral("是否生成 %1 下的所有报表？").arg(*industry), kCaption,
                                 forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo)
        != forms::mrYes)
        return;
    const QStringList names = library.templates(*industry);
    if (names.isEmpty()) {
        forms::SystemMessageBox(QStringLiteral("打开报表模板文件出错, 没有找到报表模板，请先增加报表模板。"), kCaption,
                                forms::SystemIcon::Information);
        return;
    }
    for (const QString& name : names)
        openTemplate(*industry, name);
}

// A folder set in the member takes precedence; otherwise the templates are looked for beside the
// program.
QString TfmReportMain::templateFolder() const
{
    return m_templateFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_templateFolder;
}

void TfmReportMain::chooseTemplate()
{
    TemplateLibrary library(templateFolder());
    QString industry, name;
    // A cancelled choice ends quietly, whereas a confirmed one with a blank industry or name gets
    // a message.
    if (!templatePicker(library, industry, name))
        return;
    if (industry.trimmed().isEmpty() || name.trimmed().isEmpty()) {
        forms::SystemMessageBox(QStringLiteral("必须选择行业名称和模板名称。"), kCaption, forms::SystemIcon::Warning);
        return;
    }
    openTemplate(industry, name);
}

void TfmReportMain::openFromDialog()
{
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("打开报表"), QString(), QStringLiteral("报表文件 (*.exl)"));
    if (!name.isEmpty())
        openBook(name);
}

// Switches between the full and the reduced form. It deals with visibility alone; which actions
// are enabled is decided in updateCommands.
void TfmReportMain::SetFullUI(bool show)
{
    m_full = show;
    for (QAction* a : m_fullOnly)
        a->setVisible(show);
    // The toolbars follow m_full as well, so it has to be set before this call.
    showBars();
}

// The bars of the full form, each as its Tools menu switch says; the
// reduced form keeps only the standard toolbar (new and open).
void TfmReportMain::showBars()
{
    if (!m_showToolBar || !m_showFormatBar)
        return; // still building
    // Independent of m_full, because New and Open have to be within reach when no report is open.
    m_standardBar->setVisible(m_showToolBar->isChecked());
    m_historyBar->setVisible(m_full && m_showToolBar->isChecked());
    m_formatBar->setVisible(m_full && m_showFormatBar->isChecked());
    // The cell bar has no switch of its own in the Tools menu.
    m_cellBar->setVisible(m_full);
}

// Prints the page that shows, in one of three ways: preview, dialog first, or directly. The page
// setup of the book is put on the printer before any of them, so the dialogs start from it.
void TfmReportMain::printActivePage(Printing how)
{
    TfmChildForm* report = activeReport();
    if (!report)
        return;
    TlcSheetBook& book = report->book();
    try {
        QPrinter printer(QPrinter::HighResolution);
        ApplyPageSetup(book, printer);
        if (how == Printing::Preview) {
            QPrintPreviewDialog preview(&printer, this);
            // The preview asks for the page whenever it has to draw it. Holding the book by
            // reference is enough, since exec does not return before the preview is closed.
            connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                    [&book](QPrinter* p) { PrintReportPage(book, book.activePage(), *p); });
            preview.exec();
            // Printing from the preview happens inside its dialog, so the direct printing below
            // must not follow.
            return;
        }
        if (how == Printing::Dialog) {
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() != QDialog::Accepted)
                return;
        }
        PrintReportPage(book, book.activePage(), printer);
    } catch (const UserError& e) {
        ShowAppError(e.message());
    }
}

void TfmReportMain::RunCalculator()
{
    // One calculator: a second F9 brings it back to the front.
    if (!m_calculator) {
        // The main window is the parent, so an open calculator is removed along with it.
        m_calculator = new desktop::TfrmCalc(0, this);
        m_calculator->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_calculator->hide();
    // Takes away only the minimized state and leaves a maximized one as it was.
    m_calculator->setWindowState(m_calculator->windowState() & ~Qt::WindowMinimized);
    m_calculator->show();
    m_calculator->raise();
    m_calculator->activateWindow();
}

// The one place that brings the window in line with the active report and its page. It may be
// called at any change, as it computes the states from scratch.
void TfmReportMain::updateCommands()
{
    // The form is full exactly while reports are open, so it switches when the first one opens and
    // after the last one closes. The comparison avoids touching the visibility on every other
    // call.
    if (m_cellBar && m_full != !reports().isEmpty())
        SetFullUI(!reports().isEmpty());
    if (m_cellText)
        syncCellBar();
    TfmChildForm* report = activeReport();
    // False without a report too, so the conditions below that start with it do not reach through
    // a null pointer.
    const bool formatPage = report && report->book().activePage() == 0;
    for (QAction* a : m_formatOnly)
        a->setEnabled(formatPage);
    for (QAction* a : m_withReport)
        a->setEnabled(report != nullptr);
    const bool dataPage = report && report->book().activePage() > 0;
    for (QAction* a : m_dataOnly)
        a->setEnabled(dataPage);
    // Has to come after the loop over m_withReport, which has just enabled this action for
    // whatever page shows.
    m_enterKeys->setEnabled(dataPage && report->book().IsHasKey());
    // Never while a cell's editor is open: its own typing is undone there.
    const bool editing = report && report->editing();
    m_undo->setEnabled(formatPage && !editing && report->book().history.CanUndo());
    m_redo->setEnabled(formatPage && !editing && report->book().history.CanRedo());
    m_unlockFormat->setEnabled(formatPage && HasPassword(report->book(), ReportPassword::Format));
    // The page view's check mark follows the active report.
    const QSignalBlocker quiet(m_pageView);
    m_pageView->setChecked(report && report->pageView());
}

// Calculates the data pages or one of them, with a progress window, and lists the formulas that
// failed. These are collected as a result, while a UserError ends the calculation as a whole.
void TfmReportMain::calculate(bool allPages)
{
    TfmChildForm* report = activeReport();
    if (!report)
        return;
    TlcSheetBook* m_book = &report->book();
    // Page 0 holds the format, so a book with fewer than two pages has nothing to calculate.
    if (m_book->pageCount() < 2) {
        forms::SystemMessageBox(QStringLiteral("报表还没有数据页，没有可以计算的公式。"), kCaption, forms::SystemIcon::Information);
        return;
    }
    // From the format page a single calculation goes to the first data page.
    const int page = std::max(1, m_book->activePage());
    TfmProgressor progress(this);
    // The sink lives on the stack of this method. It is taken out of the book again below, before
    // it goes out of scope.
    m_book->setProgressSink(&progress);
    setEnabled(false); // the progress window lets messages through: nothing else may run meanwhile
    std::vector<CalcError> errors;
    try {
        errors = allPages ? m_book->CalcAllPages() : m_book->CalcPage(page);
    } catch (const UserError& e) {
        ShowAppError(e.message());
    }
    setEnabled(true);
    m_book->setProgressSink(nullptr);
    // Reached after an error as well, when part of the cells may already hold new values.
    report->edited();
    if (!errors.empty()) {
        QStringList lines;
        // At most ten failures are spelled out, with page caption, cell and reason; with twelve, a
        // closing line gives the total of 12.
        for (std::size_t i = 0; i < errors.size() && i < 10; ++i)
            lines << QStringLiteral("%1 %2%3：%4")
                         .arg(m_book->sheet(errors[i].page).caption(), TcxSpreadSheetBook::columnLetters(errors[i].col))
                         .arg(errors[i].row + 1)
                         .arg(errors[i].message);
        if (errors.size() > 10)
            lines << QStringLiteral("……共%1个公式出错").arg(errors.size());
        forms::SystemMessageBox(QStringLiteral("下列公式不能计算：\n") + lines.join(u'\n'), kCaption, forms::SystemIcon::Warning);
    }
}

// Closes the reports one by one so that each can ask about its own changes. The first refusal
// keeps the main window open; reports closed before that stay closed.
void TfmReportMain::closeEvent(QCloseEvent* event)
{
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (!sub->close()) {
            event->ignore(); // its question was cancelled
            return;
        }
    QMainWindow::closeEvent(event);
}

// Writes the log-in data to the panels by fixed position. It has to be called after a log-in, as
// nothing here follows such a change by itself.
void TfmReportMain::UpdateStatusBar()
{
    const client::LoginValues& login = m_dm.login();
    m_panels[0]->setText(QStringLiteral("登录时间：") + login.LoginDateText);
    m_panels[1]->setText(QStringLiteral("登录账套：") + login.CurrentAccountSetName);
    // The periods from the server's calendar; none before the log-in.
    QString current, ofLogin;
    try {
        // Without a chosen database the server is not asked and the two period panels show only
        // their captions.
        if (!login.CurrentDbName.isEmpty()) {
            current = QString::number(m_dm.GetAccPeriod());
            ofLogin = QString::number(m_dm.GetPeriodOfDate(login.LoginDateText));
        }
    } catch (const UserError&) {
        // If the second query fails, the first value is dropped too, so the panels show either
        // both periods or neither.
        current.clear();
        ofLogin.clear();
    }
    m_panels[2]->setText(QStringLiteral("当前期间：") + current);
    m_panels[3]->setText(QStringLiteral("登录期间：") + ofLogin);
    m_panels[4]->setText(QStringLiteral("操作员：") + login.LoginOperatorName);
}

void TfmReportMain::ShowAppError(const QString& message)
{
    QApplication::beep();
    QMessageBox::warning(this, kCaption, QStringLiteral("错误: %1 ").arg(message));
}

} // namespace ledra::report
