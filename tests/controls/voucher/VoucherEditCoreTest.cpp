// The twelve-cell amount without its window: the set-value operation with its
// refusals, calculator-style typing at the caret cell, Backspace and Delete,
// the caret keys and clicks, and the rate and header-font rules.
#include "controls/voucher/model/VoucherEditCore.h"

#include <gtest/gtest.h>

using namespace ledra::voucher;
using Key = VoucherEditCore::Key;

namespace {

// A step of a key sequence: a typed character, or a key when c is 0.
struct Step {
    char c;
    Key key;
};
Step ch(char c)
{
    return {c, Key::End};
}
Step key(Key k)
{
    return {0, k};
}

void run(VoucherEditCore& e, std::initializer_list<Step> steps)
{
    for (const Step& s : steps) {
        if (s.c)
            e.typeChar(QLatin1Char(s.c));
        else
            e.pressKey(s.key);
    }
}

VoucherEditCore withValue(double v, int caret = 3)
{
    VoucherEditCore e;
    EXPECT_TRUE(e.setValue(v));
    // Put the caret by its keys: End is cell 1, each Left one further.
    e.pressKey(Key::End);
    for (int i = 1; i < caret; ++i)
        e.pressKey(Key::Left);
    EXPECT_EQ(e.caretCell(), caret);
    return e;
}

} // namespace

TEST(VoucherEditCore, SetValueKeepsTwoDecimalsAndRefusesWhatDoesNotFit)
{
    VoucherEditCore e;
    EXPECT_EQ(e.digits(), QStringLiteral("000"));
    EXPECT_EQ(e.caretCell(), 3);

    EXPECT_TRUE(e.setValue(9999999999.99));
    EXPECT_EQ(e.digits(), QStringLiteral("999999999999"));
    EXPECT_EQ(e.digitCount(), 12);

    ASSERT_TRUE(e.setValue(-12.5));
    // Eleven integer digits do not fit the cells: the old amount, digits and
    // colour stay, nothing truncated.
    EXPECT_FALSE(e.setValue(10000000000.0));
    EXPECT_FALSE(e.setValue(std::numeric_limits<double>::infinity()));
    EXPECT_DOUBLE_EQ(e.value(), -12.5);
    EXPECT_EQ(e.digits(), QStringLiteral("1250"));
    EXPECT_TRUE(e.redWord());

    EXPECT_TRUE(e.setValue(0.125));
    EXPECT_EQ(e.caption(), QStringLiteral("0.13")); // half away from zero
}

TEST(VoucherEditCore, CaptionRedInkAndVeto)
{
    VoucherEditCore e;
    e.setValue(-1234.5);
    EXPECT_EQ(e.caption(), QStringLiteral("-1234.50"));

    EXPECT_TRUE(e.setCaption(u"1 234.5元"));
    EXPECT_DOUBLE_EQ(e.value(), 1234.5);
    EXPECT_TRUE(e.setCaption(u"abc"));
    EXPECT_DOUBLE_EQ(e.value(), 0.0);

    // "-" and RedWord leave a zero black.
    e.typeChar(u'-');
    EXPECT_FALSE(e.redWord());
    e.setRedWord(true);
    EXPECT_FALSE(e.redWord());
    e.setValue(8);
    e.setRedWord(true);
    EXPECT_DOUBLE_EQ(e.value(), -8.0);
    e.typeChar(u'-');
    EXPECT_DOUBLE_EQ(e.value(), 8.0);

    // A vetoing handler keeps the old amount, also for typed digits.
    double asked = 0;
    e.canChange = [&](double v) {
        asked = v;
        return false;
    };
    EXPECT_FALSE(e.setValue(5));
    e.typeChar(u'7');
    EXPECT_DOUBLE_EQ(e.value(), 8.0);
    EXPECT_DOUBLE_EQ(asked, 87.0);
}

TEST(VoucherEditCore, TypingAtTheCaretCell)
{
    const struct {
        const char* what;
        double start;
        int caret;
        std::initializer_list<Step> steps;
        const char* caption;
        int caretAfter;
    } cases[] = {
        {"digits at the units grow the amount", 0, 3, {ch('1'), ch('2'), ch('3')}, "123.00", 3},
        {"'.' then decimals", 123, 3, {ch('.'), ch('4')}, "123.40", 1},
        {"hundredths replaced", 123.4, 1, {ch('5')}, "123.45", 1},
        {"at the tens the digit lands there", 123.45, 4, {ch('9')}, "1293.45", 4},
        {"one beyond the digits", 5, 4, {ch('7')}, "75.00", 4},
        {"twelve digits: the cell's digit is replaced", 9999999999.99, 5, {ch('1')}, "9999999199.99", 5},
        {"letters and other characters are swallowed", 12, 3, {ch('a'), ch('+')}, "12.00", 3},
        {"backspace deletes the digit left of the caret", 123.45, 3, {key(Key::Backspace)}, "13.45", 3},
        {"backspace in the hundredths shifts them to the tenths", 123.45, 1, {key(Key::Backspace)}, "123.50", 2},
        {"backspace in the tenths changes nothing", 123.45, 2, {key(Key::Backspace)}, "123.45", 2},
        {"backspace to zero puts the caret under the units", 10, 3, {key(Key::Backspace)}, "0.00", 3},
        {"delete in the caret cell", 123.45, 3, {key(Key::Delete)}, "12.45", 3},
        {"delete of the units of a three-digit amount", 5.25, 3, {key(Key::Delete)}, "0.25", 3},
        {"delete in the tenths", 1.25, 2, {key(Key::Delete)}, "1.50", 2},
        {"delete in the hundredths", 1.25, 1, {key(Key::Delete)}, "1.20", 1},
        {"delete keeps the caret within the digits", 123.45, 5, {key(Key::Delete)}, "23.45", 4},
    };
    for (const auto& c : cases) {
        VoucherEditCore e = withValue(c.start, c.caret);
        run(e, c.steps);
        EXPECT_EQ(e.caption(), QString::fromLatin1(c.caption)) << c.what;
        EXPECT_EQ(e.caretCell(), c.caretAfter) << c.what;
        EXPECT_LE(e.digitCount(), VoucherEditCore::kCells) << c.what;
    }
}

