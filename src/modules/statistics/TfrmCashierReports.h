#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

namespace ledra::statistics {

// The cashier daily report: per cashier the amount columns the server
// answers (columns made from its fields), the log-in day until dates are
// chosen, for a warehouse group.
class TfrmEmpleeDateCash : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmEmpleeDateCash(client::TdmClient& dm, const QString& group, QWidget* parent = nullptr);
};

// The round-off statistics: the sales bills whose amount was rounded off.
class TfrmSaleZeroStat : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmSaleZeroStat(client::TdmClient& dm, QWidget* parent = nullptr);

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

forms::TCondition roundOffConditions(client::TdmClient& dm);
void ShowCashierDailyReport(client::TdmClient& dm);
void ShowRoundOffStat(client::TdmClient& dm);

} // namespace ledra::statistics
