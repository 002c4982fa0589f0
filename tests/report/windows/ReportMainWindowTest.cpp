// The main window and its report windows offscreen: the Tools menu's
// switches, the page view and the calculator; the menus and the standard
// toolbar in the full and the reduced form; the formatting toolbar and the
// cell bar following the selected cell; saving, closing, the commands by
// page and cell editor, renaming a tab, the formula character and the page
// popup.
#include "bills/BillFixture.h"

#include "forms/help/Help.h"
#include "report/program/ui/TfmReportMain.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

QMenu* menuOf(const QMainWindow& main, const QString& title)
{
    for (QAction* a : main.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// The visible entries of a menu or toolbar as shown: "-" for a separator
// (none first, last or twice in a row), without accelerators and dots.
QStringList entries(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            if (!out.isEmpty() && out.last() != u"-")
                out << QStringLiteral("-");
            continue;
        }
        out << a->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|\\.\\.\\.$|&")));
    }
    if (!out.isEmpty() && out.last() == u"-")
        out.removeLast();
    return out;
}

QStringList entries(const QMenu& menu)
{
    return entries(menu.actions());
}

QToolBar* bar(const QMainWindow& main, const QString& title)
{
    for (QToolBar* b : main.findChildren<QToolBar*>())
        if (b->windowTitle() == title)
            return b;
    return nullptr;
}

// The main window shown, without a log-in.
struct Shown {
    test::TempDir dir;
    client::TdmClient dm{dir.path()};
    test::ScriptedMessages messages;
    TfmReportMain main{dm};
    Shown() { main.show(); }
};

TEST(ReportToolsMenu, EachSwitchShowsOrHidesItsBarsAndThePageViewFollowsTheReport)
{
    Shown shown;
    TfmReportMain& main = shown.main;
    QMenu* tools = menuOf(main, QStringLiteral("工具(&T)"));
    QMenu* file = menuOf(main, QStringLiteral("文件(&F)"));
    ASSERT_TRUE(tools && file);
    EXPECT_EQ(entries(*tools), QStringList{"计算器"}) << "the reduced form keeps the calculator";
    EXPECT_EQ(entries(*file).last(), QStringLiteral("退出"));
    EXPECT_TRUE(entries(*file).contains(QStringLiteral("重新登录")));

    TfmChildForm& first = *main.NewReport();
    EXPECT_EQ(entries(*tools), (QStringList{"状态栏", "常用工具栏", "格式工具栏", "拖动工具栏", "-", "分页预览", "-", "计算器"}));
    EXPECT_EQ(entries(*file),
              (QStringList{"新建", "打开", "关闭", "文件口令", "-", "保存", "另存为", "另存为Excel格式", "-", "打印设置", "页面设置",
                           "打印预览", "打印", "-", "重新登录", "退出"}));

    auto* status = main.findChild<QAction*>(QStringLiteral("actShowStatusBar"));
    auto* standard = main.findChild<QAction*>(QStringLiteral("actShowToolBar"));
    auto* format = main.findChild<QAction*>(QStringLiteral("actShowFormatBar"));
    auto* drag = main.findChild<QAction*>(QStringLiteral("actDragToolbar"));
    auto* pageView = main.findChild<QAction*>(QStringLiteral("actPageView"));
    ASSERT_TRUE(status && standard && format && drag && pageView);
    QToolBar* standardBar = bar(main, QStringLiteral("常用工具栏"));
    QToolBar* formatBar = bar(main, QStringLiteral("格式工具栏"));
    QToolBar* historyBar = bar(main, QStringLiteral("历史记录工具栏"));
    ASSERT_TRUE(standardBar && formatBar && historyBar);

    // Each switch: its check mark and what it shows.
    EXPECT_TRUE(status->isChecked() && main.statusBar()->isVisible());
    status->trigger();
    EXPECT_FALSE(status->isChecked());
    EXPECT_FALSE(main.statusBar()->isVisible());
    status->trigger();
    EXPECT_TRUE(main.statusBar()->isVisible());
    standard->trigger();
    EXPECT_FALSE(standardBar->isVisible());
    EXPECT_FALSE(historyBar->isVisible()) << "the history toolbar goes with the standard one";
    EXPECT_TRUE(formatBar->isVisible());
    format->trigger();
    EXPECT_FALSE(formatBar->isVisible());
    standard->trigger();
    EXPECT_TRUE(standardBar->isVisible() && historyBar->isVisible());
    EXPECT_FALSE(formatBar->isVisible()) << "switched off stays off";
    format->trigger();
    EXPECT_TRUE(formatBar->isVisible());

    // Dragging: off at first, the toolbars stay in place.
    EXPECT_FALSE(drag->isChecked());
    for (QToolBar* b : {standardBar, formatBar, historyBar})
        EXPECT_FALSE(b->isMovable());
    drag->trigger();
    for (QToolBar* b : {standardBar, formatBar, historyBar})
        EXPECT_TRUE(b->isMovable());
    drag->trigger();
    EXPECT_FALSE(formatBar->isMovable());

    // The page view: the active report's, its check mark following the
    // active window.
    EXPECT_FALSE(pageView->isChecked());
    pageView->trigger();
    EXPECT_TRUE(first.pageView());
    EXPECT_TRUE(first.book().sheet(0).showPage);
    {
        // The view draws the boundary dotted on the left edge of the column it
        // falls in: A4's 610 pixels fall in column H (595-680).
        auto* view = first.findChild<QTableView*>();
        ASSERT_TRUE(view);
        qobject_cast<QMdiSubWindow*>(first.parentWidget())->resize(900, 400);
        ASSERT_EQ(view->columnViewportPosition(7), 595);
        const QImage shot = view->viewport()->grab().toImage();
        const auto blackAt = [&](int x) {
            int n = 0;
            for (int y = 2; y < 18; ++y)
                n += shot.pixelColor(x, y) == Qt::black;
            return n;
        };
        EXPECT_GE(blackAt(595), 4) << "dotted";
        EXPECT_LE(blackAt(595), 12) << "not a full line";
        EXPECT_EQ(blackAt(510), 0) << "no boundary in column G";
    }
    TfmChildForm& second = *main.NewReport();
    EXPECT_FALSE(pageView->isChecked()) << "the new report's view is off";
    EXPECT_FALSE(second.pageView());
    auto* firstSub = qobject_cast<QMdiSubWindow*>(first.parentWidget());
    firstSub->mdiArea()->setActiveSubWindow(firstSub);
    EXPECT_TRUE(pageView->isChecked());
    pageView->trigger();
    EXPECT_FALSE(first.pageView());

    // The reduced form after the last report closes keeps the switches' state.
    for (TfmChildForm* r : main.reports())
        r->parentWidget()->close();
    EXPECT_FALSE(main.fullUI());
    EXPECT_FALSE(formatBar->isVisible());
    EXPECT_TRUE(standardBar->isVisible());
    EXPECT_EQ(entries(*tools), QStringList{"计算器"});
}

