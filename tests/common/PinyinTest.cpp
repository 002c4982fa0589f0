#include "common/text/Pinyin.h"

#include "common/text/Cp936.h"
#include "common/text/PinyinTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using ledra::PinyinConvert;
using ledra::PinyinConvertPChar;
using ledra::PinyinOption;
using ledra::PinyinOptions;
using ledra::TextToPinyinInitials;
namespace py = ledra::pinyin;

namespace {

constexpr PinyinOptions kNone{};
constexpr PinyinOptions kWhole{PinyinOption::WholeSyllable};
constexpr PinyinOptions kMark{PinyinOption::MarkUnknown};
constexpr PinyinOptions kKeep{PinyinOption::KeepOthers};

int entryOf(unsigned char lead, unsigned char trail)
{
    return py::kCharSyllables[(lead - py::kLeadFirst) * py::kTrailCount + (trail - py::kTrailFirst)];
}

std::string convertBytes(const char* gbk, PinyinOptions options, qsizetype maxLength = 100)
{
    return PinyinConvertPChar(gbk, options, maxLength).get();
}

} // namespace

TEST(PinyinTable, SyllablesFormTheDocumentedSet)
{
    std::set<std::string> seen;
    for (int i = 1; i <= py::kSyllableCount; ++i) {
        const std::string s = py::kSyllables[i];
        EXPECT_TRUE(s.size() >= 1 && s.size() <= 6) << s;
        EXPECT_EQ(s.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << s;
        EXPECT_TRUE(seen.insert(s).second) << "repeated " << s;
    }
    EXPECT_EQ(seen.size(), 405u);
    EXPECT_STREQ(py::kSyllables[1], "a");
    for (const char* absent : {"fo", "gei"})
        EXPECT_FALSE(seen.count(absent)) << absent;
    for (const char* present : {"zuo", "lv", "nv", "lue", "nue", "ei", "m", "n", "dia", "cen", "nou"})
        EXPECT_TRUE(seen.count(present)) << present;
    // Alphabetical from "a" up to "zuo"; the rarer syllables follow it.
    int zuo = 0;
    for (int i = 1; i <= py::kSyllableCount && !zuo; ++i) {
        if (std::string(py::kSyllables[i]) == "zuo")
            zuo = i;
        else
            EXPECT_LT(std::string(py::kSyllables[i]), std::string(py::kSyllables[i + 1])) << i;
    }
    EXPECT_LT(zuo, py::kSyllableCount);
}

TEST(PinyinTable, SymbolRowsAreEmptyAndEntriesInRange)
{
    for (int lead = 0xA1; lead <= 0xA9; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            ASSERT_EQ(entryOf(lead, trail), 0) << std::hex << lead << trail;
    for (std::uint16_t number : py::kCharSyllables)
        ASSERT_LE(number, py::kSyllableCount);
}

TEST(PinyinTable, EveryGb2312CharacterHasAReadingButThree)
{
    // The characters of GB 2312 levels 1 and 2: rows 0xB0..0xF7, trail
    // 0xA1..0xFE, without the five unassigned codes at the end of row 0xD7.
    QString missing;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9)
                continue;
            if (entryOf(lead, trail) == 0) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                missing += ledra::cp936::decode(QByteArrayView(bytes, 2));
            }
        }
    EXPECT_EQ(missing, QStringLiteral("佛给髟")) << "in code order";
}

