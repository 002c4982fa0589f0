#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::statistics {

// The sales discount statistics: per goods the sales before and after
// discount, the discount, tax, cost, profit and their shares.
class TfrmGoodAgioTotal : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmGoodAgioTotal(client::TdmClient& dm, QWidget* parent = nullptr);

    // 查询条件: the conditions asked, then the query (false on a cancel).
    bool ChooseConditions();

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;

private:
    client::TdmClient& m_dm;
};

forms::QueryColumns discountColumns(client::TdmClient& dm);
TfrmGoodAgioTotal* ShowDiscountStat(client::TdmClient& dm);

} // namespace ledra::statistics
