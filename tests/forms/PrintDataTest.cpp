// The windows' print data: field names of a body (the byte cut and the
// uniqueness counters), the print settings file's read and write rules, a
// body filler per grid kind, a window's head against a real server, and
// the export of a window's data through the print layer read back.
#include "forms/FormsFixture.h"

#include "common/error/UserError.h"
#include "common/format/FileRoutines.h"
#include "common/text/Cp936.h"
#include "controls/GridFixture.h"
#include "controls/billgrid/WGridFixture.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/EmptyDate.h"
#include "controls/edits/LabelLabel.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/plain/TSupGrids.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/print/FormPrint.h"
#include "print/PrintReport.h"
#include "support/TempDir.h"

#include <QtPrintSupport/QPrinter>
#include <QtCore/QFile>
#include <QtCore/QProcess>

using namespace ledra;
using namespace ledra::controls;
using namespace ledra::forms;
using ledra::test::TestEngine;

namespace {

// Names come in field order, so comparing them with a list checks the order of the fields as well
// as their texts.
QStringList fieldNames(const DataPacket& p)
{
    QStringList names;
    for (const FieldInfo& f : p.fields())
        names.append(f.name);
    return names;
}

// Sizes come in the same order as fieldNames gives the names. In the cases below a head field is
// one larger than its entry's width (12 gives 13), while a string grid's body field is exactly as
// large as its longest text in bytes.
QList<int> fieldSizes(const DataPacket& p)
{
    QList<int> sizes;
    for (const FieldInfo& f : p.fields())
        sizes.append(f.size);
    return sizes;
}

// The records as texts, "" for an empty cell; "<empty>" for a record with no field set.
QStringList records(const DataPacket& p)
{
    QStringList out;
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        QStringList cells;
        // This flag tells a record with no field set from one whose cells hold empty texts: with
        // three fields the first reads "<empty>" and the second "||".
        bool any = false;
        for (int c = 0; c < p.fieldCount(); ++c) {
            any = any || !p.isNull(r, c);
            cells.append(p.value(r, c).toString());
        }
        out.append(any ? cells.join(u'|') : QStringLiteral("<empty>"));
    }
    return out;
}

// The first row holds the headings and also sets the column count, so the rows must not be empty
// and no later row may be longer than the first. SetCell takes the column before the row, the
// reverse of how the vectors are indexed.
void fillSupGrid(TSupGrids& grid, const std::vector<QStringList>& rows)
{
    grid.SetColCount(int(rows.front().size()));
    grid.SetRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c)
            grid.SetCell(c, r, rows[std::size_t(r)][c]);
}

