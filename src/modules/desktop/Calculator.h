#pragma once

#include <QtCore/QString>

namespace ledra::desktop {

// The four-function calculator `TfrmCalc` without its window. It works on
// doubles and shows numbers as their general text; only one operation is
// pending at a time ("=" applies it, and again to the new entry).
class Calculator {
public:
    // The tags of the keys: digits 1..9, 10 for "0", 11 ".", 12 "+/-";
    // operators 20 "/", 21 "*", 22 "-", 23 "+"; functions 24 "Sqrt",
    // 25 "%", 26 "1/x".
    enum Tag {
        kZero = 10,
        kPoint = 11,
        kSign = 12,
        kDivide = 20,
        kMultiply = 21,
        kSubtract = 22,
        kAdd = 23,
        kSqrt = 24,
        kPercent = 25,
        kReciprocal = 26,
    };
    static constexpr int kMaxDisplayLength = 14;

    explicit Calculator(double value = 0);

    QString display() const { return m_display; }
    double entry() const { return m_entry; }
    double accumulator() const { return m_accumulator; }
    int pendingOperator() const { return m_operator; }
    bool taken() const { return m_taken; }
    // The value the caller gets: the taken entry, else the starting value.
    double result() const { return m_taken ? m_entry : m_start; }
    // Why the last key changed nothing (a text that is no number, a root of
    // a negative number, 1/0); empty when it went through.
    QString lastError() const { return m_error; }

    // A key by its tag (digits, operators, functions).
    void press(int tag);
    void equals();
    void backspace();
    void clear();
    // "选入": the entry becomes the result.
    void take();
    // The tag of a typed character ("0".."9", ".", "+", "-", "*", "/"), 0 for none.
    static int tagOfCharacter(QChar c);

private:
    void digit(int tag);
    void show(const QString& text);
    void showEntry();

    double m_start;
    double m_accumulator = 0;
    double m_entry;
    int m_operator = 0;
    bool m_taken = false;
    QString m_display;
    QString m_error;
};

// Display rule: a leading "0" goes when the text is longer than one
// character and its second is not "." ("05" -> "5"); a text beginning with
// "." gets a "0" in front.
QString calculatorDisplayText(QString text);

} // namespace ledra::desktop
