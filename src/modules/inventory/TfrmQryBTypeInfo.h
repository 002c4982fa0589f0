#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QLabel;

namespace ledra::inventory {

// The quick partner finder ("快速查找单位"): one partner's latest posted
// bills and its receivable (a customer) or payable, leading on to its
// record, its ledger and the bills.
class TfrmQryBTypeInfo : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmQryBTypeInfo(client::TdmClient& dm, QWidget* parent = nullptr);

    // The partner into slots 3 and 29 (its customer flag) and the query.
    int ShowPartner(const QString& partnerId);
    bool IsCustomer() const { return Conditions.value(btIsClient).toInt() == 1; }
    void btnDetailClick();
    void btnViewClick();

    controls::TLabelBtnEdit* lbtnBtype = nullptr;
    QLabel* lbArAp = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override { btnViewClick(); }

private:
    client::TdmClient& m_dm;
};

// ShowPartnerSearch(): a partner picked first (cancel closes the window).
void ShowPartnerSearch(client::TdmClient& dm);

} // namespace ledra::inventory