TEST(PinyinTable, TellingReadings)
{
    struct Case {
        const char16_t* character;
        const char* syllable; // "" = no reading
    };
    const Case cases[] = {
        {u"长", "zhang"},
        {u"行", "hang"},
        {u"重", "zhong"},
        {u"乐", "le"},
        {u"还", "huan"},
        {u"和", "he"},
        {u"了", "le"},
        {u"的", "de"},
        {u"地", "di"},
        {u"得", "de"},
        {u"着", "zhe"},
        {u"便", "bian"},
        {u"朴", "pu"},
        {u"单", "dan"},
        {u"区", "qu"},
        {u"曾", "ceng"},
        {u"解", "jie"},
        {u"发", "fa"},
        {u"调", "tiao"},
        {u"会", "hui"},
        {u"传", "chuan"},
        {u"好", "hao"},
        {u"差", "cha"},
        {u"都", "dou"},
        {u"藏", "cang"},
        {u"薄", "bao"},
        {u"银", "yin"},
        {u"女", "nv"},
        {u"律", "lv"},
        {u"略", "lue"},
        {u"虐", "nue"},
        {u"佛", ""},
        {u"给", ""},
        {u"髟", ""},
        // Characters of the GBK extension areas have readings too.
        {u"亜", "ya"},
        {u"啰", "luo"},
    };
    for (const Case& c : cases) {
        const QString character = QString::fromUtf16(c.character);
        const QByteArray gbk = ledra::cp936::encode(character);
        ASSERT_EQ(gbk.size(), 2) << character.toStdString();
        const int number = entryOf(gbk[0], gbk[1]);
        EXPECT_EQ(number == 0 ? std::string() : std::string(py::kSyllables[number]), c.syllable) << character.toStdString();
    }
}

TEST(PinyinConvert, ConvertsTextByOptions)
{
    struct Case {
        const char16_t* text;
        PinyinOptions options;
        qsizetype maxLength;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"重量", kWhole, 100, u"ZHONGLIANG"},
        {u"重量", kNone, 100, u"ZL"},
        {u"重量", kWhole, 3, u"ZHO"},
        {u"abc-1", kNone, 100, u"ABC1"},
        {u"abc-1", kKeep, 100, u"ABC-1"},
        {u"①号", kNone, 100, u"1H"},
        {u"Ω", kNone, 100, u"O"},
        {u"θ", kWhole, 100, u"TH"},
        {u"θ", kNone, 100, u"TH"}, // symbol texts stay whole without WholeSyllable
        {u"⒛⑽Ⅻ", kNone, 100, u"201012"},
        {u"女律略", kWhole, 100, u"NVLVLUE"},
        {u"给料", kNone, 100, u"L"},
        {u"给料", kMark, 100, u"?L"},
        {u"あ", kMark, 100, u"?"},         // kana: a character without an entry
        {u"ａＢ１！", kNone, 100, u"aB1"}, // full-width ASCII keeps its case
        {u"ａＢ１！", kKeep, 100, u"aB1!"},
        {u"北京 商贸，", kKeep | kWhole, 100, u"BEIJING SHANGMAO,"},
        {u"北京", kNone, 0, u""},
        {u"€北", kKeep, 100, u"€B"}, // the one-byte euro sign is kept as a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(PinyinConvert(QString::fromUtf16(c.text), c.options, c.maxLength), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString() << " options " << c.options.toInt();
    EXPECT_EQ(PinyinConvert(u"北京", PinyinOptions::fromInt(-1), 100), QString());
}

TEST(PinyinConvert, NumberedSymbolsAndGreekLetters)
{
    // Each run of row 0xA2 numbered from 1, checked at both ends.
    const std::pair<const char16_t*, const char*> numbered[] = {
        {u"ⅰ", "1"}, {u"ⅹ", "10"}, {u"⒈", "1"},  {u"⒛", "20"},  {u"⑴", "1"}, {u"⒇", "20"},
        {u"①", "1"}, {u"⑩", "10"}, {u"㈠", "1"}, {u"㈩", "10"}, {u"Ⅰ", "1"}, {u"Ⅻ", "12"},
    };
    for (const auto& [symbol, number] : numbered)
        EXPECT_EQ(PinyinConvert(QString::fromUtf16(symbol), kNone, 100), QLatin1String(number)) << QString::fromUtf16(symbol).toStdString();

    const char* const greek[24] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I",  "K",  "L",  "M",
                                   "N", "X", "O", "P", "R", "S", "T", "U",  "PH", "KH", "PS", "O"};
    QString capitals, small;
    for (char16_t c = u'Α'; c <= u'Ω'; ++c)
        if (c != 0x03A2) // no capital final sigma
            capitals += QChar(c);
    for (char16_t c = u'α'; c <= u'ω'; ++c)
        if (c != u'ς') // not in code page 936
            small += QChar(c);
    ASSERT_EQ(capitals.size(), 24);
    ASSERT_EQ(small.size(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(PinyinConvert(capitals.mid(i, 1), kNone, 100), QLatin1String(greek[i])) << i;
        EXPECT_EQ(PinyinConvert(small.mid(i, 1), kNone, 100), QLatin1String(greek[i])) << i;
    }
}

