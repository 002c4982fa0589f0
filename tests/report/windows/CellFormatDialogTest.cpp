// The cell format dialog offscreen and its command in a report window.
#include "report/program/ui/CellFormatDialog.h"
#include "report/program/ui/TfmChildForm.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

// The cell format dialog shows the top-left cell's style and answers only
// what the user changed; the window applies it as one step "单元格格式" on
// the format page, and a cancelled or unchanged dialog is no step.
TEST(CellFormatDialog, OnlyTheChangedItemsApplyAsOneStep)
{
    CellStyle current;
    current.hAlign = 3;
    current.wordWrap = true;
    TfmFormatCells dialog(current);
    EXPECT_EQ(dialog.hAlignBox()->currentIndex(), 3);
    EXPECT_TRUE(dialog.wrapBox()->isChecked());
    EXPECT_EQ(dialog.sizeBox()->value(), 9);
    EXPECT_EQ(dialog.lineBox(false)->currentData().toInt(), -1) << "borders unchanged at first";
    EXPECT_EQ(dialog.result(), CellStyleChanges{}) << "nothing changed";
    dialog.vAlignBox()->setCurrentIndex(1);
    dialog.fontStyleBox(0)->setChecked(true);
    dialog.sizeBox()->setValue(12);
    dialog.lineBox(false)->setCurrentIndex(dialog.lineBox(false)->findData(1));
    dialog.lockedBox()->setChecked(false);
    EXPECT_EQ(dialog.result(), (CellStyleChanges{.vAlign = 1, .fontSize = 12, .bold = true, .locked = false, .outline = 1}));

    std::optional<CellStyleChanges> answer;
    CellStyle shown;
    ReportQuestions questions;
    questions.cellFormat = [&](const CellStyle& style) {
        shown = style;
        return answer;
    };
    TfmChildForm report(nullptr, QDate(2026, 12, 31), questions);
    report.typeText(1, 1, QStringLiteral("货币资金"));
    report.select({1, 1, 2, 2});
    report.applyStyle(CellStyleChanges{.hAlign = 2});
    const int steps = int(report.book().history.UndoNames().size());
    report.formatCells(); // cancelled
    answer = CellStyleChanges{};
    report.formatCells(); // nothing changed
    EXPECT_EQ(report.book().history.UndoNames().size(), steps);
    EXPECT_EQ(shown.hAlign, 2) << "the dialog opens on the top-left cell's style";
    answer = CellStyleChanges{.fontSize = 16, .outline = 5};
    report.formatCells();
    ASSERT_EQ(report.book().history.UndoNames().value(0), QStringLiteral("单元格格式"));
    const TcxSSBookSheet& page = report.book().sheet(0);
    EXPECT_EQ(report.book().styleOf(*page.cell(2, 2)).font->size, 16);
    EXPECT_EQ(report.book().styleOf(*page.cell(1, 1)).hAlign, 2);
    EXPECT_EQ(report.book().styleOf(*page.cell(1, 2)).edges[edgeLeft].lineStyle, 5);
    report.undo();
    EXPECT_EQ(report.book().styleOf(*page.cell(1, 1)).font->size, 9);
    // Data pages are not formatted.
    report.book().AddDataPage();
    ASSERT_TRUE(report.turnToPage(1));
    report.formatCells();
    EXPECT_EQ(report.book().history.UndoNames().size(), steps);
}

} // namespace
