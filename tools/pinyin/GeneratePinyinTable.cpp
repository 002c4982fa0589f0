// Generates src/common/text/PinyinTable.cpp: the syllable table and the
// syllable number of every two-byte code of code page 936, read from ICU's
// Han-Latin transliteration (one reading per character, tone marks removed,
// ü written as v). See README.md beside this file for how to run it.
//
// The syllable numbering and the handful of readings that differ from ICU's
// choice are fixed here; everything else is ICU's data. Diagnostics (Han
// characters that get no syllable) go to stderr.

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/uchar.h>
#include <unicode/normalizer2.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Syllable numbers start at 1 in this order: Mandarin from "a" to "zuo",
// then the rarer ones. The set deliberately has no "fo" and no "gei".
const char* const kSyllables[] = {
    "a",
    "ai",
    "an",
    "ang",
    "ao",
    "ba",
    "bai",
    "ban",
    "bang",
    "bao",
    "bei",
    "ben",
    "beng",
    "bi",
    "bian",
    "biao",
    "bie",
    "bin",
    "bing",
    "bo",
    "bu",
    "ca",
    "cai",
    "can",
    "cang",
    "cao",
    "ce",
    "ceng",
    "cha",
    "chai",
    "chan",
    "chang",
    "chao",
    "che",
    "chen",
    "cheng",
    "chi",
    "chong",
    "chou",
    "chu",
    "chuai",
    "chuan",
    "chuang",
    "chui",
    "chun",
    "chuo",
    "ci",
    "cong",
    "cou",
    "cu",
    "cuan",
    "cui",
    "cun",
    "cuo",
    "da",
    "dai",
    "dan",
    "dang",
    "dao",
    "de",
    "deng",
    "di",
    "dian",
    "diao",
    "die",
    "ding",
    "diu",
    "dong",
    "dou",
    "du",
    "duan",
    "dui",
    "dun",
    "duo",
    "e",
    "en",
    "er",
    "fa",
    "fan",
    "fang",
    "fei",
    "fen",
    "feng",
    "fou",
    "fu",
    "ga",
    "gai",
    "gan",
    "gang",
    "gao",
    "ge",
    "gen",
    "geng",
    "gong",
    "gou",
    "gu",
    "gua",
    "guai",
    "guan",
    "guang",
    "gui",
    "gun",
    "guo",
    "ha",
    "hai",
    "han",
    "hang",
    "hao",
    "he",
    "hei",
    "hen",
    "heng",
    "hong",
    "hou",
    "hu",
    "hua",
    "huai",
    "huan",
    "huang",
    "hui",
    "hun",
    "huo",
    "ji",
    "jia",
    "jian",
    "jiang",
    "jiao",
    "jie",
    "jin",
    "jing",
    "jiong",
    "jiu",
    "ju",
    "juan",
    "jue",
    "jun",
    "ka",
    "kai",
    "kan",
    "kang",
    "kao",
    "ke",
    "ken",
    "keng",
    "kong",
    "kou",
    "ku",
    "kua",
    "kuai",
    "kuan",
    "kuang",
    "kui",
    "kun",
    "kuo",
    "la",
    "lai",
    "lan",
    "lang",
    "lao",
    "le",
    "lei",
    "leng",
    "li",
    "lia",
    "lian",
    "liang",
    "liao",
    "lie",
    "lin",
    "ling",
    "liu",
    "long",
    "lou",
    "lu",
    "luan",
    "lue",
    "lun",
    "luo",
    "ma",
    "mai",
    "man",
    "mang",
    "mao",
    "me",
    "mei",
    "men",
    "meng",
    "mi",
    "mian",
    "miao",
    "mie",
    "min",
    "ming",
    "miu",
    "mo",
    "mou",
    "mu",
    "na",
    "nai",
    "nan",
    "nang",
    "nao",
    "ne",
    "nei",
    "nen",
    "neng",
    "ni",
    "nian",
    "niang",
    "niao",
    "nie",
    "nin",
    "ning",
    "niu",
    "nong",
    "nu",
    "nuan",
    "nue",
    "nuo",
    "o",
    "ou",
    "pa",
    "pai",
    "pan",
    "pang",
    "pao",
    "pei",
    "pen",
    "peng",
    "pi",
    "pian",
    "piao",
    "pie",
    "pin",
    "ping",
    "po",
    "pou",
    "pu",
    "qi",
    "qia",
    "qian",
    "qiang",
    "qiao",
    "qie",
    "qin",
    "qing",
    "qiong",
    "qiu",
    "qu",
    "quan",
    "que",
    "qun",
    "ran",
    "rang",
    "rao",
    "re",
    "ren",
    "reng",
    "ri",
    "rong",
    "rou",
    "ru",
    "ruan",
    "rui",
    "run",
    "ruo",
    "sa",
    "sai",
    "san",
    "sang",
    "sao",
    "se",
    "sen",
    "seng",
    "sha",
    "shai",
    "shan",
    "shang",
    "shao",
    "she",
    "shen",
    "sheng",
    "shi",
    "shou",
    "shu",
    "shua",
    "shuai",
    "shuan",
    "shuang",
    "shui",
    "shun",
    "shuo",
    "si",
    "song",
    "sou",
    "su",
    "suan",
    "sui",
    "sun",
    "suo",
    "ta",
    "tai",
    "tan",
    "tang",
    "tao",
    "te",
    "teng",
    "ti",
    "tian",
    "tiao",
    "tie",
    "ting",
    "tong",
    "tou",
    "tu",
    "tuan",
    "tui",
    "tun",
    "tuo",
    "wa",
    "wai",
    "wan",
    "wang",
    "wei",
    "wen",
    "weng",
    "wo",
    "wu",
    "xi",
    "xia",
    "xian",
    "xiang",
    "xiao",
    "xie",
    "xin",
    "xing",
    "xiong",
    "xiu",
    "xu",
    "xuan",
    "xue",
    "xun",
    "ya",
    "yan",
    "yang",
    "yao",
    "ye",
    "yi",
    "yin",
    "ying",
    "yo",
    "yong",
    "you",
    "yu",
    "yuan",
    "yue",
    "yun",
    "za",
    "zai",
    "zan",
    "zang",
    "zao",
    "ze",
    "zei",
    "zen",
    "zeng",
    "zha",
    "zhai",
    "zhan",
    "zhang",
    "zhao",
    "zhe",
    "zhen",
    "zheng",
    "zhi",
    "zhong",
    "zhou",
    "zhu",
    "zhua",
    "zhuai",
    "zhuan",
    "zhuang",
    "zhui",
    "zhun",
    "zhuo",
    "zi",
    "zong",
    "zou",
    "zu",
    "zuan",
    "zui",
    "zun",
    "zuo",
    // The rarer syllables.
    "ei",
    "m",
    "n",
    "dia",
    "cen",
    "nou",
    "lv",
    "nv",
    "shei",
    "kei",
    "den",
    "chua",
};

