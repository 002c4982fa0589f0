#include "common/text/Pinyin.h"

#include "common/text/Cp936.h"
#include "common/text/PinyinTable.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {
namespace {

// Row 0xA2 of code page 936: runs of numbered symbols, each run numbered
// from 1; the trail bytes between the runs are unassigned.
struct DigitRun {
    unsigned char firstTrail;
    unsigned char count;
};
constexpr DigitRun kDigitRuns[] = {
    {0xA1, 10}, // ⅰ .. ⅹ
    {0xB1, 20}, // ⒈ .. ⒛
    {0xC5, 20}, // ⑴ .. ⒇
    {0xD9, 10}, // ① .. ⑩
    {0xE5, 10}, // ㈠ .. ㈩
    {0xF1, 12}, // Ⅰ .. Ⅻ
};

// Row 0xA6: the 24 Greek letters in alphabetical order, capitals from trail
// byte 0xA1 and small letters from 0xC1 sharing one transliteration.
constexpr std::string_view kGreek[24] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I",  "K",  "L",  "M",
                                         "N", "X", "O", "P", "R", "S", "T", "U",  "PH", "KH", "PS", "O"};
constexpr int kGreekCapitals = 0xA1;
constexpr int kGreekSmall = 0xC1;

// Words whose reading of a polyphone differs from the character table's one
// reading (长 reads zhang there, as in 厂长; 长尾夹 reads chang): common words
// of goods, partner and account names, matched left to right, the longest
// first. A word that keeps the table's reading is listed only where it
// stops a shorter word from matching inside it (银行 before 行车).
struct Phrase {
    const char16_t* text;
    const char* syllables; // separated by spaces
};
constexpr Phrase kPhrases[] = {
    {u"长尾", "chang wei"},   {u"长城", "chang cheng"}, {u"长袖", "chang xiu"},  {u"长款", "chang kuan"},    {u"长柄", "chang bing"},
    {u"长方", "chang fang"},  {u"长条", "chang tiao"},  {u"长筒", "chang tong"}, {u"长裤", "chang ku"},      {u"长裙", "chang qun"},
    {u"长度", "chang du"},    {u"长效", "chang xiao"},  {u"长寿", "chang shou"}, {u"长虹", "chang hong"},    {u"长途", "chang tu"},
    {u"长江", "chang jiang"}, {u"长沙", "chang sha"},   {u"长春", "chang chun"}, {u"加长", "jia chang"},     {u"超长", "chao chang"},
    {u"细长", "xi chang"},    {u"银行", "yin hang"},    {u"车行", "che hang"},   {u"自行车", "zi xing che"}, {u"行李", "xing li"},
    {u"旅行", "lv xing"},     {u"行车", "xing che"},    {u"行程", "xing cheng"}, {u"流行", "liu xing"},      {u"步行", "bu xing"},
    {u"音乐", "yin yue"},     {u"乐器", "yue qi"},      {u"会计", "kuai ji"},    {u"成都", "cheng du"},      {u"首都", "shou du"},
    {u"西藏", "xi zang"},     {u"薄荷", "bo he"},       {u"便宜", "pian yi"},    {u"重庆", "chong qing"},    {u"重叠", "chong die"},
    {u"色调", "se diao"},     {u"音调", "yin diao"},    {u"弹簧", "tan huang"},  {u"弹力", "tan li"},        {u"模具", "mu ju"},
    {u"模板", "mu ban"},      {u"活塞", "huo sai"},     {u"塞子", "sai zi"},     {u"牛仔", "niu zai"},       {u"人参", "ren shen"},
    {u"海参", "hai shen"},    {u"厦门", "xia men"},     {u"供给", "gong ji"},    {u"给水", "ji shui"},
};

// The word of kPhrases that starts at text[i], the longest; null for none.
const Phrase* phraseAt(QStringView text, qsizetype i)
{
    if (text[i].unicode() < 0x4E00) // every word begins with a Han character
        return nullptr;
    const Phrase* found = nullptr;
    qsizetype foundLength = 0;
    for (const Phrase& phrase : kPhrases) {
        const QStringView word(phrase.text);
        if (word.size() > foundLength && text.mid(i).startsWith(word)) {
            found = &phrase;
            foundLength = word.size();
        }
    }
    return found;
}

// A word's readings: whole syllables or their initials, in upper case.
void appendPhrase(std::string& out, const Phrase& phrase, bool whole)
{
    bool atStart = true;
    for (const char* c = phrase.syllables; *c; ++c) {
        if (*c == ' ') {
            atStart = true;
            continue;
        }
        if (whole || atStart)
            out += static_cast<char>(*c - ('a' - 'A'));
        atStart = false;
    }
}

QString charactersToInitials(QStringView text);

