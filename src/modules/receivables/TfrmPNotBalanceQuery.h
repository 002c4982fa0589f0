#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QComboBox;

// The unsettled goods ("未结算商品明细"): per goods, what the deliveries of a
// period (goods shipped, or goods consigned out, chosen in the bill-kind
// box) to a partner, by an employee and a department, still hold
// unsettled, at cost and at the settlement price.
namespace ledra::receivables {

class TfrmPNotBalanceQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmPNotBalanceQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    // 0 goods shipped, 1 goods consigned out: the query again at once.
    void SetBillKind(int kind);
    int BillKind() const { return m_billKind; }
    // The conditions again (partner, employee, department, period); false when cancelled.
    bool AskConditions();

    QComboBox* lblBillType = nullptr;

private:
    client::TdmClient& m_dm;
    int m_billKind = 0;
};

// ShowUnsettledGoodsDetail(): the window after its condition dialog.
void ShowUnsettledGoodsDetail(client::TdmClient& dm);

} // namespace ledra::receivables
