/*
 * Checks how an operator's flat menu rows become a menu tree and what a click on an entry opens.
 * The rows go into an in-memory dataset. BuildUserMenu links them by parent number, starting from
 * the rows under parent 1000, while MenuClickCaption looks up a single row by its own number.
 */
#include "client/main/UserMenu.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;

namespace {

// child is "0" for an entry without sub-items and another number for a branch; version "m" marks a
// heading, which does not react to a click.
struct Row {
    int parent;
    int number;
    const char16_t* caption;
    const char* child;
    const char* version;
    const char16_t* onClick;
};

ClientDataSet menuRows(std::initializer_list<Row> rows)
{
    // The fields stand in the order in which appendRow gets its values below; a change to one
    // needs the same change to the other.
    DataPacket p({{QStringLiteral("F_idNO"), FieldType::Integer},
                  {QStringLiteral("Fuc_no"), FieldType::Integer},
                  {QStringLiteral("CAPTION"), FieldType::String, 60},
                  {QStringLiteral("child"), FieldType::String, 10},
                  {QStringLiteral("VERSION"), FieldType::String, 10},
                  {QStringLiteral("ONCLICK"), FieldType::String, 60}});
    for (const Row& r : rows)
        p.appendRow({r.parent, r.number, QString::fromUtf16(r.caption), QString::fromLatin1(r.child), QString::fromLatin1(r.version),
                     QString::fromUtf16(r.onClick)});
    ClientDataSet d(QStringLiteral("cdsTempSubMenu"));
    d.open(p);
    return d;
}

QStringList captions(const QList<MenuNode>& nodes)
{
    QStringList out;
    for (const MenuNode& n : nodes)
        out.append(n.caption + (n.visible ? QString() : QStringLiteral("(hidden)")));
    return out;
}

} // namespace

TEST(UserMenu, BuildsTheTreeByTheMenuRules)
{
    const ClientDataSet rows = menuRows({
        {1000, 1, u"基础资料", "2", "e", u""},
        {1000, 2, u"只有分隔线", "1", "e", u""},
        {1000, 3, u"空的分支", "1", "e", u""},
        {1000, 4, u"没有子项", "0", "e", u""},
        {1, 11, u"部    门", "0", "e", u"部    门"},
        {1, 12, u"-", "0", "e", u""},
        {1, 13, u"往来单位", "2", "m", u""},
        {13, 131, u"客    户", "0", "e", u"客    户"},
        {13, 132, u"供 应 商", "0", "e", u"供 应 商"},
        {2, 21, u"-", "0", "e", u""},
        {3, 31, u"分隔线分支", "1", "e", u""},
        {31, 311, u"-", "0", "e", u""},
    });
    const QList<MenuNode> top = BuildUserMenu(rows);
    // Entry 2 holds only a separator, entry 3 reaches one only through 31, and entry 4 has no
    // sub-items. These three stay in the list but hidden.
    EXPECT_EQ(captions(top), (QStringList{"基础资料", "只有分隔线(hidden)", "空的分支(hidden)", "没有子项(hidden)"}));
    const MenuNode& base = top[0];
    ASSERT_EQ(base.children.size(), 3);
    EXPECT_EQ(base.children[0].caption, "部    门   "); // three blanks after every sub-item
    EXPECT_TRUE(base.children[0].clickable);
    EXPECT_TRUE(base.children[1].separator);
    EXPECT_EQ(base.children[1].caption, "-");
    const MenuNode& partners = base.children[2];
    EXPECT_FALSE(partners.clickable);
    ASSERT_EQ(partners.children.size(), 2);
    EXPECT_EQ(partners.children[1].fucNo, 132);
}

TEST(UserMenu, ARowThatLeadsBackUpTheTreeIsNotFollowed)
{
    // Row 1 appears again below its own child 2, so following it would go 1, 2, 1 without end.
    const ClientDataSet rows = menuRows({
        {1000, 1, u"循环", "1", "e", u""},
        {1, 2, u"下一级", "1", "e", u""},
        {2, 1, u"回到上面", "1", "e", u""},
        {2, 3, u"功能", "0", "e", u"功能"},
    });
    const QList<MenuNode> top = BuildUserMenu(rows);
    ASSERT_EQ(top.size(), 1);
    ASSERT_EQ(top[0].children.size(), 1);
    EXPECT_EQ(top[0].children[0].children.size(), 1); // the loop is dropped, the function stays
}

TEST(UserMenu, AClickOpensTheRowsFunctionUnlessItIsAHeading)
{
    const ClientDataSet rows = menuRows({
        {1000, 1, u"系统", "2", "e", u""},
        {1, 11, u"账套选项", "0", "e", u"账套选项"},
        {1, 12, u"标题一", "0", "M", u"不应打开"},
        {1, 13, u"标题二", "0", " m ", u"不应打开"},
    });
    EXPECT_EQ(MenuClickCaption(rows, 11), "账套选项");
    // The VERSION mark counts whatever its case and the blanks around it, so "M" and " m " both
    // suppress the ONCLICK text.
    EXPECT_EQ(MenuClickCaption(rows, 12), "");
    EXPECT_EQ(MenuClickCaption(rows, 13), "");
    EXPECT_EQ(MenuClickCaption(rows, 99), ""); // no longer in the operator's rows
}
