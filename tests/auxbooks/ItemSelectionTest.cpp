// The selection lists of the auxiliary condition dialogs: which items a
// choice adds, the conflicts that stop it, the code page 936 byte limits
// of the list texts and the scheme slots the texts are stored in.
#include "modules/auxbooks/ItemSelection.h"

#include "common/text/Cp936.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::auxbooks;

namespace {

// Departments: 销售部 (with 一组 and 二组, 一组 with 甲班) and 财务部.
const QList<ItemRecord> kDepartments = {
    {1, QStringLiteral("00001"), QStringLiteral("销售部"), false},        {2, QStringLiteral("0000100001"), QStringLiteral("一组"), false},
    {3, QStringLiteral("000010000100001"), QStringLiteral("甲班"), true}, {2, QStringLiteral("0000100002"), QStringLiteral("二组"), true},
    {1, QStringLiteral("00002"), QStringLiteral("财务部"), true},
};

const AuxItemKind& departments()
{
    return *auxItemKind(u'D');
}

QString ids(const ItemSelection& s)
{
    return s.quotedIds().join(u' ');
}

QString tenDigits(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

} // namespace

TEST(ItemSelection, CandidatesAreTheLeavesAndTheItemsOfTheLevelAtOrBelowTheNode)
{
    struct Case {
        const char* node;
        int level;
        const char* expected;
    } cases[] = {
        {"00000", 1, "00001 00002"},
        {"00000", 2, "0000100001 0000100002 00002"},
        {"00000", 3, "000010000100001 0000100002 00002"},
        {"00001", 2, "0000100001 0000100002"},
        {"000010000100001", 2, ""}, // a node below the level adds nothing
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const ItemRecord& r : candidatesUnder(kDepartments, QString::fromLatin1(c.node), c.level))
            got.append(r.id);
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.expected)) << c.node << " at level " << c.level;
    }
}

TEST(ItemSelection, AListedItemOrItsRelativeStopsTheChoiceWithItsMessage)
{
    ItemSelection s(departments());
    // 一组 listed; 销售部 at level 1 is its parent: the 子类 message names 销售部.
    EXPECT_EQ(s.choose(QStringLiteral("0000100001"), candidatesUnder(kDepartments, QStringLiteral("0000100001"), 2)), QString());
    EXPECT_EQ(s.choose(QStringLiteral("00001"), candidatesUnder(kDepartments, QStringLiteral("00001"), 1)),
              QStringLiteral("您已经选择了名称为“销售部”的部门的子类，不能再选择该部门，请重新选择！"));
    // 甲班 lies under the listed 一组: the 父类 message names 甲班.
    EXPECT_EQ(s.choose(QStringLiteral("0000100001"), candidatesUnder(kDepartments, QStringLiteral("0000100001"), 3)),
              QStringLiteral("您已经选择了名称为“甲班”的部门的父类，不能再选择该部门，请重新选择！"));
    EXPECT_EQ(s.choose(QStringLiteral("0000100001"), candidatesUnder(kDepartments, QStringLiteral("0000100001"), 2)),
              QStringLiteral("已经有名称为“一组”的部门被选择，请重新选择！"));
    // The root while the lists hold items.
    EXPECT_EQ(s.choose(kRootId, candidatesUnder(kDepartments, kRootId, 1)), departments().rootMessage);
    // A choice that meets a conflict midway keeps what it appended before it:
    // 二组 is appended, then 一组 (listed) stops it.
    ItemSelection t(departments());
    t.choose(QStringLiteral("00002"), candidatesUnder(kDepartments, QStringLiteral("00002"), 1));
    t.choose(QStringLiteral("0000100001"), candidatesUnder(kDepartments, QStringLiteral("0000100001"), 2));
    QList<ItemRecord> both = {kDepartments[3], kDepartments[1]};
    EXPECT_EQ(t.choose(QStringLiteral("00001"), both), QStringLiteral("已经有名称为“一组”的部门被选择，请重新选择！"));
    EXPECT_EQ(ids(t), QStringLiteral("'00002' '0000100001' '0000100002'"));
    EXPECT_EQ(t.names().join(u' '), QStringLiteral("财务部 一组 二组"));
}

TEST(ItemSelection, RemovingLinesKeepsTheOthersInOrderAndChooseAllStartsEmpty)
{
    ItemSelection s(departments());
    s.chooseAll(candidatesUnder(kDepartments, kRootId, 3));
    ASSERT_EQ(s.names().size(), 3);
    s.chooseAll(candidatesUnder(kDepartments, kRootId, 3));
    EXPECT_EQ(s.names().size(), 3) << ">> clears the lists first";
    s.chooseAll(candidatesUnder(kDepartments, kRootId, 2));
    s.remove({2, 0});
    EXPECT_EQ(ids(s), QStringLiteral("'0000100002'"));
    EXPECT_EQ(s.names(), QStringList{QStringLiteral("二组")});
}

