// Column definitions of the list grid: syntax, groups, flags, the column
// collection and the mapping of dataset fields.
#include "GridFixture.h"

#include "common/numeric/Decimal.h"
#include "controls/grid/model/FieldDefinition.h"

#include <QtCore/QDate>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using ledra::test::GridFixture;

TEST(FieldDefinition, LinesGiveCaptionDisplayFlagsAndKind)
{
    struct Case {
        const char16_t* line;
        const char16_t* caption;
        const char16_t* display;
        int kind;
        bool visible, fixed, totalCol, interestRate;
    };
    // A second part that is exactly a flag word acts as a flag; other text there, such as FIXED,
    // becomes the display name. Flags can be run together or separated by a space, so NOFIX and
    // FIXNO both hide and fix the column. The caption is not trimmed: with a trailing space it
    // matches no known caption and falls to kind 184. An empty display part falls back to the
    // caption.
    const Case cases[] = {
        {u"数量", u"数量", u"数量", 311, true, false, false, false},
        {u"数量;FIX", u"数量", u"数量", 311, true, true, false, false},
        {u"数量 ;FIX", u"数量 ", u"数量 ", 184, true, true, false, false},
        {u"金额;金额(元);NOFIX", u"金额", u"金额(元)", 385, false, true, false, false},
        {u"单价;FIXED", u"单价", u"FIXED", 361, true, false, false, false},
        {u"金额;NO", u"金额", u"金额", 385, false, false, false, false},
        {u"金额;FIXNO", u"金额", u"金额", 385, false, true, false, false},
        {u"金额;TOTALCOL", u"金额", u"金额", 385, true, false, true, false},
        {u"金额;INTERESTRATE", u"金额", u"金额", 385, true, false, false, true},
        {u"金额;本期;TOTALCOL INTERESTRATE", u"金额", u"本期", 385, true, false, true, true},
        {u"金额;;", u"金额", u"金额", 385, true, false, false, false},
        {u"bom编码", u"bom编码", u"bom编码", 184, true, false, false, false},
    };
    for (const Case& c : cases) {
        const FieldDefinition d = parseFieldDefinition(QStringView(c.line), grid::CatalogueGrid::List, {});
        EXPECT_EQ(d.caption, QStringView(c.caption)) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(d.display, QStringView(c.display)) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(d.kind, c.kind) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(d.visible, c.visible) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(d.fixed, c.fixed) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(d.totalCol, c.totalCol) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(d.interestRate, c.interestRate) << QString::fromUtf16(c.line).toStdString();
    }
}

TEST(FieldDefinition, GroupMarksNumberRunsOfLines)
{
    // A group ends where the mark changes, not where a new number appears: the two unmarked lines
    // share group 2, and the second #2 opens group 3 instead of rejoining group 1. The mark itself
    // is cut off the caption.
    const auto defs = parseFieldDefinitions({u"商品编号#1"_qs, u"商品全名#1"_qs, u"数量#2"_qs, u"单价"_qs, u"金额"_qs, u"税额#2"_qs},
                                            grid::CatalogueGrid::List, {});
    std::vector<int> groups;
    for (const auto& d : defs)
        groups.push_back(d.group);
    EXPECT_EQ(groups, (std::vector<int>{0, 0, 1, 2, 2, 3}));
    EXPECT_EQ(defs[0].caption, u"商品编号");
}

TEST(FieldDefinition, LanguageEventNamesFlagOnlyLines)
{
    // An empty answer means that the event has no name for the kind, and the caption stays. A
    // display text written in the line wins over the event, as 件数 does below.
    const LanguageNameFn name = [](int kind) { return kind == 311 ? QStringLiteral("Qty") : QString(); };
    EXPECT_EQ(parseFieldDefinition(u"数量;FIX", grid::CatalogueGrid::List, name).display, u"Qty");
    EXPECT_EQ(parseFieldDefinition(u"数量", grid::CatalogueGrid::List, name).display, u"Qty");
    EXPECT_EQ(parseFieldDefinition(u"数量;件数", grid::CatalogueGrid::List, name).display, u"件数");
    EXPECT_EQ(parseFieldDefinition(u"金额;NO", grid::CatalogueGrid::List, name).display, u"金额");
}

