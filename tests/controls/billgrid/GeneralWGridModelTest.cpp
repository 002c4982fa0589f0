// The editable grid's model: definition lines, display formats, the view,
// loading, computed columns, row operations, cell access and the layout slot.
#include "WGridFixture.h"

#include "common/data/DataPacket.h"
#include "common/format/NumberRead.h"

#include <QtCore/QDateTime>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::billgrid;
using ledra::test::WGridFixture;

// Each line is defined in a grid of its own and checked through the column, the kind and the full
// column list. The parts are the caption, an optional heading and flag words, with a group number
// after #. A flag word may stand in the heading's place, and the heading then falls back to the
// caption.
TEST(WGridDefinitions, LinesGiveKindVisibilityFixedButtonGroupAndHeading)
{
    struct Case {
        const char16_t* line;
        const char16_t* caption;
        int kind;
        bool visible;
        bool fixed;
        bool button;
        int group;
        const char16_t* display;
    };
    // NOFIX hides the column and fixes it at once, whereas NO on its own just hides it. Trailing
    // spaces stay in the caption and the heading but do not keep 金额 from finding its kind. 是否小计
    // gets 184 and is not mistaken for the 是否 column, kind 158.
    const std::vector<Case> cases{
        {u"数量;;NOFIX", u"数量", 311, false, true, false, 0, u"数量"},
        {u"单价#2", u"单价", 361, true, false, false, 2, u"单价"},
        {u"金额  ", u"金额  ", 385, true, false, false, 0, u"金额  "},
        {u"是否小计", u"是否小计", 184, true, false, false, 0, u"是否小计"},
        {u"商品编号;SHOWBUTTON", u"商品编号", 1, true, true, true, 0, u"商品编号"},
        {u"商品全名;名称#1", u"商品全名", 2, true, false, false, 1, u"名称"},
        {u"折扣;折;FIX SHOWBUTTON", u"折扣", 187, true, true, true, 0, u"折"},
        {u"税率;FIX", u"税率", 188, true, true, false, 0, u"税率"},
        {u"批号;NO", u"批号", 10, false, false, false, 0, u"批号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        WGridFixture f;
        f.show({QString::fromUtf16(c.line)});
        // Looked up by caption, since the heading may differ, as with 商品全名 shown as 名称.
        const controls::TGridColumn* column = f.grid.Columns().FindByName(QString::fromUtf16(c.caption));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->Kind, c.kind);
        EXPECT_EQ(column->Visible, c.visible);
        EXPECT_EQ(column->Fixed, c.fixed);
        EXPECT_EQ(column->ShowButton, c.button);
        EXPECT_EQ(f.grid.Kind(c.kind).headGroup, c.group);
        EXPECT_EQ(f.grid.Kind(c.kind).display, QString::fromUtf16(c.display));
        // In the full list a hidden column is told by the ending @@@.
        EXPECT_EQ(f.grid.AllColumns().value(0).endsWith(u"@@@"), !c.visible);
    }
}

TEST(WGridDefinitions, FlagWordsAskTheLanguageEventAndUnknownCaptionsAreReported)
{
    WGridFixture f;
    // Receives the kind number and may replace the heading. It leaves the other kinds alone, so 单价
    // keeps its own.
    f.grid.OnFieldDisNameForLanguage = [](int n, QString& value) {
        if (n == 311)
            value = u"件数"_qs;
    };
    f.grid.SetMesFieldNoDefine(true);
    f.show({u"数量;NOFIX"_qs, u"单价;;NO"_qs, u"是否小计"_qs});
    EXPECT_EQ(f.grid.Kind(311).display, u"件数");
    EXPECT_EQ(f.grid.Kind(361).display, u"单价") << "an empty heading in the line is the caption";
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].first, u"字段是否小计没有定义");
    EXPECT_EQ(f.messages[0].second, u"提示");

    // The same caption twice would make a lookup by name ambiguous; applying such a list throws
    // instead of dropping one of them.
    f.grid.FieldListAll() = {u"数量"_qs, u"数量"_qs};
    EXPECT_THROW(f.grid.ApplyFieldList(), controls::GridError);
}

