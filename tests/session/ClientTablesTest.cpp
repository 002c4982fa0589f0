/*
 * Checks the client's in-memory tables and its data set without a server. ClientTables is filled
 * through its setters, and the two Fill methods build button captions and fixed texts from the
 * library strings, so setLibString() has to come before them. ClientDataSet opens a packet of
 * fields and rows, then filters, walks and searches it by field name. The last test sends a packet
 * through a cache file and back, together with its version text.
 */
#include "session/ClientDataSet.h"
#include "session/ClientTables.h"

#include "support/TempDir.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;

TEST(ClientTables, BaseKindsStartWithTheirDefaults)
{
    // The object is const and nothing has been filled, so the values below come from construction
    // alone.
    const ClientTables t;
    EXPECT_EQ(t.basicTypeAttr(0).Caption, "");
    EXPECT_EQ(t.basicTypeAttr(0).ParamName, "");
    EXPECT_EQ(t.basicTypeAttr(2).Caption, "商    品 ");
    EXPECT_EQ(t.basicTypeAttr(10).ParamName, "@Version");
    for (int k : {3, 4, 5, 6})
        EXPECT_EQ(t.basicTypeAttr(k).ParamName, "@szdcid");
    EXPECT_EQ(t.basicTypeAttr(20).Caption, t.basicTypeAttr(21).Caption);
    EXPECT_EQ(t.basicTypeAttr(148).ParamName, "@szClk");
    EXPECT_EQ(t.basicTypeAttr(24).ParamName, "");
    EXPECT_EQ(t.basicTypeAttr(149).Caption, ""); // no such kind
}

TEST(ClientTables, ButtonsAndFixedTextsComeFromTheTextLibrary)
{
    // Without library texts buttons 1 to 135 have no caption. 136 and 137 still do, as theirs are
    // fixed and not taken from the library.
    ClientTables empty;
    empty.FillButtonTypes();
    EXPECT_EQ(empty.buttonType(0).Caption, "");
    for (int e = 1; e <= 135; ++e)
        EXPECT_EQ(empty.buttonType(e).Caption, "") << e;
    EXPECT_EQ(empty.buttonType(136).Caption, "导出报表");
    EXPECT_EQ(empty.buttonType(137).Caption, "上一级");

    ClientTables t;
    // Each library text carries its own number, so a caption shows where it came from: button 1
    // reading T1039 was taken from text 1039.
    for (int n = 1000; n <= 4000; ++n)
        t.setLibString(n, QStringLiteral("T%1").arg(n));
    t.FillButtonTypes();
    t.FillUITexts();
    struct Case {
        int entry;
        const char* caption;
        int image;
        const char* letter;
        const char* shortcut;
    };
    // The order of the buttons does not follow the library: 1, 2 and 3 take texts 1039, 1033 and
    // 1025. The table therefore needs a caption for each entry and cannot work with an offset.
    const Case buttons[] = {
        {1, "T1039", 5, "O", ""},    {2, "T1033", 10, "P", ""},           {3, "T1025", 5, "N", "ctrl+n"},    {9, "T1031", 5, "U", ""},
        {10, "T1085", 8, "D", ""},   {17, "T1040", 15, "Y", ""},          {25, "T1048", 23, "U", ""},        {61, "T1084", 38, "", ""},
        {62, "T1086", -1, "", ""},   {94, "T1303", -1, "A", ""},          {111, "T1320", -1, "", ""},        {112, "T2714", -1, "D", ""},
        {117, "T2717", -1, "", ""},  {129, "T1868", -1, "W", "ctrl+del"}, {135, "T1410", -1, "B", "Ctrl+L"}, {136, "导出报表", 63, "", ""},
        {137, "上一级", 64, "", ""},
    };
    for (const Case& c : buttons) {
        EXPECT_EQ(t.buttonType(c.entry).Caption, QString::fromUtf8(c.caption)) << c.entry;
        EXPECT_EQ(t.buttonType(c.entry).ImageIndex, c.image) << c.entry;
        EXPECT_EQ(t.buttonType(c.entry).Letter, QString::fromLatin1(c.letter)) << c.entry;
        EXPECT_EQ(t.buttonType(c.entry).Shortcut, QString::fromLatin1(c.shortcut)) << c.entry;
    }
    // Entries 1 and 13 lie 1400 below their library number, but 14 takes 1312 and 48 takes 1446,
    // so the offset is no rule. Entries 15, 176, 186 and 500 stay empty though every text from
    // 1000 to 4000 was set.
    const std::pair<int, const char*> texts[] = {{1, "T1401"}, {13, "T1413"}, {14, "T1312"},  {15, ""},       {48, "T1446"},
                                                 {176, ""},    {186, ""},     {183, "T1553"}, {430, "T2942"}, {500, ""}};
    for (const auto& [entry, text] : texts)
        EXPECT_EQ(t.uiText(entry), QString::fromLatin1(text)) << entry;
}

