/*
 * Pins the code page 936 helpers that convert text, count and cut it by encoded bytes, and compare
 * in the order of those bytes.
 */
#include "common/text/Cp936.h"

#include <gtest/gtest.h>

namespace cp = ledra::cp936;

TEST(Cp936, RoundTripsAndCountsBytes)
{
    const QString text = QStringLiteral("小计ABC合计");
    const QByteArray bytes = cp::encode(text);
    // The literal is split because a hex escape takes in all hex digits after it, so "ABC"
    // directly behind \xC6 would be swallowed.
    EXPECT_EQ(bytes,
              QByteArray("\xD0\xA1\xBC\xC6"
                         "ABC"
                         "\xBA\xCF\xBC\xC6"));
    EXPECT_EQ(cp::decode(bytes), text);
    EXPECT_EQ(cp::byteLength(text), 11);
    EXPECT_EQ(cp::byteLength(u"abc"), 3);
    EXPECT_EQ(cp::encode(QStringLiteral("a😀")), QByteArray("a?"));
}

TEST(Cp936, CutsOnCharacterBoundaries)
{
    const QString text = QStringLiteral("A小计B");
    struct Case {
        int bytes;
        const char16_t* head;
    };
    // 小 takes bytes 2 and 3, so a limit of 2 keeps just "A"; a limit past the end keeps the whole
    // text.
    const Case cases[] = {{0, u""}, {1, u"A"}, {2, u"A"}, {3, u"A小"}, {4, u"A小"}, {5, u"A小计"}, {6, u"A小计B"}, {99, u"A小计B"}};
    for (const auto& c : cases)
        EXPECT_EQ(cp::leftBytes(text, c.bytes), QString::fromUtf16(c.head)) << c.bytes;
}

TEST(Cp936, ComparesByEncodedBytes)
{
    // 啊 (B0A1) sorts before 吧 (B0C9) in code page 936 although U+554A > U+5427.
    EXPECT_LT(cp::compare(u"啊", u"吧"), 0);
    EXPECT_GT(cp::compare(u"吧", u"啊"), 0);
    EXPECT_LT(cp::compare(u"ab", u"abc"), 0);
    EXPECT_EQ(cp::compare(u"同", u"同"), 0);
    EXPECT_LT(cp::compare(u"Z", u"啊"), 0);
}
