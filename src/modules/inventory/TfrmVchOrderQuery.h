#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

namespace ledra::inventory {

// The order list ("进货订单查询" 'I', "销售订单查询" 'S'): the stored orders of
// the conditions with their state; an order opened, added, changed,
// stopped ("终止执行"), resumed ("恢复执行") or deleted.
class TfrmVchOrderQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmVchOrderQuery(client::TdmClient& dm, QChar side, const forms::TConditions& conditions, QWidget* parent = nullptr);

    // The list again with the slots of the conditions.
    int Load();
    bool AskConditions();
    // Stop or resume the current order (asks first); the list again.
    void btnfinishClick();
    void hfbtnClick();
    // Delete the current order (asks first).
    bool btnDelClick();
    void btnModClick();
    void btnViewClick();
    void btnNewClick();

protected:
    void RowDoubleClicked() override;

private:
    void stopOrResume(bool stop);

    client::TdmClient& m_dm;
    QChar m_side;
    QString m_deliveryDate; // read with the conditions
};

// The condition set of the side: partner, employee, dates, delivery date, state.
forms::TCondition orderQueryConditions(client::TdmClient& dm, QChar side);
// OpenOrderQuery(side): the conditions, then the list.
void OpenOrderQuery(client::TdmClient& dm, QChar side);

} // namespace ledra::inventory