// Readings that differ from ICU's choice: the reading a code is looked up by
// in business names (行 as in 银行, 还 as in 偿还, 地 as in 地址, 调 as in
// 空调), the standard reading of 嗲, and characters that get no reading at
// all ("" = none). 给 and the like get none because their syllable is not in
// the set.
const std::map<char32_t, std::string> kOverrides = {
    {U'行', "hang"}, {U'还', "huan"}, {U'地', "di"}, {U'调', "tiao"}, {U'嗲', "dia"}, {U'佛', ""}, {U'髟', ""},
};

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE, kTrailFirst = 0x40, kTrailLast = 0xFE;

std::string toUtf8(const icu::UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

// "zhǎng" -> "zhang", "lǜ" -> "lv", "lüè" -> "lue"; anything that is not a single run of
// ASCII letters afterwards gives "".
std::string toneless(const icu::UnicodeString& latin, const icu::Normalizer2& nfd)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString d = nfd.normalize(latin, status);
    std::string out;
    for (int32_t i = 0; i < d.length(); ++i) {
        const char16_t c = d[i];
        if (c == 0x0308) { // diaeresis: ü -> v
            if (out.empty() || out.back() != 'u')
                return {};
            out.back() = 'v';
        } else if (u_getCombiningClass(c) != 0) {
            continue; // tone mark
        } else if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            return {};
        }
    }
    // The table spells lüe and nüe with u, as they are commonly typed.
    if (out == "lve" || out == "nve")
        out[1] = 'u';
    return out;
}

} // namespace

