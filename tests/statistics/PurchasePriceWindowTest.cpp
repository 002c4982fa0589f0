// The purchase price analysis and its chart offscreen against a real
// server holding the demonstration business, on both engines: the latest
// price per supplier, one point per purchase on each of the three lines
// (checked against the posted rows), a line hidden by its box, the grid
// switch, a screenshot of the drawn chart in the test's output folder, and
// the refusal without the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmPurchasePriceAnalyse.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

class PurchasePriceWindow : public test::StatisticsTest {};

TEST_P(PurchasePriceWindow, TheChartDrawsOnePointPerPurchaseOnEachLine)
{
    const QString goods =
        sqlValue(QStringLiteral("SELECT MIN(d.scid) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE h.Draft = 2 AND d.billstyle = 34"))
            .toString();
    ASSERT_FALSE(goods.isEmpty());
    // Two more purchases behind the server's back, so that the lines run.
    postPurchase(QStringLiteral("2099-01-10"), QStringLiteral("0000000007"), goods, 10, 12.5, 11.25, 13.16);
    postPurchase(QStringLiteral("2099-02-10"), QStringLiteral("0000000008"), goods, 5, 16, 15, 18.08);
    // The purchases of the goods, in date order: price, discounted price, price with tax.
    QList<std::array<double, 3>> expected;
    db::SqlQuery q(*demo->db,
                   QStringLiteral("SELECT d.price, d.agiprice, d.HS_price FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                  "WHERE h.Draft = 2 AND d.billstyle = 34 AND d.scid = :p1 ORDER BY h.Date, h.PostSeq, d.dj_jlid"));
    q.bind(QStringLiteral("p1"), goods).exec();
    while (q.next())
        expected.append({q.value(0).toLongLong() / 1e8, q.value(1).toLongLong() / 1e8, q.value(2).toLongLong() / 1e8});
    ASSERT_FALSE(expected.isEmpty());

    statistics::TfrmPurchasePriceAnalyse analysis(dm());
    analysis.Conditions.set(btPtype, goods);
    analysis.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    analysis.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(analysis.Query(), 0) << messages.all().toStdString();
    const auto& a = analysis.GrdMain->Model();
    ASSERT_GE(a.DataRowCount(), 1);
    EXPECT_NEAR(a.GetDataCell(364, a.DataRowCount()).toDouble(), expected.last()[0], 1e-6) << "the latest price before discount";

    statistics::TfrmPurchasePriceAnalyseGraph* graph = analysis.OpenGraph();
    ASSERT_NE(graph, nullptr) << messages.all().toStdString();
    const auto closeGraph = qScopeGuard([&] { delete graph; });
    ASSERT_EQ(graph->points().size(), expected.size());
    for (QLineSeries* series : {graph->Winter, graph->Summer, graph->Series1})
        ASSERT_EQ(series->count(), expected.size()) << series->name().toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(graph->Winter->at(i).y(), std::round(expected[i][0] * 100) / 100, 1e-9) << i;
        EXPECT_NEAR(graph->Summer->at(i).y(), std::round(expected[i][1] * 100) / 100, 1e-9) << i;
        EXPECT_NEAR(graph->Series1->at(i).y(), std::round(expected[i][2] * 100) / 100, 1e-9) << i;
    }
    EXPECT_EQ(graph->Winter->name(), QStringLiteral("进价(折前)"));
    EXPECT_EQ(graph->Winter->color(), QColor(Qt::red));
    // The drawn chart, kept for a look; its red line is on the picture.
    graph->resize(900, 600);
    graph->show();
    QCoreApplication::processEvents();
    const QImage picture = graph->ChartView->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(LEDRA_TEST_OUTPUT));
    ASSERT_TRUE(picture.save(
        QStringLiteral(LEDRA_TEST_OUTPUT "/purchase-price-chart-%1.png").arg(QString::fromLatin1(test::engineLabel(GetParam())))));
    const QRect plot = graph->Chart1->plotArea().toRect();
    int red = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 50) << "the red line drawn in the plot";
    // Regression: a "三维显示" box that changed nothing; the chart is flat and offers none.
    for (const QCheckBox* b : graph->findChildren<QCheckBox*>())
        EXPECT_NE(b->text(), dm().GetLibString(1696));
    // Unticking the second box hides the blue line only.
    graph->chkTotal2->setChecked(false);
    EXPECT_TRUE(graph->Winter->isVisible());
    EXPECT_FALSE(graph->Summer->isVisible());
    EXPECT_TRUE(graph->Series1->isVisible());
    // The grid instead of the chart, and back.
    EXPECT_TRUE(graph->chartShown());
    graph->SwitchView();
    EXPECT_FALSE(graph->chartShown());
    EXPECT_FALSE(graph->chkTotal->isEnabled());
    EXPECT_TRUE(graph->btnPrint->isEnabled());
    graph->SwitchView();
    EXPECT_TRUE(graph->chartShown());
}

TEST_P(PurchasePriceWindow, WithoutTheCostRightTheChartIsRefusedAndEveryPriceMasked)
{
    const QString goods =
        sqlValue(QStringLiteral("SELECT MIN(d.scid) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE h.Draft = 2 AND d.billstyle = 34"))
            .toString();
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    statistics::TfrmPurchasePriceAnalyse analysis(dm());
    analysis.Conditions.set(btPtype, goods);
    analysis.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    analysis.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(analysis.Query(), 0) << messages.all().toStdString();
    const auto& a = analysis.GrdMain->Model();
    ASSERT_GE(a.DataRowCount(), 1);
    for (int kind : {368, 369, 364, 370, 371, 366, 372, 373, 365})
        EXPECT_EQ(a.ViewText(1, a.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_EQ(analysis.OpenGraph(), nullptr);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("没有成本查看权限"))) << messages.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchasePriceWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
