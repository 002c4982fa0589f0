#pragma once

#include "modules/basedata/GoodsPickers.h"
#include "modules/bills/BillRecords.h"

// The items a row of a custom bill type (from 1001) picks instead of goods.
namespace ledra::bills {

// One custom bill item: in, the type and its direction letter; out, the
// chosen item (the type 0 and the direction empty then).
struct TCustomBillDetail {
    int BillStyle = 0;
    QString Direct;
    QString ItemCode, ItemName, AcID, AccountName;
};

// 自定义单据选择: the items of one custom bill type not of its direction
// letter; 选中, a double click or Enter takes an item that has an account.
class TfrmSelectCustomVch : public basedata::TfrmRowPicker {
    Q_OBJECT
public:
    TfrmSelectCustomVch(client::TdmClient& dm, int billstyle, const QString& direct, QWidget* parent = nullptr);

    TCustomBillDetail chosen;
};

// True when an item was chosen; `detail` then holds it.
bool SelectCustomBillItem(client::TdmClient& dm, TCustomBillDetail& detail, QWidget* parent = nullptr);

// The header settings of a custom bill type (TCustomBill, BillRecords.h).
TCustomBill loadCustomBill(client::TdmClient& dm, int billstyle);

} // namespace ledra::bills
