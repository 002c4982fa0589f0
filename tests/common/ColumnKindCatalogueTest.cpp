/*
 * Checks the catalogue that ties a column kind number to a caption and a default width, and the
 * rules that derive value type, alignment and summing from the number. One test walks the whole
 * catalogue against a list of number ranges and looks each entry up again by number and by
 * caption. The others use case tables that pin chosen entries, caption parsing and the edges of
 * number ranges. A lookup by number gives a null pointer on a miss, while a lookup by caption
 * gives kind 184.
 */
#include "common/grid/ColumnKindCatalogue.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace ledra::grid;

TEST(ColumnKindCatalogue, HoldsExactlyTheListedKindsWithUniqueCaptions)
{
    // The captioned kinds, as ranges.
    const std::pair<int, int> ranges[] = {{1, 14},    {26, 40},   {46, 62},   {76, 84},   {91, 100},  {156, 164},
                                          {171, 183}, {186, 188}, {190, 196}, {221, 239}, {311, 343}, {361, 374},
                                          {385, 387}, {389, 391}, {393, 396}, {401, 430}, {441, 442}};
    QSet<int> expected;
    for (auto [first, last] : ranges)
        for (int k = first; k <= last; ++k)
            expected.insert(k);

    QSet<int> kinds;
    QSet<QString> captions;
    // Starts below the first kind, so the strict comparison also holds for the first entry.
    int previous = -1;
    // The entry must be bound by reference: the last check in the loop compares its address with
    // the pointer from findColumnKind, and a copy would not match.
    for (const ColumnKind& entry : columnKindCatalogue()) {
        EXPECT_GT(entry.kind, previous) << "kinds ascend and are unique";
        previous = entry.kind;
        EXPECT_GE(entry.kind, kFirstKind);
        EXPECT_LE(entry.kind, kLastKind);
        EXPECT_FALSE(entry.caption.isEmpty());
        EXPECT_EQ(entry.caption.trimmed(), entry.caption);
        // KindOfCaption cuts a line at a semicolon, so a caption holding one could not be found
        // again.
        EXPECT_FALSE(entry.caption.contains(u';'));
        kinds.insert(entry.kind);
        captions.insert(entry.caption.toString());
        EXPECT_EQ(KindOfCaption(entry.caption), entry.kind) << entry.kind;
        EXPECT_EQ(findColumnKind(entry.kind), &entry);
    }
    EXPECT_EQ(kinds, expected);
    // 205 is the sum of the range lengths above (14 + 15 + 17 and so on), so a caption shared by
    // two kinds would make the set smaller.
    EXPECT_EQ(captions.size(), 205);
    EXPECT_EQ(findColumnKind(kUnknownCaptionKind), nullptr);
    EXPECT_EQ(findColumnKind(kRowLinkKind), nullptr);
    EXPECT_EQ(findColumnKind(0), nullptr);
}

TEST(ColumnKindCatalogue, TellingEntries)
{
    struct Case {
        int kind;
        const char16_t* caption;
        int width;
    };
    const Case cases[] = {
        {1, u"商品编号", 50},      {2, u"商品全名", 120},  {13, u"商品ID", 0},    {35, u"帐号", 50},     {47, u"仓库全名", 90},
        {55, u"科目全名", 110},    {77, u"儿子数", 50},    {78, u"ID号", 50},     {79, u"基本REC", 50},  {80, u"备注", 150},
        {95, u"记帐人", 50},       {163, u"是否小计", 0},  {164, u"红冲旧行", 0}, {183, u"行号", 40},    {186, u"字符串12", 0},
        {187, u"折扣", 65},        {188, u"税率", 0},      {232, u"BOM编码", 0},  {311, u"数量", 50},    {343, u"受托退货数量", 0},
        {362, u"含税单价", 50},    {374, u"最近进价", 50}, {385, u"金额", 65},    {396, u"折后金额", 0}, {427, u"金额10", 0},
        {430, u"受托退货金额", 0}, {442, u"整数2", 0},
    };
    for (const Case& c : cases) {
        const ColumnKind* entry = findColumnKind(c.kind);
        ASSERT_NE(entry, nullptr) << c.kind;
        EXPECT_EQ(entry->caption, QStringView(c.caption)) << c.kind;
        EXPECT_EQ(entry->width, c.width) << c.kind;
        EXPECT_EQ(defaultKindWidth(c.kind), c.width) << c.kind;
    }
    // 184 lies in the gap between 183 and 186. It has no entry, and a missing entry counts as
    // width 0.
    EXPECT_EQ(defaultKindWidth(184), 0);
}