TEST(VoucherEditCore, CaretKeysReadOnlyAndEvents)
{
    VoucherEditCore e = withValue(123.45, 3);
    run(e, {key(Key::Home)});
    EXPECT_EQ(e.caretCell(), 6);
    run(e, {key(Key::Left)});
    EXPECT_EQ(e.caretCell(), 6); // never beyond digit count + 1
    run(e, {key(Key::End), key(Key::Right)});
    EXPECT_EQ(e.caretCell(), 1);

    VoucherEditCore full = withValue(9999999999.99, 1);
    full.pressKey(Key::Home);
    EXPECT_EQ(full.caretCell(), 12);

    EXPECT_EQ(e.typeChar(u' '), VoucherEditCore::KeyOutcome::SpaceKey);
    EXPECT_EQ(e.typeChar(u'='), VoucherEditCore::KeyOutcome::EqualKey);

    // Read-only: no character or edit key changes the amount or fires; the
    // caret keys still move.
    e.setReadOnly(true);
    for (char c : {'5', '-', '.', ' ', '='})
        EXPECT_EQ(e.typeChar(QLatin1Char(c)), VoucherEditCore::KeyOutcome::Ignored) << c;
    EXPECT_EQ(e.pressKey(Key::Backspace), VoucherEditCore::KeyOutcome::Ignored);
    EXPECT_EQ(e.pressKey(Key::Delete), VoucherEditCore::KeyOutcome::Ignored);
    EXPECT_DOUBLE_EQ(e.value(), 123.45);
    e.pressKey(Key::Left);
    EXPECT_EQ(e.caretCell(), 2);
}

TEST(VoucherEditCore, ClicksChooseACellWithinTheDigits)
{
    VoucherEditCore e = withValue(123.45, 3);
    // The leftmost twelfth is cell 12, beyond digit count + 1: the caret stays.
    EXPECT_EQ(e.clickAt(2, 120), 12);
    EXPECT_EQ(e.caretCell(), 3);
    EXPECT_EQ(e.clickAt(119, 120), 1);
    EXPECT_EQ(e.caretCell(), 1);
    EXPECT_EQ(e.clickAt(65, 120), 6);
    EXPECT_EQ(e.caretCell(), 6);
}

TEST(VoucherEditCore, RulesGeometryAndSmallRules)
{
    using Rule = VoucherEditCore::Rule;
    EXPECT_EQ(VoucherEditCore::ruleKind(1), Rule::KiloBit);
    EXPECT_EQ(VoucherEditCore::ruleKind(4), Rule::KiloBit);
    EXPECT_EQ(VoucherEditCore::ruleKind(7), Rule::KiloBit);
    EXPECT_EQ(VoucherEditCore::ruleKind(10), Rule::Decimal);
    EXPECT_EQ(VoucherEditCore::ruleKind(9), Rule::Splitter);
    EXPECT_EQ(VoucherEditCore::ruleX(10, 0, 120), 100);
    EXPECT_EQ(VoucherEditCore::headerCaptions().join(QString()), QStringLiteral("十亿千百十万千百十元角分"));

    EXPECT_EQ(outRateText(0.00000005), QStringLiteral("0.00"));
    EXPECT_EQ(outRateText(8.276543219), QStringLiteral("8.276543"));
    EXPECT_EQ(outRateText(8.27), QStringLiteral("8.27"));

    const QStringList installed{QStringLiteral("宋体"), QStringLiteral("Sans")};
    EXPECT_EQ(acceptedHeaderFont(QStringLiteral("宋体"), QStringLiteral("Nowhere"), installed), QStringLiteral("宋体"));
    EXPECT_EQ(acceptedHeaderFont(QStringLiteral("宋体"), QStringLiteral("sans"), installed), QStringLiteral("宋体"));
    EXPECT_EQ(acceptedHeaderFont(QStringLiteral("宋体"), QStringLiteral("Sans"), installed), QStringLiteral("Sans"));
    EXPECT_EQ(acceptedHeaderFont(QStringLiteral("Sans"), QString(), installed), QStringLiteral("宋体"));
}

TEST(VoucherEditCore, AmountThatRoundsToZeroIsABlackZero)
{
    // Fault: a tiny negative amount showed a red zero (-0.00) although the amount is zero.
    VoucherEditCore e;
    ASSERT_TRUE(e.setValue(-0.001));
    EXPECT_FALSE(e.redWord());
    EXPECT_EQ(e.caption(), QStringLiteral("0.00"));
}
