// Feeds arbitrary text to the number and date readers: they must answer every
// text without throwing or reading out of bounds, and what they read must
// format again. The first byte picks a pattern for the pattern reader.
#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"

#include <QtCore/QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const char16_t* const kPatterns[] = {u"0.00", u"0.0000", u"0.########", u"#.##", u"#,##0.00", u"0.", u"", u"'x'0.0元", u"0;(0)", u"00000"};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QStringView pattern = kPatterns[data[0] % std::size(kPatterns)];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    ledra::StrToIntSafe(text);
    ledra::StrToUInt(text);
    ledra::StrToIntSigned(text);
    ledra::StrToIntOrZero(text);

    const double four = ledra::StrToFloat4(text);
    check(std::isfinite(four));
    ledra::RoundTo4Str(four);
    ledra::FormatMoneyGrouped(four);
    const double digits = ledra::StrToFloatDigits(text, 1 + data[0] % 8);
    check(std::isfinite(digits));
    const ledra::Converted<double> formatted = ledra::StrToFloatFmt(text, pattern);
    check(std::isfinite(formatted.value));
    ledra::formatFloat(pattern, formatted.value);
    ledra::FormatFloatRound(text, formatted.value); // the text as a pattern

    const ledra::Converted<int> day = ledra::DateStrToSerial(text);
    if (day.ok())
        check(!ledra::SerialToDateStr(day.value).isEmpty());
    ledra::IsDateStrInvalid(text);
    ledra::StrToDateDef(text, 0);
    ledra::DateStrLocal(text);
    return 0;
}
