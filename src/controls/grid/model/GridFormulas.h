#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

// The computed columns of the list grid: arithmetic formulas over other
// columns, date formulas and quantities in two units. A formula is parsed
// once and then evaluated for every data row.
namespace ledra::controls {

// The stored text of a kind at the row being computed.
using KindCellFn = std::function<QStringView(int kind)>;

// An arithmetic expression "A-B", "B+C*D", "B*0.5": operands are numbers
// (a value above 0.0001) or captions; "*" and "/" bind before "+" and "-",
// each leftmost first; no parentheses; at most 100 operands. A divisor within
// 0.0001 of zero gives 0. "MZW:u1;u2;qty;rate" gives the quantity in two
// units (MixedUnitText).
class GridFormula {
public:
    static constexpr int kMaxOperands = 100;

    explicit GridFormula(QStringView expression);
    // RoundTo4Str of the value at the row (or the mixed-unit text).
    QString evaluate(const KindCellFn& cell) const;
    // The value before it is turned into text (0 for a mixed-unit formula).
    double value(const KindCellFn& cell) const;

    // Operand captions that are not in the catalogue (their values read the
    // column of unknown captions); operands past the 100th are dropped.
    const QStringList& unknownCaptions() const { return m_unknown; }
    bool truncated() const { return m_truncated; }

private:
    struct Operand {
        double number = 0;
        int kind = -1; // -1: a number
    };
    bool m_mixedUnits = false;
    int m_unitKinds[4] = {};
    std::vector<Operand> m_operands;
    std::vector<char16_t> m_operators; // m_operators[i] follows m_operands[i]
    QStringList m_unknown;
    bool m_truncated = false;
};

// "A+B" or "A-B" over date kinds (day numbers) and day counts: the date text
// of the sum or difference; empty when a date side is blank; "error" without
// an operator.
class GridDateFormula {
public:
    explicit GridDateFormula(QStringView expression);
    QString evaluate(const KindCellFn& cell) const;

private:
    bool m_valid = false;
    char16_t m_operator = u'+';
    int m_left = 0;
    int m_right = 0;
};

// A quantity q in the base unit u1 shown in the large unit u2 (r base units
// per large unit) and the rest in u1: 25 of 个 with 12 per 箱 is "2箱1个".
QString MixedUnitText(QStringView u1, QStringView u2, double r, double q);

} // namespace ledra::controls
