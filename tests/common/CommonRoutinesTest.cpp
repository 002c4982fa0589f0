/*
 * Exercises the shared text, number, code and configuration routines with inputs whose exact
 * results are pinned. Text routines that can refuse their input return a TextOrMessage, so the
 * tests look at the text on success and at the message on refusal. Number routines are checked at
 * their rounding edges, and line breaking is measured in code page 936 bytes rather than
 * characters. The configuration test works on disk, in a temporary directory of its own.
 */
#include "common/routines/BillKindNames.h"
#include "common/routines/ConfigFile.h"
#include "common/routines/NumberParsers.h"
#include "common/routines/TextHelpers.h"
#include "common/routines/TreeCodes.h"
#include "common/text/Cp936.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace ledra;

TEST(CommonRoutines, ConfigReadsAndWritesOneFile)
{
    test::TempDir dir;
    // Nothing has been written yet, so the default comes back, and the read must not create the
    // section as a side effect.
    EXPECT_EQ(ReadConfig(dir.path(), u"REMOTESERVER", QStringLiteral("localhost")), "localhost");
    EXPECT_FALSE(ConfigSectionExists(dir.path(), u"SERVER"));

    ASSERT_TRUE(WriteConfig(dir.path(), u"RemoteServer", QStringLiteral("srv1")));
    ASSERT_TRUE(WriteConfigValue(dir.path(), u"IPVELTO", u"USEIPVELTO", QStringLiteral("0")));
    // Written as "RemoteServer" and read as "REMOTESERVER": keys ignore letter case, and so do
    // section names below.
    EXPECT_EQ(ReadConfig(dir.path(), u"REMOTESERVER"), "srv1");
    EXPECT_TRUE(ConfigSectionExists(dir.path(), u"ipvelto"));
    EXPECT_FALSE(ConfigSectionExists(dir.path(), u"OTHER"));
    // Both the "SERVER" routines and the any-section ones use the one file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"CONFIG.INI"}));
}

TEST(CommonRoutines, BillKindNames)
{
    struct Case {
        int billstyle;
        const char16_t* name;
    };
    // 3 and 36 share one name. 5 is a gap in the numbering, and 172, 1000 and -3 lie outside it;
    // these give an empty text.
    const Case cases[] = {{3, u"其他付款单"},
                          {36, u"其他付款单"},
                          {11, u"销售单"},
                          {34, u"进货单"},
                          {77, u"银行存取款"},
                          {165, u"委外加工费用分配单"},
                          {171, u"期初委外领料单"},
                          {0, u""},
                          {5, u""},
                          {172, u""},
                          {1000, u""},
                          {-3, u""}};
    for (const Case& c : cases)
        EXPECT_EQ(BillKindName(c.billstyle), QString::fromUtf16(c.name)) << c.billstyle;
    EXPECT_EQ(billKindNames().size(), 57u);
}

TEST(CommonRoutines, ParentCodes)
{
    struct Case {
        const char* id;
        const char* parent5;
        const char* parent10;
    };
    // Each level takes five characters, and a code of one level has the parent "00000". How many
    // characters to keep comes from the trimmed length, but they are taken from the untrimmed id:
    // the last id has 15 characters without its blanks, so 15 - 5 = 10 are kept, two of them the
    // leading blanks.
    const Case cases[] = {
        {"", "", ""},
        {"0000", "", ""},
        {"00001", "00000", ""},
        {" 00001 ", "00000", ""},
        {"0000100002", "00001", "00000"},
        {"000010000200003", "0000100002", "00001"},
        {"  000010000200003", "  00001000", "  000"}, // cut from the id as given
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentCode5(QString::fromLatin1(c.id)), QString::fromLatin1(c.parent5)) << c.id;
        EXPECT_EQ(ParentCode10(QString::fromLatin1(c.id)), QString::fromLatin1(c.parent10)) << c.id;
    }
}

TEST(CommonRoutines, RepeatAppend)
{
    EXPECT_EQ(RepeatAppend(QStringLiteral("ab"), 3, QStringLiteral("-")).text, "ab---");
    EXPECT_EQ(RepeatAppend(QStringLiteral("ab"), 0, QStringLiteral("-")).message, "填充次数不能小于一次！");
    // Two billion times three characters would need six billion, so the request has to come back
    // as a message.
    const TextOrMessage huge = RepeatAppend(QStringLiteral("ab"), 2000000000, QStringLiteral("xyz"));
    EXPECT_FALSE(huge.ok());
    EXPECT_EQ(huge.message, "无法填充该字符串！");
}

TEST(CommonRoutines, InsertLineBreaksCutsPiecesOfGrowingLength)
{
    const QString chinese26 = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳");
    ASSERT_EQ(cp936::byteLength(chinese26), 52);
    // Four blanks and 13 characters of two bytes fill the first 30 bytes; the 26 bytes left are
    // too few for another break.
    EXPECT_EQ(InsertLineBreaks(chinese26).text, "    " + chinese26.left(13) + u'\r' + chinese26.mid(13));

    // 200 bytes with the four blanks make 204: pieces of 72, 60 bytes left.
    const QString ascii200 = QString(200, u'x');
    EXPECT_EQ(InsertLineBreaks(ascii200).text, "    " + QString(68, u'x') + u'\r' + QString(72, u'x') + u'\r' + QString(60, u'x'));

    // Short texts: a single line break only once 30 bytes are reached.
    EXPECT_EQ(InsertLineBreaks(QStringLiteral("abc")).text, "    abc");
    // 4 + 26 is exactly 30 bytes, so the break is added even though no text follows it.
    EXPECT_EQ(InsertLineBreaks(QString(26, u'y')).text, "    " + QString(26, u'y') + u'\r');

    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        const TextOrMessage r = InsertLineBreaks(blank);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_EQ(r.message, "要插入回车符的字符串不能是空字符或空值！");
    }
}