// With ten-digit ids (twelve bytes quoted, a comma between) 315 items fit
// the 4,096 bytes of the id text and 316 do not; the names text holds 2,048
// bytes of code page 936.
TEST(ItemSelection, TheListTextsAreLimitedInCodePage936Bytes)
{
    const AuxItemKind& customers = *auxItemKind(u'C');
    auto listOf = [](int count, const QString& name) {
        QList<ItemRecord> rows;
        for (int i = 1; i <= count; ++i)
            rows.append({1, tenDigits(i), name, true});
        return rows;
    };
    ItemSelection s(customers);
    s.chooseAll(listOf(315, QStringLiteral("C")));
    EXPECT_EQ(cp936::byteLength(s.idsText()), 315 * 13 - 1);
    EXPECT_EQ(s.checkLengths(4096), QString());
    s.chooseAll(listOf(316, QStringLiteral("C")));
    EXPECT_EQ(s.checkLengths(4096), QStringLiteral("您所选择客户过多,请您删除其中一些客户！"));

    // Names: 2,048 bytes pass, 2,049 do not (two-byte names and commas).
    ItemSelection n(customers);
    n.chooseAll(listOf(1, QString(1024, QChar(0x5BA2)))); // 客 x 1024 = 2,048 bytes
    EXPECT_EQ(cp936::byteLength(n.namesText()), 2048);
    EXPECT_EQ(n.checkLengths(4096), QString());
    n.chooseAll(listOf(1, QString(1024, QChar(0x5BA2)) + u'x'));
    EXPECT_EQ(n.checkLengths(4096), customers.tooManyMessage());
}

// A list text longer than 512 bytes goes into consecutive slots of at most
// 512 bytes, each ending on a character boundary, and comes back whole.
TEST(ItemSelection, ListTextsSplitOverSchemeSlotsOnCharacterBoundaries)
{
    ItemSelection s(*auxItemKind(u'C'));
    QList<ItemRecord> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append({1, tenDigits(i), QStringLiteral("客户 %1, 分店").arg(i), true});
    s.chooseAll(rows);
    const QString idText = s.idsText();
    ASSERT_EQ(cp936::byteLength(idText), 60 * 13 - 1);
    QStringList idSlots;
    ASSERT_TRUE(toSlots(idText, 8, idSlots));
    ASSERT_EQ(idSlots.size(), 8);
    EXPECT_EQ(cp936::byteLength(idSlots[0]), 512);
    EXPECT_EQ(cp936::byteLength(idSlots[1]), 60 * 13 - 1 - 512);
    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE(idSlots[i].isEmpty());

    // The names: one ASCII byte first shifts every two-byte character to an
    // odd offset, so the first piece stops at 511 bytes rather than halve one.
    const QString names = u'x' + QString(600, QChar(0x5BA2));
    QStringList nameSlots;
    ASSERT_TRUE(toSlots(names, 4, nameSlots));
    EXPECT_EQ(cp936::byteLength(nameSlots[0]), 511);
    EXPECT_EQ(cp936::byteLength(nameSlots[1]), 512);
    EXPECT_EQ(cp936::byteLength(nameSlots[2]), 1201 - 511 - 512);
    EXPECT_TRUE(nameSlots[3].isEmpty());
    EXPECT_EQ(fromSlots(nameSlots), names);
    // A text whose pieces need more slots than there are is refused, never cut.
    QStringList tooFew;
    EXPECT_FALSE(toSlots(names, 2, tooFew));
    // 2,048 bytes that a two-byte character straddles at a slot's end need
    // a fifth slot: refused rather than stored short.
    QStringList fourSlots;
    EXPECT_FALSE(toSlots(u'x' + QString(1023, QChar(0x5BA2)) + u'x', 4, fourSlots));
    EXPECT_TRUE(toSlots(QString(1024, QChar(0x5BA2)), 4, fourSlots));

    // Read back: both lists as they were, in the same order.
    QStringList nameTextSlots;
    ASSERT_TRUE(toSlots(s.namesText(), 4, nameTextSlots));
    ItemSelection back(*auxItemKind(u'C'));
    back.setTexts(fromSlots(nameTextSlots), fromSlots(idSlots));
    EXPECT_EQ(back.names(), s.names());
    EXPECT_EQ(back.quotedIds(), s.quotedIds());
}
