/*
 * Pins how formula text is cut into tokens, how argument text is split and unquoted, and how
 * numbers are rounded. Token cases go through a helper that flattens the analyzer's records into
 * one string, so a single comparison covers class, code, text, order and refusal. The cases are
 * independent, since a fresh analyzer and vector are made for each text.
 */
#include "report/engine/formula/FormulaLexer.h"

#include <gtest/gtest.h>

namespace ledra::report {
namespace {

// "c:code:text" per token; "fail" appended when the text is refused.
QString cut(const QString& text)
{
    std::vector<TCharRecord> tokens;
    // Tokens found before a refusal stay in the vector: "A1;B1" gives "1:1:A1|fail", while "2("
    // gives just "fail".
    const bool ok = TCFAnalyzer().Tokenize(text, tokens);
    QStringList out;
    for (const TCharRecord& t : tokens)
        out << QStringLiteral("%1:%2:%3").arg(t.Class).arg(t.Code).arg(t.Text);
    if (!ok)
        out << QStringLiteral("fail");
    return out.join(u'|');
}

struct LexCase {
    const char16_t* text;
    const char16_t* tokens;
};

TEST(FormulaLexerTest, CutsFormulasIntoTokens)
{
    // A minus joins the number after an opening bracket, as in "(-2)", but stands alone after a
    // cell or a comma. Blanks beside a number stay in its text, as in "1 " and " 2".
    const LexCase cases[] = {
        {u"1-2", u"2:1:1|3:17:-|2:1:2"},
        {u"(-2)", u"3:1:(|2:1:-2|3:2:)"},
        {u"A1-2", u"1:1:A1|3:17:-|2:1:2"},
        {u"1+ -2", u"2:1:1|3:16:+|2:1: -2"},
        // Within one pass the operator scanner follows the number that a blank ended.
        {u"1 - 2", u"2:1:1 |3:17:-|2:1: 2"},
        {u"1- 2", u"2:1:1|3:17:-|2:1: 2"},
        {u",-1", u"4:1:,|3:17:-|2:1:1"},
        {u"-A1", u"3:17:-|1:1:A1"},
        {u"1.", u"2:2:1."},
        {u"3.25*2", u"2:2:3.25|3:18:*|2:1:2"},
        {u"A1:B3@2", u"1:4:A1:B3@2"},
        {u"A1@B:C", u"1:2:A1@B:C"},
        {u"A1@B", u"1:3:A1@B"},
        {u"if(", u"0:6:if|3:1:("},
        {u"IF (", u"1:1:IF |3:1:("},
        {u"WHILE", u"1:1:WHILE"},
        {u"''", u"2:3:''"},
        {u"'a,b'", u"2:3:'a,b'"},
        {u"'a  b' ", u"2:3:'a  b'"},
        {u"'a''b'", u"2:3:'a'|2:3:'b'"},
        {u"   ", u""},
        {u"a<=b<>c>=d", u"1:1:a|3:7:<=|1:1:b|3:10:<>|1:1:c|3:8:>=|1:1:d"},
        {u"1>>2<<3=>4><5=<6==7", u"2:1:1|3:11:>>|2:1:2|3:13:<<|2:1:3|3:12:=>|2:1:4|3:14:><|2:1:5|3:15:=<|2:1:6|3:9:==|2:1:7"},
        {u"(:=2)", u"3:1:(|3:3::=|2:1:2|3:2:)"},
        {u"(%1)", u"3:1:(|3:20:%|2:1:1|3:2:)"},
        {u"x:=1", u"1:2:x:|3:6:=|2:1:1"},
        {u"2(", u"fail"},
        {u"12abc", u"fail"},
        {u"1.2.3", u"fail"},
        {u"'abc", u"fail"},
        {u"A1;B1", u"1:1:A1|fail"},
        {u"$A$1", u"fail"},
        {u"1\t+2", u"fail"},
        {u"总", u"fail"},
        {u"1:2", u"fail"},
        {u"1%2", u"fail"},
    };
    for (const LexCase& c : cases)
        EXPECT_EQ(cut(QString::fromUtf16(c.text)), QString::fromUtf16(c.tokens)) << QString::fromUtf16(c.text).toStdString();
}

TEST(FormulaLexerTest, SplitsAndUnquotesArguments)
{
    QStringList list{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("w")};
    // Two commas make three pieces though the middle one is empty; the return value counts pieces,
    // not the four entries of the list.
    EXPECT_EQ(SplitText(QStringLiteral("a,,b"), list, u','), 3);
    EXPECT_EQ(list, (QStringList{"a", "", "b", ""}));               // entries beyond the pieces are blanked, not removed
    EXPECT_EQ(SplitText(QStringLiteral("'a,b',1"), list, u','), 3); // quotes are not respected
    EXPECT_EQ(SplitText(QString(), list, u','), 0);
    EXPECT_EQ(list[0], QStringLiteral("'a")); // an empty text leaves the list untouched
    EXPECT_EQ(SplitText(QStringLiteral("abc"), list, u','), 1);

    const QString quote = QStringLiteral("'");
    EXPECT_EQ(TextBetween(QStringLiteral("'1001'"), quote), QStringLiteral("1001"));
    EXPECT_EQ(TextBetween(QStringLiteral(" 'm' "), quote), QStringLiteral("m"));
    EXPECT_EQ(TextBetween(QStringLiteral("1001"), quote), QString());
    EXPECT_EQ(TextBetween(QStringLiteral("'1001"), quote), QString());
    // The text runs from the first quote to the last, so the inner quotes survive.
    EXPECT_EQ(TextBetween(QStringLiteral("'a','b'"), quote), QStringLiteral("a','b"));
}

TEST(FormulaLexerTest, RoundsHalfUpTowardZeroForNegatives)
{
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-2.5), -2);
    // The result fits adding one half and dropping the fraction: -2.7 + 0.5 = -2.2 gives -2, where
    // rounding down would give -3.
    EXPECT_EQ(RoundHalfUp(-2.7), -2);
    EXPECT_EQ(RoundHalfUp(2.49), 2);
    EXPECT_DOUBLE_EQ(RoundToDigits(0, 2.5), 3);
    EXPECT_DOUBLE_EQ(RoundToDigits(0, -2.5), -2);
    // The first argument is the power of ten to round to: 1 means tens, -2 means hundredths. ROUND
    // in a formula counts the other way, with 2 for two decimals.
    EXPECT_DOUBLE_EQ(RoundToDigits(1, 15), 20);
    EXPECT_DOUBLE_EQ(RoundToDigits(2, 1234), 1200);
    // Regression: 2.345 is stored a hair below itself and rounded down to 2.34.
    EXPECT_DOUBLE_EQ(RoundToDigits(-2, 2.345), 2.35);
}

} // namespace
} // namespace ledra::report
