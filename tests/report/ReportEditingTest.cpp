// The editing commands of the format page as named steps: each one undone
// gives the page back as it was and redone gives its result again; rows
// and columns shift with their sizes and merged ranges; the border presets
// draw the edges they name.
#include "report/engine/workbook/ReportEditing.h"
#include "report/engine/workbook/SheetBook.h"

#include <gtest/gtest.h>

#include <functional>

namespace ledra::report {
namespace {

// The page as text: "col,row=text|bold|hAlign|top-left-edges" per cell, the
// merged ranges and the sizes.
QString dump(const TcxSSBookSheet& page)
{
    // A text snapshot lets undo and redo be compared as strings. Kinds, display texts, locks and
    // font items other than bold are left out, so a change to those alone goes unseen here. Left
    // and top edges cover the borders, because a right edge is kept as the left edge of the next
    // column.
    QStringList out;
    for (const auto& [key, cell] : page.cells()) {
        // styleOf is asked instead of the cell's own style pointer, which is null for a cell with
        // the default style.
        const CellStyle& s = page.book()->styleOf(cell);
        out << QStringLiteral("%1,%2=%3|%4|%5|%6%7")
                   .arg(TcxSSBookSheet::colOfKey(key))
                   .arg(TcxSSBookSheet::rowOfKey(key))
                   .arg(cell.text)
                   .arg(s.font->bold)
                   .arg(s.hAlign)
                   .arg(s.edges[edgeLeft].lineStyle)
                   .arg(s.edges[edgeTop].lineStyle);
    }
    for (const CellRange& m : page.mergedRanges())
        out << QStringLiteral("M%1,%2-%3,%4").arg(m.left).arg(m.top).arg(m.right).arg(m.bottom);
    for (const auto& [row, item] : page.rows())
        out << QStringLiteral("R%1=%2").arg(row).arg(item.size);
    for (const auto& [col, item] : page.columns())
        out << QStringLiteral("C%1=%2").arg(col).arg(item.size);
    return out.join(u' ');
}

// Columns A to C and rows 1 to 6 hold texts that name their zero-based place, such as r2c1 in B3,
// so a moved cell tells where it came from. Row 5 is 33 high and A6:B6 is merged, which makes
// shifts of sizes and ranges visible.
class ReportEditingTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 3; ++col)
                page().setText(col, row, QStringLiteral("r%1c%2").arg(row).arg(col), false);
        page().setHeaderItem(1, 4, true, true, 33);
        page().mergedRanges().push_back({0, 5, 1, 5});
    }
    TcxSSBookSheet& page() { return book.sheet(0); }
    TlcSheetBook book;
};

