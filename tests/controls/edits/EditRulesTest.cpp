// The windowless rules of the edits: label placement, the name/value
// caption, button kinds, the button edit's key filter and exit check, and
// the empty date edit's text and part cycling.
#include "controls/edits/model/BtnEditRules.h"
#include "controls/edits/model/ButtonKinds.h"
#include "controls/edits/model/EmptyDateRules.h"
#include "controls/edits/model/LabelRules.h"

#include "common/format/DateText.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

TEST(LabelRules, PlacesTheLabelByPosition)
{
    // The editor covers x 100 to 219 and y 50 to 70, and the expected points are in the same
    // coordinates as this rectangle.
    const QRect editor(100, 50, 120, 21);
    struct Case {
        TLabelPosition position;
        QSize label;
        QPoint expected;
    };
    // With the default spacing of 3, right is 100 + 120 + 3 = 223, above is 50 - 14 - 3 = 33 and
    // below is 50 + 21 + 3 = 74. The right side counts from x plus width, because QRect::right()
    // is one less, 219. In the last row (21 - 30) / 2 is -4, which gives 46; rounding down would
    // give 45.
    const Case cases[] = {
        // 60 wide on the left with the default spacing: 63 to the left, centred
        // (21 - 14 = 7: the odd pixel goes below).
        {TLabelPosition::lpLeft, {60, 14}, {37, 53}},
        {TLabelPosition::lpRight, {60, 14}, {223, 53}},
        {TLabelPosition::lpAbove, {60, 14}, {100, 33}},
        {TLabelPosition::lpBelow, {60, 14}, {100, 74}},
        // A label taller than its editor: (21 - 30) / 2 truncates toward zero.
        {TLabelPosition::lpLeft, {10, 30}, {87, 46}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundLabelTopLeft(c.position, editor, c.label, kDefaultLabelSpacing), c.expected)
            << int(c.position) << " " << c.label.width() << "x" << c.label.height();
}

TEST(LabelRules, CaptionFollowsARenameOnlyWhileItIsTheName)
{
    // An empty caption counts as still following the name, so the new name is taken.
    EXPECT_EQ(captionAfterRename(QString(), u"edt1"_qs, u"edtName"_qs), u"edtName");
    // The caption is compared with the old name without regard to case, as names may differ in
    // case only.
    EXPECT_EQ(captionAfterRename(u"EDT1"_qs, u"edt1"_qs, u"edtName"_qs), u"edtName");
    // A caption that differs from the old name was given on purpose and survives the rename.
    EXPECT_EQ(captionAfterRename(u"商品"_qs, u"edt1"_qs, u"edtName"_qs), u"商品");
}

TEST(LabelRules, NameValueCaption)
{
    // fromUtf16 is called without a length, so the constant has to end in a zero character.
    const QString devide = QString::fromUtf16(kDefaultCaptionDevide);
    EXPECT_EQ(labelLabelCaption(u"往来单位"_qs, devide, u"甲"_qs, true), u"往来单位 : 甲");
    // Without the label the separator goes together with the name; only the value is left.
    EXPECT_EQ(labelLabelCaption(u"往来单位"_qs, devide, u"甲"_qs, false), u"甲");
    // Empty parts do not suppress the separator: a name and value that are both empty still give
    // it alone.
    EXPECT_EQ(labelLabelCaption(QString(), devide, QString(), true), u" : ");
}

TEST(ButtonKinds, CaptionAndTagByKind)
{
    struct Case {
        TBtnType kind;
        QString caption;
        qint32 tag;
    };
    // The custom kinds are numbered in step with their tags: 05 has 66 and 30 has 66 + 25 = 91.
    // gbtNone gives an empty caption and does not keep the one passed in.
    const Case cases[] = {
        {gbtSave, u"保存单据"_qs, 11},     {gbtCustom05, u"手写"_qs, 66}, // a custom kind keeps the caption it has
        {gbtCustom30, u"手写"_qs, 91},     {gbtNone, QString(), 0},          {gbtPType, u"商    品"_qs, 47},
        {gbtToExcel, u"导出报表"_qs, 136}, {gbtPreLevel, u"上一级"_qs, 137},
    };
    // Each kind is offered the same current caption, so a row that gets it back shows that the
    // kind brings no caption of its own.
    for (const Case& c : cases) {
        EXPECT_EQ(captionForBtnType(c.kind, u"手写"_qs), c.caption) << int(c.kind);
        EXPECT_EQ(btnTagOf(c.kind), c.tag) << int(c.kind);
    }
}

TEST(ButtonKinds, CaptionsComeFromTheInstalledSource)
{
    // The source is shared by later calls, not bound to one button, so it must be taken out again
    // before the test ends.
    setButtonCaptionSource([](int kind) { return kind == gbtSave ? u"保存(&S)"_qs : u"自定义"_qs; });
    EXPECT_EQ(captionForBtnType(gbtSave, u"x"_qs), u"保存(&S)");
    // The source answers 自定义 for gbtOk, and that answer is not shown: the caption passed in is
    // kept, as it is for a custom kind.
    EXPECT_EQ(captionForBtnType(gbtOk, u"x"_qs), u"x");
    // An empty function brings the built-in captions back, which the other caption tests rely on.
    setButtonCaptionSource({});
    EXPECT_EQ(captionForBtnType(gbtOk, u"x"_qs), u"确定");
}

TEST(BtnEditKeyFilter, TypedCharactersByKind)
{
    using enum TDataType;
    struct Case {
        TDataType type;
        QChar c;
        const char16_t* text;
        bool accepted;
    };
    // The filter sees the character and the text already there, but no caret position. So a minus
    // is accepted after 12 and refused only when the text already has one; what is left over is
    // settled by the exit check. Backspace arrives as a character too and must pass, or nothing
    // could be deleted.
    const Case cases[] = {
        {dtPrice, u'7', u"", true},       {dtPrice, u'.', u"1", true},        {dtPrice, u'.', u"1.5", false}, // a second point
        {dtQty, u'-', u"12", true},       {dtQty, u'-', u"-12", false},       {dtTotal, u'\b', u"1", true},
        {dtTotal, u'a', u"", false},      {dtTotal, QChar(0x16), u"", false}, // Ctrl+V as a typed character
        {dtInteger, u'-', u"5", true},    {dtInteger, u'.', u"5", false},     {dtIntegerPlus, u'-', u"", false},
        {dtIntegerPlus, u'9', u"", true}, {dtString, u'a', u"", true},        {dtDate, u'x', u"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(acceptsTypedChar(c.type, c.c, QStringView(c.text)), c.accepted)
            << int(c.type) << " char " << int(c.c.unicode()) << " after " << QString::fromUtf16(c.text).toStdString();
}

TEST(BtnEditKeyFilter, PastedTextKeepsToTheSameRule)
{
    using enum TDataType;
    EXPECT_TRUE(acceptsText(dtPrice, u"-12.50"));
    // One character that does not fit refuses the whole text; the 12.50 before it is not kept.
    EXPECT_FALSE(acceptsText(dtPrice, u"12.50元"));
    EXPECT_FALSE(acceptsText(dtPrice, u"1.2.3"));
    // An exponent is refused, as e is no digit.
    EXPECT_FALSE(acceptsText(dtInteger, u"1e5"));
    EXPECT_FALSE(acceptsText(dtIntegerPlus, u"-3"));
    EXPECT_TRUE(acceptsText(dtString, u"任何 text"));
}

TEST(BtnEditExitCheck, NumbersAreReadClampedAndWrittenBack)
{
    using enum TDataType;
    struct Case {
        TDataType type;
        const char16_t* text;
        const char16_t* expected;
    };
    // Numbers are limited to 100000000 either way: 123456789.5 is above it and becomes 100000000.
    // Digits past the fourth decimal are rounded, not cut, so 12.34567 ends in 57. A text without
    // digits, empty or a lone minus, reads as 0. Of 1234567890123 the first nine digits give
    // 123456789, which is then clamped.
    const Case cases[] = {
        {dtQty, u"123456789.5", u"100000000"},
        {dtQty, u"12.34567", u"12.3457"},
        {dtQty, u"", u"0"},
        {dtPrice, u"-200000000", u"-100000000"},
        {dtTotal, u"-", u"0"},
        {dtInteger, u"1234567890123", u"100000000"}, // nine digits read
        {dtInteger, u"42", u"42"},
        {dtIntegerPlus, u"-5", u"0"},
        {dtIntegerPlus, u"99999999999", u"100000000"},
    };
    for (const Case& c : cases) {
        // A fresh input for each row sets only the kind and the text, so the limits seen here
        // apply without the caller giving bounds.
        BtnEditExitInput in;
        in.dataType = c.type;
        in.text = QString::fromUtf16(c.text);
        EXPECT_EQ(btnEditExitCheck(in).text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(BtnEditExitCheck, SignedIntegersKeepTheirSign)
{
    // Fault: an integer field read the text without its sign, so a typed -5 became 0.
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // Leading blanks are skipped, one sign is read, and reading stops at the first character that
    // is no digit: -42kg gives -42 and 12-3 gives 12. The long number reads as -123456789 before
    // it is clamped.
    const Case cases[] = {
        {u"-5", u"-5"}, {u"  -42kg", u"-42"}, {u"-1234567890123", u"-100000000"}, {u"-", u"0"}, {u"12-3", u"12"},
    };
    for (const Case& c : cases) {
        BtnEditExitInput in;
        in.dataType = TDataType::dtInteger;
        in.text = QString::fromUtf16(c.text);
        EXPECT_EQ(btnEditExitCheck(in).text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
    BtnEditExitInput bounded;
    bounded.dataType = TDataType::dtInteger;
    // Truncating moves -10.7 to -10, the lowest integer inside the bound; rounding to the nearest
    // would give -11, which lies outside it.
    bounded.minValue = -10.7;
    bounded.text = u"-50"_qs;
    EXPECT_EQ(btnEditExitCheck(bounded).text, u"-10"); // bounds are truncated
}

TEST(BtnEditExitCheck, DatesAreCheckedAndShownWithTheLocaleSeparator)
{
    // The date locale is shared by the whole process, so it is put back at the end. The checks
    // between are EXPECTs, which do not return early and skip that.
    const DateLocale saved = currentDateLocale();
    setDateLocale({DateOrder::YearMonthDay, u'/'});
    BtnEditExitInput in;
    in.dataType = TDataType::dtDate;

    // There is no month 13: the text is emptied, and dateRefused tells the caller why.
    in.text = u"2004-13-01"_qs;
    BtnEditExit out = btnEditExitCheck(in);
    EXPECT_TRUE(out.text.isEmpty());
    EXPECT_TRUE(out.dateRefused);

    // The dashes are accepted under a slash locale and rewritten on the way out; 2004 is a leap
    // year, so the day exists.
    in.text = u"2004-02-29"_qs;
    out = btnEditExitCheck(in);
    EXPECT_EQ(out.text, u"2004/02/29");
    EXPECT_FALSE(out.dateRefused);

    // Blanks mean no date was given, so the text is emptied without counting as a refusal.
    in.text = u"   "_qs;
    out = btnEditExitCheck(in);
    EXPECT_TRUE(out.text.isEmpty());
    EXPECT_FALSE(out.dateRefused);
    setDateLocale(saved);
}

TEST(BtnEditExitCheck, PickedKindsKeepOnlyThePickedName)
{
    BtnEditExitInput in;
    in.basicType = btPtype;
    // lastText holds the name of the last pick. Typing 乙 without picking it puts 甲商品 back, and
    // restoreTypeid asks for the id that belongs to it, so name and id stay together.
    in.lastText = u"甲商品"_qs;
    in.text = u"乙"_qs;
    BtnEditExit out = btnEditExitCheck(in);
    EXPECT_EQ(out.text, u"甲商品");
    EXPECT_TRUE(out.restoreTypeid);

    // Emptying the field is honoured although lastText is still set; the id has to be cleared with
    // it.
    in.text.clear();
    out = btnEditExitCheck(in);
    EXPECT_TRUE(out.text.isEmpty());
    EXPECT_TRUE(out.clearTypeid);

    in.basicType = btFullName; // not a picked kind: typed text stays
    in.text = u"乙"_qs;
    EXPECT_EQ(btnEditExitCheck(in).text, u"乙");
}

TEST(EmptyDateRules, EmptyWhenNoDigitWhateverTheSeparator)
{
    EXPECT_TRUE(emptyDateStr(u"    -  -  ").isEmpty());
    EXPECT_TRUE(emptyDateStr(u"    /  /  ").isEmpty());
    EXPECT_TRUE(emptyDateStr(u"    .  .  ").isEmpty());
    // One digit is enough to return the text as it is, blanks included, so an unfinished date is
    // not taken for an empty one.
    EXPECT_EQ(emptyDateStr(u"2004/0 /  "), u"2004/0 /  ");
    // Underscores, the mask's placeholders, turn into blanks at the same positions, so the length
    // stays ten.
    EXPECT_EQ(emptyDateTextOf(u"2004/__/__"), u"2004/  /  ");
}

TEST(EmptyDateRules, LeavingKeepsOnlyRealDates)
{
    EXPECT_TRUE(emptyDateTextAfterLeave(u"2005-02-29").isEmpty());
    EXPECT_EQ(emptyDateTextAfterLeave(u"2004-02-29"), u"2004-02-29");
    EXPECT_EQ(emptyDateTextAfterLeave(u"2004/02/29"), u"2004/02/29");
    // A day with one digit and a blank is unfinished and is emptied like a date that does not
    // exist.
    EXPECT_TRUE(emptyDateTextAfterLeave(u"2004-02-2 ").isEmpty());
    EXPECT_EQ(pickedDateText(QDate(2004, 3, 7)), u"2004-03-07");
}

TEST(EmptyDateRules, F11WalksDayYearMonth)
{
    DatePartCycle parts;
    // The spans are start and length in a ten-character date: year at 0, month at 5, day at 8.
    // Entering selects the day, so the first step goes round to the year.
    EXPECT_EQ(parts.enter(), (TextSpan{8, 2}));
    EXPECT_EQ(parts.next(10), (TextSpan{0, 4}));
    EXPECT_EQ(parts.next(10), (TextSpan{5, 2}));
    EXPECT_EQ(parts.next(10), (TextSpan{8, 2}));
    // A text too short for the part selects nothing, but the walk goes on.
    EXPECT_EQ(parts.next(3), std::nullopt);
    // The call before had moved on to the year, whose four characters did not fit into three. This
    // one reaches the month, which ends at 5 + 2 = 7 and just fits.
    EXPECT_EQ(parts.next(7), (TextSpan{5, 2}));
    // Entering again starts from the day.
    parts.enter();
    // Without the second enter the step after the month would select the day at 8, not the year.
    EXPECT_EQ(parts.next(10), (TextSpan{0, 4}));
}

TEST(EmptyDateRules, PasteWithLettersIsRefused)
{
    EXPECT_TRUE(emptyDatePasteAccepted(u"2004-02-29", u'-'));
    EXPECT_TRUE(emptyDatePasteAccepted(u"2004/02/29", u'-'));
    // 年 passes only because it is given as the separator; the slash above passes although the
    // separator is a dash.
    EXPECT_TRUE(emptyDatePasteAccepted(u"2004年", u'年'));
    EXPECT_FALSE(emptyDatePasteAccepted(u"2004ab02", u'-'));
    // Chinese numerals are letters to this rule, not digits.
    EXPECT_FALSE(emptyDatePasteAccepted(u"二〇〇四", u'-'));
    EXPECT_EQ(digitsOf(u"2004/02-29"), u"20040229");
}
