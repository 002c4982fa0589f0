/*
 * Checks conversions between date texts and day numbers, where day 0 is 1899-12-30. Two ways of
 * reading are covered: routines that take year, month and day from fixed character places, and
 * StrToDateDef, which splits the text by the separator and order of a locale. The fixed-place
 * routines report a bad date through an error or a flag, while StrToDateDef returns the default
 * its caller passes in.
 */
#include "common/format/DateText.h"

#include <gtest/gtest.h>

namespace ledra {
namespace {

TEST(DateTextTest, DayNumbersCountFromTheThirtiethOfDecember1899)
{
    struct Case {
        const char16_t* text;
        int day;
    };
    for (const Case& c :
         {Case{u"1899-12-30", 0}, Case{u"1899-12-29", -1}, Case{u"1900-01-01", 2}, Case{u"2004-01-01", 37987}, Case{u"2000-01-01", 36526},
          Case{u"2020-12-31", 44196}, Case{u"2150-06-15", 91478}, Case{u"0001-01-01", -693593}, Case{u"9999-12-31", 2958465}}) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const Converted<int> serial = DateStrToSerial(c.text);
        ASSERT_TRUE(serial.ok()) << serial.error.toStdString();
        EXPECT_EQ(serial.value, c.day);
        EXPECT_EQ(SerialToDateStr(c.day), QString::fromUtf16(c.text));
    }
    EXPECT_EQ(SerialToDateStr(-693594), QString()); // before year 1
    EXPECT_EQ(SerialToDateStr(2958466), QString()); // after 9999
}

TEST(DateTextTest, DateStrToSerialReadsFixedPositionsWhateverTheSeparators)
{
    // Year, month and day come from characters 1-4, 6-7 and 9-10. What stands between or after
    // them is ignored, and a single digit at the end is enough for the day.
    EXPECT_EQ(DateStrToSerial(u"2004/01/01").value, 37987);
    EXPECT_EQ(DateStrToSerial(u"2004.01.01 12:30").value, 37987);
    EXPECT_EQ(DateStrToSerial(u"2004-01-1").value, 37987);

    const Converted<int> blank = DateStrToSerial(u"  ");
    EXPECT_FALSE(blank.ok());
    EXPECT_EQ(blank.error, QString::fromLatin1(kEmptyDateMessage));
    // "2004-1-05" fails because characters 6 and 7 hold "1-", which is no month.
    for (const char16_t* bad : {u"2004-02-30", u"2004-1-05", u"abcd-01-01", u"2004-13-01", u"0000-01-01"}) {
        const Converted<int> r = DateStrToSerial(bad);
        EXPECT_FALSE(r.ok()) << QString::fromUtf16(bad).toStdString();
    }
    EXPECT_EQ(DateStrToSerial(u"2004-02-30").error, u"'2004-02-30' is not a valid date");
}

TEST(DateTextTest, IsDateStrInvalidAcceptsOnlyRealTwoDigitDates)
{
    struct Case {
        const char16_t* text;
        bool invalid;
    };
    // Stricter than DateStrToSerial on the day: "2004-01-5" is invalid here, though a one-digit
    // day converts there. Century years are leap years only when divisible by 400, hence 1900
    // against 2000.
    for (const Case& c : {Case{u"2004-02-29", false}, Case{u"1900-02-29", true}, Case{u"2000-02-29", false}, Case{u"2004-1-05", true},
                          Case{u"2004-13-01", true}, Case{u"2004-00-10", true}, Case{u"2004-04-31", true}, Case{u"2004-04-30", false},
                          Case{u"2004-01-5", true}, Case{u"2004-01-00", true}, Case{u"0000-01-01", true}, Case{u"9999-12-31", false},
                          Case{u"2150-07-01", false}, Case{u"1850-03-15", false}, Case{u"2004x01x05", false},
                          Case{u"2004-01-05 extra", false}, Case{u"", true}, Case{u"2004", true}}) {
        EXPECT_EQ(IsDateStrInvalid(c.text), c.invalid) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(DateTextTest, DateStrLocalPutsTheSeparatorAtCharactersFiveAndEight)
{
    EXPECT_EQ(DateStrLocal(u"2004-01-05", u'/'), u"2004/01/05");
    EXPECT_EQ(DateStrLocal(u"2004.01.05", u'-'), u"2004-01-05");
    EXPECT_EQ(DateStrLocal(u"2004-01-05"), u"2004-01-05"); // the start-up locale
}

TEST(DateTextTest, DateOrderComesFromTheFirstDateLetter)
{
    EXPECT_EQ(dateOrderOfFormat(u"yyyy-MM-dd"), DateOrder::YearMonthDay);
    // The letter e counts as a year letter, so this is year first.
    EXPECT_EQ(dateOrderOfFormat(u"ee/M/d"), DateOrder::YearMonthDay);
    EXPECT_EQ(dateOrderOfFormat(u"dd.MM.yyyy"), DateOrder::DayMonthYear);
    EXPECT_EQ(dateOrderOfFormat(u"M/d/yy"), DateOrder::MonthDayYear);
    // Without any date letter the order falls back to month, day, year.
    EXPECT_EQ(dateOrderOfFormat(u"--"), DateOrder::MonthDayYear);
}

TEST(DateTextTest, StrToDateDefReadsTheLocaleOrder)
{
    // A fixed today keeps the results stable: it supplies the year of two-part texts and places
    // the window for two-digit years.
    const QDate today(2026, 3, 10);
    const DateLocale ymd{DateOrder::YearMonthDay, u'-'};
    const DateLocale dmy{DateOrder::DayMonthYear, u'.'};
    const DateLocale mdy{DateOrder::MonthDayYear, u'/'};
    const auto day = [](int y, int m, int d) { return double(dayNumberOf(QDate(y, m, d))); };
    struct Case {
        const char16_t* text;
        DateLocale locale;
        double expected; // -1: the default
    };
    // Two-digit years fall into the hundred years that begin 50 before today: 2026 - 50 = 1976, so
    // 76 gives 1976 and 75 gives 2075. Three digits are taken as they stand and five are refused.
    // Blanks around the parts and a separator after a complete date are accepted; a separator
    // other than the locale's is not.
    const Case cases[] = {
        {u"2004-01-05", ymd, day(2004, 1, 5)},
        {u" 2004 - 1 -5", ymd, day(2004, 1, 5)},
        {u"2004-01-05- ", ymd, day(2004, 1, 5)},
        {u"80-1-5", ymd, day(1980, 1, 5)},
        {u"75-1-5", ymd, day(2075, 1, 5)},
        {u"76-1-5", ymd, day(1976, 1, 5)},
        {u"204-1-5", ymd, day(204, 1, 5)},
        {u"1-5", ymd, day(2026, 1, 5)},
        {u"5.1.2004", dmy, day(2004, 1, 5)},
        {u"5.1", dmy, day(2026, 1, 5)},
        {u"1/5/2004", mdy, day(2004, 1, 5)},
        {u"2150-12-31", ymd, day(2150, 12, 31)},
        {u"2004-02-30", ymd, -1},
        {u"2004-01-05x", ymd, -1},
        {u"2004-01-", ymd, -1},
        {u"2004/01/05", ymd, -1},
        {u"20041-01-05", ymd, -1},
        {u"", ymd, -1},
        {u"2004", ymd, -1},
        {u"0000-01-05", ymd, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToDateDef(c.text, -1, c.locale, today), c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

} // namespace
} // namespace ledra