TEST(ClientTables, OutOfRangeEntriesAreEmptyAndIgnored)
{
    ClientTables t;
    // 999 and 4001 lie just outside the library's numbers. Setting them is ignored without an
    // error, and reading them gives an empty text.
    t.setLibString(999, QStringLiteral("x"));
    t.setLibString(4001, QStringLiteral("x"));
    EXPECT_EQ(t.libString(999), "");
    EXPECT_EQ(t.libString(4001), "");
    // Options 0 and 201 are dropped in the same way, while 80 shows that a number in range is
    // kept.
    t.setSysOption(0, true);
    t.setSysOption(201, true);
    t.setSysOption(80, true);
    EXPECT_FALSE(t.sysOption(0));
    EXPECT_FALSE(t.sysOption(201));
    EXPECT_TRUE(t.sysOption(80));
    t.setBillStyleName(1, QStringLiteral("x"));
    t.setBillStyleName(11, QStringLiteral("销售单"));
    EXPECT_EQ(t.billStyleName(11), "销售单");
    t.setFunction({20500, QStringLiteral("远处的功能"), true});
    EXPECT_TRUE(t.function(20500).Allowed); // the table grows to a number beyond it
    // A negative number cannot make the table grow; it reads as an entry that is not allowed.
    EXPECT_FALSE(t.function(-1).Allowed);
    t.setKeySubject(u"CASH_ID", QStringLiteral("1001"));
    EXPECT_EQ(t.keySubject(u"CASH_ID"), "1001");
    EXPECT_EQ(t.keySubject(u"NO_SUCH_KEY"), "");
}

TEST(ClientDataSet, ReadsFieldsByNameFiltersAndLocates)
{
    // The number 1000 occurs twice and the last row is all null, so filtering, searching and
    // reading nulls each have something to tell apart.
    DataPacket p({{QStringLiteral("F_idNO"), FieldType::Integer}, {QStringLiteral("CAPTION"), FieldType::String, 20}});
    p.appendRow({1000, QStringLiteral("系统")});
    p.appendRow({1001, QStringLiteral("甲")});
    p.appendRow({1000, QStringLiteral("工具")});
    p.appendRow({QVariant(), QVariant()});
    ClientDataSet d(QStringLiteral("cdsTest"));
    d.open(p);
    EXPECT_EQ(d.recordCount(), 4);
    EXPECT_EQ(d.fieldByName(u"caption").asString(), "系统"); // names ignore case
    EXPECT_THROW(d.fieldByName(u"NoSuchField"), UserError);
    // The filter leaves the first and third rows, and recordCount() counts just those two, not the
    // packet's four.
    d.setFieldFilter(u"F_idNO", 1000);
    EXPECT_EQ(d.recordCount(), 2);
    QStringList seen;
    // The walk visits the filtered rows in the order they were appended.
    for (d.first(); !d.eof(); d.next())
        seen.append(d.fieldByName(u"CAPTION").asString());
    EXPECT_EQ(seen, (QStringList{"系统", "工具"}));
    EXPECT_TRUE(d.locate(u"CAPTION", QStringLiteral("工具")));
    EXPECT_FALSE(d.locate(u"CAPTION", QStringLiteral("甲"))); // filtered out
    d.clearFilter();
    EXPECT_TRUE(d.locate(u"F_idNO", QStringLiteral("1001"))); // a number found by its text
    // Record numbers start at 0, so the second row appended is number 1.
    EXPECT_EQ(d.recNo(), 1);
    // A null value can be searched for as well and leads to the last row. Its number reads as 0
    // there, so isNull() is needed to tell it from a real 0.
    d.locate(u"CAPTION", QVariant());
    EXPECT_TRUE(d.fieldByName(u"F_idNO").isNull());
    EXPECT_EQ(d.fieldByName(u"F_idNO").asInteger(), 0);
}

TEST(ClientDataSet, TheCacheFormKeepsRowsAndVersionAndRefusesOtherFiles)
{
    test::TempDir dir;
    DataPacket p({{QStringLiteral("stringno"), FieldType::Integer}, {QStringLiteral("strings"), FieldType::String, 500}});
    p.appendRow({1601, QStringLiteral("警告")});
    ClientDataSet d;
    d.open(p);
    // Nothing in this test makes the cache folder, yet the save has to succeed.
    const QString file = dir.file(QStringLiteral("cache/B_Strlb.Dat"));
    ASSERT_TRUE(d.saveToFile(file, QStringLiteral("v7")));
    ClientDataSet back;
    QString version;
    ASSERT_TRUE(back.loadFromFile(file, &version));
    EXPECT_EQ(version, "v7");
    // Comparing whole packets covers the field definitions as well as the rows.
    EXPECT_EQ(back.data(), p);

    QFile junk(dir.file(QStringLiteral("junk.Dat")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a cache");
    // Closed before loading, so that the bytes are in the file. Wrong content and a missing file
    // both give false and not an exception.
    junk.close();
    EXPECT_FALSE(back.loadFromFile(junk.fileName()));
    EXPECT_FALSE(back.loadFromFile(dir.file(QStringLiteral("missing.Dat"))));
}