// The file is opened without text mode, so the "\r\n" line ends stay visible to the comparisons.
// "<missing>" keeps an absent file apart from an empty one.
QString configText()
{
    QFile f(configCfgPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing>");
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the calling
// test goes on. The file is closed when it leaves scope, before the caller reads it back.
void writeConfig(const QByteArray& text)
{
    QFile f(configCfgPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

TEST(PrintFieldNames, CutToWholeCharactersAndMadeUniqueWithCounters)
{
    // Each of these characters takes two bytes in code page 936, so a byte limit falls after a
    // whole character or inside one, depending on what stands before it.
    const QString wide30 = QString(30, QChar(0x91D1)); // 金 x 30: 60 bytes
    struct Case {
        QStringList headings;
        QStringList names;
    };
    // Names are compared without regard to case but keep their own spelling, so AMOUNT after
    // Amount becomes AMOUNT1. A counter is appended to the whole name: the third heading 数量1 finds
    // that name already made from the second 数量 and becomes 数量11. Trailing blanks go, leading ones
    // stay, and a heading with nothing left becomes tpl. The cut falls at 28 bytes, but a
    // character that starts on byte 28 is kept whole, which makes 29.
    const QList<Case> cases = {
        {{u"金额"_qs, u"金额"_qs, u"金额"_qs}, {u"金额"_qs, u"金额1"_qs, u"金额2"_qs}},
        {{u"数量"_qs, u"数量"_qs, u"数量1"_qs}, {u"数量"_qs, u"数量1"_qs, u"数量11"_qs}},
        {{u"Amount"_qs, u"AMOUNT"_qs, u"amount1"_qs}, {u"Amount"_qs, u"AMOUNT1"_qs, u"amount11"_qs}},
        {{u""_qs, u"   "_qs, u"名称  "_qs, u" 名称"_qs}, {u"tpl"_qs, u"tpl1"_qs, u"名称"_qs, u" 名称"_qs}},
        {{wide30}, {QString(14, QChar(0x91D1))}},
        {{u"A"_qs + wide30}, {u"A"_qs + QString(14, QChar(0x91D1))}},
        {{QString(40, u'x')}, {QString(28, u'x')}},
        {{QString(27, u'x') + u"金额"_qs}, {QString(27, u'x') + u"金"_qs}},
    };
    for (const Case& c : cases) {
        // The table remembers the names it has given out, so each case needs a new one; a shared
        // table would carry counters from one case into the next.
        FieldNameTable table;
        QStringList names;
        for (const QString& h : c.headings)
            names.append(table.add(cutFieldName(h)));
        EXPECT_EQ(names, c.names) << c.headings.join(u',').toStdString();
    }
    // After the one-byte A, thirteen wide characters end at byte 27 and the fourteenth fills bytes
    // 28 and 29. Without the A, fourteen of them end exactly at 28.
    EXPECT_EQ(cp936::byteLength(cutFieldName(u"A"_qs + wide30)), 29);
    EXPECT_EQ(cp936::byteLength(cutFieldName(wide30)), 28);
}

TEST(PrintHead, EntriesBecomeOneRecordOfSizedTextFields)
{
    test::ScriptedMessages messages;
    // An entry is its name, its width in bytes and its text. The second has no name and the third
    // is the quantity total; both are left out of the head although they carry a text.
    const QList<TPrintHeadItem> items = {
        {u"单据编号"_qs, 12, u"XS-2026-0001"_qs}, {u""_qs, 5, u"没有名字"_qs},    {u"数量合计"_qs, 3, u"120"_qs},
        {u"摘要"_qs, 4, u"超出宽度的摘要"_qs},    {u"备注"_qs, 10, u"第五项"_qs},
    };
    struct Case {
        int count;
        QStringList names;
        QList<int> sizes;
        QStringList record;
        QString message;
    };
    // The count limits how many entries are read, so 4 leaves out 备注. Each size is the width plus
    // one, and a text is cut to the width: 摘要 has 4 bytes, room for the two characters 超出. A count
    // of zero or less gives a head without fields and shows no message.
    const Case cases[] = {
        {4, {u"单据编号"_qs, u"摘要"_qs}, {13, 5}, {u"XS-2026-0001|超出"_qs}, {}},
        {5, {u"单据编号"_qs, u"摘要"_qs, u"备注"_qs}, {13, 5, 11}, {u"XS-2026-0001|超出|第五项"_qs}, {}},
        {0, {}, {}, {}, {}},
        {-1, {}, {}, {}, {}},
    };
    // The cases share one head, so the order matters: the count of 0 follows a head of three
    // fields and shows that the old fields are cleared.
    for (const Case& c : cases) {
        SetPrintHead(c.count, items);
        EXPECT_EQ(fieldNames(PrintHeadData()), c.names) << c.count;
        EXPECT_EQ(fieldSizes(PrintHeadData()), c.sizes) << c.count;
        EXPECT_EQ(records(PrintHeadData()), c.record) << c.count;
    }
    EXPECT_TRUE(messages.shown.isEmpty());

    // Unlike a count of 0, entries that are given but all left out are an error. A negative width
    // fails with a different text. Both leave the head without fields.
    const std::pair<QList<TPrintHeadItem>, QString> failures[] = {
        {{{u""_qs, 5, u"x"_qs}, {u"数量合计"_qs, 3, u"1"_qs}}, u"生成表头字段失败！"_qs},
        {{{u"单据编号"_qs, -1, u"x"_qs}}, u"生成表头打印数据失败！"_qs},
    };
    for (const auto& [entries, text] : failures) {
        messages.shown.clear();
        SetPrintHead(int(entries.size()), entries);
        EXPECT_EQ(PrintHeadData().fieldCount(), 0) << text.toStdString();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.last(), text);
        EXPECT_EQ(messages.shown[0].caption, u"表头");
    }
}

TEST(PrintConfigCfg, ReadAddsAMissingKeyAndWriteReplacesTheLastLineOfTheKey)
{
    test::ScriptedMessages messages;
    // The path is shared by every read and write below, so the test starts by removing whatever
    // lies there. Reading without a file shows a message and returns an empty text, while writing
    // throws.
    QFile::remove(configCfgPath());
    EXPECT_EQ(GetConfigCfg(u"QUICKPRINTENTER"_qs), u"");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, u"提示信息(GetConfig)");
    EXPECT_TRUE(messages.last().startsWith(u"配置文件"_qs) && messages.last().endsWith(u"CONFIG.CFG打开错误"_qs))
        << messages.last().toStdString();
    EXPECT_EQ(configText(), u"<missing>") << "the client never creates the file";
    EXPECT_THROW(WriteConfigCfg(u"QUICKPRINTENTER"_qs, u"YES"_qs), UserError);

    // END stands in the middle here to show what adding a key does: the new line is written in
    // capitals with an empty value, and END moves behind it to the last place, so AFTER=1 now
    // comes before END.
    writeConfig("PRINTER=LPT1\r\nEND\r\nAFTER=1\r\n");
    EXPECT_EQ(GetConfigCfg(u"quickprintenter"_qs), u"");
    EXPECT_EQ(configText(), u"PRINTER=LPT1\r\nAFTER=1\r\nQUICKPRINTENTER=\r\nEND\r\n");
    // The key is found whatever its case, and the value is stored in capitals: yes becomes YES.
    WriteConfigCfg(u"QuickPrintEnter"_qs, u"yes"_qs);
    EXPECT_EQ(configText(), u"PRINTER=LPT1\r\nAFTER=1\r\nQUICKPRINTENTER=YES\r\nEND\r\n");

    struct Read {
        const char16_t* key;
        const char16_t* value;
    };
    // The last line has no line end and must still be read. Each key asked for below matches some
    // line, so none of these reads takes the path that adds a key.
    writeConfig("QUICKPRINTENTER=YES   \r\nPAPER\r\nMARGIN=10=2\r\nEND");
    const Read reads[] = {
        {u"QUICK", u"YES"},           // a key that begins a longer one matches it
        {u"quickprintenter", u"YES"}, // trailing blanks go
        {u"PAPER", u""},              // a line without "="
        {u"MARGIN", u"10=2"},         // the text after the first "="
        {u"END", u""},
    };
    for (const Read& r : reads)
        EXPECT_EQ(GetConfigCfg(QString::fromUtf16(r.key)), QStringView(r.value)) << QString::fromUtf16(r.key).toStdString();
    // The single message is still the one about the missing file: neither the throwing write nor
    // any later read has shown another.
    EXPECT_EQ(messages.shown.size(), 1);

    // Both lines start with the same value, so the result shows which of the two was changed. A
    // write of an unknown key leaves the file as it is, whereas a read would add the key.
    writeConfig("QUICKPRINTENTER=NO\r\nQUICKPRINTENTER=NO\r\nEND\r\n");
    WriteConfigCfg(u"QUICKPRINTENTER"_qs, u"YES"_qs);
    WriteConfigCfg(u"NOSUCHKEY"_qs, u"1"_qs);
    EXPECT_EQ(configText(), u"QUICKPRINTENTER=NO\r\nQUICKPRINTENTER=YES\r\nEND\r\n")
        << "the last line of the key is replaced, a missing key is not added";
    QFile::remove(configCfgPath());
}

TEST(PrintBodyFillers, StringGrids)
{
    test::ScriptedMessages messages;
    // The flag sup chooses the plain grid filler, and dropLast is passed on only to that one; the
    // other cases go through the finance grid filler.
    struct Case {
        const char* what;
        std::vector<QStringList> grid;
        bool sup;
        bool dropLast;
        QStringList records;
    };
    // Row 0 is the heading. The totals text in the first column has blanks on both sides and still
    // counts as a total for the finance filler. Rows 4 and 5 have nothing but a row number, row 4
    // with two blanks in its amount, so both are left out.
    const std::vector<QStringList> withTotals = {
        {u"序号"_qs, u"摘要"_qs, u"金额"_qs, u"金额"_qs},
        {u"1"_qs, u"期初余额"_qs, u"100.00"_qs, u""_qs},
        {u"2"_qs, u"本期发生"_qs, u"20.50"_qs, u"1"_qs},
        {u"  合计 "_qs, u""_qs, u"120.50"_qs, u""_qs},
        {u"4"_qs, u""_qs, u"  "_qs, u""_qs},
        {u"5"_qs, u""_qs, u""_qs, u""_qs},
    };
    // Dropping the last row works on the records that remain: rows 4 and 5 are gone already, so
    // the totals row is the one dropped. The plain filler keeps the blanks around 合计, and the
    // replace call only shortens the expected text to "  合计 ||120.50|". In the second column a
    // leading blank stops the totals test, while a blank inside 合 计 does not.
    const QList<Case> cases = {
        {"a totals row becomes an empty record; rows with only a row number go",
         withTotals,
         false,
         false,
         {u"1|期初余额|100.00|"_qs, u"2|本期发生|20.50|1"_qs, u"<empty>"_qs}},
        {"the plain grid filler has no totals test",
         withTotals,
         true,
         false,
         {u"1|期初余额|100.00|"_qs, u"2|本期发生|20.50|1"_qs, u"  合计 |||120.50|"_qs.replace(u"|||"_qs, u"||"_qs)}},
        {"dropping the last data row", withTotals, true, true, {u"1|期初余额|100.00|"_qs, u"2|本期发生|20.50|1"_qs}},
        {"only the heading: fields and no record", {{u"序号"_qs, u"摘要"_qs}, {u"1"_qs, u""_qs}}, false, false, {}},
        {"合计 after a blank in column 1 is data",
         {{u"序号"_qs, u"摘要"_qs}, {u"1"_qs, u"甲"_qs}, {u""_qs, u" 合计"_qs}},
         false,
         false,
         {u"1|甲"_qs, u"| 合计"_qs}},
        {"合 计 in column 1 is a totals row",
         {{u"序号"_qs, u"摘要"_qs}, {u"1"_qs, u"甲"_qs}, {u""_qs, u"合 计"_qs}},
         false,
         false,
         {u"1|甲"_qs, u"<empty>"_qs}},
    };
    for (const Case& c : cases) {
        TSupGrids grid;
        fillSupGrid(grid, c.grid);
        if (c.sup)
            PrintBodyFromSupGrid(grid, c.dropLast);
        else
            PrintBodyFromFinanceGrid(grid);
        EXPECT_EQ(records(PrintBodyData()), c.records) << c.what;
        // The field count is checked for the heading-only case too: a grid without data still
        // gives its fields, so an empty body is not an empty packet.
        EXPECT_EQ(PrintBodyData().fieldCount(), int(c.grid.front().size())) << c.what;
    }
    TSupGrids grid;
    fillSupGrid(grid, withTotals);
    PrintBodyFromStringGrid(grid);
    EXPECT_EQ(fieldNames(PrintBodyData()), (QStringList{u"序号"_qs, u"摘要"_qs, u"金额"_qs, u"金额1"_qs}));
    // The 7 is the totals text with its blanks: two, four bytes of 合计, and one. The 4 of the last
    // column comes from its heading 金额, as its longest cell is a single digit, so headings are
    // measured along with the cells.
    EXPECT_EQ(fieldSizes(PrintBodyData()), (QList<int>{7, 8, 6, 4})) << "longest text in bytes, at least 2";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    // This grid claims three rows but no columns, which is the case where no field can be made.
    // The filler must then leave an empty body and report it under the caption 表体.
    struct NoColumns : CellGrid {
        int rowCount() const override { return 3; }
        int columnCount() const override { return 0; }
        QString cell(int, int) const override { return {}; }
        void setCell(int, int, const QString&) override {}
        void clearRow(int) override {}
    } empty;
    PrintBodyFromStringGrid(empty);
    EXPECT_EQ(PrintBodyData().fieldCount(), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), u"生成表体字段失败！");
    EXPECT_EQ(messages.shown[0].caption, u"表体");
}

// The list grid's totals row once read as empty cells (display texts came from data rows only).
TEST(PrintBodyFillers, ListGridWithItsTotalsRow)
{
    test::GridFixture f;
    f.grid.SetNeedTotalRow(true);
    f.grid.SetTotalMode(0);
    f.show({u"商品全名"_qs, u"数量"_qs, u"金额"_qs}, {u"商品全名"_qs, u"数量"_qs, u"金额"_qs},
           {{u"甲"_qs, u"1"_qs, u"10.25"_qs}, {u"乙乙"_qs, u"2"_qs, u"20.25"_qs}});
    // ViewText takes the row first and GetDisplayText the column first. The mark 合计 stands in
    // column 1, where the totals test of the body fillers finds it; if it were missing, the cases
    // below would prove nothing.
    ASSERT_EQ(f.grid.ViewText(f.grid.TotalRowIndex(), 1), u"合计") << "the grid's own totals row";
    const QString total = f.grid.GetDisplayText(2, f.grid.TotalRowIndex());

    struct Case {
        const char* what;
        bool printTotal;
        int filler; // 0 GeneralGrid, 1 B, 2 Ex (drop last)
        QStringList last;
        int sizeExtra;
    };
    // The plain filler obeys PrintTotal: off gives an empty record, on gives the texts. B copies
    // the totals row even with PrintTotal off. Ex is called with its drop flag set, so nothing
    // follows the two data rows.
    const Case cases[] = {
        {"the totals test empties the totals row", false, 0, {u"<empty>"_qs}, 0},
        {"PrintTotal copies it", true, 0, {u"|合计|"_qs + total.trimmed()}, 0},
        {"B copies it, sizes one larger", false, 1, {u"|合计|"_qs + total.trimmed()}, 1},
        {"Ex drops it", false, 2, {}, 0},
    };
    for (const Case& c : cases) {
        // One grid serves all the cases, so the setting is written each time and does not leak
        // from the case before.
        f.grid.SetPrintTotal(c.printTotal);
        if (c.filler == 0)
            forms::PrintBodyFromGeneralGrid(f.grid);
        else if (c.filler == 1)
            forms::PrintBodyFromGeneralGridB(f.grid);
        else
            forms::PrintBodyFromGeneralGridEx(f.grid, true);
        const QStringList rows = records(PrintBodyData());
        ASSERT_GE(rows.size(), 2) << c.what;
        // The expected texts are taken from the grid's own display, so the test does not depend on
        // how the grid formats numbers. Grid rows count from 1, as row 0 is the heading, while
        // records count from 0.
        EXPECT_EQ(rows.mid(0, 2),
                  (QStringList{u"甲|"_qs + f.grid.GetDisplayText(1, 1) + u"|"_qs + f.grid.GetDisplayText(2, 1),
                               u"乙乙|"_qs + f.grid.GetDisplayText(1, 2) + u"|"_qs + f.grid.GetDisplayText(2, 2)}))
            << c.what;
        // Whatever follows the two data records is compared as a list, so an empty list also
        // proves that no extra record was added.
        EXPECT_EQ(rows.mid(2), c.last) << c.what;
        EXPECT_EQ(fieldNames(PrintBodyData()), (QStringList{u"商品全名"_qs, u"数量"_qs, u"金额"_qs}));
        // Four characters of two bytes make 8, longer than 甲 or 乙乙; B gives 9 for the same text.
        EXPECT_EQ(PrintBodyData().fields()[0].size, 8 + c.sizeExtra) << "商品全名 is the longest text: " << c.what;
    }
}

TEST(PrintBodyFillers, BillGridsAndTheTwoGridsOfABill)
{
    test::WGridFixture main;
    main.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs}, {u"商品全名"_qs, u"数量"_qs, u"金额"_qs},
              {{u"打印纸"_qs, u"2"_qs, u"50"_qs}, {u"墨盒"_qs, u"1"_qs, u"120"_qs}});
    forms::PrintBodyFromWideGrid(main.grid);
    EXPECT_EQ(fieldNames(PrintBodyData()), (QStringList{u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs}));
    // A bill grid's fields have a fixed size of 100 and are not measured from their texts, unlike
    // those of the string and list grids.
    EXPECT_EQ(fieldSizes(PrintBodyData()), (QList<int>{100, 100, 100, 100}));
    const QStringList mainRows = records(PrintBodyData());
    ASSERT_EQ(mainRows.size(), 2) << mainRows.join(u'\n').toStdString();
    EXPECT_TRUE(mainRows[0].contains(u"|打印纸|"_qs)) << mainRows[0].toStdString();
    EXPECT_TRUE(mainRows[1].contains(u"|墨盒|"_qs));

    test::WGridFixture gifts;
    gifts.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"备注"_qs}, {u"商品全名"_qs, u"数量"_qs, u"备注"_qs},
               {{u"鼠标垫"_qs, u"3"_qs, u"赠送"_qs}});
    // Columns of the second grid are matched to the first by heading, and one that the first lacks
    // is added at the end: 备注 is column 3 of the gifts but field 4 of the body. Two goods, one
    // separator and one gift make the four records.
    forms::PrintBodyFromTwoWideGrids(main.grid, gifts.grid, u"赠品"_qs);
    EXPECT_EQ(fieldNames(PrintBodyData()), (QStringList{u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"备注"_qs}));
    const DataPacket& body = PrintBodyData();
    ASSERT_EQ(body.rowCount(), 4);
    EXPECT_EQ(body.value(0, 1).toString(), u"打印纸");
    EXPECT_EQ(body.value(1, 3).toString(), main.grid.GetDisplayText(3, 2));
    EXPECT_EQ(records(body)[2], u"|赠品|||"_qs) << "the separator: its text in the second field only";
    // The field must be unset and not merely an empty text, which the joined record above cannot
    // tell apart.
    EXPECT_TRUE(body.isNull(2, 0));
    EXPECT_EQ(body.value(3, 1).toString(), u"鼠标垫");
    EXPECT_EQ(body.value(3, 2).toString(), gifts.grid.GetDisplayText(2, 1));
    EXPECT_EQ(body.value(3, 4).toString(), u"赠送") << "a column of the second grid only";
    EXPECT_TRUE(body.isNull(3, 3)) << "the gift has no amount";

    // A bill grid's totals row once printed as blank cells and so vanished;
    // now the totals test empties it.
    test::WGridFixture totals;
    totals.grid.SetNeedTotalRow(true);
    totals.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs}, {u"商品全名"_qs, u"数量"_qs}, {{u"打印纸"_qs, u"2"_qs}});
    ASSERT_GT(totals.grid.TotalRowIndex(), 0);
    QStringList totalsRow;
    // All three columns are searched, so the test does not fix which of them carries the mark 合计.
    for (int d = 0; d < 3; ++d)
        totalsRow.append(totals.grid.GetDisplayText(d, totals.grid.TotalRowIndex()));
    EXPECT_TRUE(totalsRow.contains(u"合计"_qs)) << totalsRow.join(u'|').toStdString();
    forms::PrintBodyFromWideGrid(totals.grid);
    EXPECT_EQ(records(PrintBodyData()).mid(1), (QStringList{u"<empty>"_qs}));

    // Headings alone give a grid without data rows, so the body is the main grid's two records and
    // nothing more.
    test::WGridFixture none;
    none.show({u"行号"_qs, u"商品全名"_qs});
    forms::PrintBodyFromTwoWideGrids(main.grid, none.grid, u"赠品"_qs);
    EXPECT_EQ(PrintBodyData().rowCount(), 2) << "no separator without second rows";
}

