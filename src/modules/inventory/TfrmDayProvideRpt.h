#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QLabel;

namespace ledra::inventory {

// The daily supply report ("日平均供应报表"): per goods its stock, the
// quantity issued in a range, the average issued a day and the days the
// stock with the open orders lasts at that rate.
class TfrmDayProvideRpt : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmDayProvideRpt(client::TdmClient& dm, QWidget* parent = nullptr);

    bool AskConditions();
    // 自定义1: the bill types the report counts, then the query again.
    void btnBillFilterClick();

    QLabel* Label1 = nullptr;
    // How the bill types are chosen (replaceable for tests).
    std::function<void()> editBillTypes;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;

private:
    client::TdmClient& m_dm;
};

// The days the available stock (stock + purchase orders − sales orders)
// lasts at the daily issue, as the report shows it; "没出库量无法统计"
// without issues.
QString supportDaysText(double stock, double purchaseOrdered, double salesOrdered, double issued, qint64 days);

// ShowDailySupplyReport(): the window after its conditions.
void ShowDailySupplyReport(client::TdmClient& dm);

} // namespace ledra::inventory
