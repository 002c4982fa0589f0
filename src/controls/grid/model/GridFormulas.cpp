/*
 * Parses the formulas of computed columns in the constructors and evaluates them row by row
 * through a callback that returns the stored text of a kind. An arithmetic formula becomes a list
 * of operands and a list of the operators between them, which value() folds into one number. A
 * date formula turns its two sides into integers and the result back into a date text. The
 * mixed-unit form keeps four kinds and leaves the text to MixedUnitText.
 */
#include "controls/grid/model/GridFormulas.h"

#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "common/routines/TrimText.h"

#include <cmath>
#include <limits>

namespace ledra::controls {
namespace {

constexpr double kZero = 0.0001;

// An unknown caption is noted once, however often it appears, and its kind is still returned so
// that parsing goes on.
int kindOf(QStringView caption, QStringList& unknown)
{
    const int kind = grid::KindOfCaption(caption);
    if (kind == grid::kUnknownCaptionKind && !unknown.contains(caption.toString()))
        unknown.append(caption.toString());
    return kind;
}

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

double apply(double a, char16_t op, double b)
{
    switch (op) {
    case u'*':
        return a * b;
    case u'/':
        // The threshold is tested on the absolute value, so 5 / 0.00005 gives 0 and not 100000.
        return std::fabs(b) < kZero ? 0 : a / b;
    case u'+':
        return a + b;
    default:
        return a - b;
    }
}

} // namespace

GridFormula::GridFormula(QStringView expression)
{
    if (expression.startsWith(u"MZW:")) {
        m_mixedUnits = true;
        const QStringView rest = expression.mid(4);
        qsizetype from = 0;
        for (int i = 0; i < 4; ++i) {
            qsizetype to = rest.indexOf(u';', from);
            if (to < 0)
                to = rest.size();
            // Missing pieces still get a kind: for "a;b" from has moved past the end after the
            // second piece, and the last two become the unknown kind.
            m_unitKinds[i] = from <= rest.size() ? kindOf(trimText(rest.mid(from, to - from)), m_unknown) : grid::kUnknownCaptionKind;
            from = to + 1;
        }
        return;
    }
    qsizetype start = 0;
    // The loop runs one step past the last character so that the final operand is closed like the
    // others. "B*0.5" gives operand B at the star and 0.5 at the end.
    for (qsizetype i = 0; i <= expression.size(); ++i) {
        const bool end = i == expression.size();
        if (!end && !isOperator(expression[i]))
            continue;
        if (int(m_operands.size()) >= kMaxOperands) {
            m_truncated = true;
            break;
        }
        const QStringView text = trimText(expression.mid(start, i - start));
        const double number = StrToFloat4(text);
        Operand op;
        // An operand such as "0" does not pass the threshold and is looked up as a caption.
        if (number > kZero)
            op.number = number;
        else
            op.kind = kindOf(text, m_unknown);
        m_operands.push_back(op);
        if (!end)
            m_operators.push_back(expression[i].unicode());
        start = i + 1;
    }
    // An operator after the last kept operand has nothing to apply to.
    m_operators.resize(m_operands.empty() ? 0 : m_operands.size() - 1);
}

double GridFormula::value(const KindCellFn& cell) const
{
    if (m_mixedUnits || m_operands.empty())
        return 0;
    std::vector<double> values;
    values.reserve(m_operands.size());
    for (const Operand& op : m_operands)
        values.push_back(op.kind < 0 ? op.number : StrToFloat4(cell(op.kind)));
    // The folding below shrinks the operator list, so it works on a copy and the parsed formula
    // can serve the next row.
    std::vector<char16_t> ops = m_operators;
    // "*" and "/" first, then "+" and "-", each leftmost first.
    for (const bool multiplicative : {true, false}) {
        for (std::size_t i = 0; i < ops.size();) {
            const bool mult = ops[i] == u'*' || ops[i] == u'/';
            if (mult != multiplicative) {
                ++i;
                continue;
            }
            // After a fold i stays, because the next operator has moved into its place. For 2+3*4
            // the first pass leaves 2, 12 and the plus, the second gives 14.
            values[i] = apply(values[i], ops[i], values[i + 1]);
            values.erase(values.begin() + std::ptrdiff_t(i) + 1);
            ops.erase(ops.begin() + std::ptrdiff_t(i));
        }
    }
    return values.front();
}

QString GridFormula::evaluate(const KindCellFn& cell) const
{
    // The expression names quantity before rate, while MixedUnitText takes the rate first, hence
    // index 3 before index 2.
    if (m_mixedUnits)
        return MixedUnitText(cell(m_unitKinds[0]), cell(m_unitKinds[1]), StrToFloat4(cell(m_unitKinds[3])),
                             StrToFloat4(cell(m_unitKinds[2])));
    return RoundTo4Str(value(cell));
}

GridDateFormula::GridDateFormula(QStringView expression)
{
    // A plus is looked for first, even when a minus stands before it.
    qsizetype at = expression.indexOf(u'+');
    if (at < 0)
        at = expression.indexOf(u'-');
    if (at < 0)
        return;
    m_valid = true;
    m_operator = expression[at].unicode();
    m_left = grid::KindOfCaption(trimText(expression.left(at)));
    m_right = grid::KindOfCaption(trimText(expression.mid(at + 1)));
}

QString GridDateFormula::evaluate(const KindCellFn& cell) const
{
    if (!m_valid)
        return QStringLiteral("error");
    qint64 sides[2] = {};
    const int kinds[2] = {m_left, m_right};
    for (int i = 0; i < 2; ++i) {
        const QStringView text = cell(kinds[i]);
        if (grid::KindValueType(kinds[i]) == grid::TKindValueType::kvtDate) {
            if (isTrimmedEmpty(text))
                return QString();
            const Converted<int> day = DateStrToSerial(text);
            if (!day.ok())
                return QString(); // a damaged date computes nothing
            sides[i] = day.value;
        } else {
            sides[i] = StrToIntSafe(text);
        }
    }
    // The result stays in 64 bits until the range check, so it is not narrowed to int unnoticed.
    const qint64 day = m_operator == u'+' ? sides[0] + sides[1] : sides[0] - sides[1];
    if (day < std::numeric_limits<int>::min() || day > std::numeric_limits<int>::max())
        return QString();
    return SerialToDateStr(int(day));
}

QString MixedUnitText(QStringView u1, QStringView u2, double r, double q)
{
    // With a rate of 0 or 1 there is nothing to split, and returning here also keeps 0 out of the
    // divisions below.
    if (r == 0 || r == 1)
        return RoundTo4Str(q);
    QString out;
    if (q < 0)
        out += u'-';
    const double d = std::fabs(q);
    if (r > 1) {
        // Rounding before the cut lets a quotient a hair below 3 count as 3. The rest is then zero
        // or slightly negative, and the test on e drops it.
        const double n = std::trunc(RoundFloatDigits(4, d / r));
        if (n > 0) {
            out += QString::number(qint64(n));
            out += u2;
        }
        const double e = d - r * n;
        if (RoundFloatDigits(4, e) > 0) {
            out += RoundTo4Str(e);
            out += u1;
        }
    } else {
        // Below 1 the rate works the other way round: 2.5 with r = 0.25 gives 2 of u1 and 0.5 /
        // 0.25 = 2 of u2.
        const double n = std::trunc(d);
        if (n > 0) {
            out += QString::number(qint64(n));
            out += u1;
        }
        const double e = (d - n) / r;
        if (RoundFloatDigits(4, e) > 0) {
            out += RoundTo4Str(e);
            out += u2;
        }
    }
    return out;
}

} // namespace ledra::controls
