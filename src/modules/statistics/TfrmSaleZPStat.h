#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::statistics {

// The sales gift statistics: per goods the quantity and cost of the goods
// given away with the sales of a range, for a customer, store and employee.
class TfrmSaleZPStat : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmSaleZPStat(client::TdmClient& dm, QWidget* parent = nullptr);

    // 查询条件: the conditions asked, then the query (false on a cancel).
    bool ChooseConditions();
    // 明细账: the detail ledger of the current goods' gifts; a class row is
    // refused (message 2101), a row without goods does nothing.
    bool OpenGiftLedger();

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;

private:
    client::TdmClient& m_dm;
};

forms::QueryColumns giftColumns();
TfrmSaleZPStat* ShowGiftStat(client::TdmClient& dm);

} // namespace ledra::statistics
