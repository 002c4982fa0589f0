#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/statistics/SalesReportOptions.h"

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

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    SalesReportOptions m_options;
};

forms::QueryColumns salesReportColumns(client::TdmClient& dm, QChar type);
void ShowSaleYMDReport(client::TdmClient& dm, QChar type);

} // namespace ledra::statistics
