#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QComboBox;

namespace ledra::statistics {

// The gross margin per sales bill: the posted sales bills of a range with
// amount, stored cost and profit, filtered by employee, customer,
// department, goods, number and bill type; into the bill or its lines.
class TfrmPSaleCosrQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmPSaleCosrQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    // The bill-type box: 0 all, 1 sales 11, 2 returns 45, 3 consignment settlements 26.
    void SetBillTypeItem(int item);
    int billTypeFilter() const { return m_billType; }
    // 成本明细 of the current row (nothing on the totals row or an empty grid).
    void OpenCostDetail();

    QComboBox* lcbVchType = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    int m_billType = 0;
    QString m_goods = QStringLiteral("00000");
};

// The goods lines of one bill: sales price, stored cost price, quantity and profit.
class TfrmPSaleCostDetailQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmPSaleCostDetailQuery(client::TdmClient& dm, const QString& goods, int billType, int dcode, QWidget* parent = nullptr);
};

forms::QueryDescription saleCostDescription(client::TdmClient& dm);
// The conditions of the list (begin, end, employee, customer, department, goods, number).
forms::TCondition saleCostConditions(client::TdmClient& dm);
void ShowSaleCostQuery(client::TdmClient& dm);
TfrmPSaleCostDetailQuery* ShowSaleCostDetail(client::TdmClient& dm, const QString& goods, int billType, int dcode);

} // namespace ledra::statistics
