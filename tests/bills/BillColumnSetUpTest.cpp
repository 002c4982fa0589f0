// The bill column set-up against a real server on both engines: it opens on
// the sales bill, a double click shows or hides a column with its group and
// only where the column may be set, a rename is stored as the bill's
// caption, and another type of the tree is changed on its own.
#include "BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmVchConfig.h"

#include <QtCore/QScopeGuard>

#include <QtWidgets/QTreeWidget>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class BillColumnSetUp : public BillTest {
protected:
    int row(const TfrmVchConfig& w, int columnNo)
    {
        for (int i = 0; i < w.Columns.size(); ++i)
            if (w.Columns.at(i).columnNo == columnNo)
                return i;
        return -1;
    }
    int stored(const char* column, int billstyle, int columnNo, int grid = 0)
    {
        return sqlValue(QStringLiteral("SELECT %1 FROM J_Dj_col WHERE billstyle = :p1 AND columnno = :p2 AND SJ_dq = :p3")
                            .arg(QLatin1StringView(column)),
                        {billstyle, columnNo, grid})
            .toInt();
    }
};

} // namespace

TEST_P(BillColumnSetUp, SwitchesFollowTheGroupAndTheSetFlagAndRenamesAreStoredPerType)
{
    // The columns changed here are put back as the demonstration set has them.
    QStringList restore;
    {
        db::SqlQuery q(*demo->db,
                       u"SELECT billstyle, SJ_dq, columnno, visible, canset, zu_no, dis_fsname FROM J_Dj_col"
                       " WHERE billstyle IN (11, 34) AND columnno IN (27, 28, 30, 40)"_qs);
        q.exec();
        while (q.next())
            restore.append(u"UPDATE J_Dj_col SET visible = %4, canset = %5, zu_no = '%6', dis_fsname = '%7'"
                           " WHERE billstyle = %1 AND SJ_dq = %2 AND columnno = %3"_qs.arg(q.text(0), q.text(1), q.text(2), q.text(3),
                                                                                           q.text(4), q.text(5), q.text(6)));
    }
    const auto putBack = qScopeGuard([&] {
        for (const QString& statement : restore)
            sql(statement);
    });
    // 备注 (40) and 折扣 (30) of the sales bill in one group; 数量 (27) may not be set.
    sql(u"UPDATE J_Dj_col SET zu_no = '7', canset = 1, visible = 1 WHERE billstyle = 11 AND columnno IN (30, 40)"_qs);
    sql(u"UPDATE J_Dj_col SET canset = 0, visible = 1 WHERE billstyle = 11 AND columnno = 27"_qs);
    sql(u"UPDATE J_Dj_col SET canset = 1, visible = 1, zu_no = '0' WHERE billstyle = 11 AND columnno = 28"_qs);

    TfrmVchConfig w(dm());
    EXPECT_EQ(w.windowTitle(), u"单据格式配置"_qs);
    ASSERT_EQ(w.ShownType(), 11);
    ASSERT_GE(row(w, 40), 0);
    EXPECT_EQ(w.TreeView1->topLevelItemCount(), w.TreeTypes.size());
    EXPECT_FALSE(w.TreeTypes.contains(46)) << "the types left out of the tree";
    EXPECT_TRUE(w.TreeTypes.contains(34));

    w.SwitchColumn(row(w, 40));
    EXPECT_EQ(stored("visible", 11, 40), 0);
    EXPECT_EQ(stored("visible", 11, 30), 0) << "its group goes with it";
    EXPECT_EQ(stored("visible", 11, 28), 1);
    w.SwitchColumn(row(w, 28));
    EXPECT_EQ(stored("visible", 11, 28), 0) << "group 0 alone";
    EXPECT_EQ(stored("visible", 11, 40), 0);
    w.SwitchColumn(row(w, 27));
    EXPECT_EQ(stored("visible", 11, 27), 1) << "a column that may not be set stays";
    w.SwitchColumn(row(w, 40));
    EXPECT_EQ(stored("visible", 11, 40), 1);
    EXPECT_EQ(stored("visible", 11, 30), 1);

    // A rename: empty is refused with its message, a text is stored and shown.
    w.MainGrid->Model().SetCurrentRow(row(w, 40) + 1);
    w.askCaption = [] { return std::optional<QString>(QString()); };
    messages.shown.clear();
    w.RenameColumn();
    EXPECT_TRUE(messages.all().contains(u"单据字段名称不能为空"_qs)) << messages.all().toStdString();
    w.askCaption = [] { return std::optional<QString>(u"附注"_qs); };
    w.RenameColumn();
    EXPECT_EQ(sqlValue(u"SELECT dis_fsname FROM J_Dj_col WHERE billstyle = 11 AND columnno = 40 AND SJ_dq = 0"_qs).toString(), u"附注"_qs);
    EXPECT_EQ(w.Columns.at(row(w, 40)).caption, u"附注"_qs);
    EXPECT_EQ(sqlValue(u"SELECT ZD_mc FROM J_Dj_col WHERE billstyle = 11 AND columnno = 40 AND SJ_dq = 0"_qs).toString(), u"备注"_qs)
        << "the column keeps what it holds";

    // Another type of the tree: its own columns, changed alone.
    const int purchase = int(w.TreeTypes.indexOf(34));
    w.TreeView1->setCurrentItem(w.TreeView1->topLevelItem(purchase));
    ASSERT_EQ(w.ShownType(), 34);
    sql(u"UPDATE J_Dj_col SET canset = 1, visible = 1 WHERE billstyle = 34 AND columnno = 40"_qs);
    w.LoadColumns(34);
    w.SwitchColumn(row(w, 40));
    EXPECT_EQ(stored("visible", 34, 40), 0);
    EXPECT_EQ(stored("visible", 11, 40), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillColumnSetUp, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