TEST(WGridFormat, CellsShowByKind)
{
    WGridFixture f;
    // Set before the table runs, so that 8.5 of kind 364 comes out as stars.
    f.grid.MaskKinds({364, 0, 0, 0, 0});
    struct Case {
        int kind;
        const char16_t* stored;
        const char16_t* shown;
    };
    // Trailing zeros go, and a quantity too small to show is blank instead of 0. A share of 0.25
    // becomes 25%, a date takes dashes, and T and 1 both count as yes. Kind 441 keeps the leading
    // digits of 12abc, and a negative 394 is blank. Plain text keeps its outer spaces.
    const std::vector<Case> cases{
        {311, u"12.50000", u"12.5"},
        {311, u"0.00004", u""},
        {385, u"1.123456789", u"1.12345679"},
        {156, u"0.25", u"25%"},
        {81, u"2004/01/05", u"2004-01-05"},
        {81, u"", u""},
        {158, u"T", u"√"},
        {158, u"1", u"√"},
        {158, u"F", u""},
        {441, u"12abc", u"12"},
        {394, u"-5", u""},
        {364, u"8.5", u"****"},
        {2, u" 茶 ", u" 茶 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.grid.FormatCell(QString::fromUtf16(c.stored), c.kind), QString::fromUtf16(c.shown))
            << c.kind << " " << QString::fromUtf16(c.stored).toStdString();
}

TEST(WGridView, RowCountRowNumbersAndTotalRow)
{
    WGridFixture f;
    f.show({u"行号"_qs, u"数量"_qs});
    EXPECT_EQ(f.grid.RowCount(), 2) << "one empty line below the headings";
    // Takes effect when the field list is applied again; with the heading row the count is 16.
    f.grid.SetNeedRowCount(15);
    f.grid.ApplyFieldList();
    EXPECT_EQ(f.grid.RowCount(), 16);

    WGridFixture t;
    t.grid.SetNeedTotalRow(true);
    // Names the column that carries the label 合计 in the total row.
    t.grid.SetTotalCol(1);
    t.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs}, {u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"儿子数"_qs},
           {{u"甲"_qs, u"2"_qs, u"10.5"_qs, u""_qs}, {u"乙"_qs, u"3"_qs, u"4"_qs, u"2"_qs}});
    EXPECT_EQ(t.column(1), (QStringList{u"甲"_qs, u"乙"_qs, u"合计"_qs}));
    EXPECT_EQ(t.column(2), (QStringList{u"2"_qs, u"3"_qs, u"5"_qs}));
    EXPECT_EQ(t.column(3), (QStringList{u"10.5"_qs, u"4"_qs, u"14.5"_qs}));
    EXPECT_EQ(t.grid.ViewText(2, 0), u"2") << "numbering after the view replaces the class mark";
    EXPECT_EQ(t.grid.ViewText(0, 3), u"金额");

    // The total row follows an edit of a line.
    t.grid.SetCell(385, 1, u"1"_qs);
    EXPECT_EQ(t.grid.ViewText(3, 3), u"5");
}

TEST(WGridLoad, FieldsMapToKindsBooleansDatesAndRedRows)
{
    WGridFixture f;
    // Gives the quantity a second field name. It matches the dataset's QTY in spite of the letter
    // case and the trailing spaces.
    f.grid.FieldListNameVs() = {u"数量;qty  "_qs};
    f.grid.SetDataCell(100, 1, u"kept"_qs);
    DataPacket p({{u"QTY"_qs, FieldType::String, 20},
                  {u"是否"_qs, FieldType::String, 10},
                  {u"生产日期"_qs, FieldType::DateTime, 0},
                  {u"红冲"_qs, FieldType::String, 2}});
    // The time of day is dropped on loading. The values 1 and True become T, while yes becomes F.
    p.appendRow({u"3"_qs, u"1"_qs, QDateTime(QDate(2004, 2, 29), QTime(13, 5)), u"T"_qs});
    p.appendRow({u"4"_qs, u"yes"_qs, QVariant(), u"F"_qs});
    p.appendRow({u"5"_qs, u"True"_qs, QVariant(), QVariant()});
    f.grid.LoadFromDataSet(p);
    EXPECT_EQ(f.grid.UsedRowCount(), 3);
    EXPECT_EQ(f.grid.GetDataCell(311, 1), u"3");
    EXPECT_EQ(f.grid.GetDataCell(158, 1), u"T");
    EXPECT_EQ(f.grid.GetDataCell(158, 2), u"F");
    EXPECT_EQ(f.grid.GetDataCell(158, 3), u"T");
    EXPECT_EQ(f.grid.GetDataCell(81, 1), u"2004-02-29");
    EXPECT_EQ(f.grid.GetDataCell(100, 1), u"kept") << "kinds the dataset lacks keep their cells";
    // The data was loaded before any column was defined. Applying the list builds the view, and
    // with it the red font of the row whose 红冲 is T.
    f.grid.FieldListAll() = {u"行号"_qs, u"数量"_qs};
    f.grid.ApplyFieldList();
    EXPECT_EQ(f.grid.ViewFont(1), controls::clRed);
    EXPECT_EQ(f.grid.ViewFont(2), controls::clBlack);
}

