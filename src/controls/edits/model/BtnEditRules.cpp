/*
 * Decides, without touching a widget, what a field accepts and what it holds after the user leaves
 * it. Typed characters go through acceptsTypedChar, and whole texts through acceptsText, which
 * applies the same rule step by step. btnEditExitCheck then reads, corrects and rewrites the text,
 * and returns flags for what the caller still has to do with the picked id or the user. No state
 * is kept between calls.
 */
#include "controls/edits/model/BtnEditRules.h"

#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/format/TextRoutines.h"

#include <algorithm>
#include <cmath>

namespace ledra::controls {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Bounds as whole numbers; a bound beyond the 64-bit range is held at its end.
qint64 truncatedBound(double bound)
{
    // Slightly below the largest qint64, about 9.22e18, so the cast cannot overflow.
    constexpr double kLimit = 9.2e18;
    // NaN would pass through the clamp, and casting it to an integer is undefined.
    if (std::isnan(bound))
        return 0;
    return static_cast<qint64>(std::clamp(bound, -kLimit, kLimit));
}

QString clampedInteger(qint64 value, double minValue, double maxValue)
{
    // Fractions are cut toward zero: bounds of 1.5 and 2.7 become 1 and 2.
    const qint64 lo = truncatedBound(minValue);
    const qint64 hi = truncatedBound(maxValue);
    // Unlike std::clamp, this stays defined when the bounds are crossed: 5 with a minimum of 10
    // and a maximum of 0 gives 10.
    if (value < lo)
        value = lo;
    else if (value > hi)
        value = hi;
    return QString::number(value);
}

} // namespace

bool isDecimalKind(TDataType type)
{
    switch (type) {
    case TDataType::dtTotal:
    case TDataType::dtPrice:
    case TDataType::dtTaxRate:
    case TDataType::dtTaxPrice:
    case TDataType::dtQty:
    case TDataType::dtDouble:
        return true;
    default:
        return false;
    }
}

bool isNumericKind(TDataType type)
{
    return isDecimalKind(type) || type == TDataType::dtInteger || type == TDataType::dtIntegerPlus;
}

bool acceptsTypedChar(TDataType type, QChar c, QStringView text)
{
    if (!isNumericKind(type))
        return true;
    if (isDigit(c) || c == u'\b')
        return true;
    if (c == u'-' && type != TDataType::dtIntegerPlus)
        return !text.contains(u'-');
    if (c == u'.' && isDecimalKind(type))
        return !text.contains(u'.');
    return false;
}

bool acceptsText(TDataType type, QStringView text)
{
    if (!isNumericKind(type))
        return true;
    // Holds the part accepted so far, so each character is judged as if typed after it. In "1.2.3"
    // the second point is refused because "1.2" already has one.
    QString built;
    built.reserve(text.size());
    for (QChar c : text) {
        // Backspace is fine as a key but not as content, so it is refused here although
        // acceptsTypedChar takes it.
        if (c == u'\b' || !acceptsTypedChar(type, c, built))
            return false;
        built += c;
    }
    return true;
}

bool keepsOnlyPickedNames(TBasicType kind)
{
    switch (kind) {
    case btAtype:
    case btPtype:
    case btBtype:
    case btStype:
    case btCType:
    case btOType:
    case btEtype:
    case btKtype:
    case btDtype:
    case btArea:
    case btOperator:
    case btKType2:
    case btEType2:
    case btFBType:
        return true;
    default:
        return false;
    }
}

qint32 readSignedInteger(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    // The sign is taken off before the nine digits are counted, so "-1234567890" gives -123456789.
    const bool negative = start < text.size() && text[start] == u'-';
    if (negative)
        ++start;
    // Nine digits at most: the value stays inside 32 bits.
    const qint32 magnitude = StrToIntSafe(text.mid(start, 9));
    return negative ? -magnitude : magnitude;
}

BtnEditExit btnEditExitCheck(const BtnEditExitInput& in)
{
    BtnEditExit out;
    out.text = in.text;
    if (isDecimalKind(in.dataType)) {
        double value = StrToFloat4(in.text);
        if (value < in.minValue)
            value = in.minValue;
        else if (value > in.maxValue)
            value = in.maxValue;
        out.text = RoundTo4Str(value);
        return out;
    }
    switch (in.dataType) {
    case TDataType::dtInteger:
        // With the default bounds, "999999999" is read in full and then comes back as "100000000".
        out.text = clampedInteger(readSignedInteger(in.text), in.minValue, in.maxValue);
        break;
    case TDataType::dtIntegerPlus:
        // Nine digits never exceed the 32-bit range, so the reader cannot refuse.
        out.text = clampedInteger(StrToUInt(in.text.left(9)).valueOr(0), in.minValue, in.maxValue);
        break;
    case TDataType::dtDate:
        // A blank date is a permitted value, so it is emptied without setting dateRefused.
        if (IsBlankStr(in.text)) {
            out.text.clear();
        } else if (IsDateStrInvalid(in.text)) {
            out.text.clear();
            out.dateRefused = true;
        } else {
            out.text = DateStrLocal(in.text);
        }
        break;
    case TDataType::dtString:
        if (!keepsOnlyPickedNames(in.basicType))
            break;
        if (in.text.isEmpty()) {
            out.clearTypeid = true;
        } else {
            // Typed text is not accepted as a name. With "甲" picked last, typing "乙" brings back
            // "甲" and its id; with no earlier pick, both text and id are cleared.
            out.text = in.lastText;
            out.restoreTypeid = !in.lastText.isEmpty();
            out.clearTypeid = in.lastText.isEmpty();
        }
        break;
    default:
        break;
    }
    return out;
}

} // namespace ledra::controls