TEST(CommonRoutines, InsertLineBreaksNeverSplitsATwoByteCharacter)
{
    // "a" then Chinese: with the four blanks every Chinese character starts at
    // an odd byte, so a 30-byte cut would fall inside one.
    const QString text = u'a' + QStringLiteral("汉").repeated(40);
    const TextOrMessage r = InsertLineBreaks(text);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text.count(u'\r'), 2); // 85 bytes: p = 32, two pieces
    QString joined = r.text;
    joined.remove(u'\r');
    EXPECT_EQ(joined, "    " + text);
    // The cuts fall at bytes 31 and 63 instead of 32 and 64.
    const QStringList lines = r.text.split(u'\r');
    ASSERT_EQ(lines.size(), 3);
    // Four blanks, the "a" and 13 characters make 5 + 26 = 31 bytes. The second line then holds 16
    // characters and the third the remaining 11.
    EXPECT_EQ(cp936::byteLength(lines[0]), 31);
    EXPECT_EQ(cp936::byteLength(lines[1]), 32);
    EXPECT_EQ(cp936::byteLength(lines[2]), 22);

    // Characters outside code page 936 are kept, not replaced.
    const QString emoji = QStringLiteral("😀汉字").repeated(12);
    // The emoji has no code in page 936, so the pieces must come from the original text; a trip
    // through encoded bytes would leave a question mark.
    QString kept = InsertLineBreaks(emoji).text;
    kept.remove(u'\r');
    EXPECT_EQ(kept, "    " + emoji);
}

TEST(CommonRoutines, MainTitle)
{
    EXPECT_EQ(BuildMainTitle(), "《青橙》泓商管理系统专业版 V.8519 ");
}

TEST(CommonRoutines, NumberParsersRoundByTheirPattern)
{
    struct Case {
        const char16_t* text;
        double money;
        double three;
        double four;
        double six;
    };
    // 2.675 has no exact binary form and is stored slightly lower, yet money rounding must give
    // 2.68. -0.125 is exact and rounds away from zero. Parsing skips leading blanks and stops at
    // the first character that does not fit, such as the second point in "1.2.3".
    const Case cases[] = {
        {u"1.23456789", 1.23, 1.235, 1.2346, 1.234568},
        {u"  2.675元", 2.68, 2.675, 2.675, 2.675},
        {u"-0.125", -0.13, -0.125, -0.125, -0.125},
        {u"1.2.3", 1.2, 1.2, 1.2, 1.2},
        {u"abc", 0, 0, 0, 0},
        {u"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QStringView text(c.text);
        EXPECT_DOUBLE_EQ(StrToMoney(text), c.money) << text.toString().toStdString();
        EXPECT_DOUBLE_EQ(StrToFloat3(text), c.three) << text.toString().toStdString();
        EXPECT_DOUBLE_EQ(StrToFloat4B(text), c.four) << text.toString().toStdString();
        EXPECT_DOUBLE_EQ(StrToFloat4C(text), c.four) << text.toString().toStdString();
        EXPECT_DOUBLE_EQ(StrToFloat6(text), c.six) << text.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(StrToMoneyGrouped(u"1,234,567.805"), 1234567.81);
    // The plain parser stops at the comma; reading thousands separators takes the grouped one.
    EXPECT_DOUBLE_EQ(StrToMoney(u"1,234.5"), 1);
}

TEST(CommonRoutines, GroupedNumberAndCodeTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    // Between two and four decimals are shown, and zero becomes an empty text.
    const Case cases[] =
        {{1234.5, "1,234.50"}, {1234.5678, "1,234.5678"}, {-12, "-12.00"}, {999, "999.00"}, {0, ""}, {123456789.1, "123,456,789.10"},
         {0.12345, "0.1235"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumberGrouped(c.value), QString::fromLatin1(c.text)) << c.value;

    EXPECT_EQ(RoundTo6Str(1.23456789), "1.234568");
    EXPECT_EQ(RoundTo6Str(2.5), "2.5");

    struct Code {
        const char* code;
        const char* next;
    };
    // The leading digits are raised by one and padded with zeros to the length of the whole code:
    // "007kg" has five characters and gives "00008". "A19" starts with no digit, counts as 0 and
    // gives "001". The last case goes past the 32-bit signed limit.
    const Code codes[] = {{"0099", "0100"}, {"9", "10"}, {"007kg", "00008"}, {"", "1"}, {"A19", "001"}, {"2147483647", "2147483648"}};
    for (const Code& c : codes)
        EXPECT_EQ(NextCodeText(QString::fromLatin1(c.code)), QString::fromLatin1(c.next)) << c.code;
}