TEST(GridColumns, DuplicateNameAndBadIndexAreRefused)
{
    TGridColumns columns;
    columns.Add(QStringLiteral("金额"));
    // A try block is used instead of EXPECT_THROW because the message text is checked too. FAIL()
    // returns from the test, so it can't be caught by the handler below it.
    try {
        columns.Add(QStringLiteral("金额"));
        FAIL() << "duplicate accepted";
    } catch (const GridError& e) {
        EXPECT_EQ(e.text(), u"该列已经存在，不能添加重复名称的列");
    }
    try {
        // The refused Add left nothing behind: the collection still holds one column, so index 1
        // is already the first one past the end.
        columns.Items(1);
        FAIL() << "index accepted";
    } catch (const GridError& e) {
        EXPECT_EQ(e.text(), u"数组访问越界！");
    }
    // The lookup returns the address of the stored column itself, so a change made through the
    // pointer reaches the collection.
    EXPECT_EQ(columns.FindByName(u"金额"), &columns.Items(0));
    columns.Add(QStringLiteral("Abc"));
    EXPECT_THROW(columns.Add(QStringLiteral("ABC")), GridError) << "names compare ignoring case";

    // The list carries its own cursor. First() has to come before Current(), and after Next() has
    // passed the last entry Current() throws instead of repeating the last value, so callers test
    // Eof() first.
    TLayoutNum list;
    list.Add(5);
    list.First();
    EXPECT_EQ(list.Current(), 5);
    list.Next();
    EXPECT_TRUE(list.Eof());
    EXPECT_THROW(list.Current(), GridError);
}

TEST(GeneralGrid, ApplyFieldListBuildsListsAndColumns)
{
    GridFixture f;
    f.grid.FieldListAll() = {u"行号"_qs, u"商品编号;编号;FIX"_qs, u"商品全名"_qs, u"数量;NO"_qs, u"金额;TOTALCOL"_qs};
    f.grid.ApplyFieldList();
    EXPECT_EQ(f.grid.VisibleOrder(), (QStringList{u"行号"_qs, u"商品编号"_qs, u"商品全名"_qs, u"金额"_qs}));
    // The full list keeps hidden columns and marks them with a trailing @@@, while the visible
    // order and the visible kinds leave them out.
    EXPECT_EQ(f.grid.AllColumns(), (QStringList{u"行号"_qs, u"商品编号"_qs, u"商品全名"_qs, u"数量@@@"_qs, u"金额"_qs}));
    EXPECT_EQ(f.grid.VisibleKinds(), (std::vector<int>{183, 1, 2, 385}));
    // Row 0 of the view is the header and shows the display text 编号, not the caption.
    EXPECT_EQ(f.grid.ViewText(0, 1), u"编号");
    EXPECT_TRUE(f.grid.Kind(1).fixed);
    EXPECT_EQ(f.grid.Columns().Count(), 5);
    EXPECT_TRUE(f.grid.Columns().FindByKind(385)->TotalCol);
    EXPECT_FALSE(f.grid.Columns().FindByKind(311)->Visible);
    EXPECT_EQ(f.grid.RowCount(), 2) << "a header and one empty row";
    EXPECT_FALSE(f.grid.FieldListChanged());

    // An unchanged list (letter case aside) is not parsed again.
    f.grid.FieldListAll()[1] = u"商品编号;编号;fix"_qs;
    EXPECT_FALSE(f.grid.FieldListChanged());
}

TEST(GeneralGrid, RepeatedCaptionStopsParsingWithTheColumnsBefore)
{
    GridFixture f;
    // The third line repeats the caption 金额; its different display text doesn't make it a new
    // column. The error isn't rolled back: the two columns before it stay, and 数量 after it is
    // never added.
    f.grid.FieldListAll() = {u"商品编号"_qs, u"金额"_qs, u"金额;另一个"_qs, u"数量"_qs};
    EXPECT_THROW(f.grid.ApplyFieldList(), GridError);
    EXPECT_EQ(f.grid.Columns().Count(), 2);
}

TEST(GeneralGrid, UnknownCaptionIsReportedWhenAskedAndSharesKind184)
{
    GridFixture f;
    // Reporting has to be switched on, and the spy attached, before show(), because the messages
    // are sent while it defines the columns and maps the fields.
    f.grid.SetMesFieldNoDefine(true);
    QSignalSpy messages(&f.grid, &GeneralGridModel::message);
    f.show({u"商品编号"_qs, u"不存在的列"_qs}, {u"商品编号"_qs, u"甲"_qs, u"乙"_qs}, {{u"A1"_qs, u"x"_qs, u"y"_qs}});
    QStringList texts;
    for (const auto& m : messages) {
        texts.append(m.at(0).toString());
        EXPECT_EQ(m.at(1).toString(), u"提示");
    }
    // The definition line and the two unmapped fields.
    EXPECT_EQ(texts.count(u"字段不存在的列没有定义"_qs), 1);
    EXPECT_EQ(texts.count(u"字段甲没有定义"_qs), 1);
    // Both unmapped fields landed in kind 184; the later one wins.
    EXPECT_EQ(f.grid.GetCell(184, 1), u"y");
    // The unknown column has kind 184 itself, so it shows whatever unmapped field was stored there
    // last, though the field's name has nothing to do with the column's caption.
    EXPECT_EQ(f.grid.ViewText(1, 1), u"y");
}

