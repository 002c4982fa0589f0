/*
 * Runs a calculator on an entry, an accumulator and one pending operator, with a display text
 * beside them. Number keys edit the display text and read the entry back from it, while functions
 * and equals() compute first and then rewrite the display. An operator key moves the entry into
 * the accumulator, and equals() combines the two.
 */
#include "modules/desktop/Calculator.h"

#include "common/format/NumberFormat.h"

#include <cmath>

namespace ledra::desktop {

// This is also what replaces the initial zero while typing: "0" plus a 5 is "05" and becomes "5",
// whereas "0." is left alone. One zero goes per call.
QString calculatorDisplayText(QString text)
{
    if (text.size() > 1 && text.front() == u'0' && text.at(1) != u'.')
        text.remove(0, 1);
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    return text;
}

Calculator::Calculator(double value)
    : m_start(value)
    , m_entry(value)
    , m_display(calculatorDisplayText(generalText(value)))
{
}

int Calculator::tagOfCharacter(QChar c)
{
    if (c >= u'1' && c <= u'9')
        return c.unicode() - u'0';
    switch (c.unicode()) {
    case u'0':
        return kZero;
    case u'.':
        return kPoint;
    case u'/':
        return kDivide;
    case u'*':
        return kMultiply;
    case u'-':
        return kSubtract;
    case u'+':
        return kAdd;
    default:
        return 0;
    }
}

void Calculator::show(const QString& text)
{
    m_display = calculatorDisplayText(text);
}

void Calculator::showEntry()
{
    show(generalText(m_entry));
}

void Calculator::digit(int tag)
{
    QString text = m_display;
    if (tag >= 1 && tag <= 9)
        text += QChar(u'0' + tag);
    else if (tag == kZero)
        text += u'0';
    else if (tag == kPoint)
        text += u'.';
    else if (tag == kSign) {
        const qsizetype minus = text.indexOf(u'-');
        const qsizetype e = text.indexOf(u'E', 0, Qt::CaseInsensitive);
        if (minus < 0)
            text.prepend(u'-');
        else if (!(e >= 0 && minus == e + 1)) // the exponent's sign stays
            text.remove(0, 1);
    }
    // A digit beyond 14 characters is dropped and the entry stays. A minus is still accepted at
    // the cost of the last character: "12345678901234" becomes "-1234567890123".
    if (text.size() > kMaxDisplayLength) {
        if (tag != kSign || !text.startsWith(u'-'))
            return;
        text.chop(1); // the minus must fit
    }
    show(text);
    bool ok = false;
    // The entry follows the display only while the text parses: "5." reads as 5, but a second
    // point leaves the entry as it was and sets the error.
    const double v = m_display.toDouble(&ok);
    if (ok)
        m_entry = v;
    else
        m_error = QStringLiteral("'%1' 不是有效的数字。").arg(m_display);
}

void Calculator::press(int tag)
{
    m_error.clear();
    if ((tag >= 1 && tag <= kSign)) {
        digit(tag);
        return;
    }
    switch (tag) {
    case kDivide:
    case kMultiply:
    case kSubtract:
    case kAdd:
        // Nothing is computed here, even when an operator is already pending; the accumulator is
        // simply overwritten. The "0" shown then gives way to the next digit.
        m_accumulator = m_entry;
        m_entry = 0;
        m_operator = tag;
        show(QStringLiteral("0"));
        return;
    case kSqrt:
        // The check comes before any change, so entry and display survive a refused key; the
        // reciprocal does the same for zero.
        if (m_entry < 0) {
            m_error = QStringLiteral("负数不能开平方。");
            return;
        }
        m_entry = std::sqrt(m_entry);
        break;
    case kPercent:
        m_entry /= 100;
        break;
    case kReciprocal:
        if (m_entry == 0) {
            m_error = QStringLiteral("不能用零作除数。");
            return;
        }
        m_entry = 1 / m_entry;
        break;
    default:
        return;
    }
    showEntry();
}

// The operator stays pending and the result becomes the new entry, so repeating works on the
// result itself: 2 * 3 gives 6, and a second call gives 6 * 6 = 36.
void Calculator::equals()
{
    m_error.clear();
    if (m_operator == kDivide && m_entry == 0)
        return;
    switch (m_operator) {
    case kDivide:
        m_accumulator = m_accumulator / m_entry;
        break;
    case kMultiply:
        m_accumulator = m_entry * m_accumulator;
        break;
    case kSubtract:
        m_accumulator = m_accumulator - m_entry;
        break;
    case kAdd:
        m_accumulator = m_entry + m_accumulator;
        break;
    default:
        break;
    }
    show(generalText(m_accumulator));
    m_entry = m_accumulator;
}

void Calculator::backspace()
{
    m_error.clear();
    // Cuts the entry's own text, not the display, so a computed result can be shortened too: 12.5
    // becomes "12." with entry 12, and the next call leaves 1. A single digit, with or without a
    // minus, ends as 0.
    QString text = generalText(m_entry);
    text.chop(1);
    if (text.isEmpty() || text == u"-")
        text = QStringLiteral("0");
    show(text);
    m_entry = m_display.toDouble();
}

void Calculator::clear()
{
    m_error.clear();
    m_accumulator = 0;
    m_entry = 0;
    show(QStringLiteral("0"));
}

void Calculator::take()
{
    // From now on result() returns the entry instead of the starting value, and nothing in this
    // class resets m_taken.
    m_accumulator = m_entry;
    m_taken = true;
}

} // namespace ledra::desktop