TEST(ReportToolsMenu, TheCalculatorOpensOnceAndComesBackToTheFront)
{
    Shown shown;
    TfmReportMain& main = shown.main;
    auto* calc = main.findChild<QAction*>(QStringLiteral("actCalc"));
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(calc->isEnabled() && calc->isVisible()) << "kept in the reduced form";
    calc->trigger();
    QWidget* window = main.calculator();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("计算器"));
    window->showMinimized();
    calc->trigger();
    EXPECT_EQ(main.calculator(), window) << "the one calculator again";
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.calculator(), nullptr);
    calc->trigger();
    EXPECT_TRUE(main.calculator() && main.calculator()->isVisible()) << "a closed calculator opens anew";
}

// The reduced form (no report open) keeps new, open, log-in, exit, the
// template commands, the calculator and the window commands; the standard
// toolbar shows only new and open. The full form shows every command, the
// standard toolbar with save, preview, print, cut, copy and paste.
TEST(ReportMainWindow, TheReducedFormKeepsOnlyTheKeptCommands)
{
    Shown shown;
    TfmReportMain& main = shown.main;
    test::ScriptedMessages& messages = shown.messages;
    QToolBar* standard = bar(main, QStringLiteral("常用工具栏"));
    ASSERT_TRUE(standard);
    const auto menu = [&](const char* title) { return menuOf(main, QString::fromUtf8(title)); };
    const auto shownMenus = [&] {
        QStringList out;
        for (QAction* a : main.menuBar()->actions())
            if (a->isVisible())
                out << a->text();
        return out;
    };
    EXPECT_EQ(shownMenus(), (QStringList{"文件(&F)", "格式(&O)", "工具(&T)", "窗口(&W)"}));
    EXPECT_EQ(entries(*menu("文件(&F)")), (QStringList{"新建", "打开", "-", "重新登录", "退出"}));
    EXPECT_EQ(entries(*menu("格式(&O)")), (QStringList{"自定义模板", "生成常用报表", "报表模板"}));
    EXPECT_EQ(entries(standard->actions()), (QStringList{"新建", "打开"}));
    QStringList windowCommands = entries(*menu("窗口(&W)"));
    EXPECT_EQ(windowCommands.size(), 6) << windowCommands.join(u' ').toStdString();

    main.NewReport();
    EXPECT_EQ(shownMenus(), (QStringList{"文件(&F)", "编辑(&E)", "格式(&O)", "数据(&D)", "工具(&T)", "窗口(&W)"})) << "help stays hidden";
    EXPECT_EQ(entries(standard->actions()),
              (QStringList{"新建", "打开", "-", "保存", "-", "打印预览", "打印", "-", "剪切", "复制", "粘贴"}));
    auto* printStart = main.findChild<QAction*>(QStringLiteral("actPrintStart"));
    ASSERT_TRUE(printStart);
    EXPECT_TRUE(printStart->isEnabled());

    // F1: the help page of the overview; without installed pages the message says where they belong.
    auto* help = main.findChild<QAction*>(QStringLiteral("actHelp"));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(main.actions().contains(help)) << "reachable while its menu is hidden";
    QUrl opened;
    const forms::HelpOpener previous = forms::setHelpOpener([&](const QUrl& page) {
        opened = page;
        return true;
    });
    help->trigger();
    forms::setHelpOpener(previous);
    if (QFileInfo(forms::helpPagePath(forms::helpFolder(), QStringLiteral("功能概述"))).isFile())
        EXPECT_TRUE(opened.toLocalFile().endsWith(u"功能概述.htm"));
    else
        EXPECT_TRUE(messages.contains(u"功能概述")) << messages.all().toStdString();
}