TEST(WGridComputed, SingleOperatorFormulasAndRatios)
{
    WGridFixture f;
    // Formulas run in list order, so the second can divide the amount that the first has just
    // computed: 3 × 2.5 = 7.5, then 7.5 / 3 = 2.5. An entry without an operator gives error,
    // except for 销售比重, which is the line's share of the column.
    f.grid.FieldListCalc() = {u"金额;数量*单价"_qs, u"折后金额;金额/数量"_qs,   u"辅助数量;数量*2"_qs,
                              u"税额;数量"_qs,      u"价税合计;数量+单价*2"_qs, u"销售比重;数量"_qs};
    f.show({u"行号"_qs, u"数量"_qs, u"单价"_qs, u"金额"_qs}, {u"数量"_qs, u"单价"_qs},
           {{u"3"_qs, u"2.5"_qs}, {u""_qs, u"4"_qs}, {u"1"_qs, u"1e300"_qs}});
    EXPECT_EQ(f.grid.GetDataCell(385, 1), u"7.5");
    EXPECT_EQ(f.grid.GetDataCell(396, 1), u"2.5");
    EXPECT_EQ(f.grid.GetDataCell(396, 2), u"0.00") << "a formula over an empty quantity";
    EXPECT_EQ(f.grid.GetDataCell(330, 1), u"6");
    EXPECT_EQ(f.grid.GetDataCell(386, 1), u"error") << "no operator";
    // The text after the plus sign, 单价*2, is neither a field nor a number and adds 0, so the
    // result is 3 + 0.
    EXPECT_EQ(f.grid.GetDataCell(387, 1), u"3") << "one operator: the right side is one operand";
    // The share is 3 / (3 + 1), with the empty quantity counting as 0.
    EXPECT_EQ(f.grid.GetDataCell(156, 1), u"0.75");
    EXPECT_EQ(f.grid.GetDataCell(385, 3), u"error") << "a product beyond any amount is no amount";
    EXPECT_EQ(f.grid.ViewText(3, 3), u"") << "and shows nothing";
}

TEST(WGridRows, DeletingTheOnlyLineKeepsOneEmptyLine)
{
    WGridFixture f;
    f.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs}, {u"商品全名"_qs, u"数量"_qs}, {{u"茶"_qs, u"2"_qs}});
    const int rows = f.grid.RowCount();
    f.totals = 0;
    f.grid.SetCurrentRow(1);
    // A grid keeps at least one line, so the only one is emptied instead of removed: its texts go,
    // its link stays 1 and the totals are raised once.
    f.grid.DeleteCurrentRow();
    EXPECT_EQ(f.grid.RowCount(), rows);
    EXPECT_EQ(f.grid.ViewText(1, 1), u"");
    EXPECT_EQ(f.grid.GetCell(2, 1), u"");
    EXPECT_EQ(f.grid.GetDataCell(kLinkKind, 1), u"1");
    EXPECT_EQ(f.totals, 1);
}

