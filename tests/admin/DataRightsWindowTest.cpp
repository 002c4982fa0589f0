// The data-rights window offscreen against a real server on both engines:
// a record granted level by level with the classes on its way, withdrawn
// with them, a whole class granted, rights copied between operators.
#include "AdminWindowTest.h"
#include "modules/admin/TFrmUserRightSetup.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Drives the rights window through its own widgets and checks each step against the grid and
// against the Jb_Rt rows read over the fixture's connection. SetUp lays out a branch, root 00000,
// then 00002, then kClass, then two stores, and adds two operators to receive rights. A test picks
// an operator in the tree, chooses the kind, descends by double clicks and then grants or
// withdraws. The steps build on one another: the level shown and the rights stored by one are the
// starting point of the next.
const QString kClass = QStringLiteral("0000200001");
const QString kStore1 = QStringLiteral("000020000100001");
const QString kStore2 = QStringLiteral("000020000100002");

class DataRightsWindow : public AdminWindowTest {
protected:
    // The base class opens the connection only when there is a client, so without one the run
    // calls below would dereference a null pointer.
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        if (!client)
            return;
        // The root row exists already. Its child count is raised to match the class 00002 inserted
        // under it.
        run(QStringLiteral("UPDATE stion SET child = 1 WHERE dataid = '00000'"));
        // Ids grow by five digits a level: 00002, then 0000200001, then 000020000100001. The child
        // counts match the tree, 1 for 00002, 2 for kClass and 0 for the stores, since a row with
        // no children counts as a record in the list view. The id also goes in as code and name,
        // which lets rowOf find a row by its id.
        for (const auto& [id, pid, child] :
             {std::tuple{QStringLiteral("00002"), QStringLiteral("00000"), 1}, std::tuple{kClass, QStringLiteral("00002"), 2},
              std::tuple{kStore1, kClass, 0}, std::tuple{kStore2, kClass, 0}})
            run(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('%1', '%2', 1, %3, '%1', '%1')")
                    .arg(id, pid)
                    .arg(child));
        // Both an employee row and a B_ZYqx row are needed for an operator. The last three digits
        // serve as code and name, so 0000000007 becomes 007 and 员007.
        for (const char* id : {"0000000007", "0000000008"}) {
            run(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES ('%1', '00000', 1, '%2', '员%2')")
                    .arg(QLatin1StringView(id), QLatin1StringView(id).right(3)));
            run(QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER) VALUES ('%1', 0)").arg(QLatin1StringView(id)));
        }
    }
    // Gives the stored rights of one operator as ids, with a star where Own is 1: a store granted
    // under kClass reads 000020000100001*, while the classes leading to it have no star. Sorting
    // by id puts a class before what lies under it, as its id is the beginning of theirs.
    QStringList rights(const QString& op)
    {
        db::SqlQuery q(*connection, QStringLiteral("SELECT RTID, Own FROM Jb_Rt WHERE zcid = '%1' AND RtType = 'K' ORDER BY RTID").arg(op));
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + (q.value(1).toInt() == 1 ? QStringLiteral("*") : QString());
        return out;
    }
    // Looks in the code column and gives -1 when the code is not at the level shown. Cells without
    // an item are passed over.
    static int rowOf(const QTableWidget* grid, const QString& code)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1) && grid->item(r, 1)->text() == code)
                return r;
        return -1;
    }
    // The code must be on show: for a missing row item() returns null and this would crash, hence
    // the rowOf assertions before many of its uses.
    static QString mark(const QTableWidget* grid, const QString& code) { return grid->item(rowOf(grid, code), 3)->text(); }
};

} // namespace