class FormPrint : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = &test::loggedInClient(GetParam());
    }
    // The fixture only borrows this client. It is null until SetUp has passed the engine check, so
    // the tests may use it but the constructor may not.
    test::ClientWithServer* client = nullptr;
    test::ScriptedMessages messages;
};

TEST_P(FormPrint, TheHeadOfAWindowAndItsExportReadBack)
{
    TfrmDialogParent form(*client->dm);
    form.setWindowTitle(u"销售单查询"_qs);
    // The controls get this panel as their Qt parent, which deletes them with the window, so none
    // is deleted here. The quantity total and the edit with a blank caption are there to be left
    // out of the head.
    QWidget* area = form.pnlEntry;
    auto* number = new TLabelLabel(area);
    number->SetCaptionName(u"单据编号"_qs);
    number->SetCaptionValue(u"XS-2026-0007"_qs);
    auto* qtyTotal = new TLabelLabel(area);
    qtyTotal->SetCaptionName(u"数量合计"_qs);
    qtyTotal->SetCaptionValue(u"99"_qs);
    auto* blank = new TLabelBtnEdit(area);
    blank->SetCaption(u"  "_qs);
    blank->SetText(u"不打印"_qs);
    auto* customer = new TLabelBtnEdit(area);
    customer->SetCaption(u"往来单位"_qs);
    customer->SetText(u"华北百货公司"_qs);
    auto* date = new TLabelEmptyDate(area);
    date->SetCaption(u"录单日期"_qs);
    date->SetDateStr(u"2026-12-17"_qs);
    auto* grid = new TGeneralGrid(area);
    grid->Model().SetLayoutFile(GetDataDir() + u"/print-xtconfig.dat"_qs);
    grid->FieldListAll() = {u"商品全名"_qs, u"数量"_qs, u"金额"_qs};
    grid->LoadFromDataSet(test::textPacket({u"商品全名"_qs, u"数量"_qs, u"金额"_qs},
                                           {{u"打印纸"_qs, u"2"_qs, u"50.00"_qs}, {u"墨盒"_qs, u"1"_qs, u"120.00"_qs}}));
    grid->Model().ApplyFieldList();
    auto* hidden = new TSupGrids(area);
    fillSupGrid(*hidden, {{u"不该打印"_qs, u"x"_qs}, {u"1"_qs, u"2"_qs}});
    hidden->hide();

    // One call fills both the head, from the labelled controls, and the body, from the visible
    // grid. PrintHeadData and PrintBodyData then give the shared result, which the export further
    // down replaces.
    ASSERT_TRUE(FillPrintHead(form, true));
    const DataPacket& head = PrintHeadData();
    const QString company = form.services().ReadSysValue(u"companyfullname"_qs);
    // Seven system entries come first, then the window's own in the order the controls were
    // created. That puts the first label in field 7, the index used in the checks below.
    EXPECT_EQ(fieldNames(head),
              (QStringList{u"系统日期"_qs, u"系统时间"_qs, u"登录日期"_qs, u"操作员"_qs, u"公司名称"_qs, u"公司地址"_qs, u"公司电话"_qs,
                           u"单据编号"_qs, u"往来单位"_qs, u"录单日期"_qs}));
    ASSERT_EQ(head.rowCount(), 1);
    EXPECT_EQ(head.value(0, 2).toString(), form.services().GetLoginDate().toString(Qt::ISODate));
    EXPECT_EQ(head.value(0, 3).toString(), client->dm->login().LoginOperatorName);
    EXPECT_EQ(head.value(0, 4).toString(), company);
    // The size follows the text in bytes and not in characters, plus one. The bill number of 12
    // single-byte characters gives 13 in the same way.
    EXPECT_EQ(head.fields()[4].size, int(cp936::byteLength(company)) + 1);
    EXPECT_EQ(head.value(0, 7).toString(), u"XS-2026-0007");
    EXPECT_EQ(head.fields()[7].size, 13);
    EXPECT_EQ(head.value(0, 8).toString(), u"华北百货公司");
    EXPECT_EQ(head.value(0, 9).toString(), u"2026-12-17");
    EXPECT_EQ(fieldNames(PrintBodyData()), (QStringList{u"商品全名"_qs, u"数量"_qs, u"金额"_qs}))
        << "the list grid filled the body; the hidden string grid did not";

    // The window's export button: the head without the system entries and
    // the body to a workbook, named by the caption.
    test::TempDir dir;
    print::setTemplateFolder(dir.path());
    const QString file = dir.file(u"销售单查询.xlsx"_qs);
    // The hooks answer in place of dialogs, so the test runs unattended. They hold references to
    // locals of this test and must be reset before those go out of scope.
    print::interaction().chooseExportFile = [&](QWidget*, const QString& suggested) {
        EXPECT_EQ(suggested, u"销售单查询.xlsx");
        return file;
    };
    QString confirmed;
    print::interaction().confirm = [&](QWidget*, const QString& text) { confirmed = text; };
    form.ExportReport(&form);
    print::resetInteraction();
    EXPECT_TRUE(confirmed.startsWith(u"数据文件成功导出，文件路径："_qs) && confirmed.contains(u"销售单查询.xlsx"_qs))
        << confirmed.toStdString();
    print::setTemplateFolder(QString());
    EXPECT_EQ(fieldNames(PrintHeadData()).front(), u"单据编号") << "an export's head has no system entries";
    // A workbook is a zip archive, and unzip with -p writes one member to its standard output. The
    // program must be installed: if it cannot start, the wait returns false and the test fails.
    auto member = [&](const QString& name) {
        QProcess unzip;
        unzip.start(u"unzip"_qs, {u"-p"_qs, file, name});
        EXPECT_TRUE(unzip.waitForFinished(30000));
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    EXPECT_TRUE(member(u"xl/workbook.xml"_qs).contains(u"name=\"销售单查询\""_qs));
    // The cells' texts are stored together in this member. A head entry is written as a single
    // text, its name and value joined by a full-width colon.
    const QString strings = member(u"xl/sharedStrings.xml"_qs);
    for (const QString& text : {u"单据编号：XS-2026-0007"_qs, u"往来单位：华北百货公司"_qs, u"打印纸"_qs, u"墨盒"_qs})
        EXPECT_TRUE(strings.contains(text)) << text.toStdString();
    EXPECT_FALSE(strings.contains(u"系统日期"_qs));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}

TEST_P(FormPrint, TheBaseFormsPrintCommandsHandTheWindowToThePrintLayer)
{
    TfrmDialogParent form(*client->dm);
    form.setWindowTitle(u"明细分类帐--金额式"_qs);
    auto* number = new TLabelLabel(form.pnlEntry);
    number->SetCaptionName(u"科目"_qs);
    number->SetCaptionValue(u"1001 现金"_qs);
    auto* grid = new TSupGrids(form.pnlEntry);
    fillSupGrid(*grid, {{u"日期"_qs, u"摘要"_qs, u"借方"_qs}, {u"01-05"_qs, u"提现"_qs, u"500.00"_qs}});

    test::TempDir dir;
    print::setTemplateFolder(dir.path());
    QStringList calls;
    QStringList notices;
    // Each hook writes down its call, so the two lists show which steps the commands reached and
    // with what. They refer to locals, which is why the hooks are reset before the checks.
    auto& hooks = print::interaction();
    hooks.editTemplate = [&](QWidget*, const QString& name, const DataPacket& head, const DataPacket& body) {
        calls.append(u"edit "_qs + name + u" "_qs + QString::number(head.fieldCount()) + u" "_qs + QString::number(body.rowCount()));
        return false;
    };
    hooks.showPreview = [&](QWidget*, const print::ReportLayout&, const QString& name) {
        calls.append(u"preview "_qs + name);
        return 1;
    };
    hooks.printerAvailable = [] { return false; };
    hooks.choosePrinter = [&](QWidget*, QPrinter& printer) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            notices.append(u"pdf"_qs);
        return false;
    };
    hooks.notice = [&](QWidget*, const QString& text) { notices.append(text); };

    // An empty name makes the command use the window's title, as the edit entry below shows, while
    // a given name is passed on unchanged.
    form.TemplateEdit(QString());
    form.TemplatePreview(u"现金日记帐"_qs);
    form.TemplatePrint(QString());
    print::resetInteraction();
    print::setTemplateFolder(QString());

    // The 8 is the head's field count and the 1 the body's row count; the heading row of the grid
    // is not counted as a record.
    EXPECT_EQ(calls, (QStringList{u"edit 明细分类帐--金额式 8 1"_qs, u"preview 现金日记帐"_qs}))
        << "seven system entries and the label; the string grid's row";
    EXPECT_EQ(notices, QStringList{u"pdf"_qs}) << "without a printer 打印 offers the PDF file";
    // The last command leaves its data in place, so it can still be read here. Field 7 is the
    // first after the seven system entries.
    EXPECT_EQ(PrintHeadData().value(0, 7).toString(), u"1001 现金");
    EXPECT_EQ(records(PrintBodyData()), (QStringList{u"01-05|提现|500.00"_qs}));
}

// Each test of the fixture runs once for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, FormPrint, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineName);
