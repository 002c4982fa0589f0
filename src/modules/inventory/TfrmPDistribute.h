#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::inventory {

// The goods distribution (title text 1196): one goods' quantity and cost
// amount per warehouse; another goods picked in its edit queries again.
class TfrmPDistribute : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    // `mode` "1" the current stock (the stock queries), "0" the opening stock.
    TfrmPDistribute(client::TdmClient& dm, const QString& goods, const QString& mode, QWidget* parent = nullptr);

    controls::TLabelBtnEdit* lbePType = nullptr;
};

// The holders of a goods for a kind of holding ("1" consigned out, "4"
// shipped, "5" consigned in, "K" stock): the partners or warehouses and
// their quantity and amount.
class TfrmQryGoodsInStocks : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryGoodsInStocks(client::TdmClient& dm, const QString& kind, const QString& goods, QWidget* parent = nullptr);
};

// The window's title for a kind of holding.
QString goodsHoldersTitle(const QString& kind);

// ShowGoodsDistribution(goods, warehouse (not used), mode): the goods
// distribution, application-modal.
void ShowGoodsDistribution(client::TdmClient& dm, const QString& goods, const QString& mode);
// ShowGoodsHolders(kind, goods).
void ShowGoodsHolders(client::TdmClient& dm, const QString& kind, const QString& goods);

} // namespace ledra::inventory
