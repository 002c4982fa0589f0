#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// The amount of a voucher amount edit (TVtqVoucherEdit) without its window:
// the absolute amount as a string of digits shown one per cell in twelve
// cells (the last two are the decimals), the sign as red ink, and the
// calculator-style editing at a caret cell counted from the right (1 = 分,
// 2 = 角, 3 = 元, ... 12). The widget paints what this holds and forwards keys
// and clicks to it.
namespace ledra::voucher {

class VoucherEditCore {
public:
    static constexpr int kCells = 12;

    // What a key asks of the widget besides repainting.
    enum class KeyOutcome {
        Ignored,  // not this control's key, or refused
        Handled,  // state (amount or caret) may have changed: repaint
        SpaceKey, // fire OnSpaceKey
        EqualKey, // fire OnEqualKey
    };

    enum class Key { Backspace, Delete, Home, End, Left, Right };

    // Asked before every amount change with the new value; false vetoes it
    // (the OnChange handler's CanChange).
    std::function<bool(double newValue)> canChange;

    double value() const { return m_value; }
    bool redWord() const { return m_value < 0; }
    const QString& digits() const { return m_digits; }
    int digitCount() const { return int(m_digits.size()); }
    int caretCell() const { return m_caret; }

    // The set-value operation: asks canChange, refuses an amount with more
    // than ten integer digits (it does not fit the cells) or no number, then
    // keeps the amount rounded to two decimals. Answers whether it was taken.
    bool setValue(double value);

    // The digits with "." before the last two, "-" in front of a red amount
    // (-1234.50).
    QString caption() const;
    // CleanStrToFloat of the text; a text without a number sets 0.
    bool setCaption(QStringView text);
    // Makes the amount negative (true) or positive; a zero amount stays black.
    void setRedWord(bool red);

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool value) { m_readOnly = value; }

    // Entering the control puts the caret under the units.
    void enter() { m_caret = 3; }

    // A typed character: digits, ".", "-", "=", " ". Every character is
    // swallowed (Handled) unless the edit is read-only.
    KeyOutcome typeChar(QChar c);
    // Backspace and Delete edit; the caret keys work also when read-only.
    KeyOutcome pressKey(Key key);

    // The cell under x in a control `width` pixels wide (12 at the left edge,
    // 1 at the right); the caret moves there when that cell is within
    // 1..digit count + 1. Answers the cell.
    int clickAt(int x, int width);

    // --- drawing geometry shared by the edit and its header ----------------
    enum class Rule { Splitter, KiloBit, Decimal };
    // Rules 1..11 from the left: thousands rules at 1, 4 and 7, the decimal
    // rule at 10, ordinary rules between.
    static Rule ruleKind(int index);
    static int ruleX(int index, int left, int width);
    // x of the digit in cell i (1 = rightmost).
    static int digitX(int cell, int right, int width, int digitWidth);
    // The caret bar's left, right and top under the caret cell.
    struct CaretBar {
        int left, right, top;
    };
    CaretBar caretBar(int left, int right, int top, int bottom, int digitHeight) const;

    // The twelve captions of the header ruler, left to right.
    static QStringList headerCaptions();

private:
    bool setDigits(const QString& digits);

    QString m_digits = QStringLiteral("000");
    double m_value = 0.0;
    int m_caret = 3;
    bool m_readOnly = false;
};

// The rate text of a foreign-currency cell: "0.00" below 0.0000001 in
// magnitude, else RoundTo6Text of the value.
QString outRateText(double rate);

// The header's font name rule: an empty name gives "宋体"; another name is
// taken only when it is one of the installed fonts (letter case included);
// otherwise the current name stays.
QString acceptedHeaderFont(const QString& current, const QString& requested, const QStringList& installed);

} // namespace ledra::voucher