int main()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> hanLatin(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    UConverter* gbk = ucnv_open("windows-936", &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "ICU: %s\n", u_errorName(status));
        return 1;
    }

    std::map<std::string, int> numberOf;
    const int syllableCount = static_cast<int>(std::size(kSyllables));
    for (int i = 0; i < syllableCount; ++i)
        numberOf[kSyllables[i]] = i + 1;

    std::vector<std::uint16_t> table;
    std::map<std::string, std::string> unknownSyllables;
    int han = 0, withReading = 0;
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            std::uint16_t number = 0;
            // The symbol rows 0xA1..0xA9 carry no readings.
            if (lead < 0xA1 || lead > 0xA9) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                UChar buf[4];
                status = U_ZERO_ERROR;
                ucnv_reset(gbk);
                const int32_t n = ucnv_toUChars(gbk, buf, 4, bytes, 2, &status);
                UChar32 cp = 0;
                if (U_SUCCESS(status) && n >= 1) {
                    int32_t k = 0;
                    U16_NEXT(buf, k, n, cp);
                    if (k != n)
                        cp = 0;
                }
                UErrorCode scriptStatus = U_ZERO_ERROR;
                if (cp > 0 && uscript_getScript(cp, &scriptStatus) == USCRIPT_HAN && u_hasBinaryProperty(cp, UCHAR_IDEOGRAPHIC)) {
                    ++han;
                    std::string syllable;
                    if (auto it = kOverrides.find(static_cast<char32_t>(cp)); it != kOverrides.end()) {
                        syllable = it->second;
                    } else {
                        icu::UnicodeString s(cp);
                        hanLatin->transliterate(s);
                        syllable = toneless(s, *nfd);
                        if (syllable.empty())
                            std::fprintf(stderr, "no reading: %02X%02X U+%04X %s -> %s\n", lead, trail, static_cast<unsigned>(cp),
                                         toUtf8(icu::UnicodeString(cp)).c_str(), toUtf8(s).c_str());
                    }
                    if (!syllable.empty()) {
                        if (auto it = numberOf.find(syllable); it != numberOf.end())
                            number = static_cast<std::uint16_t>(it->second);
                        else
                            unknownSyllables[syllable] += toUtf8(icu::UnicodeString(cp));
                    }
                    if (number != 0)
                        ++withReading;
                }
            }
            table.push_back(number);
        }
    }
    ucnv_close(gbk);
    for (const auto& [syllable, characters] : unknownSyllables)
        std::fprintf(stderr, "syllable not in the table: %s (%s)\n", syllable.c_str(), characters.c_str());
    std::fprintf(stderr, "%d syllables; %d Han characters, %d with a reading\n", syllableCount, han, withReading);

    std::printf("// Generated by tools/pinyin/GeneratePinyinTable.cpp from ICU %s (Han-Latin).\n"
                "// Do not edit: change the generator and run it again.\n\n"
                "#include \"common/text/PinyinTable.h\"\n\n"
                "namespace ledra::pinyin {\n\n",
                U_ICU_VERSION);
    std::printf("static_assert(kSyllableCount == %d);\n\n", syllableCount);
    std::printf("const char* const kSyllables[kSyllableCount + 1] = {\n    \"\",");
    for (int i = 0; i < syllableCount; ++i)
        std::printf("%s\"%s\",", i % 12 == 11 ? "\n    " : " ", kSyllables[i]);
    std::printf("\n};\n\n");
    std::printf("const std::uint16_t kCharSyllables[kLeadCount * kTrailCount] = {\n");
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i % 191 == 0)
            std::printf("    // lead byte 0x%02X\n", static_cast<unsigned>(kLeadFirst + i / 191));
        const std::size_t column = i % 191;
        std::printf("%s%u,%s", column % 16 == 0 ? "    " : " ", table[i], column % 16 == 15 || column == 190 ? "\n" : "");
    }
    std::printf("};\n\n} // namespace ledra::pinyin\n");
    return 0;
}
