// The warehouse groups against a real server: an empty set that may be
// skipped, the default group of an empty set, members written when the
// group changes, and the limit of 20 members.
#include "basedata/BaseDataFixture.h"

#include "controls/edits/Buttons.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/TfrmGroup.h"
#include "modules/basedata/WarehouseGroups.h"

#include <QtWidgets/QListWidget>

using namespace ledra;
using namespace ledra::basedata;

namespace {

class Groups : public test::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // 22 warehouses of our own.
        sql(u"DELETE FROM stion WHERE dataid LIKE '0000099%'"_qs);
        for (int i = 1; i <= 22; ++i)
            sql(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('00000990%1', '00000', 1, 'W%1', '分组仓库%1')")
                    .arg(i, 2, 10, QChar(u'0')));
    }
    // The members of a group, as the server lists them.
    QStringList members(WarehouseGroups& g, const QString& id)
    {
        g.setCurrentGroupId(id);
        QStringList checked;
        for (const auto& w : g.warehouses())
            if (w.checked)
                checked.append(w.id);
        return checked;
    }
    int positionOf(const WarehouseGroups& g, const QString& id)
    {
        for (int i = 0; i < g.warehouses().size(); ++i)
            if (g.warehouses()[i].id == id)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(Groups, AnEmptySetIsSkippedWhenAllowedAndElseAnswersItsDefaultGroup)
{
    forms::FrameworkServices services(dm());
    // A set no test writes to.
    {
        QString id = u"x"_qs;
        EXPECT_TRUE(SelectWarehouseGroup(dm(), id, true, u'Z'));
        EXPECT_EQ(id, u"0");
    }
    const struct {
        char16_t set;
        const char* id;
    } cases[] = {{u'A', "-2"}, {u'G', "-1"}, {u'Y', "-3"}};
    for (const auto& c : cases) {
        // The sets the reports use may already have groups of the demo.
        WarehouseGroups probe(services, QChar(c.set), false);
        probe.listGroups();
        if (!probe.groups().isEmpty())
            continue;
        QString id;
        int listed = -1;
        test::whenModal<TfrmGroup>([&](TfrmGroup& d) {
            listed = d.lbGroups->count();
            d.btnChoose->click();
        });
        EXPECT_TRUE(SelectWarehouseGroup(dm(), id, false, QChar(c.set)));
        EXPECT_EQ(listed, 0);
        EXPECT_EQ(id, QString::fromLatin1(c.id));
    }
}

TEST_F(Groups, SwitchingGroupsWritesTheShownGroupsMembersFirst)
{
    forms::FrameworkServices services(dm());
    WarehouseGroups g(services, u'T', false);
    g.listGroups();
    g.listWarehouses();
    ASSERT_TRUE(g.addGroup(u"一组"_qs));
    ASSERT_TRUE(g.addGroup(u"二组"_qs));
    ASSERT_GE(g.groups().size(), 2);
    const QString first = g.groups()[g.groups().size() - 2].id;
    const QString second = g.groups().last().id;

    g.clickGroup(int(g.groups().size()) - 2);
    ASSERT_EQ(g.currentGroupId(), first);
    const QString a = u"0000099001"_qs, b = u"0000099002"_qs;
    ASSERT_TRUE(g.setChecked(positionOf(g, a), true));
    ASSERT_TRUE(g.setChecked(positionOf(g, b), true));
    g.clickGroup(int(g.groups().size()) - 1);
    EXPECT_EQ(g.currentGroupId(), second);
    EXPECT_EQ(g.checkedCount(), 0);

    // Group 1 kept what was checked; taking one out writes it out.
    EXPECT_EQ(members(g, first), (QStringList{a, b}));
    ASSERT_TRUE(g.setChecked(positionOf(g, a), false));
    EXPECT_TRUE(g.choose());
    EXPECT_EQ(members(g, first), QStringList{b});

    // The 21st member is refused and stays out.
    g.setCurrentGroupId(second);
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(g.setChecked(positionOf(g, QStringLiteral("00000990%1").arg(i, 2, 10, QChar(u'0'))), true));
    messages.shown.clear();
    EXPECT_FALSE(g.setChecked(positionOf(g, u"0000099021"_qs), true));
    EXPECT_EQ(messages.last(), u"最多只能选20项,选择无效！");
    EXPECT_EQ(g.checkedCount(), 20);
    EXPECT_TRUE(g.saveMembers());
    EXPECT_EQ(members(g, second).size(), 20);

    // Deleting the shown group shows the first one left.
    g.clickGroup(int(g.groups().size()) - 1);
    const int before = int(g.groups().size());
    EXPECT_TRUE(g.deleteGroup());
    EXPECT_EQ(g.groups().size(), before - 1);
}
