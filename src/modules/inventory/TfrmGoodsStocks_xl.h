#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::inventory {

// The virtual stock table ("虚拟库存表"): one level of the goods tree with
// its book stock, the quantities open on purchase and sales orders and the
// virtual stock they make, in a warehouse or all.
class TfrmGoodsStocks_xl : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmGoodsStocks_xl(client::TdmClient& dm, QWidget* parent = nullptr);

    controls::TLabelBtnEdit* LblKtype = nullptr;
    controls::TGSpeedBtn* tbtReturn = nullptr;

protected:
    void AfterQuery() override;
};

// The window's description (Qt Core: its test reads it without a window).
forms::QueryDescription virtualStockDescription(const QString& operatorId);

// ShowVirtualStock(): opens the window at the top level of all warehouses.
void ShowVirtualStock(client::TdmClient& dm);

} // namespace ledra::inventory
