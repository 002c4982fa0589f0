/*
 * Checks and evaluates formulas over named quantities. Both paths first rewrite the text through
 * numbered, which turns each name into a blank and its position in the item list, so that names
 * and typed constants can be told apart by single characters. formulaFault scans that text once
 * and stops at the first fault; formulaValue hands it to Reader, which does no syntax checking, so
 * the check has to come first and with the same item list.
 */
#include "modules/inventory/QuantityFormula.h"

#include "common/numeric/Decimal.h"

#include <QtCore/QList>

namespace ledra::inventory {

// A Decimal cell is unpacked explicitly; other cell types go through QVariant's own conversion.
double quantityOf(const QVariant& cell)
{
    return cell.userType() == qMetaTypeId<Decimal>() ? cell.value<Decimal>().toDouble() : cell.toDouble();
}

namespace {

constexpr int kEmpty = 6064, kOperatorAtEnd = 2144, kTwoOperators = 6058, kDivisionByZero = 2139, kLongConstant = 2140,
              kBadCharacter = 2142, kParentheses = 2143, kAfterParenthesis = 2144;

// The point counts as an operator here, so the end and neighbour checks also refuse ".5", "5." and
// "1.+2".
bool isOperator(QChar c)
{
    return c == u'*' || c == u'+' || c == u'-' || c == u'.' || c == u'/';
}

// Without the point: these are the characters that may stand next to a parenthesis.
bool isArithmetic(QChar c)
{
    return c == u'*' || c == u'+' || c == u'-' || c == u'/';
}

// The formula with each item replaced by a blank and its number; `itemDigit`
// marks the digits that stand for an item.
QString numbered(const QString& formula, const QStringList& items, QList<bool>& itemDigit)
{
    // With the items A and B, "A+B*2" becomes " 0+ 1*2", and itemDigit is true at positions 1 and
    // 4 only.
    QString s = formula;
    itemDigit = QList<bool>(s.size(), false);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        if (item.isEmpty())
            continue;
        const QString number = QString::number(i);
        // The search resumes behind the inserted number, and itemDigit is cut and filled at the
        // same place as the text, so the two stay equal in length.
        for (qsizetype at = s.indexOf(item); at >= 0; at = s.indexOf(item, at + 1 + number.size())) {
            s.replace(at, item.size(), u' ' + number);
            itemDigit.remove(at, item.size());
            itemDigit.insert(at, false);
            for (qsizetype d = 0; d < number.size(); ++d)
                itemDigit.insert(at + 1 + d, true);
        }
    }
    return s;
}

// A recursive-descent reader of the numbered formula.
class Reader {
public:
    Reader(const QString& s, const QList<double>& values)
        : m_s(s)
        , m_values(values)
    {
    }
    // Precedence comes from the nesting: expression adds terms, term multiplies factors, and
    // factor returns to expression inside parentheses. The loops fold from the left, so 9-4-3 is
    // 2. All three move the one cursor m_at.
    double expression()
    {
        double v = term();
        for (skip(); m_at < m_s.size() && (m_s[m_at] == u'+' || m_s[m_at] == u'-'); skip()) {
            const QChar op = m_s[m_at++];
            const double r = term();
            v = op == u'+' ? v + r : v - r;
        }
        return v;
    }

private:
    double term()
    {
        double v = factor();
        for (skip(); m_at < m_s.size() && (m_s[m_at] == u'*' || m_s[m_at] == u'/'); skip()) {
            const QChar op = m_s[m_at++];
            const double r = factor();
            // The zero replaces the quotient only, not the whole result: with A = 6 and B = 0,
            // A/B+1 gives 1.
            v = op == u'*' ? v * r : (r == 0 ? 0 : v / r);
        }
        return v;
    }
    double factor()
    {
        skip();
        if (m_at >= m_s.size())
            return 0;
        if (m_s[m_at] == u'(') {
            ++m_at;
            const double v = expression();
            skip();
            if (m_at < m_s.size() && m_s[m_at] == u')')
                ++m_at;
            return v;
        }
        // An item: a blank then its number (the blank was skipped: an item
        // number follows a blank in the numbered text).
        const bool item = m_at > 0 && m_s[m_at - 1] == u' ';
        const qsizetype from = m_at;
        while (m_at < m_s.size() && (m_s[m_at].isDigit() || m_s[m_at] == u'.'))
            ++m_at;
        const QString number = m_s.mid(from, m_at - from);
        if (item) {
            const int index = number.toInt();
            return index >= 0 && index < m_values.size() ? m_values[index] : 0;
        }
        return number.toDouble();
    }
    void skip()
    {
        while (m_at < m_s.size() && m_s[m_at] == u' ')
            ++m_at;
    }

