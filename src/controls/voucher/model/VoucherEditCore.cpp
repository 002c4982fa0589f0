/*
 * Keeps a voucher amount in two forms, a signed number rounded to two decimals and a digit string
 * without point or sign, and edits it at a caret cell counted from the right. Typing, Backspace
 * and Delete change a copy of the digits; setDigits turns that copy into a number with the current
 * sign, and setValue stores both forms together. Keyboard edits and assignments thus share one
 * veto, one length limit and one removal of leading zeros. The geometry functions use the same
 * cell numbering, so digits, rules, caret and clicks line up.
 */
#include "controls/voucher/model/VoucherEditCore.h"

#include "common/format/NumberFormat.h"
#include "controls/voucher/model/VoucherNumbers.h"

#include <algorithm>
#include <cmath>

namespace ledra::voucher {

namespace {

// Ten integer digits, the point and two decimals.
constexpr int kLongestAmountText = 13;

// Needs at least two digits. The stored string has three or more, because the format "0.00" writes
// a units digit even for zero.
QString withPoint(const QString& digits)
{
    QString text = digits;
    text.insert(text.size() - 2, QLatin1Char('.'));
    return text;
}

} // namespace

bool VoucherEditCore::setValue(double value)
{
    if (!std::isfinite(value))
        return false;
    // The handler sees the unrounded value and is asked before the length check, so its consent
    // does not yet mean that the amount is taken.
    if (canChange && !canChange(value))
        return false;
    const QString text = formatFloat(u"0.00", std::fabs(value));
    if (text.size() > kLongestAmountText)
        return false;
    const double rounded = CleanStrToFloat(text);
    // A value that rounds to zero is a black zero, whatever its sign.
    m_value = rounded == 0.0 ? 0.0 : (value < 0 ? -rounded : rounded);
    m_digits = text;
    m_digits.remove(QLatin1Char('.'));
    return true;
}

QString VoucherEditCore::caption() const
{
    const QString text = withPoint(m_digits);
    return redWord() ? QLatin1Char('-') + text : text;
}

bool VoucherEditCore::setCaption(QStringView text)
{
    return setValue(CleanStrToFloat(text));
}

void VoucherEditCore::setRedWord(bool red)
{
    if (red == redWord())
        return;
    setValue(red ? -std::fabs(m_value) : std::fabs(m_value));
}

bool VoucherEditCore::setDigits(const QString& digits)
{
    // The sign comes from the old amount. A red amount edited down to zero turns black, so digits
    // typed after that give a positive amount.
    const double magnitude = CleanStrToFloat(withPoint(digits));
    return setValue(redWord() ? -magnitude : magnitude);
}

VoucherEditCore::KeyOutcome VoucherEditCore::typeChar(QChar c)
{
    if (m_readOnly)
        return KeyOutcome::Ignored;
    if (c.isDigit() && c.unicode() < 128) {
        QString digits = m_digits;
        const int count = digitCount();
        if (m_caret == 1) {
            digits[count - 1] = c;
        } else if (m_caret == 2) {
            // The first decimal moves into the last cell and the old last digit is dropped: 123.45
            // with 9 typed becomes 123.94. The caret goes to cell 1, so the next digit replaces
            // the 4.
            digits[count - 1] = digits[count - 2];
            digits[count - 2] = c;
            m_caret = 1;
        } else if (count < kCells) {
            // The digit goes in just right of the caret cell: 123.45 with the caret at cell 3 and
            // 9 typed becomes 1239.45. From 0.00, typing 5 gives 0500, which setValue stores as
            // 500. The lower bound covers a caret left far outside an amount that has since become
            // shorter.
            digits.insert(std::max(0, count - m_caret + 1), c);
        } else {
            // With all twelve cells filled there is no room to insert, so the digit under the
            // caret is replaced.
            digits[std::max(0, count - m_caret)] = c;
        }
        setDigits(digits);
        return KeyOutcome::Handled;
    }
    switch (c.unicode()) {
    case u'.':
        if (m_caret != 2)
            m_caret = 2;
        return KeyOutcome::Handled;
    case u'-':
        setValue(-m_value);
        return KeyOutcome::Handled;
    case u'=':
        return KeyOutcome::EqualKey;
    case u' ':
        return KeyOutcome::SpaceKey;
    default:
        return KeyOutcome::Handled;
    }
}

VoucherEditCore::KeyOutcome VoucherEditCore::pressKey(Key key)
{
    const int count = digitCount();
    switch (key) {
    case Key::End:
        m_caret = 1;
        return KeyOutcome::Handled;
    case Key::Home:
        m_caret = std::min(count + 1, kCells);
        return KeyOutcome::Handled;
    case Key::Left:
        m_caret = std::min({m_caret + 1, count + 1, kCells});
        return KeyOutcome::Handled;
    case Key::Right:
        m_caret = std::max(m_caret - 1, 1);
        return KeyOutcome::Handled;
    case Key::Backspace: {
        if (m_readOnly || m_caret >= count)
            return KeyOutcome::Ignored;
        QString digits = m_digits;
        if (m_caret >= 3) {
            // Removes the digit left of the caret: 123.45 at cell 3 becomes 13.45. Cells count
            // from the right, so the caret stays under the 3 without being moved.
            digits.remove(count - m_caret - 1, 1);
        } else if (m_caret == 1) {
            digits[count - 2] = digits[count - 1];
            digits[count - 1] = QLatin1Char('0');
            m_caret = 2;
        }
        setDigits(digits);
        if (m_value == 0.0)
            m_caret = 3;
        return KeyOutcome::Handled;
    }
    case Key::Delete: {
        if (m_readOnly || m_caret > count)
            return KeyOutcome::Ignored;
        QString digits = m_digits;
        if (m_caret == 1) {
            digits[count - 1] = QLatin1Char('0');
        } else if (m_caret == 2) {
            digits[count - 2] = digits[count - 1];
            digits[count - 1] = QLatin1Char('0');
        } else if (count == 3) {
            // Removing the only integer digit would leave just the decimals, so it is set to zero
            // instead.
            digits[0] = QLatin1Char('0');
        } else {
            digits.remove(count - m_caret, 1);
        }
        setDigits(digits);
        // Dropped leading zeros can shorten the amount by more than one digit: 100.23 with the
        // caret at cell 5 becomes 0023, stored as 023, and the caret returns to cell 3.
        m_caret = std::min(m_caret, digitCount());
        return KeyOutcome::Handled;
    }
    }
    return KeyOutcome::Ignored;
}

int VoucherEditCore::clickAt(int x, int width)
{
    // At width 240, x = 45 lies 2.25 cells from the left and gives cell 10. An x equal to the
    // width gives 0, which is returned but does not move the caret.
    const int cell = width > 0 ? kCells - int(std::trunc(double(x) / width * kCells)) : m_caret;
    if (cell != m_caret && cell >= 1 && cell <= digitCount() + 1)
        m_caret = cell;
    return cell;
}

VoucherEditCore::Rule VoucherEditCore::ruleKind(int index)
{
    // Rule 10 has the two decimal cells to its right; rules 7, 4 and 1 have three, six and nine
    // integer cells more.
    if (index == 1 || index == 4 || index == 7)
        return Rule::KiloBit;
    return index == 10 ? Rule::Decimal : Rule::Splitter;
}

int VoucherEditCore::ruleX(int index, int left, int width)
{
    // The cell width stays fractional so that rounding does not add up: at width 125, rule 11
    // falls at 115, not at 110.
    return int(std::lround(index * (width / double(kCells)) + left));
}

int VoucherEditCore::digitX(int cell, int right, int width, int digitWidth)
{
    const double w = width / double(kCells);
    return int(std::lround(right - cell * w + (w - digitWidth) / 2.0));
}

VoucherEditCore::CaretBar VoucherEditCore::caretBar(int left, int right, int top, int bottom, int digitHeight) const
{
    const double w = (right - left) / double(kCells);
    const int x1 = int(std::lround(right - m_caret * w));
    const int x2 = int(std::lround(x1 + w));
    // Half the digit height below the middle is the foot of a vertically centred digit; the bar
    // starts two pixels under it.
    const int y = int(std::lround((top + bottom + digitHeight) / 2.0 + 2));
    return {x1 + 2, x2 - 1, y};
}

QStringList VoucherEditCore::headerCaptions()
{
    return {QStringLiteral("十"), QStringLiteral("亿"), QStringLiteral("千"), QStringLiteral("百"),
            QStringLiteral("十"), QStringLiteral("万"), QStringLiteral("千"), QStringLiteral("百"),
            QStringLiteral("十"), QStringLiteral("元"), QStringLiteral("角"), QStringLiteral("分")};
}

QString outRateText(double rate)
{
    // The negated comparison also sends NaN to "0.00".
    if (!(std::fabs(rate) >= 0.0000001))
        return QStringLiteral("0.00");
    return RoundTo6Text(rate);
}

QString acceptedHeaderFont(const QString& current, const QString& requested, const QStringList& installed)
{
    if (requested.isEmpty())
        return QStringLiteral("宋体");
    if (requested == current)
        return current;
    return installed.contains(requested, Qt::CaseSensitive) ? requested : current;
}

} // namespace ledra::voucher