TEST_P(DataRightsWindow, RecordsAndClassesAreGrantedWithTheClassesOnTheirWay)
{
    admin::TFrmUserRightSetup w(dm());
    QTreeWidgetItem* root = w.operatorTree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2) << "the manager is not listed";
    w.kindBox()->setCurrentIndex(4); // 仓库
    EXPECT_EQ(w.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("仓库编码"));
    // No operator is selected yet, so even the root row must refuse to open.
    w.gridDoubleClick(0);
    EXPECT_EQ(messages.last(), QStringLiteral("请选择职员才能进入下层"));

    w.operatorTree()->setCurrentItem(root->child(0));
    EXPECT_TRUE(w.copyButton()->isEnabled());
    const QString op = w.logic().currentOperator();
    ASSERT_EQ(w.grid()->item(0, 2)->text(), QStringLiteral("仓库")); // the root row first
    w.gridDoubleClick(0);
    // The row is looked up anew at each level, because the double click before it has filled the
    // grid with other rows.
    for (const QString& level : {QStringLiteral("00002"), kClass})
        w.gridDoubleClick(rowOf(w.grid(), level));
    ASSERT_GE(rowOf(w.grid(), kStore1), 0);
    w.gridDoubleClick(rowOf(w.grid(), kStore1));
    // Granting one store writes four rows. Own is set on the store alone; the three classes are
    // there just to make it reachable.
    EXPECT_EQ(rights(op), (QStringList{QStringLiteral("00000"), QStringLiteral("00002"), kClass, kStore1 + u'*'}));
    EXPECT_EQ(mark(w.grid(), kStore1), QStringLiteral("√"));
    EXPECT_EQ(mark(w.grid(), kStore2), QString());

    // The same double click on a marked record takes the right away again.
    w.gridDoubleClick(rowOf(w.grid(), kStore1));
    EXPECT_TRUE(rights(op).isEmpty()) << "the classes that held nothing more went with it";

    w.findChild<QPushButton*>(QStringLiteral("退出"))->click(); // up to the class's level
    ASSERT_GE(rowOf(w.grid(), kClass), 0);
    // The button works on the current row, so the class has to be made current first.
    w.grid()->setCurrentCell(rowOf(w.grid(), kClass), 0);
    w.findChild<QPushButton*>(QStringLiteral("选择类"))->click();
    // A class granted as a whole is stored as one starred row, with no rows for the stores in it.
    EXPECT_EQ(rights(op), (QStringList{QStringLiteral("00000"), QStringLiteral("00002"), kClass + u'*'}));
    EXPECT_EQ(mark(w.grid(), kClass), QStringLiteral("√"));

    const QString other = root->child(1)->data(0, Qt::UserRole).toString();
    // Stands in for the operator chooser and names the source of the copy. The target is the
    // operator selected in the tree, here still the same one, so the copy is refused.
    w.pickOperator = [op] { return op; };
    w.copyButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("对不起，不能自己向自己复制权限"));
    // With the second operator selected, the same source is now somebody else and the copy goes
    // through.
    w.operatorTree()->setCurrentItem(root->child(1));
    w.pickOperator = [op] { return op; };
    w.copyButton()->click();
    EXPECT_EQ(rights(other), rights(op));

    w.operatorTree()->setCurrentItem(root->child(0));
    w.grid()->setCurrentCell(rowOf(w.grid(), kClass), 0);
    w.findChild<QPushButton*>(QStringLiteral("清空"))->click();
    EXPECT_TRUE(rights(op).isEmpty());
    // The copied rights are rows of their own, so clearing the source leaves them in place.
    EXPECT_FALSE(rights(other).isEmpty());
}

// The list view: only with an operator, every record and no class, the
// rights marked, read-only; the class view comes back at the level it left.
TEST_P(DataRightsWindow, TheListViewShowsEveryRecordReadOnly)
{
    admin::TFrmUserRightSetup w(dm());
    w.kindBox()->setCurrentIndex(4); // 仓库
    w.viewBox()->setCurrentIndex(1);
    EXPECT_EQ(messages.last(), QStringLiteral("请选择职员"));
    EXPECT_EQ(w.viewBox()->currentIndex(), 0) << "the view switched back";
    EXPECT_FALSE(w.logic().listView());

    QTreeWidgetItem* root = w.operatorTree()->topLevelItem(0);
    w.operatorTree()->setCurrentItem(root->child(0));
    const QString op = w.logic().currentOperator();
    w.gridDoubleClick(0); // the root row
    for (const QString& level : {QStringLiteral("00002"), kClass})
        w.gridDoubleClick(rowOf(w.grid(), level));
    // One store is granted and the other is not, so the list below has to show both states.
    w.gridDoubleClick(rowOf(w.grid(), kStore2));
    ASSERT_EQ(mark(w.grid(), kStore2), QStringLiteral("√"));

    w.viewBox()->setCurrentIndex(1);
    ASSERT_TRUE(w.logic().listView());
    EXPECT_FALSE(w.listNote()->isHidden());
    for (const admin::RightRecord& r : w.logic().rows())
        EXPECT_TRUE(r.children == 0 && r.id != u"00000") << r.id.toStdString() << " is a class";
    ASSERT_GE(rowOf(w.grid(), kStore1), 0);
    EXPECT_EQ(mark(w.grid(), kStore1), QString());
    EXPECT_EQ(mark(w.grid(), kStore2), QStringLiteral("√"));
    // Taken before the two attempts below: a double click that would grant kStore1 in the class
    // view, and the clear button.
    const QStringList before = rights(op);
    w.gridDoubleClick(rowOf(w.grid(), kStore1));
    w.grid()->setCurrentCell(rowOf(w.grid(), kStore1), 0);
    w.findChild<QPushButton*>(QStringLiteral("清空"))->click();
    EXPECT_EQ(rights(op), before) << "nothing is set in the list";

    w.kindBox()->setCurrentIndex(2); // 商品: still the list, of goods now
    // A negative row means the store is gone from the grid, so the list was filled again for the
    // new kind.
    EXPECT_LT(rowOf(w.grid(), kStore1), 0);
    w.kindBox()->setCurrentIndex(4);
    ASSERT_GE(rowOf(w.grid(), kStore2), 0);
    w.viewBox()->setCurrentIndex(0);
    EXPECT_TRUE(w.listNote()->isHidden());
    EXPECT_EQ(w.logic().level(), QString()) << "a change of kind starts at the root";
    ASSERT_EQ(w.logic().rows().first().id, QStringLiteral("00000"));

    // Goes one level down without changing the kind afterwards, so the return from the list must
    // keep 00002 instead of starting at the root.
    w.gridDoubleClick(0);
    w.gridDoubleClick(rowOf(w.grid(), QStringLiteral("00002")));
    w.viewBox()->setCurrentIndex(1);
    w.viewBox()->setCurrentIndex(0);
    EXPECT_EQ(w.logic().level(), QStringLiteral("00002")) << "the class view comes back where it left";
    EXPECT_GE(rowOf(w.grid(), kClass), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DataRightsWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
