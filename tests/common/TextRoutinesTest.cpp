/*
 * Checks small text helpers and the table of button captions. The helpers are deliberately narrow
 * in what they treat as blank or as equal letters, and the cases mark those borders. The button
 * cases go through the whole table and then outside it.
 */
#include "common/format/ButtonCaptions.h"
#include "common/format/TextRoutines.h"

#include <gtest/gtest.h>

namespace ledra {
namespace {

TEST(TextRoutinesTest, BlanksAreSpacesOnly)
{
    EXPECT_TRUE(IsBlankStr(u""));
    EXPECT_TRUE(IsBlankStr(u"   "));
    EXPECT_FALSE(IsBlankStr(u" \t "));
    EXPECT_FALSE(IsBlankStr(u"　")); // the full-width space is a character
    // Inner spaces go as well as outer ones, while the tab stays.
    EXPECT_EQ(RemoveBlanks(u" a b\tc "), u"ab\tc");
}

TEST(TextRoutinesTest, IndexOfTextCIFoldsOnlyAsciiLetters)
{
    const QStringList list{QStringLiteral("TLabelLabel"), QStringLiteral("Ωmega"), QStringLiteral("tsupgrids"),
                           QStringLiteral("TSupGrids")};
    EXPECT_EQ(IndexOfTextCI(u"tlabellabel", list), 0);
    EXPECT_EQ(IndexOfTextCI(u"TSUPGRIDS", list), 2); // the first match wins
    EXPECT_EQ(IndexOfTextCI(u"ωMEGA", list), -1);    // Greek letters are not folded
    // The whole entry has to match; TLabel is only the start of one.
    EXPECT_EQ(IndexOfTextCI(u"TLabel", list), -1);
    EXPECT_EQ(IndexOfTextCI(u"x", QStringList()), -1);
}

TEST(TextRoutinesTest, SmallIntegerHelpers)
{
    EXPECT_EQ(IntMax(3, -4), 3);
    EXPECT_EQ(IntMin(3, -4), -4);
    EXPECT_EQ(IntToStr2(7), u"07");
    EXPECT_EQ(IntToStr2(0), u"00");
    EXPECT_EQ(IntToStr2(10), u"10");
    EXPECT_EQ(IntToStr2(123), u"123");
    // The padding is to two characters, not two digits, so the minus sign fills the second place.
    // Longer numbers are not cut.
    EXPECT_EQ(IntToStr2(-5), u"-5");
}

TEST(ButtonCaptionsTest, CaptionsAndTagsByButtonKind)
{
    struct Case {
        int kind;
        const char* caption;
    };
    // Kinds 62 to 91 are numbered captions, kind minus 61: 91 gives 自定义30. Kinds outside the table
    // give an empty caption, not an error.
    for (const Case& c : {Case{0, ""}, Case{1, "确定"}, Case{15, "退出"}, Case{47, "商    品"}, Case{55, "操 作 员"}, Case{60, "比    较"},
                          Case{61, "生成草稿"}, Case{62, "自定义1"}, Case{91, "自定义30"}, Case{92, "红冲"}, Case{134, "任务单分解"},
                          Case{137, "上一级"}, Case{138, ""}, Case{-1, ""}}) {
        EXPECT_EQ(ButtonCaption(c.kind), QString::fromUtf8(c.caption)) << c.kind;
    }
    // Within the table a kind and its tag are the same number, and only kind 0 has no caption.
    for (int kind = 0; kind < kButtonKindCount; ++kind) {
        EXPECT_EQ(ButtonTableInt(kind), kind);
        EXPECT_EQ(ButtonKindOfTag(kind), kind);
        EXPECT_EQ(ButtonCaption(kind).isEmpty(), kind == 0) << kind;
    }
    // Tags outside the table fall back to 0, the kind without a caption.
    EXPECT_EQ(ButtonKindOfTag(500), 0);
    EXPECT_EQ(ButtonKindOfTag(-3), 0);
}

} // namespace
} // namespace ledra