TEST(WGridRows, DeletingASortedLineRemovesThatLine)
{
    // Deleting a line after a sort removed another line's data and showed the
    // deleted data under a neighbour.
    WGridFixture f;
    f.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs}, {u"商品全名"_qs, u"数量"_qs},
           {{u"甲"_qs, u"1"_qs}, {u"乙"_qs, u"2"_qs}, {u"丙"_qs, u"3"_qs}});
    // Reorders the links, not the data: the line now shown first is still data row 3. A deletion
    // that took the shown row for the data row would hit 甲.
    f.grid.SortByColumn(2, 1, -1); // 丙 乙 甲
    ASSERT_EQ(f.column(1).mid(0, 3), (QStringList{u"丙"_qs, u"乙"_qs, u"甲"_qs}));
    f.grid.DeleteRow(1);
    EXPECT_EQ(f.column(1).mid(0, 3), (QStringList{u"乙"_qs, u"甲"_qs, u""_qs}));
    EXPECT_EQ(f.grid.GetCell(2, 1), u"乙");
    EXPECT_EQ(f.grid.GetCell(2, 2), u"甲");
    EXPECT_EQ(f.grid.GetCell(311, 2), u"1");
    // Searches the data itself, so the deleted name must be gone there and not just out of sight.
    EXPECT_EQ(f.grid.FindDataRow(2, u"丙"), -1);
}

TEST(WGridRows, RowCountNeverDropsFilledLines)
{
    // Lowering the row count, or rebuilding the view, lost lines a form had
    // filled with SetCell beyond the refreshed ones.
    WGridFixture f;
    f.grid.SetNeedRowCount(5);
    f.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs});
    f.grid.SetCell(2, 4, u"茶"_qs);
    f.grid.SetRowCount(2);
    EXPECT_EQ(f.grid.RowCount(), 5);
    EXPECT_EQ(f.grid.GetCell(2, 4), u"茶");
    // A rebuild that asks for no lines at all must keep the filled one as well, in the data and in
    // the view.
    f.grid.SetNeedRowCount(0);
    f.grid.ApplyFieldList();
    EXPECT_EQ(f.grid.GetCell(2, 4), u"茶");
    EXPECT_EQ(f.grid.ViewText(4, 1), u"茶");
    f.grid.ClearData();
    EXPECT_EQ(f.grid.UsedRowCount(), 0);
    EXPECT_EQ(f.grid.GetCell(2, 4), u"");
    // The same request succeeds once the data is cleared, because no filled line holds the count
    // up any more.
    f.grid.SetRowCount(2);
    EXPECT_EQ(f.grid.RowCount(), 2);
}

TEST(WGridRows, TrackingSettingsLeaveTheSourceQuantitiesAlone)
{
    // Refreshing the goods' batch settings overwrote the source and executed
    // quantities (kinds 339, 340) that the save checks compare.
    WGridFixture f;
    f.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs}, {u"商品全名"_qs, u"数量9"_qs, u"数量10"_qs},
           {{u"甲"_qs, u"10"_qs, u"4"_qs}, {u"乙"_qs, u"6"_qs, u"1"_qs}});
    // The settings are kept apart from the cells of the line, so setting them must leave kinds 339
    // and 340 as they were loaded.
    f.grid.SetLineTracking(1, {1, 0});
    f.grid.SetLineTracking(2, {2, 1});
    EXPECT_EQ(f.grid.GetCell(339, 1), u"10");
    EXPECT_EQ(f.grid.GetCell(340, 1), u"4");
    EXPECT_EQ(f.grid.GetLineTracking(2), (LineTracking{2, 1}));
    f.grid.DeleteRow(1);
    EXPECT_EQ(f.grid.GetLineTracking(1), (LineTracking{2, 1})) << "the settings move with their line";
    EXPECT_EQ(f.grid.GetCell(339, 1), u"6");
    // Emptying a line resets its settings to their defaults, so they do not pass to goods entered
    // there later.
    f.grid.ClearRow(1);
    EXPECT_EQ(f.grid.GetLineTracking(1), LineTracking{});
}

