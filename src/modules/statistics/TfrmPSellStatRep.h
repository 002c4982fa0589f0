#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/statistics/SalesReportOptions.h"

#include <functional>

class QLabel;

namespace ledra::statistics {

// The sales year/month/day report: collections, sales, cost, profit,
// expenses and payments per month of a year, per day of a month or per
// bill of a day.
class TfrmPSellStatRep : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmPSellStatRep(client::TdmClient& dm, QChar type, QWidget* parent = nullptr);

    const SalesReportOptions& options() const { return m_options; }
    // New options (as the options dialog returns them), then the query.
    int SetOptions(const SalesReportOptions& options);
    // 报表选项: the options dialog, on 确定 the new options and the query
    // (false on 取消).
    bool ChangeOptions();
    // The options dialog (AskSaleYMDReportOptions unless a test replaces it).
    std::function<bool(TGetCfgParams&)> AskOptions;

    QLabel* lblDate = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    SalesReportOptions m_options;
};

forms::QueryColumns salesReportColumns(client::TdmClient& dm, QChar type);
// The options the report opens with: the current year, the current
// accounting period, the rows of nothing shown.
SalesReportOptions openingOptions(client::TdmClient& dm, QChar type);
void ShowSaleYMDReport(client::TdmClient& dm, QChar type);

} // namespace ledra::statistics
