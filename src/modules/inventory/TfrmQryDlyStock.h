#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

namespace ledra::inventory {

// The warehouse in and out bill statistics ("仓库入库单统计" 46, "仓库出库单统计"
// 47): the posted warehouse bills of a range bill by bill ("V") or their
// quantity per goods ("P"); 调阅单据 opens a row's bill.
class TfrmQryDlyStock : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryDlyStock(client::TdmClient& dm, int billstyle, QWidget* parent = nullptr);

    // The condition dialog, the mode of its choice and the query; false when cancelled.
    bool AskConditions();
    // Mode 0 单据方式 ("V"), 1 商品方式 ("P"): the slots and the columns.
    void SetMode(int mode);
    // 调阅单据: the current row's bill (none on a goods row or the totals row).
    void OpenBill();

    QWidget* ToolButton1 = nullptr;

private:
    client::TdmClient& m_dm;
};

forms::QueryColumns warehouseBillStatColumns(bool byGoods);
forms::TCondition warehouseBillStatConditions();

void ShowWarehouseBillStat(client::TdmClient& dm, int billstyle);

} // namespace ledra::inventory