TEST(WGridCells, AccessThroughLinksAndPrintTexts)
{
    WGridFixture f;
    f.grid.MaskKinds({364, 391, 0, 0, 0});
    // The id column is hidden by NO, but its values are loaded and can be read by kind.
    f.show({u"行号"_qs, u"商品全名;名称"_qs, u"成本单价"_qs, u"是否"_qs, u"ID号;NO"_qs},
           {u"商品全名"_qs, u"成本单价"_qs, u"是否"_qs, u"ID号"_qs},
           {{u"甲"_qs, u"8.5"_qs, u"T"_qs, u"A1"_qs}, {u"乙"_qs, u"9"_qs, u"F"_qs, u"A2"_qs}});
    // Takes the column first and then the row; row 0 gives the heading.
    EXPECT_EQ(f.grid.GetDisplayText(1, 0), u"名称");
    EXPECT_EQ(f.grid.GetDisplayText(1, 2), u"乙");
    EXPECT_EQ(f.grid.GetDisplayText(0, 2), u"2");
    // Printing a masked cost never gives away its value.
    EXPECT_EQ(f.grid.GetDisplayText(2, 1), u"****");
    EXPECT_EQ(f.grid.GetDisplayText(3, 1), u"√");
    EXPECT_EQ(f.grid.GetCell(183, 2), u"2");
    f.grid.SetCurrentRow(2);
    // Read from the hidden id column of the current line.
    EXPECT_EQ(f.grid.GetCurrentID(), u"A2");
    EXPECT_EQ(f.grid.FindDataRow(78, u"A2"), 2);
    EXPECT_EQ(f.grid.CountFilledRows(78), 2);

    f.totals = 0;
    // The amount is a summed kind and raises the event; the text in kind 100 does not.
    f.grid.SetCell(385, 1, u"3.50"_qs);
    f.grid.SetCell(100, 1, u"x"_qs);
    EXPECT_EQ(f.totals, 1) << "only summed kinds fire the totals event";
    // The stored value was not touched by the mask, so it formats normally once the mask is
    // lifted.
    f.grid.ClearMaskedKinds();
    EXPECT_EQ(f.grid.FormatCell(u"8.5", 364), u"8.5");
}

TEST(WGridLayout, SavedLayoutComesBackForTheSameDefinitions)
{
    WGridFixture f;
    f.grid.SetNoteFileName(u"frmBill.MainGrid"_qs);
    const QStringList defs{u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs, u"金额"_qs};
    f.show(defs);
    std::vector<WColumnSetupRow> rows = f.grid.ColumnSetupRows();
    rows[3].visible = false; // 单价
    rows[1].display = u"品名"_qs;
    // The hidden price keeps its place between the two, so the saved order is 行号, 商品全名, 金额, 单价,
    // 数量, of which four are visible.
    std::swap(rows[2], rows[4]);
    f.grid.ApplyColumnSetup(rows);
    f.grid.ColumnWidthChanged(1, 77);
    ASSERT_TRUE(f.grid.SaveLayout());

    // A second grid on the same file and slot name stands for the next start of the program. Both
    // are set before ApplyFieldList, which is the call that brings the saved layout back.
    GeneralWGridModel again;
    again.SetLayoutFile(f.dir.file(u"xtconfig.dat"_qs));
    again.SetNoteFileName(u"frmBill.MainGrid"_qs);
    again.FieldListAll() = defs;
    again.ApplyFieldList();
    EXPECT_EQ(again.VisibleOrder(), (QStringList{u"行号"_qs, u"商品全名"_qs, u"金额"_qs, u"数量"_qs}));
    EXPECT_EQ(again.ViewText(0, 1), u"品名");
    EXPECT_EQ(again.ColumnWidth(1), 77);
    EXPECT_TRUE(again.AllColumns().contains(u"单价@@@"));

    // One more definition line: the slot is ignored.
    GeneralWGridModel changed;
    changed.SetLayoutFile(f.dir.file(u"xtconfig.dat"_qs));
    changed.SetNoteFileName(u"frmBill.MainGrid"_qs);
    // The slot belongs to exactly the definitions it was saved with. With one more line, the saved
    // order, the hidden price and the heading 品名 are all passed over.
    changed.FieldListAll() = defs + QStringList{u"折扣"_qs};
    changed.ApplyFieldList();
    EXPECT_EQ(changed.VisibleOrder().size(), 6);
    EXPECT_EQ(changed.ViewText(0, 1), u"商品全名");
}