TEST(GeneralGrid, LoadFromDataSetMapsFieldsAndConvertsValues)
{
    GridFixture f;
    // Each line ties a caption to a dataset field name. The match ignores letter case and trailing
    // blanks, so "DTOTAL  " finds dTotal. 红冲 has no line here and is matched by its caption.
    f.grid.FieldListNameVs() = {u"金额;DTOTAL  "_qs, u"生产日期;made"_qs, u"是否;flag"_qs, u"数量;qty"_qs, u"单价;price"_qs};
    f.grid.FieldListAll() = {u"金额"_qs, u"生产日期"_qs, u"是否"_qs, u"红冲"_qs, u"数量"_qs, u"单价"_qs};
    DataPacket p({{u"dTotal"_qs, FieldType::Decimal, 0, 18, 4},
                  {u"made"_qs, FieldType::DateTime},
                  {u"flag"_qs, FieldType::Integer},
                  {u"红冲"_qs, FieldType::String, 1},
                  {u"qty"_qs, FieldType::Float},
                  {u"price"_qs, FieldType::Boolean}});
    // The stored texts lose what the kind doesn't need: 125000 with four decimals becomes 12.5,
    // the date drops its time of day, and 0.1+0.2, which is not exactly 0.3 in binary, is cut to
    // 15 digits. The null values of the next row become empty texts.
    p.appendRow({QVariant::fromValue(Decimal(125000, 4)), QDateTime(QDate(2004, 1, 5), QTime(13, 20)), 2, u"T"_qs, 0.1 + 0.2, true});
    p.appendRow({QVariant(), QVariant(), 0, u"F"_qs, 3.0, false});
    f.grid.LoadFromDataSet(p);
    f.grid.ApplyFieldList();
    EXPECT_EQ(f.grid.DataRowCount(), 2);
    EXPECT_EQ(f.grid.GetDataCell(385, 1), u"12.5");
    EXPECT_EQ(f.grid.GetDataCell(81, 1), u"2004-01-05");
    EXPECT_EQ(f.grid.GetDataCell(158, 1), u"T") << "a leading integer above 0 is true";
    EXPECT_EQ(f.grid.GetDataCell(158, 2), u"F");
    EXPECT_EQ(f.grid.GetDataCell(311, 1), u"0.3") << "floats keep 15 significant digits";
    EXPECT_EQ(f.grid.GetDataCell(361, 1), u"True") << "a boolean field into a text-like kind";
    EXPECT_EQ(f.grid.GetDataCell(385, 2), u"");
    // Data rows count from 1, and -1 means that nothing was found. 12.50 is the same number as
    // 12.5 but not the same text.
    EXPECT_EQ(f.grid.FindDataRow(385, u"12.5"), 1);
    EXPECT_EQ(f.grid.FindDataRow(385, u"12.50"), -1) << "the stored text is compared";
}

