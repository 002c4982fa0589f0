/*
 * Converts price formulas between stored text and codes. A code is an index into baseNames or
 * formulaOperators, so parseFormula and formulaText agree only when given the same name list. The
 * helpers below name the stored value and map a formula to its price number.
 */
#include "modules/statistics/PriceFormulas.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"

namespace ledra::statistics {

QString formulaValueName(int n)
{
    return QStringLiteral("FormulaPrice%1").arg(n);
}

const QStringList& formulaOperators()
{
    static const QStringList ops = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")};
    return ops;
}

PriceFormula parseFormula(const QString& text, const QStringList& baseNames)
{
    PriceFormula f;
    const qsizetype first = text.indexOf(u'$');
    if (first < 0)
        return f;
    f.hasFormula = true;
    const QString name = text.left(first), rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(u'$');
    const QString op = second >= 0 ? rest.left(second) : QStringLiteral("+");
    f.operand = second >= 0 ? rest.mid(second + 1) : QStringLiteral("0");
    // indexOf gives -1 for an unknown name, which max turns into code 0; the operator below falls
    // back to "+" the same way.
    f.base = std::max(0, int(baseNames.indexOf(name)));
    f.op = std::max(0, int(formulaOperators().indexOf(op)));
    return f;
}

QString formulaText(int base, int op, const QString& operandText, const QStringList& baseNames)
{
    if (base <= 0 || base >= baseNames.size())
        return baseNames.value(0);
    // Division by zero is kept out of the stored text: operator 3 with "0" is written with operand
    // 1.
    double operand = StrToMoney(operandText);
    if (operand == 0 && op == 3)
        operand = 1;
    return baseNames.at(base) + u'$' + formulaOperators().value(op) + u'$' + RoundTo4Str(operand);
}

int formulaTargetPrice(int n)
{
    return n <= 3 ? n : n == 4 ? 5 : n == 5 ? 6 : 4;
}

} // namespace ledra::statistics