    // Both are references, so the text and the values must outlive the reader; formulaValue keeps
    // them as locals for that.
    const QString& m_s;
    const QList<double>& m_values;
    qsizetype m_at = 0;
};

} // namespace

int formulaFault(const QString& formula, const QStringList& items)
{
    QList<bool> itemDigit;
    const QString s = numbered(formula, items, itemDigit);
    if (s.trimmed().isEmpty())
        return kEmpty;
    int depth = 0;
    const qsizetype last = s.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = s[i];
        const QChar p = i > 0 ? s[i - 1] : QChar(), n = i < last ? s[i + 1] : QChar(); // null at either end
        if (isOperator(c) && (i == 0 || i == last))
            return kOperatorAtEnd;
        if (isOperator(c) && isOperator(p))
            return kTwoOperators;
        if (c.isDigit()) {
            // Item numbers are exempt from the constant rules. Otherwise B/A, numbered " 1/ 0",
            // would be refused as a division by zero, and the item number 10 as a long constant.
            if (itemDigit[i])
                continue;
            // Looks back past blanks, so "1 2" is refused like "12". In "1.2" the character before
            // the 2 is the point, which passes.
            qsizetype b = i - 1;
            while (b >= 0 && s[b] == u' ')
                --b;
            if (b >= 0) {
                if (c == u'0' && s[b] == u'/')
                    return kDivisionByZero;
                if (s[b].isDigit())
                    return kLongConstant;
            }
            continue;
        }
        if (c != u' ' && c != u'(' && c != u')' && !isOperator(c))
            return kBadCharacter;
        if (c == u'(') {
            ++depth;
            // An opening parenthesis may stand at the start, after another one or after an
            // arithmetic sign; "2(3)" gives 2143.
            if (!p.isNull() && p != u'(' && !isArithmetic(p))
                return kParentheses;
            // This also rules out a sign right after the parenthesis, as in "(-2)".
            if (n == u')' || isArithmetic(n))
                return kAfterParenthesis;
        } else if (c == u')') {
            --depth;
            if (isArithmetic(p))
                return kParentheses;
            if (!n.isNull() && n != u')' && !isArithmetic(n))
                return kAfterParenthesis;
            // Caught at once, because the final count alone would miss "1)+(2", whose depth ends
            // at 0.
            if (depth < 0)
                return kParentheses;
        }
    }
    return depth != 0 ? kParentheses : 0;
}

double formulaValue(const QString& formula, const QStringList& items, const QHash<QString, double>& values)
{
    QList<bool> itemDigit;
    const QString s = numbered(formula, items, itemDigit);
    // Values are laid out in item order, so the number in the text is the index: with A = 6 and B
    // = 2, "A+B*2" gives 10.
    QList<double> byIndex;
    for (const QString& item : items)
        byIndex.append(values.value(item, 0));
    return Reader(s, byIndex).expression();
}

QStringList formulaItems(const QString& formula)
{
    QStringList out;
    QString term;
    for (QChar c : formula) {
        if (c == u'+' || c == u'-') {
            out.append(term);
            // Only leading blanks are dropped, so "A + B" gives "A " and "B".
            term.clear();
        } else if (!(term.isEmpty() && c == u' ')) {
            term += c;
        }
    }
    // The last term has no sign behind it to close it. It is added even when empty, so "A+" gives
    // two entries, while an empty formula gives none.
    if (!formula.isEmpty())
        out.append(term);
    return out;
}

QString withoutBlanks(const QString& text)
{
    QString out = text;
    out.remove(u' ');
    return out;
}

} // namespace ledra::inventory