// A saved layout of fewer visible columns than the definitions gives the
// definitions' order back with the widths read; a grid without a name has
// no slot: it neither saves nor takes another unnamed grid's layout.
TEST(WGridLayout, ShortListsFallBackAndGridsWithoutNameKeepNoLayout)
{
    const QStringList defs{u"行号"_qs, u"商品全名"_qs, u"数量"_qs};
    // The empty name is the grid without a slot. Both rounds do the same and differ in the width
    // expected at the end.
    for (const QString& name : {u"frmBill.MainGrid"_qs, QString()}) {
        SCOPED_TRACE(name.toStdString());
        WGridFixture a;
        a.grid.SetNoteFileName(name);
        a.show(defs);
        // Read before the change, so the test does not depend on the default; adding 13 makes a
        // restored width distinguishable from it.
        const int defaultWidth = a.grid.ColumnWidth(1);
        std::vector<WColumnSetupRow> rows = a.grid.ColumnSetupRows();
        // Leaves two of three columns visible. The test above keeps a layout with four of five
        // visible, so a hidden column alone does not cause the fall back.
        rows[2].visible = false;
        a.grid.ApplyColumnSetup(rows);
        a.grid.ColumnWidthChanged(1, defaultWidth + 13);
        // SaveLayout reports success for the unnamed grid too, although nothing is stored for it
        // to read back.
        ASSERT_TRUE(a.grid.SaveLayout());

        GeneralWGridModel b;
        b.SetLayoutFile(a.dir.file(u"xtconfig.dat"_qs));
        b.SetNoteFileName(name);
        b.FieldListAll() = defs;
        b.ApplyFieldList();
        EXPECT_EQ(b.VisibleOrder().size(), 3) << "two visible columns give the definitions' order back";
        EXPECT_EQ(b.ColumnWidth(1), name.isEmpty() ? defaultWidth : defaultWidth + 13) << "the widths read stay, when saved";
    }
}

TEST(WGridTotals, ColumnTotalsReadEveryTextAsTheNumberRoutinesDo)
{
    // Totals read plain decimal texts on a fast path; it must round exactly as
    // StrToFloat4 does and leave every other text to it.
    const std::vector<const char16_t*> texts{u"0.00005",          u"-0.00005",       u"12.34564999", u"-7", u"1e3", u" 5",
                                             u"99999999999.9999", u"123456789012.5", u"1.2.3",       u"-",  u".5",  u"abc"};
    for (const char16_t* t : texts) {
        const QString text = QString::fromUtf16(t);
        // A new grid for each text, so that the total consists of this one value and can be
        // compared exactly.
        WGridFixture f;
        f.show({u"行号"_qs, u"金额"_qs});
        f.grid.SetDataCell(385, 1, text);
        EXPECT_EQ(f.grid.GetColumnTotal(385), StrToFloat4(text)) << text.toStdString();
    }
}

TEST(WGridRows, ClearingTheProductNameDropsItsTrackingSettings)
{
    // A line emptied by clearing its product name kept the old goods' batch
    // settings for whatever was picked into it next.
    WGridFixture f;
    f.bill({u"行号"_qs, u"商品全名"_qs, u"数量"_qs}, {u"商品ID"_qs, u"商品全名"_qs, u"数量"_qs}, {{u"P1"_qs, u"甲"_qs, u"2"_qs}});
    f.grid.SetLineTracking(1, {1, 0});
    // Given straight to the grid, without moving the cursor. The outcome Cleared means that the
    // whole line was emptied, not just the name.
    EXPECT_EQ(f.grid.CellEdited(2, 1, QString()), EditOutcome::Cleared);
    EXPECT_EQ(f.grid.GetCell(13, 1), u"");
    EXPECT_EQ(f.grid.GetLineTracking(1), LineTracking{});
}

TEST(WGridLayout, AFallBackToTheDefinitionsShowsTheirHeadings)
{
    WGridFixture a;
    const QStringList defs{u"行号"_qs, u"商品全名;名称"_qs, u"数量"_qs};
    a.show(defs);
    std::vector<WColumnSetupRow> rows = a.grid.ColumnSetupRows();
    rows[1].display = u"品名"_qs;
    // Leaves two visible columns of three, too few for the saved order to be used.
    rows[2].visible = false;
    a.grid.ApplyColumnSetup(rows);
    ASSERT_TRUE(a.grid.SaveLayout());

    GeneralWGridModel b;
    b.SetLayoutFile(a.dir.file(u"xtconfig.dat"_qs));
    b.FieldListAll() = defs;
    b.ApplyFieldList();
    ASSERT_EQ(b.VisibleOrder().size(), 3);
    // Three headings are possible: the caption 商品全名, the renamed 品名 and the defined 名称. The fall
    // back has to show the defined one.
    EXPECT_EQ(b.ViewText(0, 1), u"名称");
}
