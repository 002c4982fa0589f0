/*
 * Cuts a formula into classed tokens and supplies the splitting and rounding helpers that the
 * formula functions use. Tokenize runs the number, string, identifier, operator and separator
 * scanners in that order; each starts at m_mark and reads through nextChar, which also gathers
 * m_token. A match goes to accept, which stores the token and moves the mark; a miss goes to
 * reject, which returns to the mark. A failed scanner can leave the position half advanced, so
 * reject has to run before the next one starts.
 */
#include "report/engine/formula/FormulaLexer.h"

#include <cmath>

namespace ledra::report {

namespace {

const char* const kKeywords[] = {"BEGIN", "DO", "ELSE", "END", "FOR", "IF", "THEN", "TO"};

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool endsNumber(QChar c)
{
    return c == u',' || c == u')' || c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'=' || c == u'>' || c == u'<';
}

int lengthWithoutTrailingBlanks(const QString& text)
{
    int n = int(text.size());
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return n;
}

} // namespace

// Leading blanks go into m_token but are not returned, so a scanner first sees a real character.
// Once the token holds anything else, blanks are returned too, which lets them end a number or
// stay inside a string.
bool TCFAnalyzer::nextChar()
{
    while (true) {
        if (m_pos >= m_size) {
            m_atEnd = true;
            m_ch = QChar(0);
            return false;
        }
        m_ch = m_data[m_pos++];
        m_token += m_ch;
        if (m_ch != u' ')
            m_tokenBlank = false;
        if (!(m_tokenBlank && m_ch == u' '))
            return true;
    }
}

// Leaves the last character for the next scanner. Blankness is counted again because the removed
// character may have been the only one that was not a blank.
void TCFAnalyzer::stepBack()
{
    if (m_pos > m_mark) {
        --m_pos;
        m_token.chop(1);
        m_ch = QChar(0);
        m_tokenBlank = true;
        for (const QChar c : m_token)
            m_tokenBlank = m_tokenBlank && c == u' ';
    }
}

void TCFAnalyzer::accept(std::uint8_t cls, std::int32_t code, std::vector<TCharRecord>& list)
{
    list.push_back({m_token, cls, code});
    m_mark = m_pos;
    m_token.clear();
    m_tokenBlank = true;
}

void TCFAnalyzer::reject()
{
    m_pos = m_mark;
    m_token.clear();
    m_tokenBlank = true;
    m_atEnd = false;
}

bool TCFAnalyzer::scanNumber(std::int32_t* code)
{
    if (!nextChar())
        return false;
    if (m_ch == u'-') {
        // A sign only after a blank, an opening bracket or an operator, or at the start.
        const int before = m_mark; // character number Mark, counting from 1
        bool sign = before == 0;
        if (!sign) {
            // In 2*-3 the character before the mark is the asterisk, so -3 becomes one number. In
            // 2-3 the operator scanner takes the minus in the same pass as the 2, before this test
            // can see it.
            const QChar p = m_data[before - 1];
            sign = p == u' ' || p == u'(' || p == u'+' || p == u'-' || p == u'*' || p == u'/' || p == u'=' || p == u'>' || p == u'<';
        }
        if (!sign)
            return false;
    } else if (!isDigit(m_ch)) {
        return false;
    }
    bool decimal = false;
    while (true) {
        if (!nextChar())
            break; // the end of the text ends the number
        if (isDigit(m_ch))
            continue;
        if (m_ch == u'.' && !decimal) {
            decimal = true;
            continue;
        }
        if (m_ch == u' ')
            break;
        if (endsNumber(m_ch)) {
            stepBack();
            break;
        }
        // Any other character, such as a letter in 2a or a second point, spoils the whole number
        // instead of ending it.
        return false;
    }
    *code = decimal ? 2 : 1;
    return true;
}

// The quotes stay in the token text. There is no escape, so the next quote closes the string;
// without one the scan fails at the end of the text.
bool TCFAnalyzer::scanString()
{
    if (!nextChar() || m_ch != u'\'')
        return false;
    while (nextChar()) {
        if (m_ch == u'\'')
            return true;
    }
    return false;
}

bool TCFAnalyzer::scanIdentifier(std::int32_t* code)
{
    if (!nextChar() || !isAsciiLetter(m_ch))
        return false;
    *code = 1;
    while (nextChar()) {
        if (isAsciiLetter(m_ch) || isDigit(m_ch) || m_ch == u'_')
            continue;
        if (m_ch == u' ')
            break;
        // The code records the form of the reference: A1 gives 1, A1:B2 gives 2, A1@3 gives 3 and
        // A1:B2@3 gives 4.
        if (m_ch == u':' || m_ch == u'@') {
            *code = m_ch == u':' ? 2 : (*code == 2 ? 4 : 3);
            if (!nextChar())
                break;
            if (isAsciiLetter(m_ch) || isDigit(m_ch) || m_ch == u'_')
                continue;
            stepBack();
            break;
        }
        stepBack();
        break;
    }
    return true;
}

bool TCFAnalyzer::scanOperator(std::int32_t* code)
{
    if (!nextChar())
        return false;
    switch (m_ch.unicode()) {
    case u'(':
        *code = 1;
        return true;
    case u')':
        *code = 2;
        return true;
    case u'+':
        *code = 16;
        return true;
    case u'-':
        *code = 17;
        return true;
    case u'*':
        *code = 18;
        return true;
    case u'/':
        *code = 19;
        return true;
    case u'%':
        *code = 20;
        return true;
    case u':':
        if (nextChar() && m_ch == u'=') {
            *code = 3;
            return true;
        }
        return false;
    case u'<':
    case u'>':
    case u'=': {
        *code = m_ch == u'<' ? 4 : (m_ch == u'>' ? 5 : 6);
        // A second sign adds 3, 6 or 9 to the first one's code: >= is 5 + 3 = 8, <> is 4 + 6 = 10
        // and =< is 6 + 9 = 15, which stays below the 16 of the plus sign.
        if (nextChar()) {
            if (m_ch == u'=')
                *code += 3;
            else if (m_ch == u'>')
                *code += 6;
            else if (m_ch == u'<')
                *code += 9;
            else
                stepBack();
        }
        return true;
    }
    default:
        return false;
    }
}

bool TCFAnalyzer::scanSeparator()
{
    return nextChar() && m_ch == u',';
}

// Tokens are appended, so the caller clears the list if it needs to. One pass can accept several
// tokens, and an empty or blank text gives true with no tokens.
bool TCFAnalyzer::Tokenize(const QString& text, std::vector<TCharRecord>& list)
{
    m_data = text;
    // Blanks left at the end match no scanner, so the mark could not reach m_size and the text
    // would fail.
    m_size = lengthWithoutTrailingBlanks(text);
    m_pos = m_mark = 0;
    m_token.clear();
    m_tokenBlank = true;
    m_atEnd = false;
    while (true) {
        bool any = false;
        std::int32_t code = 0;
        if (scanNumber(&code)) {
            accept(tcLiteral, code, list);
            any = true;
        } else {
            reject();
        }
        if (scanString()) {
            accept(tcLiteral, 3, list);
            any = true;
        } else {
            reject();
        }
        if (scanIdentifier(&code)) {
            std::uint8_t cls = tcIdentifier;
            for (int k = 0; k < 8; ++k) {
                if (m_token.compare(QLatin1String(kKeywords[k]), Qt::CaseInsensitive) == 0) {
                    cls = tcKeyword;
                    // Keyword codes are the table index plus 1, so IF is 6; reordering kKeywords
                    // changes them.
                    code = k + 1;
                }
            }
            accept(cls, code, list);
            any = true;
        } else {
            reject();
        }
        if (scanOperator(&code)) {
            accept(tcOperator, code, list);
            any = true;
        } else {
            reject();
        }
        if (scanSeparator()) {
            accept(tcSeparator, 1, list);
            any = true;
        } else {
            reject();
        }
        if (m_mark == m_size)
            return true;
        // Nothing moved the mark, so a further pass would repeat this one forever.
        if (!any)
            return false;
    }
}

// An empty text leaves the list untouched, so callers have to go by the returned count. Cutting
// "a,b" into a list of three items overwrites two and blanks the third.
int SplitText(const QString& text, QStringList& list, QChar delimiter)
{
    if (text.isEmpty())
        return 0;
    const QStringList pieces = text.split(delimiter);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i < list.size())
            list[i] = pieces[i];
        else
            list.append(pieces[i]);
    }
    for (qsizetype i = pieces.size(); i < list.size(); ++i)
        list[i].clear();
    return int(pieces.size());
}

