#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/statistics/TrendLevels.h"

#include <memory>

namespace ledra::statistics {

// The sales ('S') or purchase ('I') trend: the year by period, a period by
// day, a day by goods row; the rows are read once per query and every
// level is summed from them here; 调单 opens a day row's bill.
class TfrmYearMonthDay : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmYearMonthDay(client::TdmClient& dm, QChar side, QWidget* parent = nullptr);

    QChar level() const { return m_level; }
    // Double click and 调单: into the current row's period or day, or its bill.
    void Open();
    // 上一级.
    void Up();
    // A new query: the rows read again, back at the year.
    int Reload();

    controls::TGSpeedBtn *btnQuery = nullptr, *btnLoadBill = nullptr, *btnReturn = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override { Open(); }

private:
    void Show(QChar level);
    client::TdmClient& m_dm;
    bool m_sales;
    QChar m_level = u'Y';
    int m_period = 0;
    QString m_day;
    bool m_reload = true;
    std::unique_ptr<TrendLevels> m_levels;
};

forms::QueryColumns trendColumns(bool sales, QChar level);
forms::TCondition trendConditions(client::TdmClient& dm, bool sales);
void ShowSaleTrend(client::TdmClient& dm);
void ShowPurchaseTrend(client::TdmClient& dm);

} // namespace ledra::statistics
