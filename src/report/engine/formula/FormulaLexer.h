#pragma once

// The lexer of report formulas and the small text and number routines that
// the formula functions share.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <vector>

namespace ledra::report {

enum TokenClass : std::uint8_t { tcKeyword = 0, tcIdentifier = 1, tcLiteral = 2, tcOperator = 3, tcSeparator = 4 };

// One token: Text keeps the blanks skipped before it and the blank that
// ended a number or an identifier.
struct TCharRecord {
    QString Text;
    std::uint8_t Class = 0;
    std::int32_t Code = 0;
};

class TCFAnalyzer {
public:
    // Appends the tokens of the text; true when the whole text (trailing
    // blanks aside) was consumed.
    bool Tokenize(const QString& text, std::vector<TCharRecord>& list);

private:
    bool nextChar();
    void stepBack();
    void accept(std::uint8_t cls, std::int32_t code, std::vector<TCharRecord>& list);
    void reject();
    bool scanNumber(std::int32_t* code);
    bool scanString();
    bool scanIdentifier(std::int32_t* code);
    bool scanOperator(std::int32_t* code);
    bool scanSeparator();

    QString m_data;
    int m_size = 0;
    int m_pos = 0;
    int m_mark = 0;
    QChar m_ch;
    QString m_token;
    bool m_tokenBlank = true; // the token holds blanks only
    bool m_atEnd = false;
};

// Cuts the text at every delimiter into list from index 0 (overwriting,
// appending, blanking the rest); the number of pieces, 0 for an empty text.
int SplitText(const QString& text, QStringList& list, QChar delimiter);
// The characters between the first delimiter and the last of its characters.
QString TextBetween(const QString& text, const QString& delimiter);
// Truncated toward zero, plus 1 when the fraction is 0.5 or more.
std::int64_t RoundHalfUp(double x);
// RoundHalfUp of x * 10^-digits, times 10^digits.
double RoundToDigits(std::int8_t digits, double x);

} // namespace ledra::report
