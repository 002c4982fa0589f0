// The kinds' table, the picker options as the server receives them, the
// list kinds and the path label: the rules that need no server.
#include "modules/basedata/BaseKinds.h"
#include "modules/basedata/BaseList.h"
#include "modules/basedata/BaseListKinds.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::basedata;
using namespace ledra::iface;

TEST(BaseKinds, LettersNameTheirKindsAndAnyOtherLetterNamesTheProducts)
{
    // The table mixes letters with a kind of their own and letters without one: W and 9 both fall
    // back to sbtPType, while lower-case k gives the same kind as K.
    const struct {
        char16_t letter;
        int kind;
    } cases[] = {{u'P', sbtPType},    {u'B', sbtBType},  {u'C', sbtCBType}, {u'S', sbtSBType},  {u'O', sbtOBType}, {u'R', sbtOARBType},
                 {u'X', sbtOAPBType}, {u'F', sbtFBType}, {u'Z', sbtArea},   {u'K', sbtKType},   {u'E', sbtEType},  {u'T', sbtZType},
                 {u'D', sbtDType},    {u'J', sbtJType},  {u'M', sbtMType},  {u'I', sbtVchtype}, {u'Y', sbtOType},  {u'Q', sbtBrand},
                 {u'A', sbtATypeCW},  {u'W', sbtPType},  {u'k', sbtKType},  {u'9', sbtPType}};
    for (const auto& c : cases)
        EXPECT_EQ(kindOfLetter(QChar(c.letter)), c.kind) << char(c.letter);
    // The client's employee kind is an alias that must resolve to sbtEType.
    EXPECT_EQ(effectiveKind(kClientEmployeeKind), sbtEType);
    // A number outside the table yields null, so a caller with an unchecked kind has to test the
    // result before using it.
    EXPECT_EQ(baseKindInfo(24), nullptr);
    ASSERT_NE(baseKindInfo(sbtKType), nullptr);
    // The warehouses' path table is spelled with its trailing blank.
    EXPECT_EQ(QString::fromUtf16(baseKindInfo(sbtKType)->pathTable), u"stion ");
    EXPECT_EQ(baseKindInfo(sbtBrand)->addRight, 1565);
    // Each entry's position must equal its kind; an entry inserted out of order would make a
    // lookup return another kind's data.
    for (int k = 0; k < kBaseKindCount; ++k)
        EXPECT_EQ(baseKindInfo(k)->kind, k);
}

TEST(BaseKinds, OptionsTravelAsFourteenFlagsAndTheCommissionsChooseTheAssistant)
{
    const QVariantList none = selectOptionsArray({});
    ASSERT_EQ(none.size(), 14);
    EXPECT_FALSE(none.contains(true));
    // Flags are positional: these three options must set indexes 0, 6 and 13, the last being the
    // end of the 14-element array.
    const QVariantList some = selectOptionsArray(TBaseSelectOption::bopInsert | TBaseSelectOption::bopMultiSelect
                                                 | TBaseSelectOption::bopZeroGoods);
    QList<int> set;
    for (int i = 0; i < some.size(); ++i)
        if (some[i].toBool())
            set.append(i);
    EXPECT_EQ(set, (QList<int>{0, 6, 13}));

    // Precedence when options are combined: bopCommission beats bopRecommission ("1"), which beats
    // bopSendCommission ("5"). With none of them set, the caller's own value passes through
    // unchanged.
    const struct {
        TBaseSelectOptions options;
        const char* assistant;
    } cases[] = {
        {{}, "given"},
        {TBaseSelectOption::bopCommission, "1"},
        {TBaseSelectOption::bopSendCommission, "4"},
        {TBaseSelectOption::bopRecommission, "5"},
        {TBaseSelectOption::bopSendCommission | TBaseSelectOption::bopRecommission, "5"},
        {TBaseSelectOption::bopCommission | TBaseSelectOption::bopRecommission, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commissionAssistant(c.options, QStringLiteral("given")), QString::fromLatin1(c.assistant));
}

TEST(BaseListKinds, EveryListedKindHasItsOwnFunctionCaptionAndTheTreeColumns)
{
    // The final comparison is order-sensitive, so a kind that is added, dropped, repeated or moved
    // in baseListKinds() fails here.
    const QList<int> listed{0, 1, 3, 4, 9, 10, 11, 13, 14, 15, 18, 19, 21, 22};
    QList<int> found;
    for (const BaseListKind& k : baseListKinds()) {
        found.append(k.kind);
        EXPECT_TRUE(k.fields.contains(u"儿子数;child")) << k.kind;
        EXPECT_TRUE(k.fields.contains(u"ID号;dataid")) << k.kind;
        EXPECT_FALSE(QString::fromUtf16(k.functionCaption).isEmpty()) << k.kind;
        // The name column of an entered class is among the dataset's fields.
        bool named = false;
        // Fields are written as caption;column. Including the semicolon in the prefix makes the
        // whole caption match, not just the start of a longer one.
        for (const QString& f : k.fields)
            named = named || f.startsWith(QString::fromUtf16(k.nameCaption) + u';');
        EXPECT_TRUE(named) << k.kind;
    }
    EXPECT_EQ(found, listed);
    EXPECT_EQ(QString::fromUtf16(baseListKind(sbtPType)->functionCaption), u"商品信息");
    EXPECT_EQ(QString::fromUtf16(baseListKind(sbtDType)->functionCaption), u"部门信息");
    EXPECT_EQ(QString::fromUtf16(baseListKind(sbtATypeCW)->functionCaption), u"会计科目设置");
    // Ids take five characters per level, the root's 00000 included, so 50 means ten levels and 25
    // means five.
    EXPECT_EQ(baseListKind(sbtPType)->maxIdLength, 50);
    EXPECT_EQ(baseListKind(sbtDType)->maxIdLength, 25);
    EXPECT_EQ(baseListKind(2), nullptr);
}

TEST(BaseList, ThePathLabelNamesTheEnteredClassesAsFarAsTheyFit)
{
    // Room is counted in characters here, which keeps the expected texts independent of any font.
    auto fitsIn = [](int length) { return [length](const QString& t) { return t.size() <= length; }; };
    // An empty name is skipped without leaving a double backslash. With room 7, the path through
    // the second name is exactly 7 characters and fits; the third would make it 10, so it is
    // replaced by dots. The dots are not counted against the room, as the result is itself 10
    // long. If not even the first name fits, only the leading backslash and the dots remain.
    const struct {
        QStringList names;
        int room;
        const char16_t* text;
    } cases[] = {
        {{}, 100, u""},
        {{u"食品"_qs}, 100, u"\\食品\\"},
        {{u"食品"_qs, QString(), u"饮料"_qs}, 100, u"\\食品\\饮料\\"},
        {{u"食品"_qs, u"饮料"_qs, u"果汁"_qs}, 7, u"\\食品\\饮料\\..."},
        {{u"很长的名称"_qs}, 3, u"\\..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathLabelText(c.names, fitsIn(c.room)), QString::fromUtf16(c.text)) << c.names.join(u',').toStdString();
}
