#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QLineEdit;

namespace ledra::inventory {

// The warehouse stock by goods: mode 0 "仓库库存期初" (the opening entry, its
// quantities changeable while warehouse stock is not in use), mode 1
// "仓库库存状况" (the stock now). One level of the goods tree at a time.
class TfrmQryFactGoodsStock : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryFactGoodsStock(client::TdmClient& dm, int mode, QWidget* parent = nullptr);

    int Mode() const { return m_mode; }
    // "修改": the current goods' opening quantity, asked through `ask`
    // (current text -> typed text; invalid: cancelled).
    void btnEditClick();
    std::function<QVariant(const QString& current)> ask;
    // "取账面期初" after its question (`confirm`).
    void btnGetQtyClick();
    std::function<bool(const QString& question)> confirm;
    // The serial numbers and the batch lines of the current goods.
    void btnSerialClick();
    void btnJobNumberClick();
    // "列表": every goods (1) or the current class's (2); 0 cancelled, -1 ask.
    void btnLayClick(int choice = -1);
    void btnDetailClick();
    // "退出": one level up, closing at the top; true when it closed.
    bool btnExitClick();

    controls::TLabelBtnEdit* LblKtype = nullptr;
    controls::TGSpeedBtn *btnEdit = nullptr, *btnGetQty = nullptr, *btnSerial = nullptr, *btnJobNumber = nullptr, *btnlay = nullptr,
                         *btnGetDetial = nullptr;
    // Stand in for the modal companions in tests.
    std::function<bool(const QString& goods, const QString& store, int mode)> openSerials;
    std::function<bool(const QString& goods, const QString& store, const QString& table)> openBatches;

protected:
    void RowDoubleClicked() override;

private:
    bool specificWarehouse() const;
    bool openingsChangeable() const;

    client::TdmClient& m_dm;
    int m_mode;
};

// "仓库库存列表": every goods under a class with its warehouse stock now.
class TfrmQryFactStocksLay : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryFactStocksLay(client::TdmClient& dm, const QString& goodsClass, const QString& store, QWidget* parent = nullptr);

protected:
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

// "商品批次情况表": the batch lines of one goods in one warehouse, of the
// openings ("Qsw_kc") or of the stock now ("sw_kc"). Modal.
class TfrmGoodBatch : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmGoodBatch(client::TdmClient& dm, const QString& goods, const QString& partner, const QString& store, const QString& table,
                  QWidget* parent = nullptr);

    // 新增, 修改 (also the double click) and 删除; the batch line through
    // `input` (batch, quantity, production date; false: cancelled).
    void btnAddClick();
    void btnEditClick();
    void btnDelClick();
    std::function<bool(QString& batch, double& qty, QString& date)> input;
    bool Requery() const { return m_requery; }

    controls::TGSpeedBtn *btnAdd = nullptr, *btnEdit = nullptr, *btnDel = nullptr;

protected:
    void RowDoubleClicked() override { btnEditClick(); }

private:
    bool write(const QString& mode);

    client::TdmClient& m_dm;
    bool m_requery = false;
};

// The batch line input: quantity, batch number and production date.
class TfrmFactGoodsInput1 : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFactGoodsInput1(client::TdmClient& dm, const QString& batch, double qty, const QString& date, QWidget* parent = nullptr);
    // "确定": a quantity below 0 keeps the dialog open (server message 2159).
    bool btnOkClick();

    QLineEdit *lbeQty = nullptr, *lbePH = nullptr, *lbeSCRQ = nullptr;
    QString batch, date;
    double qty = 0;

private:
    client::TdmClient& m_dm;
};

// ShowWarehouseStock(mode): the status and opening window, an MDI child.
void ShowWarehouseStock(client::TdmClient& dm, int mode);
// ShowWarehouseStockList(class, warehouse).
void ShowWarehouseStockList(client::TdmClient& dm, const QString& goodsClass, const QString& store);
// ShowWarehouseBatches: modal; true when the caller should query again.
bool ShowWarehouseBatches(client::TdmClient& dm, const QString& goods, const QString& partner, const QString& store, const QString& table);
// InputBatchQty: modal; true with the values on 确定.
bool InputBatchQty(client::TdmClient& dm, QString& batch, double& qty, QString& date, QWidget* parent = nullptr);

} // namespace ledra::inventory
