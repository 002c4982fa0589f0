// Editing in the report window offscreen: a text typed on the format page
// undone and redone through the Edit menu, the commands off on data pages,
// and deleting rows asking with the rows' numbers first.
#include "bills/BillFixture.h"

#include "report/program/ui/TfmReportMain.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtGui/QAction>
#include <QtCore/QFileInfo>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTableView>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

TEST(ReportEditingWindow, AnEditIsUndoneAndRedoneFromTheEditMenu)
{
    test::TempDir dir;
    client::TdmClient dm(dir.path());
    test::ScriptedMessages messages;
    TfmReportMain main(dm);
    auto* undo = main.findChild<QAction*>(QStringLiteral("actUndo"));
    auto* redo = main.findChild<QAction*>(QStringLiteral("actRedo"));
    EXPECT_FALSE(undo->isEnabled()) << "no report open";
    EXPECT_FALSE(main.fullUI()) << "the reduced form while no report is open";
    TfmChildForm& w = *main.NewReport();
    EXPECT_TRUE(main.fullUI());
    auto* view = w.findChild<QTableView*>();
    ASSERT_TRUE(view && undo && redo);
    EXPECT_FALSE(undo->isEnabled());

    // Typing into B2 as the grid's editor stores it.
    ASSERT_TRUE(view->model()->setData(view->model()->index(1, 1), QStringLiteral("货币资金"), Qt::EditRole));
    EXPECT_EQ(w.book().sheet(0).cell(1, 1)->text, QStringLiteral("货币资金"));
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), QStringLiteral("货币资金"));
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_TRUE(w.book().sheet(0).cell(1, 1) == nullptr || w.book().sheet(0).cell(1, 1)->text.isEmpty());
    EXPECT_TRUE(view->model()->index(1, 1).data().toString().isEmpty());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), QStringLiteral("货币资金"));

    // The cell bar follows the selection and writes into its cell.
    w.select({1, 1, 1, 1});
    EXPECT_EQ(main.cellBarReference(), QStringLiteral("B2"));
    EXPECT_EQ(main.cellBarEdit()->text(), QStringLiteral("货币资金"));
    w.select({0, 0, 0, 0});
    main.cellBarEdit()->setText(QStringLiteral("项目"));
    main.cellBarEdit()->setModified(true);
    emit main.cellBarEdit()->editingFinished();
    EXPECT_EQ(w.book().sheet(0).cell(0, 0)->text, QStringLiteral("项目"));
    w.undo();

    // Copied and pasted through the clipboard as one step.
    w.select({1, 1, 1, 1});
    w.copySelection();
    w.select({3, 4, 3, 4});
    w.paste();
    EXPECT_EQ(w.book().sheet(0).cell(3, 4)->text, QStringLiteral("货币资金"));
    EXPECT_EQ(w.book().history.UndoNames().value(0), QStringLiteral("粘贴"));
    w.undo();
    EXPECT_FALSE(w.book().sheet(0).hasCell(3, 4) && !w.book().sheet(0).cell(3, 4)->text.isEmpty());

    // Inside the program the clipboard carries the sheet's own form: a
    // formula cell pastes as a formula cell with its display text; other
    // programs get the text.
    w.book().sheet(0).setKind(2, 1, ckFormula);
    w.book().sheet(0).cellObject(2, 1).displayText = QStringLiteral("[1001]期末");
    w.select({1, 1, 2, 1});
    w.copySelection();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kBookClipboardFormat)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("货币资金\t[1001]期末\r\n"));
    w.select({3, 6, 3, 6});
    w.paste();
    ASSERT_NE(w.book().sheet(0).cell(4, 6), nullptr);
    EXPECT_EQ(w.book().sheet(0).cell(4, 6)->kind, ckFormula);
    EXPECT_EQ(w.book().sheet(0).cell(4, 6)->displayText, QStringLiteral("[1001]期末"));
    w.undo();
    QGuiApplication::clipboard()->setText(QStringLiteral("外部\t文本\r\n"));
    w.paste();
    EXPECT_EQ(w.book().sheet(0).cell(4, 6)->text, QStringLiteral("文本")) << "text from another program";
    EXPECT_EQ(w.book().sheet(0).cell(4, 6)->kind, ckNormal);
    w.undo();
    w.book().sheet(0).setKind(2, 1, ckNormal);

    // Bold, then rows 2-3 deleted after the question (No keeps them).
    w.select({1, 1, 1, 2});
    w.boldSelection(true);
    EXPECT_TRUE(w.book().styleOf(*w.book().sheet(0).cell(1, 1)).font->bold);
    EXPECT_EQ(w.book().history.UndoNames(), (QStringList{QStringLiteral("设置格式"), QStringLiteral("输入")}));
    // The history toolbar's list: entry 2 undoes two steps, the count entry nothing.
    EXPECT_EQ(main.stepList(false), (QStringList{QStringLiteral("设置格式"), QStringLiteral("输入"), QStringLiteral("撤消 2 步")}));
    main.runSteps(false, 2);
    EXPECT_EQ(w.book().history.UndoNames().size(), 2);
    main.runSteps(false, 1);
    EXPECT_FALSE(w.book().history.CanUndo());
    EXPECT_EQ(main.stepList(true).last(), QStringLiteral("重做 2 步"));
    main.runSteps(true, 1);
    EXPECT_EQ(w.book().history.UndoNames().size(), 2);
    // Italic from the formatting toolbar on the selection.
    for (QAction* a : main.findChildren<QAction*>())
        if (a->toolTip() == u"设置单元格字体为斜体") {
            a->setChecked(true);
            emit a->triggered(true);
        }
    EXPECT_TRUE(w.book().styleOf(*w.book().sheet(0).cell(1, 1)).font->italic);
    EXPECT_TRUE(w.book().styleOf(*w.book().sheet(0).cell(1, 1)).font->bold) << "the other styles stay";
    messages.answers = {forms::mrNo};
    w.deleteRows();
    EXPECT_EQ(messages.last(), QStringLiteral("您是否要删除 2-3 行？"));
    EXPECT_EQ(w.book().sheet(0).cell(1, 1)->text, QStringLiteral("货币资金"));
    messages.answers = {forms::mrYes};
    w.deleteRows();
    EXPECT_FALSE(w.book().sheet(0).hasCell(1, 1));
    undo->trigger();
    EXPECT_EQ(w.book().sheet(0).cell(1, 1)->text, QStringLiteral("货币资金"));

    // On a data page the format page's history is off; its input cells take text.
    w.book().AddDataPage();
    ASSERT_TRUE(w.turnToPage(1));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    ASSERT_TRUE(view->model()->setData(view->model()->index(4, 4), QStringLiteral("12"), Qt::EditRole));
    EXPECT_EQ(w.book().sheet(1).cell(4, 4)->text, QStringLiteral("12"));
    EXPECT_EQ(w.book().history.UndoNames().size(), 3) << "input, bold, italic; the deletion undone";

    // A data page is deleted after the question; the last one stays.
    w.book().AddDataPage();
    ASSERT_TRUE(w.turnToPage(2));
    messages.answers = {forms::mrYes};
    w.deletePage();
    EXPECT_EQ(messages.last(), QStringLiteral("您是否要删除 第2页 ？"));
    EXPECT_EQ(w.book().pageCount(), 2);
    ASSERT_TRUE(w.turnToPage(1));
    messages.answers = {forms::mrYes};
    w.deletePage();
    EXPECT_EQ(messages.last(), QStringLiteral("报表文件至少应有一个数据页！"));
    EXPECT_EQ(w.book().pageCount(), 2);
    // Columns B-C deleted after the question naming them.
    ASSERT_TRUE(w.turnToPage(0));
    w.select({1, 0, 2, 0});
    messages.answers = {forms::mrNo};
    w.deleteColumns();
    EXPECT_EQ(messages.last(), QStringLiteral("您是否要删除 B-C 列？"));

    // Saved as a report, as a plain ".xls" and as ".xlsx".
    for (const char* name : {"r.exl", "r.xls", "r.xlsx"})
        EXPECT_TRUE(w.saveAs(dir.file(QString::fromLatin1(name)))) << name;
    TlcSheetBook again;
    again.LoadFromFile(dir.file(QStringLiteral("r.exl")));
    EXPECT_EQ(again.sheet(0).cell(1, 1)->text, QStringLiteral("货币资金"));
    EXPECT_EQ(w.fileName(), dir.file(QStringLiteral("r.exl")));
    EXPECT_FALSE(w.saveAs(dir.file(QStringLiteral("missing/r.xlsx"))));
    EXPECT_FALSE(messages.last().isEmpty());
}

