// The report bill-type sets offscreen against a real server holding the
// demonstration business, on both engines: the dialog "单据配置" lists a
// report's bill types with their ticks (the inventory reports without 161,
// 166 and 168), a double click stores the tick at once and another session
// reads it back; the save needs the right of the report's window and
// refuses an unknown report or bill type.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmDayProvideRptSet.h"
#include "receivables/ClerkSession.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class ReportBillTypesDialog : public BillTest {
protected:
    // The set's row of a bill type as the table holds it (-1 none).
    int stored(const QString& set, int billstyle)
    {
        const QVariant v = sqlValue(QStringLiteral("SELECT visible FROM J_billstyle_day WHERE dataid = :p1 AND billstyle = :p2"),
                                    {set, billstyle});
        return v.isValid() && !v.isNull() ? v.toInt() : -1;
    }
    // The grid row showing a bill type's name (-1 none).
    static int gridRowOf(inventory::TfrmDayProvideRptSet& d, int billstyle)
    {
        const int at = d.Types.RowOf(billstyle);
        const auto& m = d.MainGrid->Model();
        for (int r = 1; at >= 0 && r <= m.DataRowCount() + 1; ++r)
            if (m.DataRowOf(r) == at + 1)
                return r;
        return -1;
    }
};

TEST_P(ReportBillTypesDialog, ATickIsStoredAtOnceAndAnotherSessionReadsItBack)
{
    const auto restore = qScopeGuard([&] {
        sql(QStringLiteral(
            "UPDATE J_billstyle_day SET visible = CASE WHEN billstyle IN (11, 45) THEN 1 ELSE 0 END WHERE dataid = '00001'"));
    });
    inventory::TfrmDayProvideRptSet d(dm(), u'M', inventory::report::kDailySupply);
    EXPECT_EQ(d.GetTitle(), u"单据配置");
    // The inventory reports never list 161, 166 and 168; as seeded they count the sales and their returns.
    for (int hidden : {161, 166, 168})
        EXPECT_EQ(d.Types.RowOf(hidden), -1) << hidden;
    ASSERT_GE(d.Types.RowOf(11), 0);
    ASSERT_GE(d.Types.RowOf(9), 0);
    EXPECT_EQ(d.Types.Rows().at(d.Types.RowOf(11)).visible, u"1");
    EXPECT_EQ(d.Types.Rows().at(d.Types.RowOf(45)).visible, u"1");
    EXPECT_EQ(d.Types.Rows().at(d.Types.RowOf(9)).visible, u"0");
    EXPECT_EQ(d.Types.Rows().at(d.Types.RowOf(11)).name, u"销售单");
    // The grid shows the name and the tick.
    const int row11 = gridRowOf(d, 11);
    ASSERT_GT(row11, 0);
    const auto& m = d.MainGrid->Model();
    EXPECT_EQ(m.GetCell(m.KindOfCaption(u"字符串"), row11).trimmed(), u"销售单");

    // Twice on a ticked type: 0 stored, then 1 again.
    d.MainGridDblClick(row11);
    EXPECT_EQ(stored(QStringLiteral("00001"), 11), 0);
    EXPECT_EQ(d.Types.Rows().at(d.Types.RowOf(11)).visible, u"0");
    d.MainGridDblClick(gridRowOf(d, 11));
    EXPECT_EQ(stored(QStringLiteral("00001"), 11), 1);
    // A loss bill ticked here is read back by the next dialog.
    d.MainGridDblClick(gridRowOf(d, 9));
    EXPECT_EQ(stored(QStringLiteral("00001"), 9), 1);
    inventory::ReportBillTypes again(dm(), u'M', inventory::report::kDailySupply);
    again.Load();
    EXPECT_EQ(again.Rows().at(again.RowOf(9)).visible, u"1");
    // Another report's set is its own.
    EXPECT_EQ(stored(QStringLiteral("00002"), 9), 0);

    // Another session: the clerk with the report's right leaves the loss bill out again, which this session reads back.
    auto save = [&](ServerConnection& c, int report, int billstyle, int visible) {
        return test::runProcedure(c, QStringLiteral("Suc_SaveBillStyleDay"),
                                  {{QStringLiteral("@lMode"), report},
                                   {QStringLiteral("@billstyle"), billstyle},
                                   {QStringLiteral("@visible"), visible}});
    };
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    EXPECT_FALSE(save(*clerk, 0, 9, 0).first.isEmpty()) << "refused without the right of 日平均供应报表";
    EXPECT_EQ(stored(QStringLiteral("00001"), 9), 1);
    clerk = test::clerkSession(*demo->client->server, GetParam(), {3155});
    ASSERT_TRUE(clerk);
    EXPECT_FALSE(save(*clerk, 4, 9, 0).first.isEmpty()) << "the receivables' set needs the right of 应收账款查询";
    EXPECT_EQ(save(*clerk, 0, 9, 0), (std::pair<QString, int>{QString(), 0}));
    again.Load();
    EXPECT_EQ(again.Rows().at(again.RowOf(9)).visible, u"0");
    // Refusals: a report without a set (it has no right to be saved under), a bill type that is none; nothing stored.
    EXPECT_FALSE(save(*clerk, 2, 9, 0).first.isEmpty());
    EXPECT_EQ(save(*clerk, 0, 777, 0).second, -2);
    EXPECT_EQ(stored(QStringLiteral("00001"), 777), -1);
}

TEST_P(ReportBillTypesDialog, TheReceivablesSetsListEveryBillTypeAndCountEachAsSeeded)
{
    for (int report : {inventory::report::kEmployeeReceivables, inventory::report::kReceivables, inventory::report::kPayables}) {
        inventory::ReportBillTypes set(dm(), u'E', report);
        set.Load();
        ASSERT_FALSE(set.Rows().isEmpty()) << report;
        EXPECT_GE(set.RowOf(161), 0) << report;
        for (const inventory::ReportBillType& t : set.Rows())
            EXPECT_EQ(t.visible, u"1") << report << " " << t.billstyle;
    }
    // A number without a set lists nothing.
    inventory::ReportBillTypes none(dm(), u'E', 2);
    none.Load();
    EXPECT_TRUE(none.Rows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportBillTypesDialog, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