TEST(GeneralGrid, CellAccessGoesThroughRowLinks)
{
    GridFixture f;
    f.grid.SetNeedTotalRow(true);
    f.show({u"ID号"_qs, u"商品全名"_qs, u"金额"_qs, u"儿子数"_qs, u"单内编"_qs, u"单据类型"_qs},
           {u"ID号"_qs, u"商品全名"_qs, u"金额"_qs, u"儿子数"_qs, u"单内编"_qs, u"单据类型"_qs},
           {{u"0000100001"_qs, u"甲"_qs, u"10"_qs, u"2"_qs, u"7x"_qs, u"11"_qs},
            {u"0000100002"_qs, u"乙"_qs, u"20"_qs, u""_qs, u""_qs, u""_qs}});
    // Sorting reorders only the view. After it, view row 1 shows data row 2 and view row 2 shows
    // data row 1. GetCell, SetCell and the GetCurrent calls take view rows and follow the link;
    // GetDataCell takes the data row directly.
    f.grid.SortByColumn(2, 1, GeneralGridModel::kDescending);
    EXPECT_EQ(f.links(), (QStringList{u"2"_qs, u"1"_qs, u"-1"_qs}));
    EXPECT_EQ(f.grid.GetCell(78, 1), u"0000100002");
    EXPECT_EQ(f.grid.GetCell(78, 3), u"") << "the total row has no data row";
    f.grid.SetCurrentRow(2);
    EXPECT_EQ(f.grid.GetCurrentID(), u"0000100001");
    EXPECT_EQ(f.grid.GetCurrentSonNum(), 2);
    // The inner number is read from the leading digits of the stored "7x".
    EXPECT_EQ(f.grid.GetCurrentInnerNo(), 7);
    EXPECT_EQ(f.grid.GetCurrentBillType(), 11);

    // Writing a summed kind refreshes the total row.
    f.grid.SetCell(385, 1, u"25"_qs);
    // View row 1 was written, so the value lands in data row 2. The total becomes 10+25 = 35
    // without a separate render call.
    EXPECT_EQ(f.grid.GetDataCell(385, 2), u"25");
    EXPECT_EQ(f.grid.ViewText(1, 2), u"25");
    EXPECT_EQ(f.grid.ViewText(3, 2), u"35");
    EXPECT_DOUBLE_EQ(f.grid.GetColumnTotal(385), 35);
    f.grid.SetCellByCaption(u"商品全名", 2, u"丙"_qs);
    EXPECT_EQ(f.grid.GetDataCell(2, 1), u"丙");

    // Clearing a row empties its data and its view cells after column 0.
    f.grid.ClearRow(1);
    // Clearing view row 1 empties data row 2. Column 0 of the view keeps its old text, so the view
    // and the data differ there until the next render.
    EXPECT_EQ(f.grid.GetDataCell(2, 2), u"");
    EXPECT_EQ(f.grid.ViewText(1, 0), u"0000100002");
    EXPECT_EQ(f.grid.ViewText(1, 1), u"");
}

TEST(GeneralGrid, DisplayTextForPrintingFormatsOnlySomeKinds)
{
    GridFixture f;
    f.grid.SetHeadVisible(true);
    // The headings are picked by group number: the #1 line is group 0 and takes the first text,
    // the #2 lines are group 1 and take the second.
    f.grid.FieldColToCol() = {u"基本信息"_qs, u"金额"_qs};
    f.grid.SetTotalDigits(2);
    f.grid.SetQtyDigits(2);
    f.show({u"商品全名#1"_qs, u"数量;件数#2"_qs, u"金额#2"_qs, u"成本金额;NO#2"_qs},
           {u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"成本金额"_qs}, {{u"甲"_qs, u"1.234"_qs, u"2.346"_qs, u"3"_qs}});
    f.grid.MaskKinds({391});
    // The column comes first here and the row second, the other way round from ViewText. Row 0
    // joins the group heading and the display name. Columns are counted over all the definition
    // lines, hidden ones included, which makes 成本金额 column 3; a column past the end gives an empty
    // text.
    EXPECT_EQ(f.grid.GetDisplayText(1, 0), u"金额件数");
    EXPECT_EQ(f.grid.GetDisplayText(0, 0), u"基本信息商品全名");
    EXPECT_EQ(f.grid.GetDisplayText(1, 1), u"1.234") << "quantities print as stored";
    EXPECT_EQ(f.grid.GetDisplayText(2, 1), u"2.35");
    EXPECT_EQ(f.grid.GetDisplayText(3, 1), u"****") << "hidden lines print too, masked";
    EXPECT_EQ(f.grid.GetDisplayText(9, 1), u"");
}

TEST(GeneralGrid, InterfaceTextsComeFromTheLanguageEvent)
{
    GridFixture f;
    // Interface texts and column kinds share this one event and differ only by number. A text the
    // handler leaves alone keeps its built-in value, as 1035 does below. The handler is set before
    // show(), because the header and the total row are filled there.
    f.grid.OnFieldDisNameForLanguage = [](int n, QString& text) {
        if (n == 1038)
            text = QStringLiteral("Total");
        if (n == 385)
            text = QStringLiteral("Amount");
    };
    f.grid.SetNeedTotalRow(true);
    f.show({u"商品全名"_qs, u"金额"_qs}, {u"金额"_qs}, {{u"5"_qs}});
    EXPECT_EQ(f.grid.UiText(1038), u"Total");
    EXPECT_EQ(f.grid.UiText(1035), u"没有找到满足条件的记录!");
    EXPECT_EQ(f.grid.ViewText(0, 1), u"Amount");
    EXPECT_EQ(f.grid.ViewText(2, 1), u"Total") << "the total caption sits in TotalCol";
}