// The same words in code page 936 for the converter of encoded text.
struct EncodedPhrase {
    QByteArray bytes;
    const Phrase* phrase;
};
const std::vector<EncodedPhrase>& encodedPhrases()
{
    static const std::vector<EncodedPhrase> list = [] {
        std::vector<EncodedPhrase> v;
        for (const Phrase& phrase : kPhrases)
            v.push_back({cp936::encode(QStringView(phrase.text)), &phrase});
        return v;
    }();
    return list;
}

constexpr bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr char upper(unsigned char c)
{
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
}

void appendNumber(std::string& out, int n)
{
    if (n >= 10)
        out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
}

class Converter {
public:
    Converter(PinyinOptions options, std::string& out)
        : m_whole(options.testFlag(PinyinOption::WholeSyllable))
        , m_markUnknown(options.testFlag(PinyinOption::MarkUnknown))
        , m_keepOthers(options.testFlag(PinyinOption::KeepOthers))
        , m_out(out)
    {
    }

    void run(const unsigned char* p, qsizetype n)
    {
        qsizetype i = 0;
        while (i < n) {
            const unsigned char c = p[i];
            const unsigned char d = i + 1 < n ? p[i + 1] : 0;
            if (c < 0x81 || d < 0x40) {
                if (m_keepOthers || isAsciiAlnum(c))
                    m_out += upper(c);
                ++i;
                continue;
            }
            if (const qsizetype used = phrase(p + i, n - i)) {
                i += used;
                continue;
            }
            twoByte(c, d);
            i += 2;
        }
    }

private:
    // A word of kPhrases at p: its readings appended, its byte length
    // answered (0 for none). p is at a character's lead byte, and every
    // word is of two-byte characters, so a match ends on a character too.
    qsizetype phrase(const unsigned char* p, qsizetype n)
    {
        const EncodedPhrase* found = nullptr;
        for (const EncodedPhrase& e : encodedPhrases())
            if (e.bytes.size() <= n && (!found || e.bytes.size() > found->bytes.size())
                && std::memcmp(p, e.bytes.constData(), std::size_t(e.bytes.size())) == 0)
                found = &e;
        if (!found)
            return 0;
        appendPhrase(m_out, *found->phrase, m_whole);
        return found->bytes.size();
    }

    void unknown()
    {
        if (m_markUnknown)
            m_out += '?';
    }

    void twoByte(unsigned char c, unsigned char d)
    {
        switch (c) {
        case 0xA2:
            numberedSymbol(d);
            return;
        case 0xA3:
            fullWidthAscii(d);
            return;
        case 0xA6:
            greek(d);
            return;
        default:
            chinese(c, d);
        }
    }

    void numberedSymbol(unsigned char d)
    {
        if (d < 0xA1 || d > 0xFE) {
            unknown();
            return;
        }
        for (const DigitRun& run : kDigitRuns)
            if (d >= run.firstTrail && d < run.firstTrail + run.count) {
                appendNumber(m_out, d - run.firstTrail + 1);
                return;
            }
        // Unassigned positions between the runs give an empty text.
    }

    void fullWidthAscii(unsigned char d)
    {
        // Only 0xA1..0xFE are full-width forms of '!'..'~'; below them d - 0x80
        // would be a control character or a space, so they have no entry.
        if (d < 0xA1 || d > 0xFE) {
            unknown();
            return;
        }
        const auto ascii = static_cast<unsigned char>(d - 0x80);
        if (m_keepOthers || isAsciiAlnum(ascii))
            m_out += static_cast<char>(ascii); // in its own case
    }

    void greek(unsigned char d)
    {
        if (d >= kGreekCapitals && d < kGreekCapitals + 24)
            m_out += kGreek[d - kGreekCapitals];
        else if (d >= kGreekSmall && d < kGreekSmall + 24)
            m_out += kGreek[d - kGreekSmall];
        else
            unknown();
    }

    void chinese(unsigned char c, unsigned char d)
    {
        const int row = c - pinyin::kLeadFirst;
        const int column = d - pinyin::kTrailFirst;
        const int number = row < pinyin::kLeadCount && column < pinyin::kTrailCount
            ? pinyin::kCharSyllables[row * pinyin::kTrailCount + column]
            : 0;
        if (number == 0) {
            unknown();
            return;
        }
        const char* syllable = pinyin::kSyllables[number];
        if (!m_whole) {
            m_out += upper(static_cast<unsigned char>(syllable[0]));
            return;
        }
        for (; *syllable; ++syllable)
            m_out += upper(static_cast<unsigned char>(*syllable));
    }

    bool m_whole;
    bool m_markUnknown;
    bool m_keepOthers;
    std::string& m_out;
};

std::string convert(QByteArrayView gbk, PinyinOptions options, qsizetype maxLength)
{
    std::string out;
    if (options.toInt() < 0 || maxLength <= 0)
        return out;
    Converter(options, out).run(reinterpret_cast<const unsigned char*>(gbk.data()), gbk.size());
    if (static_cast<qsizetype>(out.size()) > maxLength)
        out.resize(static_cast<std::size_t>(maxLength));
    return out;
}