// The formatting toolbar shows the selected cell's style without acting on
// the cells; the cell bar takes no fixed text and only a whole number into
// an input cell of a data page.
TEST(ReportMainWindow, TheToolbarAndTheCellBarFollowTheSelectedCell)
{
    Shown shown;
    TfmReportMain& main = shown.main;
    TfmChildForm& report = *main.NewReport();
    report.typeText(0, 0, QStringLiteral("123"));
    report.typeText(1, 0, QStringLiteral("TRUE"));
    report.typeText(2, 0, QStringLiteral("项目"));
    report.select({2, 0, 2, 0});
    report.applyStyle(CellStyleChanges{.vAlign = 0, .fontSize = 14, .bold = true, .italic = true});
    report.select({4, 0, 4, 0});
    report.applyStyle(CellStyleChanges{.hAlign = 5}); // an empty justified cell: an input cell on data pages
    const auto button = [&](const char* caption) {
        for (QAction* a : bar(main, QStringLiteral("格式工具栏"))->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        return static_cast<QAction*>(nullptr);
    };
    auto* size = main.findChild<QComboBox*>(QStringLiteral("fontSizeBox"));
    auto* name = main.findChild<QComboBox*>(QStringLiteral("fontNameBox"));
    ASSERT_TRUE(button("左对齐") && button("上对齐") && button("粗体") && button("合并单元格(&M)") && size && name);
    const int steps = int(report.book().history.UndoNames().size());
    struct Case {
        int col;
        const char* checked; // the horizontal button shown
        bool bold, top;
        const char* fontSize;
    };
    for (const Case& c : {Case{0, "右对齐", false, false, "9"}, Case{1, "居中", false, false, "9"}, Case{2, "左对齐", true, true, "14"},
                          Case{4, "左对齐", false, false, "9"}}) {
        SCOPED_TRACE(c.col);
        report.select({c.col, 0, c.col, 0});
        EXPECT_TRUE(button(c.checked)->isChecked());
        EXPECT_EQ(button("粗体")->isChecked(), c.bold);
        EXPECT_EQ(button("斜体")->isChecked(), c.bold);
        EXPECT_EQ(button("上对齐")->isChecked(), c.top);
        EXPECT_EQ(button("下对齐")->isChecked(), !c.top);
        EXPECT_EQ(size->currentText(), QString::fromUtf8(c.fontSize));
        EXPECT_EQ(name->currentText(), QStringLiteral("宋体"));
    }
    EXPECT_EQ(report.book().history.UndoNames().size(), steps) << "showing a style is no step";
    ASSERT_TRUE(size->validator());
    for (const auto& [text, ok] : {std::pair{"12", true}, {"1a", false}, {"10.5", false}}) {
        QString t = QString::fromUtf8(text);
        int pos = 0;
        EXPECT_EQ(size->validator()->validate(t, pos) == QValidator::Acceptable, ok) << text << " in the size box";
    }

    report.book().AddDataPage();
    ASSERT_TRUE(report.turnToPage(1));
    report.select({2, 0, 2, 0});
    EXPECT_FALSE(main.cellBarEdit()->isEnabled()) << "a fixed text";
    EXPECT_EQ(main.cellBarEdit()->validator(), nullptr);
    report.select({4, 0, 4, 0});
    EXPECT_TRUE(main.cellBarEdit()->isEnabled());
    const QValidator* digits = main.cellBarEdit()->validator();
    ASSERT_TRUE(digits) << "an input cell";
    for (const auto& [text, ok] : {std::pair{"-120", true}, {"12.5", false}, {"abc", false}}) {
        QString t = QString::fromUtf8(text);
        int pos = 0;
        EXPECT_EQ(digits->validate(t, pos) == QValidator::Acceptable, ok) << text;
    }
    report.turnToPage(0);
    report.select({4, 0, 4, 0});
    EXPECT_EQ(main.cellBarEdit()->validator(), nullptr) << "the format page takes any text";
}

// Saving a new report asks for a name and gives it the extension ".exl" in
// place of any other; the window then keeps that name and closing it asks
// nothing until the next change.
TEST(ReportMainWindow, SavingANewReportGivesItsNameTheReportExtension)
{
    Shown shown;
    TfmReportMain& main = shown.main;
    QString chosen;
    main.questions.saveName = [&] { return chosen; };
    auto* save = main.findChild<QAction*>(QStringLiteral("actSave"));
    ASSERT_TRUE(save);
    for (const auto& [typed, saved] : {std::pair{"月报.txt", "月报.exl"}, {"季报", "季报.exl"}, {"年报.exl", "年报.exl"}}) {
        SCOPED_TRACE(typed);
        TfmChildForm& report = *main.NewReport();
        report.typeText(0, 0, QStringLiteral("资产负债表"));
        chosen = shown.dir.file(QString::fromUtf8(typed));
        save->trigger();
        EXPECT_EQ(report.fileName(), shown.dir.file(QString::fromUtf8(saved)));
        EXPECT_TRUE(QFileInfo::exists(report.fileName()));
        EXPECT_FALSE(report.book().history.CanUndo()) << "saved";
    }
    EXPECT_FALSE(QFileInfo::exists(shown.dir.file(QStringLiteral("月报.txt"))));
    // An export keeps the steps: the report file does not hold them yet.
    TfmChildForm& exported = *main.NewReport();
    exported.typeText(0, 0, QStringLiteral("利润表"));
    ASSERT_TRUE(main.saveAsExcel(shown.dir.file(QStringLiteral("利润表"))));
    EXPECT_TRUE(exported.book().history.CanUndo());
    EXPECT_EQ(ReportFileName(QStringLiteral("/a/b.xlsx")), QStringLiteral("/a/b.xlsx")) << "the spreadsheet forms stay";
    EXPECT_EQ(ReportFileName(QStringLiteral("/a/b.v2/c.doc")), QStringLiteral("/a/b.v2/c.exl"));
}

// Closing the program asks each changed report first; a Cancel keeps the
// program and that report open, No lets both close.
TEST(ReportMainWindow, ClosingTheProgramAsksEveryChangedReportFirst)
{
    Shown shown;
    TfmReportMain& main = shown.main;
    TfmChildForm& changed = *main.NewReport();
    changed.typeText(0, 0, QStringLiteral("利润表"));
    main.NewReport();
    shown.messages.answers = {forms::mrCancel};
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(shown.messages.last(), QStringLiteral("您已经对文件作了修改，将改动保存？"));
    EXPECT_TRUE(changed.isVisible()) << "the changed report stays";
    const int asked = int(shown.messages.shown.size());
    shown.messages.answers = {forms::mrNo};
    EXPECT_TRUE(main.close());
    EXPECT_EQ(shown.messages.shown.size(), asked + 1) << "asked once more";
}

// Commands by the page: the page caption, the page calculation and the
// key values only on a data page (the values only with keys), undo and redo
// only on the format page and never while a cell's editor is open.
TEST(ReportMainWindow, CommandsFollowThePageAndTheCellEditor)
{
    Shown shown;
    TfmReportMain& main = shown.main;
    TfmChildForm& report = *main.NewReport();
    auto* undo = main.findChild<QAction*>(QStringLiteral("actUndo"));
    auto* calcPage = main.findChild<QAction*>(QStringLiteral("actCalcCurrentPage"));
    auto* enterKeys = main.findChild<QAction*>(QStringLiteral("actKeyValueSet"));
    ASSERT_TRUE(undo && calcPage && enterKeys);
    report.typeText(0, 0, QStringLiteral("项目"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(calcPage->isEnabled()) << "the format page";
    auto* view = report.findChild<QTableView*>();
    ASSERT_TRUE(view);
    view->setFocus();
    view->edit(view->model()->index(1, 1));
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(report.editing());
    EXPECT_FALSE(undo->isEnabled()) << "while the editor is open";
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(report.editing());
    EXPECT_TRUE(undo->isEnabled());

    report.book().AddDataPage();
    ASSERT_TRUE(report.turnToPage(1));
    EXPECT_TRUE(calcPage->isEnabled());
    EXPECT_FALSE(enterKeys->isEnabled()) << "a report without keys";
    EXPECT_FALSE(undo->isEnabled()) << "a data page";
    report.book().SetKey(0, 0, QStringLiteral("2026"), 1);
    report.edited();
    EXPECT_TRUE(enterKeys->isEnabled());
}

// A double click on a data page's tab edits its caption in place; the
// format page's tab keeps its name and an emptied text the old caption.
TEST(ReportWindow, ADataPagesTabIsRenamedInPlace)
{
    Shown shown;
    TfmChildForm& report = *shown.main.NewReport();
    report.book().AddDataPage();
    report.edited();
    auto* tabs = report.findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    emit tabs->tabBarDoubleClicked(0);
    EXPECT_EQ(tabs->findChild<QLineEdit*>(), nullptr) << "the format page";
    ASSERT_TRUE(report.turnToPage(1));
    emit tabs->tabBarDoubleClicked(1);
    auto* editor = tabs->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("第1页"));
    editor->setText(QStringLiteral("2026年12月"));
    emit editor->editingFinished();
    EXPECT_EQ(report.book().sheet(1).caption(), QStringLiteral("2026年12月"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("2026年12月"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit tabs->tabBarDoubleClicked(1);
    editor = tabs->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->clear();
    emit editor->editingFinished();
    EXPECT_EQ(report.book().sheet(1).caption(), QStringLiteral("2026年12月"));
    EXPECT_EQ(report.book().sheet(0).caption(), QStringLiteral("格式页"));
}

// On the format page the formula character typed into a cell and a double
// click on a formula cell open the formula definition for that cell; on a
// data page neither does.
TEST(ReportWindow, TheFormulaCharacterAndADoubleClickOpenTheFormula)
{
    Shown shown;
    QStringList asked;
    shown.main.questions.formulaEditor = [&](const QString& reference, const QString& formula) {
        asked << reference + u'|' + formula;
        return QStringLiteral("A1+1");
    };
    TfmChildForm& report = *shown.main.NewReport();
    auto* view = report.findChild<QTableView*>();
    ASSERT_TRUE(view);
    report.select({1, 1, 1, 1});
    QTest::keyClick(view, Qt::Key_Equal);
    ASSERT_EQ(asked, QStringList{"B2|"});
    const ReportCell* cell = report.book().sheet(0).cell(1, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->kind, ckFormula);
    EXPECT_EQ(cell->text, QStringLiteral("A1+1"));
    EXPECT_FALSE(report.editing()) << "no cell editor opened";
    report.select({0, 0, 0, 0});
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 1)).center());
    EXPECT_EQ(asked.value(1), QStringLiteral("B2|A1+1")) << "the formula cell's own formula";
    EXPECT_EQ(report.book().history.UndoNames().value(0), QStringLiteral("定义公式"));

    report.book().AddDataPage();
    ASSERT_TRUE(report.turnToPage(1));
    QTest::keyClick(view, Qt::Key_Equal);
    EXPECT_EQ(asked.size(), 2) << "not on a data page";
}

// The page popup opens at the mouse, or at the report window's top-left
// corner when the keyboard asks for it.
TEST(ReportWindow, ThePagePopupOpensAtTheMouseOrTheWindowsCorner)
{
    Shown shown;
    TfmChildForm& report = *shown.main.NewReport();
    QList<QPoint> at;
    report.popup = [&](const QPoint& p) { at << p; };
    auto* view = report.findChild<QTableView*>();
    ASSERT_TRUE(view);
    const QPoint inside(50, 30);
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, inside, view->viewport()->mapToGlobal(inside));
    QCoreApplication::sendEvent(view->viewport(), &mouse);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view, &key);
    ASSERT_EQ(at.size(), 2);
    EXPECT_EQ(at[0], view->viewport()->mapToGlobal(inside));
    EXPECT_EQ(at[1], report.mapToGlobal(QPoint(0, 0)));
}

} // namespace