TEST_F(ReportEditingTest, EveryStepIsUndoneAndRedoneByName)
{
    // Left, top, right, bottom, counted from 0: this is A3:B4.
    const CellRange sel{0, 2, 1, 3};
    // The steps run one after another on the same page, so their order matters. Splitting finds
    // A6:B6 at row index 5 because no row has been inserted yet; the two new rows push it to index
    // 7. The lambdas capture by reference, so the paste copies what the page holds when its turn
    // comes.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"输入", [&] { SetCellText(book.history, 2, 0, QStringLiteral("新")); }},
        {"清除", [&] { ClearCells(book.history, sel); }},
        {"设置格式", [&] { ApplyCellStyle(book.history, sel, CellStyleChanges{.hAlign = 2, .bold = true}); }},
        {"合并单元格", [&] { MergeCells(book.history, sel, true); }},
        {"拆分单元格",
         [&] {
             MergeCells(book.history, {0, 5, 0, 5}, false);
         }},
        {"插入行", [&] { InsertRows(book.history, sel); }},
        {"删除行", [&] { DeleteRows(book.history, sel); }},
        {"插入列", [&] { InsertColumns(book.history, sel); }},
        {"删除列", [&] { DeleteColumns(book.history, sel); }},
        {"行高", [&] { SetRowHeight(book.history, sel, 40); }},
        {"列宽", [&] { SetColumnWidth(book.history, sel, 120); }},
        {"设置边框", [&] { ApplyBorderPreset(book.history, sel, 5); }},
        {"单元格格式", [&] { FormatCells(book.history, sel, CellStyleChanges{.hAlign = 3, .outline = 6}); }},
        {"粘贴", [&] { PasteCells(book.history, 4, 4, CopyCells(page(), sel)); }},
        {"插入单元格", [&] { InsertCells(book.history, sel, 0); }},
        {"删除单元格", [&] { DeleteCells(book.history, sel, 1); }},
    };
    QStringList names;
    for (const auto& [name, step] : steps) {
        const QString before = dump(page());
        step();
        const QString after = dump(page());
        EXPECT_NE(after, before) << name;
        // An ASSERT, because undoing some other entry would make the comparisons below
        // meaningless. With an empty history value(0) gives an empty name, so the test fails here
        // without an index error.
        ASSERT_EQ(book.history.UndoNames().value(0), QString::fromUtf8(name));
        book.history.Undo();
        EXPECT_EQ(dump(page()), before) << name << " undone";
        ASSERT_EQ(book.history.RedoNames().value(0), QString::fromUtf8(name));
        // The step stays redone, so the next one builds on it and the history grows by one entry a
        // round.
        book.history.Redo();
        EXPECT_EQ(dump(page()), after) << name << " redone";
        names.prepend(QString::fromUtf8(name));
    }
    EXPECT_EQ(book.history.UndoNames(), names);
    // Several steps at once, and a new step drops what could be redone.
    book.history.Undo(3);
    // The list is newest first, so undoing takes names[0], names[1] and names[2] in turn; the one
    // undone last is the next to redo.
    EXPECT_EQ(book.history.RedoNames(), (QStringList{names[2], names[1], names[0]}));
    SetCellText(book.history, 0, 0, QStringLiteral("x"));
    EXPECT_FALSE(book.history.CanRedo());
    // A step that changes nothing is no step.
    const int count = int(book.history.UndoNames().size());
    SetCellText(book.history, 0, 0, QStringLiteral("x"));
    EXPECT_EQ(book.history.UndoNames().size(), count);
}

TEST_F(ReportEditingTest, CellsShiftAlongTheirRowOrColumnOnly)
{
    InsertCells(book.history, {0, 1, 0, 1}, 0); // A2, shifting row 2 right
    EXPECT_FALSE(page().hasCell(0, 1));
    EXPECT_EQ(page().cell(1, 1)->text, QStringLiteral("r1c0"));
    EXPECT_EQ(page().cell(0, 2)->text, QStringLiteral("r2c0")) << "other rows stay";
    EXPECT_EQ(page().rowHeight(4), 33) << "sizes stay";
    // Back to the starting texts, so the expectations below count from the fixture's layout.
    book.history.Undo();
    DeleteCells(book.history, {1, 0, 1, 1}, 1); // B1:B2, column B moves up
    EXPECT_EQ(page().cell(1, 0)->text, QStringLiteral("r2c1"));
    EXPECT_EQ(page().cell(0, 0)->text, QStringLiteral("r0c0"));
    EXPECT_EQ(page().mergedRanges().front(), (CellRange{0, 5, 1, 5})) << "a range across the band stays";
}

TEST_F(ReportEditingTest, CopiedCellsPasteAsTheyShow)
{
    EXPECT_EQ(CopyCells(page(), {0, 0, 1, 1}), QStringLiteral("r0c0\tr0c1\r\nr1c0\tr1c1\r\n"));
    PasteCells(book.history, 5, 0, QStringLiteral("a\tb\r\nc\t12\r\n"));
    EXPECT_EQ(page().cell(6, 0)->text, QStringLiteral("b"));
    EXPECT_TRUE(page().cell(6, 1)->isNumber) << "a number pastes as a number";
    EXPECT_FALSE(page().hasCell(5, 2)) << "the last line break adds no row";
}

