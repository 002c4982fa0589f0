// 选单 of the acceptance and material-issue bills through the task picker
// (TfrmGetProduceTLD) offscreen against a real server on both engines,
// over task rows this test writes: an acceptance takes the ticked tasks in
// list order (not in ticking order), a confirm without a tick keeps the
// picker open, the unit column names the workshop or the processing
// partner, no task is told; a material issue takes the audited material
// list of the current task, and a task without one is told.
#include "BillFixture.h"
#include "BillPickThrough.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmGetProduceTLD.h"

#include <QtWidgets/QPushButton>

using namespace ledra;

namespace {

constexpr int kTicked = 158, kUnitName = 27, kSourceId = 172, kQty = 311;

class BillProductionTask : public test::BillWindowTest {
protected:
    void SetUp() override
    {
        BillWindowTest::SetUp();
        if (IsSkipped())
            return;
        goods = sqlValue(u"SELECT MIN(dataid) FROM gtion WHERE child = 0 AND deled = 0 AND dataid <> '00000'"_qs).toString();
        workshop = sqlValue(u"SELECT MIN(dataid) FROM department WHERE child = 0 AND deled = 0 AND dataid <> '00000'"_qs).toString();
        partner = sqlValue(u"SELECT MIN(dataid) FROM ction WHERE child = 0 AND deled = 0 AND dataid <> '00000'"_qs).toString();
        ASSERT_FALSE(goods.isEmpty() || workshop.isEmpty() || partner.isEmpty());
    }
    void TearDown() override
    {
        for (const char* table : {"SC_TLD_MX", "SC_TLD", "SC_RWD"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
        BillWindowTest::TearDown();
    }
    // A task of the kind (0 production, 1 outsourcing) of `qty` with `accepted` taken; its id.
    int task(int kind, const QString& number, double qty, double accepted, const QString& date)
    {
        sql(QStringLiteral("INSERT INTO SC_RWD (Kind, taskbillno, RWD_RQ, btypeid, scid, TaskQty, Incoming) "
                           "VALUES (%1, '%2', '%3', '%4', '%5', %6, %7)")
                .arg(kind)
                .arg(number, date, kind == 1 ? partner : workshop, goods)
                .arg(qint64(qty * 1e8))
                .arg(qint64(accepted * 1e8)));
        return sqlValue(QStringLiteral("SELECT ID FROM SC_RWD WHERE taskbillno = '%1'").arg(number)).toInt();
    }
    QString goods, workshop, partner;
};

TEST_P(BillProductionTask, AnAcceptanceTakesTheTickedTasksInListOrder)
{
    const int first = task(0, u"RW-1"_qs, 10, 4, u"2026-01-05"_qs);
    const int second = task(0, u"RW-2"_qs, 3, 0, u"2026-01-06"_qs);
    const int third = task(0, u"RW-3"_qs, 5, 0, u"2026-01-07"_qs);
    task(0, u"RW-done"_qs, 2, 2, u"2026-01-04"_qs); // accepted in full: not listed
    task(1, u"WW-1"_qs, 7, 0, u"2026-01-05"_qs);    // an outsourcing task
    open(162);
    ASSERT_TRUE(window->acLoadFromOther->isVisible());
    QStringList listed, units;
    bool keptOpen = false;
    test::whenModal<bills::TfrmGetProduceTLD>([&](bills::TfrmGetProduceTLD& p) {
        auto& g = p.grdList->Model();
        for (int r = 1; r <= p.taskCount(); ++r) {
            listed << g.GetCell(99, r).trimmed();
            units << g.GetCell(kUnitName, r).trimmed();
        }
        keptOpen = !p.choose();
        p.toggle(3);
        p.toggle(1);
        p.btnSelected->click();
    });
    ASSERT_TRUE(window->PickProductionTask()) << messages.all().toStdString();
    EXPECT_TRUE(keptOpen) << "nothing ticked";
    EXPECT_EQ(listed, (QStringList{u"RW-1"_qs, u"RW-2"_qs, u"RW-3"_qs}));
    const QString workshopName = sqlValue(u"SELECT wh_mc FROM department WHERE dataid = :p1"_qs, {workshop}).toString();
    EXPECT_EQ(units, (QStringList{workshopName, workshopName, workshopName}));
    auto& m = main();
    const int key = window->document().formLayout().main.key.idKind;
    EXPECT_EQ(m.GetDataCell(key, 1).trimmed(), goods);
    EXPECT_EQ(m.GetDataCell(kSourceId, 1).trimmed(), QString::number(first));
    EXPECT_DOUBLE_EQ(m.GetDataCell(kQty, 1).toDouble(), 6) << "what is left of the task";
    EXPECT_EQ(m.GetDataCell(kSourceId, 2).trimmed(), QString::number(third));
    EXPECT_DOUBLE_EQ(m.GetDataCell(kQty, 2).toDouble(), 5);
    EXPECT_TRUE(m.GetDataCell(key, 3).trimmed().isEmpty());
    Q_UNUSED(second);

    // An outsourcing acceptance lists the outsourcing tasks with their partner.
    open(163);
    QStringList partners;
    test::whenModal<bills::TfrmGetProduceTLD>([&](bills::TfrmGetProduceTLD& p) {
        for (int r = 1; r <= p.taskCount(); ++r)
            partners << p.grdList->Model().GetCell(kUnitName, r).trimmed();
        p.btnCancel->click();
    });
    EXPECT_FALSE(window->PickProductionTask());
    EXPECT_EQ(partners, QStringList{sqlValue(u"SELECT wh_mc FROM ction WHERE dataid = :p1"_qs, {partner}).toString()});

    // No open task: told, and nothing is taken.
    sql(u"UPDATE SC_RWD SET Closed = 1"_qs);
    messages.shown.clear();
    test::whenModal<bills::TfrmGetProduceTLD>([](bills::TfrmGetProduceTLD& p) { p.btnCancel->click(); });
    EXPECT_FALSE(window->PickProductionTask());
    EXPECT_EQ(messages.all(), u"没有可以选择的委外加工任务单。"_qs);
}

TEST_P(BillProductionTask, AMaterialIssueTakesTheAuditedMaterialListOfTheCurrentTask)
{
    const int without = task(0, u"RW-A"_qs, 10, 0, u"2026-01-05"_qs);
    const int with = task(0, u"RW-B"_qs, 4, 0, u"2026-01-06"_qs);
    Q_UNUSED(without);
    sql(QStringLiteral("INSERT INTO SC_TLD (RWD_ID, Audited) VALUES (%1, 1)").arg(with));
    const int list = sqlValue(u"SELECT ID FROM SC_TLD"_qs).toInt();
    const QString other = sqlValue(u"SELECT MAX(dataid) FROM gtion WHERE child = 0 AND deled = 0"_qs).toString();
    sql(QStringLiteral("INSERT INTO SC_TLD_MX (TLD_ID, scid, Qty) VALUES (%1, '%2', 800000000), (%1, '%3', 250000000)")
            .arg(list)
            .arg(goods, other));
    open(166);
    QString refused;
    test::whenModal<bills::TfrmGetProduceTLD>([&](bills::TfrmGetProduceTLD& p) {
        auto& g = p.grdList->Model();
        g.SetCurrentRow(1);
        messages.shown.clear();
        EXPECT_FALSE(p.choose());
        refused = messages.all();
        g.SetCurrentRow(2);
        p.btnSelected->click();
    });
    ASSERT_TRUE(window->PickProductionTask()) << messages.all().toStdString();
    EXPECT_EQ(refused, u"没有找到与该任务单相关的已审核投料单！"_qs);
    auto& m = main();
    const int key = window->document().formLayout().main.key.idKind;
    EXPECT_EQ(m.GetDataCell(key, 1).trimmed(), goods);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kQty, 1).toDouble(), 8);
    EXPECT_EQ(m.GetDataCell(key, 2).trimmed(), other);
    EXPECT_DOUBLE_EQ(m.GetDataCell(kQty, 2).toDouble(), 2.5);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillProductionTask, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         test::engineName);
