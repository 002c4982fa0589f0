#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

namespace ledra::inventory {

// The stock count list ("库存盘点"): the counts of one store in a date
// range, the door to the count entry; a count renamed and re-remarked
// through "修改盘点数据" or deleted.
class TfrmCheckGoodsQtyNdx : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmCheckGoodsQtyNdx(client::TdmClient& dm, QWidget* parent = nullptr);

    bool AskConditions();
    // "新增" and "自定义1": the count entry of a new or the current count.
    void btnAddClick();
    void btnEdtDetailClick();
    // "修改": the dialog on the slots (`ask` false: the slots as they are).
    bool btnEdtClick(bool ask = true);
    // "删除" (asks first).
    bool btnDelClick();

    // The count entry as the commands open it (the test's seam).
    std::function<void(int countId, const QString& store, bool printable)> openEntry;

protected:
    void RowDoubleClicked() override;

private:
    // The procedure in mode W or D for the count; text 2105 when it failed.
    bool runChange(const QString& mode, const QString& id);

    client::TdmClient& m_dm;
    controls::TGSpeedBtn* m_print = nullptr;
};

// Begin date, end date and a required store: the conditions of the count
// list and of the store stock change table.
forms::TCondition storeRangeConditions();
forms::QueryDescription stockCountListDescription(client::TdmClient& dm);
// The modify dialog "修改盘点数据" on a copy of the slots; OK copies back.
bool ShowCheckGoodsModify(client::TdmClient& dm, forms::TConditions& conditions);
void OpenCheckGoodsQtyNdx(client::TdmClient& dm);

} // namespace ledra::inventory
