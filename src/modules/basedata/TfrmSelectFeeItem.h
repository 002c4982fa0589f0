#pragma once

#include "modules/basedata/FeeItems.h"
#include "modules/basedata/GoodsPickers.h"

#include <functional>

// The fee item picker of the fee allocation bills: the items in a grid,
// 新增, 修改 and 删除 through the fee item procedure, 选中 hands one back.
namespace ledra::basedata {

class TfrmSelectFeeItem : public TfrmRowPicker {
    Q_OBJECT
public:
    TfrmSelectFeeItem(client::TdmClient& dm, int billType, QWidget* parent = nullptr);

    FeeItems& items() { return m_items; }
    // Lists the items into the grid.
    void reload();
    // The current row as an item (id 0 when there is none).
    FeeItem currentItem() const;
    void addClicked();
    void modifyClicked();
    void deleteClicked();

    // The edit dialog on the form's slots 41 code, 42 name, 43 taxable;
    // true after OK. The condition box unless a test puts in its own.
    std::function<bool(forms::TConditions& conditions)> askItem;

    controls::TGBitbtn *btnAdd = nullptr, *btnModify = nullptr, *btnDelete = nullptr;

private:
    FeeItem itemOfSlots() const;
    // The chosen row into slots 41 code, 42 name, 43 taxable (0/1), 44 id.
    void toSlots(const FeeItem& item);

    FeeItems m_items;
};

// Slot 12 may name the fee bill (160 or 165). On true slot 41 holds the
// item's code, 42 its name, 43 1 when it carries tax (else 0), 44 its id.
bool SelectFeeItem(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent = nullptr);

} // namespace ledra::basedata