TEST(ColumnKindCatalogue, KindOfCaptionCutsTrailingBlanksThenTheFlags)
{
    struct Case {
        const char16_t* line;
        CatalogueGrid grid;
        int kind;
    };
    // Blanks are trimmed from the end of the whole line before the flags are cut off. In "数量 ;FIX"
    // the blank stands before the semicolon, survives the trim and spoils the match. Leading
    // blanks and letter case count too. Kinds 163 and 164 are found for List but not for Bill.
    const Case cases[] = {
        {u"数量", CatalogueGrid::List, 311},
        {u"数量;FIX", CatalogueGrid::List, 311},
        {u"数量;本次数量;TOTALCOL#2", CatalogueGrid::List, 311},
        {u"数量   ", CatalogueGrid::List, 311},
        {u"数量 ;FIX", CatalogueGrid::List, 184},
        {u" 数量", CatalogueGrid::List, 184},
        {u"bom编码", CatalogueGrid::List, 184},
        {u"BOM编码", CatalogueGrid::List, 232},
        {u"", CatalogueGrid::List, 184},
        {u"是否小计", CatalogueGrid::List, 163},
        {u"红冲旧行;NO", CatalogueGrid::List, 164},
        {u"是否小计", CatalogueGrid::Bill, 184},
        {u"红冲旧行", CatalogueGrid::Bill, 184},
        {u"是否", CatalogueGrid::Bill, 158},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOfCaption(QStringView(c.line), c.grid), c.kind) << QString::fromUtf16(c.line).toStdString();
}

TEST(ColumnKindCatalogue, ValueTypeAlignmentAndSumming)
{
    using V = TKindValueType;
    using A = TMyAlign;
    struct Case {
        int kind;
        V type;
        A align;
        bool mode0;
        bool mode1;
    };
    // Many rows sit at the edges of number ranges, such as 350 and 351. Kind 350 has no catalogue
    // entry and still gets a type, so an entry is not required. Summing does not follow from the
    // type: 11 and 311 are both quantities, yet of these two just 311 is summed in mode 0.
    const Case cases[] = {
        {1, V::kvtText, A::alLeft, false, false},      {11, V::kvtQuantity, A::alLeft, false, false},
        {81, V::kvtDate, A::alCenter, false, false},   {84, V::kvtDate, A::alCenter, false, false},
        {85, V::kvtText, A::alLeft, false, false},     {156, V::kvtRatio, A::alRight, false, false},
        {158, V::kvtBoolean, A::alLeft, false, false}, {162, V::kvtBoolean, A::alLeft, false, false},
        {163, V::kvtText, A::alLeft, false, false},    {187, V::kvtQuantity, A::alLeft, false, false},
        {188, V::kvtText, A::alLeft, false, false},    {310, V::kvtText, A::alLeft, false, false},
        {311, V::kvtQuantity, A::alLeft, true, false}, {350, V::kvtQuantity, A::alLeft, true, false},
        {351, V::kvtText, A::alLeft, false, false},    {361, V::kvtPrice, A::alRight, false, false},
        {380, V::kvtPrice, A::alRight, false, false},  {381, V::kvtText, A::alLeft, false, false},
        {385, V::kvtAmount, A::alRight, true, true},   {440, V::kvtAmount, A::alRight, true, true},
        {441, V::kvtInteger, A::alLeft, false, false}, {443, V::kvtText, A::alLeft, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindValueType(c.kind), c.type) << c.kind;
        EXPECT_EQ(KindAlignment(c.kind), c.align) << c.kind;
        EXPECT_EQ(IsSummedKind(c.kind, 0, false), c.mode0) << c.kind;
        EXPECT_EQ(IsSummedKind(c.kind, 1, false), c.mode1) << c.kind;
    }
    // In mode 2 the outcome goes with the third argument here, and in mode 3 even an amount kind
    // with that argument set is not summed.
    EXPECT_TRUE(IsSummedKind(311, 2, true));
    EXPECT_FALSE(IsSummedKind(385, 2, false));
    EXPECT_FALSE(IsSummedKind(385, 3, true));
}

TEST(ColumnKindCatalogue, SpecialKindSets)
{
    for (int kind : {98, 190, 196})
        EXPECT_TRUE(IsNoForTextKind(kind)) << kind;
    for (int kind : {97, 189, 197})
        EXPECT_FALSE(IsNoForTextKind(kind)) << kind;
    // The caption does not decide this: 47 ends in 全名 just as 2 and 55 do, yet it is not in the
    // set.
    for (int kind : {2, 27, 49, 55})
        EXPECT_TRUE(IsTreeNameKind(kind)) << kind;
    for (int kind : {1, 29, 47, 58})
        EXPECT_FALSE(IsTreeNameKind(kind)) << kind;
}
