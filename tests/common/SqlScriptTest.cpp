/*
 * Checks how a SQL script text becomes the batches that are sent one by one: the text is cut into
 * lines, and lines holding only GO then close a batch. Joined lines get a CR LF each, whatever
 * break the script used. The last case fixes the message texts and error codes for a script that
 * is missing or fails.
 */
#include "common/script/SqlScript.h"

#include <gtest/gtest.h>

namespace script = ledra::script;

namespace {

TEST(SqlScript, SeparatorIsGoAloneOnItsLine)
{
    struct Case {
        const char16_t* line;
        bool separator;
    };
    // Case and outer blanks, tabs and a left-over CR do not matter, but anything else on the line,
    // even a semicolon or a count, makes it SQL.
    const Case cases[] = {
        {u"GO", true},   {u"go", true},      {u"  Go\t", true}, {u"gO\r", true}, {u"GO 2", false},
        {u"GO;", false}, {u"GOTO x", false}, {u"-- GO", false}, {u"", false},    {u"G O", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script::isBatchSeparator(QStringView(c.line)), c.separator) << QString::fromUtf16(c.line).toStdString();
}

TEST(SqlScript, SplitsIntoBatchesAtSeparators)
{
    struct Case {
        const char* what;
        QStringList lines;
        QStringList batches;
    };
    // A separator closes a batch even when nothing was collected, so two in a row, or one at the
    // start, give an empty batch. Lines after the last separator form a batch of their own; a
    // single empty one results when all lines are empty, none when there are no lines.
    const Case cases[] = {
        {"two batches",
         {"CREATE TABLE a (x int)", "GO", "INSERT INTO a VALUES (1)", "go"},
         {"CREATE TABLE a (x int)\r\n", "INSERT INTO a VALUES (1)\r\n"}},
        {"no final separator", {"SELECT 1", "GO", "SELECT 2", "SELECT 3"}, {"SELECT 1\r\n", "SELECT 2\r\nSELECT 3\r\n"}},
        {"two separators in a row", {"SELECT 1", "GO", " GO ", "SELECT 2"}, {"SELECT 1\r\n", "", "SELECT 2\r\n"}},
        {"empty lines dropped, blank lines kept", {"SELECT 1", "", "   ", "FROM t", "GO"}, {"SELECT 1\r\n   \r\nFROM t\r\n"}},
        {"GO with a count is SQL", {"SELECT 1", "GO 2"}, {"SELECT 1\r\nGO 2\r\n"}},
        {"leading separator", {"GO", "SELECT 1"}, {"", "SELECT 1\r\n"}},
        {"only empty lines", {"", ""}, {""}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script::splitScript(c.lines), c.batches) << c.what;
}

TEST(SqlScript, ScriptTextSplitsAtAnyLineBreak)
{
    EXPECT_EQ(script::scriptLines(u"a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(script::scriptLines(u"a\r\n\r\nGO\r\n"), (QStringList{"a", "", "GO"}));
    EXPECT_EQ(script::scriptLines(u""), QStringList());
    // A final line break adds no empty line, so no second empty batch follows.
    EXPECT_EQ(script::splitScript(script::scriptLines(u"SELECT 1\nGO\n")), QStringList{"SELECT 1\r\n"});
}

TEST(SqlScript, RunnerTexts)
{
    EXPECT_EQ(script::kScriptMissing, -1003);
    EXPECT_EQ(script::scriptMissingText(), QStringLiteral("要执行的SQL脚本不存在！"));
    EXPECT_EQ(script::scriptFailureText(QStringLiteral("up.sql"), QStringLiteral("bad")), QStringLiteral("文件名:up.sql\rbad"));
    // Only the low 16 bits are the code: 0x80040E14 gives 0x0E14, which is 3604.
    EXPECT_EQ(script::errorCodeOf(0x80040E14u), 0x0E14);
    EXPECT_EQ(script::errorCodeOf(0x800AFFFFu), 0xFFFF);
}

} // namespace
