#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QLabel;

namespace ledra::inventory {

// The quick goods finder ("快速查找商品"): a picked goods' latest purchases
// and its stock, leading on to its record, ledgers and distribution.
class TFrmQrygoodsSearch : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TFrmQrygoodsSearch(client::TdmClient& dm, QWidget* parent = nullptr);

    // The ledger of the goods by its kind letter: 'S' sales, 'I' purchases, 'P' stock.
    void openLedger(QChar letter);

    controls::TLabelBtnEdit* lbtnPtype = nullptr;
    QLabel* LBLqty = nullptr;

protected:
    void AfterQuery() override;

private:
    // A command needs a picked goods: without one, server message 2107.
    bool goodsPicked();

    client::TdmClient& m_dm;
};

// ShowGoodsSearch(): the finder, empty until a goods is picked.
void ShowGoodsSearch(client::TdmClient& dm);

} // namespace ledra::inventory
