#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::inventory {

// The stock warning query ("库存报警"): the goods of a warehouse beyond
// their limits, with the shortfall to the lower limit turned into a draft
// purchase bill or order.
class TfrmQrystocksWarn : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQrystocksWarn(client::TdmClient& dm, int mode, QWidget* parent = nullptr);

    // The draft of the rows' draft quantities; `kind` 0 a purchase bill, 1
    // a purchase order, -1 asks. True when a draft was saved.
    bool btnToDraftClick(int kind = -1);
    void btnEdtQtyClick();

    controls::TLabelBtnEdit* edtKtype = nullptr;
    controls::TGSpeedBtn* tbtnToDraft = nullptr;

protected:
    void AfterQuery() override;

private:
    client::TdmClient& m_dm;
};

// ShowStockWarnQuery(mode): asks for a warehouse, then lists its warnings;
// no warehouse picked: no window.
void ShowStockWarnQuery(client::TdmClient& dm, int mode);

} // namespace ledra::inventory
