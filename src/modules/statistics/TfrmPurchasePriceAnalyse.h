#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/statistics/PriceChart.h"

class QCheckBox;

class QChart;
class QChartView;
class QLineSeries;

namespace ledra::statistics {

// The purchase price analysis: per supplier of a goods the lowest, average
// and latest purchase price before discount, after discount and with tax;
// 价格走势 opens the price chart (only with the cost right).
class TfrmPurchasePriceAnalyse : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmPurchasePriceAnalyse(client::TdmClient& dm, QWidget* parent = nullptr);

    // The condition dialog; false when cancelled (the old conditions kept).
    bool AskAndQuery();
    // 价格走势: the chart window of these conditions, or the refusal without the cost right.
    class TfrmPurchasePriceAnalyseGraph* OpenGraph();

private:
    client::TdmClient& m_dm;
};

// The purchase price history of the goods as a line chart of the three
// prices, switched with the same rows as a grid.
class TfrmPurchasePriceAnalyseGraph : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmPurchasePriceAnalyseGraph(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);

    // The points drawn, from the grid's data rows.
    const QList<PricePoint>& points() const { return m_points; }
    // 图/表: the grid instead of the chart and back.
    void SwitchView();
    bool chartShown() const;

    QChart* Chart1 = nullptr;
    QChartView* ChartView = nullptr;
    QLineSeries* Winter = nullptr;  // 进价(折前)
    QLineSeries* Summer = nullptr;  // 进价(折后)
    QLineSeries* Series1 = nullptr; // 进价(税后)
    QCheckBox *chkTotal = nullptr, *chkTotal1 = nullptr, *chkTotal2 = nullptr, *chkTotal3 = nullptr;
    controls::TGSpeedBtn* btnCovert = nullptr;
    controls::TGSpeedBtn* btnPrint = nullptr;

protected:
    void AfterQuery() override;

private:
    void FillChart();
    client::TdmClient& m_dm;
    QList<PricePoint> m_points;
};

forms::QueryColumns purchasePriceColumns(client::TdmClient& dm);
void ShowPurchasePriceAnalysis(client::TdmClient& dm);
// A negative answer closes the window (nullptr).
TfrmPurchasePriceAnalyseGraph* ShowPurchasePriceGraph(client::TdmClient& dm, const forms::TConditions& conditions);

} // namespace ledra::statistics
