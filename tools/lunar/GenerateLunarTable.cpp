// Generates src/common/calendar/LunarTable.cpp: the lunar year table of the
// calendar (one row of four bytes for each Gregorian year 1901..2050) from
// the list of lunar years in lunar-years.txt. See README.md beside this file.
//
// Row layout, for Gregorian year Y:
//   byte 0: bit 7 set when the lunar month in progress on 1 January is the
//           12th month (clear: the 11th); bits 0..6 the lunar day of 1 January;
//   bytes 1, 2: a word (byte 1 high): bit (15 - k) set when month k of the
//           sequence that starts with the month of 1 January has 30 days
//           (months after the last listed lunar year count as 29 days);
//   byte 3: the number of the month a leap month follows in that sequence
//           (months 1..15 of it), 0 when there is none.
//
// ICU's Chinese calendar is used only as a cross-check: its low-precision
// astronomy puts a few new moons that fall near midnight on the wrong day
// and it applies UTC+8 before 1929, so the days where it differs from the
// published list are reported on stderr, not taken.

#include <unicode/ucal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstYear = 1901, kLastYear = 2050;
constexpr double kDay = 86400000.0;

struct Month {
    int start;  // days since 1970-01-01
    int number; // 1..12
    bool leap;
    int length;
};

int daysFromCivil(int y, int m, int d) // days since 1970-01-01
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

std::vector<Month> readMonths(const char* path)
{
    std::ifstream in(path);
    if (!in)
        fail(std::string("cannot read ") + path);
    std::vector<Month> months;
    std::string line;
    int expectedYear = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int year = 0, y = 0, m = 0, d = 0, leapAfter = 0;
        char dash1 = 0, dash2 = 0;
        fields >> year >> y >> dash1 >> m >> dash2 >> d >> leapAfter;
        std::vector<int> lengths;
        for (int length; fields >> length;)
            lengths.push_back(length);
        if (!fields.eof() || dash1 != '-' || dash2 != '-' || (expectedYear && year != expectedYear)
            || lengths.size() != (leapAfter ? 13u : 12u))
            fail("bad line: " + line);
        expectedYear = year + 1;
        int start = daysFromCivil(y, m, d);
        if (!months.empty() && months.back().start + months.back().length != start)
            fail("the year before does not end the day before " + line);
        int number = 1;
        bool leap = false;
        for (int length : lengths) {
            if (length != 29 && length != 30)
                fail("bad month length: " + line);
            months.push_back({start, number, leap, length});
            start += length;
            if (!leap && number == leapAfter) {
                leap = true;
            } else {
                leap = false;
                ++number;
            }
        }
    }
    return months;
}

// Reports the runs of days where ICU's Chinese calendar names another lunar date.
void crossCheckWithIcu(const std::vector<Month>& months)
{
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* chinese = ucal_open(u"UTC", -1, "zh@calendar=chinese", UCAL_DEFAULT, &status);
    UCalendar* gregorian = ucal_open(u"UTC", -1, "en", UCAL_GREGORIAN, &status);
    if (U_FAILURE(status))
        fail(std::string("ICU: ") + u_errorName(status));
    int differing = 0, run = 0;
    for (const Month& month : months)
        for (int i = 0; i < month.length; ++i) {
            ucal_setMillis(chinese, (month.start + i + 0.5) * kDay, &status); // noon UTC
            const int number = ucal_get(chinese, UCAL_MONTH, &status) + 1;
            const bool leap = ucal_get(chinese, UCAL_IS_LEAP_MONTH, &status) != 0;
            const int day = ucal_get(chinese, UCAL_DATE, &status);
            if (number == month.number && leap == month.leap && day == i + 1) {
                run = 0;
                continue;
            }
            ++differing;
            if (run++ == 0) {
                ucal_setMillis(gregorian, (month.start + i) * kDay, &status);
                std::fprintf(stderr, "ICU differs from %04d-%02d-%02d: listed %s%d/%d, ICU %s%d/%d\n",
                             ucal_get(gregorian, UCAL_YEAR, &status), ucal_get(gregorian, UCAL_MONTH, &status) + 1,
                             ucal_get(gregorian, UCAL_DATE, &status), month.leap ? "leap " : "", month.number, i + 1, leap ? "leap " : "",
                             number, day);
            }
        }
    ucal_close(gregorian);
    ucal_close(chinese);
    if (U_FAILURE(status))
        fail(std::string("ICU: ") + u_errorName(status));
    std::fprintf(stderr, "ICU differs on %d days\n", differing);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        fail("usage: GenerateLunarTable tools/lunar/lunar-years.txt > src/common/calendar/LunarTable.cpp");
    const std::vector<Month> months = readMonths(argv[1]);
    if (months.empty() || months.front().start > daysFromCivil(kFirstYear, 1, 1)
        || months.back().start + months.back().length <= daysFromCivil(kLastYear, 12, 31))
        fail("the list does not cover the years");
    crossCheckWithIcu(months);

    std::printf("// Generated by tools/lunar/GenerateLunarTable.cpp from tools/lunar/lunar-years.txt.\n"
                "// Do not edit: change the list and run the generator again.\n\n"
                "#include \"common/calendar/LunarTable.h\"\n\n"
                "namespace ledra::lunar {\n\n"
                "const std::uint8_t kYearTable[kYearCount][4] = {\n");
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const int jan1 = daysFromCivil(year, 1, 1);
        std::size_t first = 0;
        while (months[first].start + months[first].length <= jan1)
            ++first;
        const Month& m0 = months[first];
        if (m0.number != 11 && m0.number != 12)
            fail(std::to_string(year) + ": 1 January lies in month " + std::to_string(m0.number));
        unsigned word = 0;
        int leapAfter = 0;
        for (std::size_t k = 0; k < 16 && first + k < months.size(); ++k) {
            const Month& m = months[first + k];
            if (m.length == 30)
                word |= 1u << (15 - k);
            if (k > 0 && m.leap)
                leapAfter = m.number;
        }
        std::printf("    {0x%02X, 0x%02X, 0x%02X, 0x%02X}, // %d\n", (m0.number == 12 ? 0x80 : 0) | (jan1 - m0.start + 1), word >> 8,
                    word & 0xFF, leapAfter, year);
    }
    std::printf("};\n\n} // namespace ledra::lunar\n");
    return 0;
}
