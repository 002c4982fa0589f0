#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

// The formula language of the financial indicators, a lexer, parser and
// evaluator of our own. A formula is made of operands, the operators "+"
// (add), "#" (subtract), "*" (multiply) and "/" (divide) and parentheses;
// "-" is no operator but the sign of a number. An operand (blanks around it
// ignored) is "D" and three digits, the report item of that number; "C" and
// three digits, the line of the report in that row (what follows the fourth
// character is ignored in both); else a decimal number. "*" and "/" bind
// before "+" and "#", each level left to right; every operation's result is
// rounded to four decimals (1/3*3 is 0.9999). A division by a value below
// 0.001 in magnitude gives the zero-denominator mark, which ends the formula
// with it (shown "+∞").
namespace ledra::analyses {

inline constexpr double kZeroDenominator = -987654321.0;

class IndicatorFormula {
public:
    // The formula of a text; an empty one with the error's text for a
    // text that is no formula of the language.
    static IndicatorFormula parse(const QString& text, QString* error = nullptr);

    IndicatorFormula();
    ~IndicatorFormula();
    IndicatorFormula(IndicatorFormula&&) noexcept;
    IndicatorFormula& operator=(IndicatorFormula&&) noexcept;

    bool isValid() const { return bool(m_root); }
    // The items and the lines the formula names, in the order written.
    const QList<int>& items() const { return m_items; }
    const QList<int>& lines() const { return m_lines; }

    // The value with the values of its items and lines (a line showing the
    // mark, or nothing, is the caller's 0); kZeroDenominator for a division
    // by (nearly) zero; 0 for an empty formula.
    using Values = std::function<double(int number)>;
    double evaluate(const Values& itemValue, const Values& lineValue) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    QList<int> m_items, m_lines;
};

// A computed value as the indicator grids show it: "+∞" for the mark, else
// rounded to four decimals in its shortest form, as a percentage ("12.345%")
// when asked.
QString indicatorText(double value, bool percent);

} // namespace ledra::analyses
