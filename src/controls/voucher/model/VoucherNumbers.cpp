/*
 * Rounds doubles by writing them through a decimal pattern and reading the result back, which
 * drops trailing zeros, and reads texts in two passes, the whole text first and the number at its
 * start second.
 */
#include "controls/voucher/model/VoucherNumbers.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberScan.h"

#include <QtCore/QLocale>

#include <cmath>

namespace ledra::voucher {

namespace {

QString roundedText(QStringView pattern, double value)
{
    // Infinity and NaN have no decimals to round, so they go straight to the general text.
    if (!std::isfinite(value))
        return generalText(value);
    const double rounded = QLocale::c().toDouble(formatFloat(pattern, value));
    // "-0.00" reads back as -0; the general text of a zero carries no sign.
    return generalText(rounded == 0.0 ? 0.0 : rounded);
}

} // namespace

double CleanStrToFloat(QStringView text)
{
    QString clean = text.toString();
    clean.remove(QLatin1Char(' '));
    if (clean.isEmpty())
        return 0.0;
    bool ok = false;
    const double whole = QLocale::c().toDouble(clean, &ok);
    if (ok && std::isfinite(whole))
        return whole;
    // Reached when the whole text is no finite number, for instance with a unit after the digits.
    const format::NumberScan scan = format::scanNumber(clean);
    if (scan.outcome != format::NumberScan::Outcome::Number)
        return 0.0;
    return scan.digits.toDouble();
}

QString RoundTo2Text(double value)
{
    return roundedText(u"0.00", value);
}

QString RoundTo4Text(double value)
{
    return roundedText(u"0.0000", value);
}

QString RoundTo6Text(double value)
{
    return roundedText(u"0.000000", value);
}

} // namespace ledra::voucher
