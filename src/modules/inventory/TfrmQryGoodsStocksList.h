#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QComboBox;

namespace ledra::inventory {

// The stock status list ("库存状况表"): every goods under a class, flat,
// with its stock in a warehouse at a price mode, and a filter on the rows
// of quantity 0.
class TfrmQryGoodsStocksList : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryGoodsStocksList(client::TdmClient& dm, const QString& classId, const QString& store, int mode, QWidget* parent = nullptr);

    void BtnBolckClick();

    controls::TLabelBtnEdit* LblKtype = nullptr;
    QComboBox* cboFilter = nullptr;
    controls::TGSpeedBtn* tbBolock = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override {}
    void showEvent(QShowEvent* e) override;

private:
    client::TdmClient& m_dm;
};

// ShowGoodsStocksList(class id, warehouse id, price mode).
void ShowGoodsStocksList(client::TdmClient& dm, const QString& classId, const QString& store, int mode);

} // namespace ledra::inventory