// The code of one character's encoding: ASCII unchanged, a two-byte
// character through the converter (its first letter or digit), other bytes
// nothing. Only a lead byte starts a two-byte character: pairing the
// one-byte 0x80 (the euro sign) with its neighbour would swallow the
// character after it. Returns 0 for nothing.
char initialOf(const unsigned char* p, qsizetype width, std::string& piece)
{
    if (width == 1)
        return p[0] < 0x80 ? static_cast<char>(p[0]) : 0;
    piece.clear();
    Converter(PinyinOption::WholeSyllable, piece).run(p, width);
    return piece.empty() ? 0 : piece[0];
}

qsizetype widthAt(const unsigned char* p, qsizetype i, qsizetype n)
{
    return cp936::isLeadByte(p[i]) && i + 1 < n ? 2 : 1;
}

// TextToPinyinInitials by way of the whole text's encoding.
QString initialsOfEncoding(QStringView text)
{
    const QByteArray gbk = cp936::encode(text);
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.constData());
    const qsizetype n = gbk.size();
    QString result;
    result.reserve(n);
    std::string piece;
    for (qsizetype i = 0; i < n;) {
        const qsizetype width = widthAt(p, i, n);
        if (const char c = initialOf(p + i, width, piece))
            result += QLatin1Char(c);
        i += width;
    }
    return result;
}

// Look-up table entry of a character whose code needs the whole encoding
// (it is not a single character), and of U+0001, the separator below.
constexpr char kByEncoding = '\x01';

// The code of every character of the basic plane but the surrogates, from
// one encoding of them all, each followed by U+0001 (byte 0x01, which no
// other character's encoding contains): each character's code depends on its
// own bytes only, so a look-up gives the same as encoding the text. A
// character may encode to no byte at all (ICU drops unmappable
// default-ignorable characters such as U+200B).
const std::array<char, 0x10000>& initialsTable()
{
    static const std::unique_ptr<std::array<char, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<char, 0x10000>>();
        QString all;
        all.reserve(2 * 0x10000);
        (*t)[kByEncoding] = kByEncoding;
        for (char32_t u = 0; u < 0x10000; ++u)
            if (!QChar::isSurrogate(u) && u != char32_t(kByEncoding)) {
                all += QChar(static_cast<char16_t>(u));
                all += QChar(kByEncoding);
            }
        const QByteArray gbk = cp936::encode(all);
        const auto* p = reinterpret_cast<const unsigned char*>(gbk.constData());
        std::string piece;
        qsizetype i = 0;
        for (qsizetype k = 0; k < all.size(); k += 2) {
            const qsizetype end = gbk.indexOf(kByEncoding, i);
            if (end < 0) { // cannot happen with a stateless encoder: be safe
                t->fill(kByEncoding);
                break;
            }
            QString code;
            for (qsizetype j = i; j < end;) {
                const qsizetype width = widthAt(p, j, end);
                if (const char c = initialOf(p + j, width, piece))
                    code += QLatin1Char(c);
                j += width;
            }
            (*t)[all[k].unicode()] = code.isEmpty() ? 0 : code.size() == 1 ? code[0].toLatin1() : kByEncoding;
            i = end + 1;
        }
        return t;
    }();
    return *table;
}

} // namespace

QString PinyinConvert(QStringView text, PinyinOptions options, qsizetype maxLength)
{
    const std::string out = convert(cp936::encode(text), options, maxLength);
    return cp936::decode(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
}

std::unique_ptr<char[]> PinyinConvertPChar(const char* gbkText, PinyinOptions options, qsizetype maxLength)
{
    const std::string out = convert(gbkText ? QByteArrayView(gbkText, static_cast<qsizetype>(std::strlen(gbkText))) : QByteArrayView(),
                                    options, maxLength);
    auto result = std::make_unique<char[]>(out.size() + 1);
    std::memcpy(result.get(), out.c_str(), out.size() + 1);
    return result;
}

QString TextToPinyinInitials(QStringView text)
{
    // The words of kPhrases by their own readings, the text between them
    // character by character.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (const Phrase* phrase = phraseAt(text, i)) {
            std::string initials;
            appendPhrase(initials, *phrase, false);
            const qsizetype after = i + QStringView(phrase->text).size();
            return charactersToInitials(text.left(i)) + QLatin1String(initials) + TextToPinyinInitials(text.mid(after));
        }
    return charactersToInitials(text);
}

namespace {

QString charactersToInitials(QStringView text)
{
    const std::array<char, 0x10000>& table = initialsTable();
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        const char c = QChar::isSurrogate(u) ? kByEncoding : table[u];
        if (c == kByEncoding)
            return initialsOfEncoding(text); // rare: surrogate pairs, control character 1
        if (c)
            *out++ = QLatin1Char(c);
    }
    result.truncate(out - result.constData());
    return result;
}

} // namespace

} // namespace ledra
