#pragma once

#include "forms/base/TfrmQueryParent.h"
#include "modules/basedata/ListWindowTools.h"
#include "modules/basedata/ProductCodeSets.h"

namespace ledra::controls {
class TGeneralGrid;
class TGSpeedBtn;
class TLabelBtnEdit;
} // namespace ledra::controls

// The product code sets window ("商品多套编号"): a partner picked above the
// product tree, its own code of each product, 修改编号 for one product.
namespace ledra::basedata {

class TfrmGetPUserCode : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    explicit TfrmGetPUserCode(client::TdmClient& dm, QWidget* parent = nullptr);

    ProductCodeSets& codeSets() { return m_codeSets; }
    // The current row (an empty id when there is none).
    CodeSetRow currentRow() const;

    controls::TLabelBtnEdit* LblEdtCustomer = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    controls::TGSpeedBtn *btnModify = nullptr, *sbtnPrint = nullptr, *sbtnClose = nullptr;

private:
    int reload();

    ToolPanel m_tools{ToolBar};
    ProductCodeSets m_codeSets;
};

// The code dialog (text 1368): the product, the partner and the old code
// shown, the new code entered; on true slot 36 holds the new code.
bool EditUserCode(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent = nullptr);

TfrmGetPUserCode* OpenGetPUserCode(client::TdmClient& dm);

} // namespace ledra::basedata