// The book's own form: a copied range comes back with its cells' kinds,
// key codes, display texts, styles and merged areas; a key cell's content
// stays behind in both forms; read-only targets keep theirs.
TEST_F(ReportEditingTest, TheBooksOwnFormCarriesTheSheetsForm)
{
    ApplyCellStyle(book.history, {0, 0, 1, 0}, CellStyleChanges{.hAlign = 2, .bold = true});
    page().setKind(1, 0, ckFormula);
    page().cellObject(1, 0).displayText = QStringLiteral("[1001]期末");
    page().setKind(0, 1, ckKey);
    page().cellObject(0, 1).keyCode = 7;
    page().cellObject(0, 1).text = QStringLiteral("KEY");
    page().setText(1, 1, QStringLiteral("12.5"));
    page().mergedRanges().push_back({0, 2, 1, 2});
    const CellRange copied{0, 0, 1, 2};
    // The key cell leaves an empty field before the tab, so 12.5 stays in its column.
    EXPECT_EQ(CopyCells(page(), copied), QStringLiteral("r0c0\t[1001]期末\r\n\t12.5\r\nr2c0\tr2c1\r\n")) << "no key text";
    const QByteArray form = CopyCellsForm(page(), copied);
    EXPECT_FALSE(form.contains("KEY"));
    // The length is given because a plain literal would be read only up to its null byte, which is
    // part of the expected ending.
    ASSERT_TRUE(form.endsWith(QByteArray("\r\n\0", 3)));

    // The top-left cell goes from A1 to E7, so everything moves by 4 columns and 6 rows: B1 lands
    // on (5, 6), the key cell A2 on (4, 7), 12.5 on (5, 7) and the merged A3:B3 on {4, 8, 5, 8}.
    ASSERT_EQ(PasteCellsForm(book.history, 4, 6, form), PasteOutcome::Pasted);
    EXPECT_EQ(book.history.UndoNames().value(0), QStringLiteral("粘贴"));
    const ReportCell* formula = page().cell(5, 6);
    // This pointer may be used only until the undo below, which removes the cell.
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->kind, ckFormula);
    EXPECT_EQ(formula->displayText, QStringLiteral("[1001]期末"));
    EXPECT_EQ(page().shownText(5, 6), QStringLiteral("[1001]期末"));
    EXPECT_TRUE(book.styleOf(*page().cell(4, 6)).font->bold);
    EXPECT_EQ(book.styleOf(*formula).hAlign, 2);
    EXPECT_EQ(page().cell(4, 6)->text, QStringLiteral("r0c0"));
    EXPECT_TRUE(page().cell(5, 7)->isNumber);
    EXPECT_EQ(page().cell(5, 7)->number, 12.5);
    EXPECT_TRUE(page().cell(4, 7)->text.isEmpty()) << "the key cell held its place, not its content";
    EXPECT_EQ(page().cell(4, 8)->text, QStringLiteral("r2c0"));
    EXPECT_EQ(page().cell(4, 8)->style, nullptr) << "a default style stays the default";
    EXPECT_EQ(page().mergedRanges().back(), (CellRange{4, 8, 5, 8}));
    book.history.Undo();
    EXPECT_FALSE(page().hasCell(5, 6));

    // Equal styles of the copied cells share one object at the target.
    ApplyCellStyle(book.history, {0, 3, 1, 3}, CellStyleChanges{.italic = true});
    // The two source cells hold separate style objects, so a shared one at the target comes from
    // the paste.
    ASSERT_NE(page().cell(0, 3)->style, page().cell(1, 3)->style);
    ASSERT_EQ(PasteCellsForm(book.history, 7, 10, CopyCellsForm(page(), {0, 3, 1, 3})), PasteOutcome::Pasted);
    EXPECT_EQ(page().cell(7, 10)->style, page().cell(8, 10)->style);
    EXPECT_TRUE(book.styleOf(*page().cell(8, 10)).font->italic);

    // A key code and kind come back as copied.
    page().setKind(2, 0, ckKey);
    page().cellObject(2, 0).keyCode = 9;
    page().setKind(2, 0, ckNormal); // editable again, its key code kept
    ASSERT_EQ(PasteCellsForm(book.history, 6, 0, CopyCellsForm(page(), {2, 0, 2, 0})), PasteOutcome::Pasted);
    EXPECT_EQ(page().cell(6, 0)->keyCode, 9);

    // Over a merged area at the target: nothing pasted.
    const QString before = dump(page());
    // Two columns by three rows from B5 reach B6, half of the merged A6:B6. The paste is refused
    // as a whole, not just for that cell.
    EXPECT_EQ(PasteCellsForm(book.history, 1, 4, form), PasteOutcome::OverMergedArea);
    EXPECT_EQ(dump(page()), before);
    EXPECT_EQ(PasteCellsForm(book.history, 0, 0, form.left(30)), PasteOutcome::Refused) << "a cut-off form";
    EXPECT_EQ(dump(page()), before);

    // A read-only target keeps its content and its entry is passed over.
    page().setKind(9, 1, ckFixed);
    page().cellObject(9, 1).text = QStringLiteral("固定");
    // The form covers J1:K3 and J2 is fixed. Passing over its entry does not shift the later ones:
    // r2c0 still lands in J3.
    ASSERT_EQ(PasteCellsForm(book.history, 9, 0, form), PasteOutcome::Pasted);
    EXPECT_EQ(page().cell(9, 1)->text, QStringLiteral("固定"));
    EXPECT_EQ(page().cell(9, 2)->text, QStringLiteral("r2c0"));
    EXPECT_EQ(PasteCellsForm(book.history, 9, 1, form), PasteOutcome::Refused) << "a read-only top-left cell";
    EXPECT_EQ(PasteCells(book.history, 9, 1, QStringLiteral("x")), PasteOutcome::Refused);
    EXPECT_EQ(page().cell(9, 1)->text, QStringLiteral("固定"));

    // A data page copies nothing.
    TcxSSBookSheet& data = book.addSheet(QStringLiteral("1月"));
    // The text goes in before the page becomes a data page, so the empty copies come from that
    // flag and not from a page without content.
    data.setText(0, 0, QStringLiteral("x"));
    data.setDataPage(true);
    EXPECT_TRUE(CopyCells(data, {0, 0, 0, 0}).isEmpty());
    EXPECT_TRUE(CopyCellsForm(data, {0, 0, 0, 0}).isEmpty());
}

