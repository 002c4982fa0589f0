/*
 * Turns the text of an indicator formula into a tree of nodes and computes its value. The text is
 * cut into tokens, and a recursive-descent parser builds the tree while noting the item and line
 * numbers it meets. The first error ends the parse and leaves a formula without a root, which
 * evaluates to 0. Evaluation walks the tree, asks the caller's functions for items and lines, and
 * rounds after each operation. A division by nearly zero leaves the walk as an exception, which
 * becomes the zero-denominator mark.
 */
#include "modules/analyses/IndicatorFormula.h"

#include "common/format/NumberFormat.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <vector>

namespace ledra::analyses {

// An operand or an operation of two nodes.
struct IndicatorFormula::Node {
    enum Kind { Item, Line, Number, Operation } kind = Number;
    int number = 0;   // the item's or the line's
    double value = 0; // the number's
    QChar op;         // the operation's: + # * /
    std::unique_ptr<Node> left, right;
};

namespace {

using Node = IndicatorFormula::Node;

struct Token {
    enum Kind { Operand, Operator, Open, Close, End } kind = End;
    QString text; // the operand's text, trimmed, or the character
    int at = 0;   // the 1-based position of its first character
};

// "-" is left out on purpose of the grammar: "-5" stays one operand, and so does "5-3", which
// operand() then rejects with a hint.
bool isOperator(QChar c)
{
    return c == u'+' || c == u'#' || c == u'*' || c == u'/';
}

// Operators and parentheses are one character each; the text between them
// is one operand (blanks around it dropped, blanks inside it kept).
std::vector<Token> tokens(const QString& text)
{
    std::vector<Token> out;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isOperator(c) || c == u'(' || c == u')') {
            out.push_back({isOperator(c) ? Token::Operator : c == u'(' ? Token::Open : Token::Close, QString(c), i + 1});
            ++i;
            continue;
        }
        int j = i;
        while (j < text.size() && !isOperator(text[j]) && text[j] != u'(' && text[j] != u')')
            ++j;
        const QString operand = text.mid(i, j - i).trimmed();
        // Text made of blanks alone gives no token. Otherwise the position skips the leading
        // blanks: in "D001 + D002" the second operand's text starts at index 6 with a blank, so it
        // is reported at character 8.
        if (!operand.isEmpty())
            out.push_back({Token::Operand, operand, i + 1 + int(text.mid(i, j - i).indexOf(operand.at(0)))});
        i = j;
    }
    // The end token lets the parser peek without a bounds check. Taking it fails the parse, so
    // nothing is read beyond it.
    out.push_back({Token::End, QString(), int(text.size()) + 1});
    return out;
}

// One method per binding level: sum() calls product(), which calls factor(), which returns to
// sum() inside parentheses. A null node means that an error has been recorded, and callers pass it
// up without reading further. The item and line lists belong to the caller and may be partly
// filled after a failure.
class Parser {
public:
    Parser(std::vector<Token> tokens, QList<int>& items, QList<int>& lines)
        : m_tokens(std::move(tokens))
        , m_items(items)
        , m_lines(lines)
    {
    }

    std::unique_ptr<Node> formula()
    {
        auto root = sum();
        // A complete sum followed by more text is an error too: in "(D001)D002" the operand at
        // character 7 lacks an operator before it.
        if (root && peek().kind != Token::End)
            fail(peek().kind == Token::Close ? QStringLiteral("公式的括号不配对：第%1个字符的“)”没有对应的“(”。").arg(peek().at)
                                             : QStringLiteral("公式第%1个字符前缺少运算符。").arg(peek().at));
        return m_error.isEmpty() ? std::move(root) : nullptr;
    }
    const QString& error() const { return m_error; }

private:
    const Token& peek() const { return m_tokens[m_next]; }
    const Token& take() { return m_tokens[m_next++]; }
    // Keeps the first message, the one nearest the cause, if another failure is reported later.
    void fail(const QString& text)
    {
        if (m_error.isEmpty())
            m_error = text;
    }

