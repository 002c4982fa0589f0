// The sales classification table offscreen against a real server, on both
// engines: a goods class sums what its goods sold, were shipped and
// consigned out, the totals add the three, and every figure holds after the
// grid recalculates; the level below and the list of a class.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/TfrmSalesTendencyAnalysis.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kSoldQty = 312, kSold = 401, kConsignedQty = 332, kConsigned = 419, kTotalQty = 335, kTotal = 422;

class SalesClassWindow : public test::StatisticsTest {};

TEST_P(SalesClassWindow, SoldShippedAndConsignedPerClassAndGoods)
{
    const QString date = QStringLiteral("2039-09-09"), customer = QStringLiteral("0000000001");
    post({11, date, customer, QString(), QString(), 100, 60});
    const qint64 shipped = post({23, date, customer, QString(), QString(), 0});
    sql(QStringLiteral("UPDATE dly SET ccid = '9999900001', qty = 200000000, agitotal = 500000 WHERE dcode = %1").arg(shipped));
    const qint64 consigned = post({25, date, customer, QString(), QString(), 0});
    sql(QStringLiteral("UPDATE dly SET ccid = '9999900002', qty = 300000000, agitotal = 700000 WHERE dcode = %1").arg(consigned));
    statistics::TfrmSalesTendencyAnalysis window(dm(), u'P');
    window.Conditions.set(btDateBegin, date);
    window.Conditions.set(btDateEnd, date);
    window.TakeOtherSide();
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    auto& m = window.GrdMain->Model();
    auto rowOf = [&m](const QString& id) {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return 0;
    };
    const int r = rowOf(QStringLiteral("0000000001"));
    ASSERT_GT(r, 0);
    EXPECT_NEAR(m.GetDataCell(kSoldQty, r).toDouble(), 1, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kSold, r).toDouble(), 100, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kConsignedQty, r).toDouble(), 3, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kConsigned, r).toDouble(), 70, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kTotalQty, r).toDouble(), 6, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kTotal, r).toDouble(), 220, 1e-6);
    // The rows again from the same result: the totals do not grow.
    window.ShowRowsWhere({});
    EXPECT_NEAR(m.GetDataCell(kTotal, r).toDouble(), 220, 1e-6);
    // Into the class: the goods; the list of the class holds it as well.
    window.GrdMain->SetCurrentRow(r);
    ASSERT_TRUE(window.WalkDown());
    const int goods = rowOf(QStringLiteral("000000000100001"));
    ASSERT_GT(goods, 0);
    EXPECT_NEAR(m.GetDataCell(kTotal, goods).toDouble(), 220, 1e-6);
    statistics::TfrmSalesTendencyAnalysisList* list = window.ShowList();
    ASSERT_NE(list, nullptr);
    const auto closeList = qScopeGuard([&] { delete list; });
    const auto& l = list->GrdMain->Model();
    bool seen = false;
    for (int i = 1; i <= l.DataRowCount(); ++i)
        if (l.GetDataCell(kId, i).isEmpty() && l.GetDataCell(kSold, i).toDouble() == 100)
            seen = true;
    EXPECT_TRUE(seen);
    window.CloseOrClimb();
    EXPECT_TRUE(window.Tree().atTop());
}

INSTANTIATE_TEST_SUITE_P(Engines, SalesClassWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