TEST_F(ReportEditingTest, RowsAndColumnsShiftWithTheirSizesAndMergedRanges)
{
    DeleteRows(book.history, {0, 2, 0, 3}); // rows 3-4 (1-based)
    // Two rows go, so what lay below moves up by two: row index 4 becomes 2 and the merged row 5
    // becomes 3.
    EXPECT_EQ(page().cell(0, 2)->text, QStringLiteral("r4c0"));
    EXPECT_EQ(page().rowHeight(2), 33) << "row 5's height moved up with it";
    EXPECT_EQ(page().mergedRanges().front(), (CellRange{0, 3, 1, 3}));
    // The new column falls between the two merged ones, so A4:B4 becomes A4:C4.
    InsertColumns(book.history, {1, 0, 1, 0});
    EXPECT_EQ(page().cell(2, 0)->text, QStringLiteral("r0c1"));
    EXPECT_FALSE(page().hasCell(1, 0));
    EXPECT_EQ(page().mergedRanges().front(), (CellRange{0, 3, 2, 3})) << "a merged range across the column grows";
}

TEST_F(ReportEditingTest, BorderPresetsDrawTheirEdgesOnly)
{
    const CellRange sel{0, 0, 2, 2};
    // Reads one edge of one cell. The right and bottom sides of A1:C3 are looked up as left edges
    // in column 3 and top edges in row 3, just outside the range.
    auto edge = [&](int col, int row, EdgeIndex e) { return book.styleOf(page().cellObject(col, row)).edges[e].lineStyle; };
    ApplyBorderPreset(book.history, sel, 5); // thin outline and inner lines
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(edge(0, i, edgeLeft), 1);
        EXPECT_EQ(edge(3, i, edgeLeft), 1) << "the right edge is the next column's left border";
        EXPECT_EQ(edge(i, 3, edgeTop), 1);
        EXPECT_EQ(edge(1, i, edgeLeft), 1) << "inner line";
    }
    // Laid over preset 5: the outline goes from line style 1 to 5 while the inner lines keep 1.
    ApplyBorderPreset(book.history, sel, 11); // thick outline, inner lines kept
    EXPECT_EQ(edge(0, 1, edgeLeft), 5);
    EXPECT_EQ(edge(1, 1, edgeLeft), 1);
    ApplyBorderPreset(book.history, sel, 0);
    EXPECT_EQ(edge(0, 1, edgeLeft), 0);
    EXPECT_EQ(edge(1, 1, edgeTop), 0);
    // Bold set on every cell, then removed from every cell.
    ApplyCellStyle(book.history, sel, CellStyleChanges{.bold = true});
    EXPECT_TRUE(book.styleOf(page().cellObject(2, 2)).font->bold);
    // An explicit false takes bold away; leaving the item out would keep it.
    ApplyCellStyle(book.history, sel, CellStyleChanges{.bold = false});
    EXPECT_FALSE(book.styleOf(page().cellObject(0, 0)).font->bold);
}

