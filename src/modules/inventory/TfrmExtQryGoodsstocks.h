#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::inventory {

// The off-book stock query ("账外库存查询"): the goods held in the
// consignment stores, outside the warehouses' book stock, for the goods,
// employee, department and warehouse of its condition dialog.
class TfrmExtQryGoodsstocks : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmExtQryGoodsstocks(client::TdmClient& dm, QWidget* parent = nullptr);

    // "查找": the condition dialog, then the query; false when cancelled.
    bool AskConditions();

private:
    client::TdmClient& m_dm;
};

// ShowOffBookStock(): the window after its condition dialog (cancel leaves it empty).
void ShowOffBookStock(client::TdmClient& dm);

} // namespace ledra::inventory