    // The loop makes the operators group to the left: "9#3#2" is (9#3)#2, which gives 4 and not 8.
    std::unique_ptr<Node> sum()
    {
        auto left = product();
        while (left && peek().kind == Token::Operator && (peek().text == u"+" || peek().text == u"#"))
            left = operation(std::move(left), take(), &Parser::product);
        return left;
    }

    std::unique_ptr<Node> product()
    {
        auto left = factor();
        while (left && peek().kind == Token::Operator && (peek().text == u"*" || peek().text == u"/"))
            left = operation(std::move(left), take(), &Parser::factor);
        return left;
    }

    // The method passed as next reads the right operand one level tighter, which makes "*" and "/"
    // bind before "+" and "#". The token reference stays valid because the token list does not
    // change during parsing.
    std::unique_ptr<Node> operation(std::unique_ptr<Node> left, const Token& op, std::unique_ptr<Node> (Parser::*next)())
    {
        // Looking ahead lets the message name the operator that lacks its operand: "D001+*D002"
        // blames the "+" at character 5. A "(" or an operand passes.
        if (peek().kind == Token::End || peek().kind == Token::Operator || peek().kind == Token::Close) {
            fail(QStringLiteral("公式第%1个字符的运算符“%2”后缺少运算数。").arg(op.at).arg(op.text));
            return nullptr;
        }
        // The operations chain to the left: the tree (evaluated and freed
        // recursively) is as deep as their number.
        if (++m_operations > kMaxOperations) {
            fail(QStringLiteral("公式的运算超过%1个。").arg(kMaxOperations));
            return nullptr;
        }
        auto right = (this->*next)();
        if (!right)
            return nullptr;
        auto node = std::make_unique<Node>();
        node->kind = Node::Operation;
        node->op = op.text.at(0);
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<Node> factor()
    {
        const Token& t = take();
        switch (t.kind) {
        case Token::Open: {
            if (peek().kind == Token::Close) {
                fail(QStringLiteral("公式第%1个字符的括号中没有内容。").arg(t.at));
                return nullptr;
            }
            // Each "(" is a level of this parser's recursion: bounded, so that
            // no formula can run the stack out.
            if (m_depth == kMaxDepth) {
                fail(QStringLiteral("公式第%1个字符的括号嵌套超过%2层。").arg(t.at).arg(kMaxDepth));
                return nullptr;
            }
            // Counts the parentheses open at this moment, not those in the whole formula:
            // "(1)+(2)" never goes above 1, and the 101st nested one is refused.
            ++m_depth;
            auto inner = sum();
            --m_depth;
            if (!inner)
                return nullptr;
            if (peek().kind != Token::Close) {
                fail(peek().kind == Token::End ? QStringLiteral("公式的括号不配对：第%1个字符的“(”没有对应的“)”。").arg(t.at)
                                               : QStringLiteral("公式第%1个字符前缺少运算符。").arg(peek().at));
                return nullptr;
            }
            take();
            return inner;
        }
        case Token::Operand:
            return operand(t);
        case Token::Operator:
            fail(QStringLiteral("公式第%1个字符的运算符“%2”前缺少运算数。").arg(t.at).arg(t.text));
            return nullptr;
        case Token::Close:
            fail(QStringLiteral("公式的括号不配对：第%1个字符的“)”没有对应的“(”。").arg(t.at));
            return nullptr;
        case Token::End:
        default:
            fail(QStringLiteral("公式不完整。"));
            return nullptr;
        }
    }

    std::unique_ptr<Node> operand(const Token& t)
    {
        // Anchored at the start only, so text after the three digits is ignored: "D1234" is item
        // 123. The number pattern below is anchored at both ends and accepts "5", "5.", ".5" and
        // "-5".
        static const QRegularExpression reference(QStringLiteral("^([DC])(\\d{3})"));
        static const QRegularExpression number(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        auto node = std::make_unique<Node>();
        if (const QRegularExpressionMatch m = reference.match(t.text); m.hasMatch()) {
            node->kind = m.captured(1) == u"D" ? Node::Item : Node::Line;
            node->number = m.captured(2).toInt();
            (node->kind == Node::Item ? m_items : m_lines).append(node->number);
            return node;
        }
        if (number.match(t.text).hasMatch()) {
            // The kind stays Number, the default of a new node.
            node->value = t.text.toDouble();
            return node;
        }
        // A "-" after an operand was meant to subtract.
        static const QRegularExpression subtracting(QStringLiteral("[0-9A-Za-z.]\\s*-"));
        // True for "5-3", where a digit stands before the sign; the message then adds that
        // subtraction is written "#".
        const bool minus = subtracting.match(t.text).hasMatch();
        fail(QStringLiteral("公式第%1个字符的“%2”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字%3。")
                 .arg(t.at)
                 .arg(t.text, minus ? QStringLiteral("（减号写作“#”）") : QString()));
        return nullptr;
    }

    static constexpr int kMaxDepth = 100;
    static constexpr int kMaxOperations = 2000;
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
    int m_depth = 0;
    int m_operations = 0;
    QList<int>& m_items;
    QList<int>& m_lines;
    QString m_error;
};

// Every operation's result as the four-decimal text it is written back as.
double rounded(double value)
{
    return RoundTo4Str(value).toDouble();
}

// Thrown instead of returning the mark, because an outer operation would calculate with it: the
// mark plus 1 would no longer be recognised.
struct ZeroDenominator {};

double valueOf(const Node& n, const IndicatorFormula::Values& item, const IndicatorFormula::Values& line)
{
    switch (n.kind) {
    case Node::Item:
        return item ? item(n.number) : 0;
    case Node::Line:
        return line ? line(n.number) : 0;
    case Node::Number:
        return n.value;
    case Node::Operation:
        break;
    }
    const double a = valueOf(*n.left, item, line);
    const double b = valueOf(*n.right, item, line);
    switch (n.op.unicode()) {
    case u'+':
        return rounded(a + b);
    case u'#':
        return rounded(a - b);
    case u'*':
        return rounded(a * b);
    default:
        // The limit itself is still a divisor: 1/0.001 gives 1000, while 1/0.0009 gives the mark.
        if (std::fabs(b) < 0.001)
            throw ZeroDenominator{};
        return rounded(a / b);
    }
}

} // namespace

// Defaulted here, where Node is a complete type; the unique_ptr to it could not be destroyed from
// the header.
IndicatorFormula::IndicatorFormula() = default;
IndicatorFormula::~IndicatorFormula() = default;
IndicatorFormula::IndicatorFormula(IndicatorFormula&&) noexcept = default;
IndicatorFormula& IndicatorFormula::operator=(IndicatorFormula&&) noexcept = default;

IndicatorFormula IndicatorFormula::parse(const QString& text, QString* error)
{
    IndicatorFormula f;
    if (text.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("公式为空。");
        return f;
    }
    Parser parser(tokens(text), f.m_items, f.m_lines);
    f.m_root = parser.formula();
    // The parser may have noted items and lines before it met the error, so they are dropped to
    // keep an invalid formula empty.
    if (!f.m_root) {
        f.m_items.clear();
        f.m_lines.clear();
    }
    // On success this sets the caller's text to empty, clearing an earlier message.
    if (error)
        *error = parser.error();
    return f;
}

double IndicatorFormula::evaluate(const Values& itemValue, const Values& lineValue) const
{
    if (!m_root)
        return 0;
    try {
        return valueOf(*m_root, itemValue, lineValue);
    } catch (const ZeroDenominator&) {
        return kZeroDenominator;
    }
}

QString indicatorText(double value, bool percent)
{
    // Must come before the percentage, since multiplying by 100 would hide the mark. The exact
    // comparison works because the mark is returned as a constant and not computed.
    if (value == kZeroDenominator)
        return QStringLiteral("+∞");
    // Scaling before rounding keeps four decimals of the percentage: 0.1234567 becomes 12.3457%.
    return percent ? RoundTo4Str(value * 100) + u'%' : RoundTo4Str(value);
}

} // namespace ledra::analyses