// The cell format dialog's changes: only the items given change, on every
// cell of the range, with the outline and the inner lines as named.
TEST_F(ReportEditingTest, CellFormatChangesOnlyWhatItNames)
{
    const CellRange sel{0, 0, 1, 1};
    // B2 gets an alignment and a size that the changes below do not name, so it shows whether they
    // survive.
    ApplyCellStyle(book.history, {1, 1, 1, 1}, CellStyleChanges{.hAlign = 2, .fontSize = 14});
    // Zero and false are values to apply here, not signs for leaving an item alone: locked = false
    // unlocks the cells and inner = 0 means no inner lines.
    FormatCells(book.history, sel,
                CellStyleChanges{.vAlign = 0, .italic = true, .wordWrap = true, .locked = false, .outline = 5, .inner = 0});
    ASSERT_EQ(book.history.UndoNames().value(0), QStringLiteral("单元格格式"));
    for (int col = 0; col <= 1; ++col)
        for (int row = 0; row <= 1; ++row) {
            SCOPED_TRACE(testing::Message() << col << "," << row);
            const CellStyle& s = book.styleOf(page().cellObject(col, row));
            EXPECT_EQ(s.vAlign, 0);
            EXPECT_TRUE(s.font->italic);
            EXPECT_TRUE(s.wordWrap);
            EXPECT_FALSE(s.locked);
        }
    const CellStyle& kept = book.styleOf(page().cellObject(1, 1));
    EXPECT_EQ(kept.hAlign, 2) << "an item not named stays";
    EXPECT_EQ(kept.font->size, 14);
    EXPECT_EQ(book.styleOf(page().cellObject(0, 0)).hAlign, 0);
    auto edge = [&](int col, int row, EdgeIndex e) { return book.styleOf(page().cellObject(col, row)).edges[e].lineStyle; };
    EXPECT_EQ(edge(0, 1, edgeLeft), 5);
    // The range ends at column B and row 2, so its right side is read from C1 and its bottom side,
    // below, from B3.
    EXPECT_EQ(edge(2, 0, edgeLeft), 5) << "the right outline";
    EXPECT_EQ(edge(1, 2, edgeTop), 5) << "the bottom outline";
    EXPECT_EQ(edge(1, 1, edgeLeft), 0) << "no inner line";
    EXPECT_EQ(book.styleOf(page().cellObject(2, 2)).font->italic, false) << "outside the range";
    book.history.Undo();
    // The cells were locked before the step, so undo must bring the lock back along with the
    // borderless edges. The style is looked up again, since kept was taken before the undo.
    EXPECT_TRUE(book.styleOf(page().cellObject(0, 0)).locked);
    EXPECT_EQ(edge(0, 1, edgeLeft), 0);
}

} // namespace
} // namespace ledra::report