QString TextBetween(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return {};
    const qsizetype first = text.indexOf(delimiter);
    if (first < 0)
        return {};
    qsizetype last = -1;
    for (qsizetype i = text.size() - 1; i >= 0 && last < 0; --i)
        if (delimiter.contains(text[i]))
            last = i;
    const qsizetype start = first + delimiter.size();
    // With a single quote mark in the text, first and last are the same position, so last lies
    // before start and the result is empty.
    if (last < start)
        return {};
    return text.mid(start, last - start);
}

// For a negative x the fraction is zero or negative, so nothing is added: 2.5 gives 3, -2.5 gives
// -2.
std::int64_t RoundHalfUp(double x)
{
    const double whole = std::trunc(x);
    return std::int64_t(whole) + (x - whole >= 0.5 ? 1 : 0);
}

// Negative digits keep decimals and positive ones drop whole places: -2 rounds to hundredths,
// while 2 turns 1234 into 12.34, then 12, then 1200.
double RoundToDigits(std::int8_t digits, double x)
{
    // The scaled value is taken to 15 significant digits first, so that a
    // decimal such as 2.345 (stored a hair below) rounds as written.
    const double scaled = QString::number(x * std::pow(10.0, -digits), 'g', 15).toDouble();
    return double(RoundHalfUp(scaled)) * std::pow(10.0, digits);
}

} // namespace ledra::report