// The Window menu lists the report windows by their captions, the active
// one checked; an entry activates its window (a minimized one restored);
// the tiling commands lay the windows out over the whole area.
TEST(ReportEditingWindow, TheWindowMenuListsAndActivatesTheReportWindows)
{
    test::TempDir dir;
    client::TdmClient dm(dir.path());
    test::ScriptedMessages messages;
    TfmReportMain main(dm);
    main.resize(900, 700);
    main.show();
    main.fillWindowList();
    EXPECT_TRUE(main.windowListEntries().isEmpty()) << "no report open";
    TfmChildForm& first = *main.NewReport();
    first.setWindowTitle(QStringLiteral("资产负债表"));
    TfmChildForm& second = *main.NewReport();
    second.setWindowTitle(QStringLiteral("利润表"));
    main.fillWindowList();
    main.fillWindowList(); // refilled, not added to
    const QList<QAction*> entries = main.windowListEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 资产负债表"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 利润表"));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked()) << "the active window";
    EXPECT_EQ(main.activeReport(), &second);
    QMdiSubWindow* firstSub = qobject_cast<QMdiSubWindow*>(first.parentWidget());
    ASSERT_TRUE(firstSub);
    firstSub->showMinimized();
    entries[0]->trigger();
    EXPECT_EQ(main.activeReport(), &first);
    EXPECT_FALSE(firstSub->isMinimized());
    main.fillWindowList();
    EXPECT_TRUE(main.windowListEntries()[0]->isChecked());

    // Across the width one above the other, then side by side.
    QMdiSubWindow* secondSub = qobject_cast<QMdiSubWindow*>(second.parentWidget());
    main.tileReports(true);
    EXPECT_EQ(firstSub->geometry().width(), secondSub->geometry().width());
    EXPECT_EQ(firstSub->geometry().left(), secondSub->geometry().left());
    EXPECT_NE(firstSub->geometry().top(), secondSub->geometry().top());
    main.tileReports(false);
    EXPECT_EQ(firstSub->geometry().height(), secondSub->geometry().height());
    EXPECT_NE(firstSub->geometry().left(), secondSub->geometry().left());
    EXPECT_EQ(firstSub->geometry().top(), secondSub->geometry().top());
    // Saved as Excel: the extension becomes ".xls", the window keeps its
    // (empty) file name.
    ASSERT_TRUE(main.saveAsExcel(dir.file(QStringLiteral("b"))));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("b.xls"))));
    ASSERT_TRUE(main.saveAsExcel(dir.file(QStringLiteral("c.exl"))));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("c.xls"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("c.exl"))));
    EXPECT_TRUE(main.activeReport()->fileName().isEmpty());
    // Closing a window takes it off the list.
    first.book().history.Clear();
    ASSERT_TRUE(firstSub->close());
    main.fillWindowList();
    ASSERT_EQ(main.windowListEntries().size(), 1);
    EXPECT_EQ(main.windowListEntries()[0]->text(), QStringLiteral("&1 利润表"));
}

} // namespace
