/*
 * Keeps the client's look-up tables in fixed arrays and lists and fills them from constant tables
 * and from setters. The text library comes first: FillButtonTypes and FillUITexts copy texts out
 * of it, so both must run again after the library changes. Getters answer a number outside their
 * range with an empty or false value, and setters ignore it, so callers may pass numbers
 * unchecked. Key accounts live in a list that runs parallel to keySubjectNames().
 */
#include "session/ClientTables.h"

namespace ledra::client {
namespace {

// first..last take value, value + 1, ... (step 1) or value each (step 0).
struct Span {
    int first;
    int last;
    int value;
    int step;
};

// Caption text numbers for entries 1 to 135, without a gap. For example, {17, 61, 1040, 1} gives
// entry 20 text 1043.
constexpr Span kButtonTextNumbers[] = {
    {1, 1, 1039, 1},     {2, 2, 1033, 1},     {3, 9, 1025, 1},     {10, 10, 1085, 1},   {11, 11, 1032, 1},   {12, 16, 1034, 1},
    {17, 61, 1040, 1},   {62, 91, 1086, 1},   {92, 92, 1217, 1},   {93, 93, 1232, 1},   {94, 111, 1303, 1},  {112, 112, 2714, 1},
    {113, 113, 1895, 1}, {114, 114, 1896, 1}, {115, 117, 2715, 1}, {118, 118, 2881, 1}, {119, 121, 3195, 1}, {122, 122, 3334, 1},
    {123, 123, 3335, 1}, {124, 124, 3419, 1}, {125, 125, 3418, 1}, {126, 126, 1274, 1}, {127, 127, 1701, 1}, {128, 128, 1014, 1},
    {129, 129, 1868, 1}, {130, 130, 3247, 1}, {131, 131, 3248, 1}, {132, 132, 3245, 1}, {133, 133, 3246, 1}, {134, 134, 3249, 1},
    {135, 135, 1410, 1},
};

// Step 0 repeats one picture: {3, 9, 5, 0} gives entries 3 to 9 picture 5, while {17, 25, 15, 1}
// counts from 15 up to 23. Entries without a picture are listed with -1, because an entry left out
// would keep the default 0, which is a picture number.
constexpr Span kButtonImages[] = {
    {1, 1, 5, 0},    {2, 2, 10, 0},   {3, 9, 5, 0},    {10, 10, 8, 0},  {11, 11, 7, 0},   {12, 12, 8, 0},    {13, 13, 9, 0},
    {14, 14, 11, 0}, {15, 15, 12, 0}, {16, 16, 14, 0}, {17, 25, 15, 1}, {26, 26, 41, 0},  {27, 27, 42, 0},   {28, 28, 43, 0},
    {29, 30, -1, 0}, {31, 31, 44, 0}, {32, 32, -1, 0}, {33, 33, 46, 0}, {34, 43, 47, 1},  {44, 44, 2, 0},    {45, 46, -1, 0},
    {47, 61, 24, 1}, {62, 91, -1, 0}, {92, 92, 39, 0}, {93, 93, 40, 0}, {94, 135, -1, 0}, {136, 136, 63, 0}, {137, 137, 64, 0},
};

// The entry is used as an array index without a check, so it must stay below kButtonTypeCount.
struct Named {
    int entry;
    const char* text;
};

// Entries not listed have an empty letter. Letters repeat (5 and 10 both have "D"), so a letter
// alone does not identify a button.
constexpr Named kButtonLetters[] = {
    {1, "O"},   {2, "P"},   {3, "N"},   {4, "M"},   {5, "D"},   {6, "S"},   {7, "C"},   {8, "F"},   {9, "U"},   {10, "D"},  {11, "S"},
    {12, "V"},  {13, "U"},  {14, "H"},  {15, "E"},  {16, "C"},  {17, "Y"},  {18, "N"},  {19, "A"},  {20, "B"},  {21, "I"},  {22, "R"},
    {23, "C"},  {24, "P"},  {25, "U"},  {28, "V"},  {29, "V"},  {30, "V"},  {31, "S"},  {32, "C"},  {33, "C"},  {47, "P"},  {48, "D"},
    {49, "B"},  {50, "K"},  {51, "E"},  {52, "R"},  {53, "N"},  {54, "F"},  {55, "O"},  {56, "A"},  {92, "R"},  {94, "A"},  {95, "O"},
    {96, "S"},  {97, "T"},  {98, "L"},  {99, "F"},  {100, "P"}, {101, "N"}, {102, "L"}, {103, "S"}, {104, "Q"}, {105, "D"}, {106, "U"},
    {107, "D"}, {108, "A"}, {109, "V"}, {112, "D"}, {113, "P"}, {114, "C"}, {129, "W"}, {135, "B"},
};

// Stored as text for display; nothing here parses it, and the same shortcut may stand at several
// entries (8 and 54 both show "ctrl+f").
constexpr Named kButtonShortcuts[] = {
    {3, "ctrl+n"},      {4, "ctrl+m"},     {5, "ctrl+del"}, {8, "ctrl+f"},  {11, "ctrl+s"},    {14, "F1"},
    {47, "ctrl+g"},     {48, "ctrl+d"},    {49, "ctrl+b"},  {50, "ctrl+k"}, {51, "ctrl+e"},    {52, "ctrl+r"},
    {53, "ctrl+t"},     {54, "ctrl+f"},    {55, "ctrl+o"},  {56, "ctrl+a"}, {99, "ctrl+home"}, {100, "ctrl+pgup"},
    {101, "ctrl+pgdn"}, {102, "ctrl+end"}, {103, "Ctrl+U"}, {110, "F9"},    {129, "ctrl+del"}, {135, "Ctrl+L"},
};

// Entries in the gaps, such as 15 to 25, stay empty. Two entries may share a text: 171 and 191
// both lead to number 1561.
constexpr Span kUITextNumbers[] = {
    {1, 13, 1401, 1},    {14, 14, 1312, 1},   {26, 40, 1416, 1},   {46, 46, 1436, 1},   {47, 47, 1437, 1},   {48, 48, 1446, 1},
    {49, 52, 1438, 1},   {53, 53, 1447, 1},   {54, 54, 1442, 1},   {55, 55, 1443, 1},   {56, 56, 1448, 1},   {57, 57, 1444, 1},
    {58, 58, 1445, 1},   {59, 59, 1449, 1},   {76, 84, 1456, 1},   {91, 100, 1471, 1},  {156, 162, 1546, 1}, {171, 175, 1561, 1},
    {183, 183, 1553, 1}, {187, 187, 1528, 1}, {188, 188, 1537, 1}, {190, 196, 1560, 1}, {221, 239, 1571, 1}, {311, 313, 1491, 1},
    {314, 328, 2900, 1}, {329, 334, 1494, 1}, {335, 343, 2915, 1}, {361, 361, 1511, 1}, {362, 362, 1512, 1}, {363, 363, 1524, 1},
    {364, 374, 1513, 1}, {385, 387, 1525, 1}, {389, 391, 1529, 1}, {393, 396, 1533, 1}, {401, 401, 1532, 1}, {402, 417, 2924, 1},
    {418, 421, 1541, 1}, {422, 427, 1590, 1}, {428, 430, 2940, 1},
};

// Holds plain literals so that the table is a compile-time constant; InitBasicTypeAttrs makes the
// QStrings. Several kinds may use one parameter name (3 to 6 have "@szdcid"), so the name does not
// lead back to a kind.
struct DefaultKind {
    int kind;
    const char16_t* caption;
    const char16_t* paramName;
};

// Captions with their blanks, as condition texts line them up.
constexpr DefaultKind kDefaultKinds[] = {
    {1, u"会计科目 ", u"@szacid"},     {2, u"商    品 ", u"@szscid"},       {3, u"往来单位 ", u"@szdcid"},
    {4, u"供 应 商 ", u"@szdcid"},     {5, u"客    户 ", u"@szdcid"},       {6, u"其他往来单位 ", u"@szdcid"},
    {7, u"内部职员 ", u"@szzcid"},     {8, u"仓    库 ", u"@szccid"},       {9, u"部    门 ", u"@szDdataid"},
    {10, u"版    本 ", u"@Version"},   {11, u"单 据 号 ", u"@dcode"},       {12, u"单据类型 ", u"@billstyle"},
    {13, u"会计期间 ", u"@szPeriod"},  {14, u"开始期间 ", u"@PeriodBegin"}, {15, u"结束期间 ", u"@PeriodEnd"},
    {16, u"日    期 ", u"@Date"},      {17, u"开始日期 ", u"@szBeginDate"}, {18, u"结束日期 ", u"@szEndDate"},
    {19, u"地    区 ", u"@szZDataid"}, {20, u"参数类型 ", u"@cMode"},       {21, u"参数类型 ", u"@lMode"},
    {22, u"操 作 员 ", u"@Oper_ID"},   {23, u"其他仓库 ", u"@szccid2"},     {125, u"品牌 ", u"@szPinPai"},
    {148, u"业务员 ", u"@szClk"},
};

// Calls f(entry, number) for the entries from first to last, both included. {3, 9, 1025, 1} yields
// (3, 1025), (4, 1026) and so on to (9, 1031). The callers index arrays with the entry unchecked,
// so a new span must fit the array it fills.
template <typename F> void forEachSpan(const Span* spans, std::size_t n, F&& f)
{
    for (std::size_t i = 0; i < n; ++i)
        for (int e = spans[i].first; e <= spans[i].last; ++e)
            f(e, spans[i].value + (e - spans[i].first) * spans[i].step);
}

// Getters return these by reference for numbers out of range. They must live as long as the
// program, since a reference to a local object would dangle.
const TldBasicTypeAttr kNoBasicType{};
const TldButtonType kNoButton{};

} // namespace

// The position of a name here is also the index of its account id in m_keySubjects, so both must
// have the same length. The list is built on the first call, and the returned reference stays
// valid afterwards.
const QStringList& keySubjectNames()
{
    static const QStringList names{
        QStringLiteral("Goods_ID"),
        QStringLiteral("CASH_ID"),
        QStringLiteral("CASH_BANK_ID"),
        QStringLiteral("AR_ID"),
        QStringLiteral("AP_ID"),
        QStringLiteral("SALETAX_ID"),
        QStringLiteral("BUYTAX_ID"),
        QStringLiteral("Send_Goods_ID"),
        QStringLiteral("COMMISSION_GOODS_ID"),
        QStringLiteral("RECOMMISSION_GOODS_ID"),
        QStringLiteral("OTHERAR_ID"),
        QStringLiteral("OTHERAP_ID"),
        QStringLiteral("FixInitialValue"),
        QStringLiteral("SALE_INCOME_ID"),
        QStringLiteral("SALE_COST_ID"),
        QStringLiteral("AccruedWages_ID"),
        QStringLiteral("Business_Expense_ID"),
        QStringLiteral("Overhead_Expenses_ID"),
        QStringLiteral("Financial_Expenses_ID"),
        QStringLiteral("OTHER_INCOME_ID"),
        QStringLiteral("WWJG_ID"),
        QStringLiteral("CLCBCY_ID"),
        QStringLiteral("COST_ID"),
        QStringLiteral("ZICHAN_ID"),
        QStringLiteral("FUZHAI_ID"),
        QStringLiteral("QUANYI_ID"),
        QStringLiteral("SHOURU_ID"),
        QStringLiteral("ZHICHU_ID"),
    };
    return names;
}

ClientTables::ClientTables()
{
    // Creates one empty string per key name, so setKeySubject can assign by index without growing
    // the list.
    m_keySubjects = QStringList(keySubjectNames().size());
    InitBasicTypeAttrs();
}

// ---- text library ------------------------------------------------------------------

QString ClientTables::libString(int number) const
{
    // The check must come before the subtraction: a number below 1000 would turn into a huge
    // unsigned index. Within the range, number 1000 is slot 0 and 1039 is slot 39.
    if (number < kFirstLibString || number > kLastLibString)
        return {};
    return m_libStrings[std::size_t(number - kFirstLibString)];
}

void ClientTables::setLibString(int number, const QString& text)
{
    if (number >= kFirstLibString && number <= kLastLibString)
        m_libStrings[std::size_t(number - kFirstLibString)] = text;
}

void ClientTables::clearLibStrings()
{
    // Captions and fixed texts already copied from the library stay as they are until they are
    // filled again.
    m_libStrings.fill(QString());
}

// ---- base kinds ----------------------------------------------------------------------

const TldBasicTypeAttr& ClientTables::basicTypeAttr(int kind) const
{
    // The result refers into the table, so a later setBasicTypeAttr or InitBasicTypeAttrs changes
    // what the caller sees through it.
    return kind >= 0 && kind < kBasicTypeCount ? m_basicTypes[std::size_t(kind)] : kNoBasicType;
}

void ClientTables::setBasicTypeAttr(int kind, const QString& caption, const QString& paramName)
{
    // LoadBasicTypeAttrs passes on the tags of the server's rows as they come, so a kind outside
    // the table has to be dropped here.
    if (kind < 0 || kind >= kBasicTypeCount)
        return;
    m_basicTypes[std::size_t(kind)].Caption = caption;
    m_basicTypes[std::size_t(kind)].ParamName = paramName;
}

void ClientTables::InitBasicTypeAttrs()
{
    // Also drops what the server's rows had set. Kinds without a default, such as 24, end up
    // empty.
    m_basicTypes.fill(TldBasicTypeAttr{});
    for (const DefaultKind& d : kDefaultKinds)
        setBasicTypeAttr(d.kind, QString::fromUtf16(d.caption), QString::fromUtf16(d.paramName));
}

// ---- buttons -------------------------------------------------------------------------

const TldButtonType& ClientTables::buttonType(int entry) const
{
    // Entry 0 is within the range but is not filled, so it reads as a default button.
    return entry >= 0 && entry < kButtonTypeCount ? m_buttons[std::size_t(entry)] : kNoButton;
}

QString ClientTables::buttonCaption(int buttonKind) const
{
    return buttonType(buttonKind).Caption;
}

QString ClientTables::buttonLetter(int buttonKind) const
{
    return buttonType(buttonKind).Letter;
}

// Copies the captions at the time of the call, so the text library must be loaded before. With an
// empty library the entries up to 135 get empty captions, while pictures, letters and shortcuts
// are still set.
void ClientTables::FillButtonTypes()
{
    for (int e = 1; e < kButtonTypeCount; ++e)
        m_buttons[std::size_t(e)] = TldButtonType{};
    forEachSpan(kButtonTextNumbers, std::size(kButtonTextNumbers),
                [&](int e, int textNo) { m_buttons[std::size_t(e)].Caption = libString(textNo); });
    m_buttons[136].Caption = QStringLiteral("导出报表");
    m_buttons[137].Caption = QStringLiteral("上一级");
    forEachSpan(kButtonImages, std::size(kButtonImages), [&](int e, int image) { m_buttons[std::size_t(e)].ImageIndex = image; });
    for (const Named& n : kButtonLetters)
        m_buttons[std::size_t(n.entry)].Letter = QString::fromLatin1(n.text);
    for (const Named& n : kButtonShortcuts)
        m_buttons[std::size_t(n.entry)].Shortcut = QString::fromLatin1(n.text);
}

// ---- fixed texts ---------------------------------------------------------------------

QString ClientTables::uiText(int entry) const
{
    // The array has one slot more than kUITextCount so that the entry number is the index; slot 0
    // is not handed out.
    return entry >= 1 && entry <= kUITextCount ? m_uiTexts[std::size_t(entry)] : QString();
}

void ClientTables::FillUITexts()
{
    // Entries that no span covers would otherwise have no defined reset; clearing makes them empty
    // on each fill.
    m_uiTexts.fill(QString());
    forEachSpan(kUITextNumbers, std::size(kUITextNumbers), [&](int e, int textNo) { m_uiTexts[std::size_t(e)] = libString(textNo); });
}

// ---- bill types, functions, options, key accounts -------------------------------------

QString ClientTables::billStyleName(int billType) const
{
    return billType >= 1 && billType <= kBillStyleCount ? m_billStyles[std::size_t(billType)] : QString();
}

void ClientTables::setBillStyleName(int billType, const QString& name)
{
    if (billType >= 1 && billType <= kBillStyleCount)
        m_billStyles[std::size_t(billType)] = name;
}

TldFunction ClientTables::function(int number) const
{
    // Returns a copy, which stays valid when the list is reset or grows. A number inside the list
    // that had no row gives an entry with Allowed false.
    return number >= 0 && number < m_functions.size() ? m_functions[number] : TldFunction{};
}

void ClientTables::resetFunctionList(int length)
{
    // Builds a fresh list, so earlier entries are gone even if the length is the same. A negative
    // length gives an empty list, and the upper limit has one slot extra so that number
    // kMaxFunctionNumber itself fits.
    m_functions = QList<TldFunction>(std::clamp(length, 0, kMaxFunctionNumber + 1));
}

void ClientTables::setFunction(const TldFunction& f)
{
    // The number becomes the list's size below, so an unchecked large one would claim memory
    // without limit.
    if (f.FucNo < 0 || f.FucNo > kMaxFunctionNumber)
        return;
    // With 10 entries, function 12 grows the list to 13; the slots 10 and 11 in between hold
    // default entries that allow nothing.
    if (f.FucNo >= m_functions.size())
        m_functions.resize(f.FucNo + 1);
    m_functions[f.FucNo] = f;
}

bool ClientTables::sysOption(int number) const
{
    // The range test must stand first, since && then keeps a bad number from reaching the array.
    return number >= 1 && number <= kSysOptionCount && m_options[std::size_t(number)];
}

void ClientTables::setSysOption(int number, bool on)
{
    if (number >= 1 && number <= kSysOptionCount)
        m_options[std::size_t(number)] = on;
}

QString ClientTables::keySubject(QStringView keyName) const
{
    // The match is case-sensitive: "Goods_ID" is found, "GOODS_ID" is not and reads as empty.
    const qsizetype i = keySubjectNames().indexOf(keyName.toString());
    return i >= 0 ? m_keySubjects.value(i) : QString();
}

void ClientTables::setKeySubject(QStringView keyName, const QString& accountId)
{
    const qsizetype i = keySubjectNames().indexOf(keyName.toString());
    // An unknown key name gives index -1 and is ignored.
    if (i >= 0)
        m_keySubjects[i] = accountId;
}

} // namespace ledra::client
