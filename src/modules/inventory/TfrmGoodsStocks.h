#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::controls {
class TLabelBtnEdit;
}

namespace ledra::inventory {

// The stock balance table ("库存余额表"): one level of the goods tree with
// its book stock in a warehouse (or all) valued at one of eight prices.
class TfrmGoodsStocks : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmGoodsStocks(client::TdmClient& dm, QWidget* parent = nullptr);

    int PriceMode() const { return Conditions.integer(btPriceMode); }
    // The columns and masks of a mode, then the query.
    void SetPriceMode(int mode);
    // The drill-downs of the current row.
    void btnDetailClick();
    void btnStockListClick();
    void btnJobNumberClick();
    void btnBlockClick();

    controls::TLabelBtnEdit* LblKtype = nullptr;
    controls::TGSpeedBtn *tbtReturn = nullptr, *tbJobNumber = nullptr, *tbBolock = nullptr, *tbtPrice = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;
    void showEvent(QShowEvent* e) override;

private:
    void updateJobNumber();

    client::TdmClient& m_dm;
};

// ShowGoodsStocks(): opens the window and lists the top level.
void ShowGoodsStocks(client::TdmClient& dm);

} // namespace ledra::inventory