TEST(PinyinConvert, RawBytes)
{
    struct Case {
        const char* gbk;
        PinyinOptions options;
        const char* expected;
    };
    const Case cases[] = {
        {"A\xB1", kNone, "A"}, // a lone last lead byte is a one-byte character
        {"A\xB1", kKeep, "A\xB1"},
        {"\xB1"
         "1",
         kNone, "1"},                       // lead byte followed by a byte below 0x40
        {"\xA2\xAB", kMark, ""},            // unassigned numbered-symbol position: empty text
        {"\xA2\x50", kMark, "?"},           // row 0xA2 below 0xA1
        {"\xA3\x50x", kMark | kKeep, "?X"}, // row 0xA3 below its full-width forms
        {"\xA3\xA0", kKeep, ""},
        {"\xA6\xB9", kMark, "?"}, // row 0xA6 outside the Greek letters
        {"\xFF\x41", kMark, "?"}, // a pair outside the table
        {"\xB1\xB1\xBE\xA9", kNone, "BJ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertBytes(c.gbk, c.options), c.expected) << QByteArray(c.gbk).toHex().toStdString();
    EXPECT_EQ(convertBytes(nullptr, kNone), "");
    EXPECT_EQ(convertBytes("\xD6\xD8\xC1\xBF", kWhole, 3), "ZHO");
}

TEST(PinyinInitials, CodesOfNames)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"北京商贸", u"BJSM"},
        {u"A4纸(白)", u"A4Z(B)"},
        {u"给料", u"L"},
        {u"abc 银行", u"abc YH"},
        {u"①号仓Ⅻ", u"1HC1"}, // symbol texts cut to their first character
        {u"θ角ａ", u"TJa"},
        {u"€北京", u"BJ"}, // regression: the euro sign (one byte 0x80) swallowed 北
        {u"", u""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(TextToPinyinInitials(QString::fromUtf16(name)), QString::fromUtf16(code)) << QString::fromUtf16(name).toStdString();
}

// Regression: 长尾夹 got ZWJ, 长 having one reading (zhang) in the character
// table. Common words read their polyphones by the word, in the stored
// code and in the converter alike; other texts keep the table's reading.
TEST(PinyinInitials, PolyphonesReadByTheirWord)
{
    struct Case {
        const char16_t* name;
        const char16_t* initials;
        const char* syllables; // PinyinConvert with whole syllables
    };
    const Case cases[] = {
        {u"长尾夹", u"CWJ", "CHANGWEIJIA"},
        {u"加长型长尾夹", u"JCXCWJ", "JIACHANGXINGCHANGWEIJIA"},
        {u"厂长", u"CZ", "CHANGZHANG"}, // no word: the table's reading
        {u"自行车", u"ZXC", "ZIXINGCHE"},
        {u"银行车贷", u"YHCD", "YINHANGCHEDAI"}, // 银行 is read before 行车 could match
        {u"会计凭证", u"KJPZ", "KUAIJIPINGZHENG"},
        {u"A4弹簧夹", u"A4THJ", "A4TANHUANGJIA"},
        {u"重庆长城", u"CQCC", "CHONGQINGCHANGCHENG"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(TextToPinyinInitials(name), QString::fromUtf16(c.initials)) << name.toStdString();
        EXPECT_EQ(PinyinConvert(name, PinyinOption::WholeSyllable, 100), QString::fromLatin1(c.syllables)) << name.toStdString();
        EXPECT_EQ(PinyinConvert(name, {}, 100), QString::fromUtf16(c.initials)) << name.toStdString();
    }
}

TEST(PinyinInitials, LookUpAgreesWithTheEncoding)
{
    // A text with a surrogate pair goes through its code page 936 encoding;
    // every other text through the per-character look-up table.
    const QString astral = QStringLiteral("😀");
    ASSERT_EQ(TextToPinyinInitials(astral), QStringLiteral("?"));
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        const QString ch(QChar(static_cast<char16_t>(u)));
        ASSERT_EQ(TextToPinyinInitials(ch + astral), TextToPinyinInitials(ch) + u'?') << std::hex << unsigned(u);
    }
}
