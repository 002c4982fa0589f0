// The account list's comma texts: what is quoted, how a text reads back,
// and that names with commas and blanks survive a round trip.
#include "modules/accounts/SubjectList.h"

#include <gtest/gtest.h>

using namespace ledra::accounts;

TEST(SubjectList, CommaTextsQuoteWhatWouldSplitAndReadBackAsTheyWere)
{
    const struct {
        QStringList entries;
        const char16_t* text;
    } cases[] = {
        {{u"1001"_qs, u"1002"_qs}, u"1001,1002"},
        {{u"银行,存款"_qs, u"库存 现金"_qs, u"a\"b"_qs}, u"\"银行,存款\",\"库存 现金\",\"a\"\"b\""},
        {{QString()}, u"\"\""},
        {{}, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toCommaText(c.entries), QString::fromUtf16(c.text));
        EXPECT_EQ(fromCommaText(QString::fromUtf16(c.text)), c.entries) << QString::fromUtf16(c.text).toStdString();
    }
    // Reading skips blanks and control characters before entries and around commas; an unquoted entry ends at a blank.
    EXPECT_EQ(fromCommaText(u"  a ,\tb,  \"c d\"  "_qs), (QStringList{u"a"_qs, u"b"_qs, u"c d"_qs}));
    EXPECT_EQ(fromCommaText(u"a b"_qs), (QStringList{u"a"_qs, u"b"_qs}));
}

TEST(SubjectList, TheThreeListsStayAlignedThroughAddDeleteAndTheirCommaTexts)
{
    TSubjectList list;
    list.Add(u"0000100001"_qs, u"库存现金, 零钱"_qs, 3, u"1001"_qs);
    list.Add(u"0000100002"_qs, u"银行存款"_qs, 4, u"1002"_qs);
    TSubjectList copy;
    copy.SetIdList(list.GetIdList());
    copy.SetNameList(list.GetNameList());
    copy.SetCodeList(list.GetCodeList());
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetName(0), u"库存现金, 零钱"_qs);
    EXPECT_EQ(copy.GetCode(1), u"1002"_qs);
    list.Delete(0);
    EXPECT_EQ(list.GetId(0), u"0000100002"_qs);
    EXPECT_EQ(list.GetTag(0), 4);
    list.Assign(copy);
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.GetNameList(), QString());
}
