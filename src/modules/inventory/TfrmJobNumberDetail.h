#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"

class QLineEdit;

namespace ledra::inventory {

// The opening batches of a batch goods in a store ("商品批次详情"): listed
// with quantity, price and amount, added, changed and deleted through
// "Suc_initKC_SP_BH" while the books are not open. Modal.
class TfrmJobNumberDetail : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmJobNumberDetail(client::TdmClient& dm, const QString& store, const QString& goods, bool readOnly, QWidget* parent = nullptr);

    // The procedure in the mode letter: 0 when the list was loaded again.
    int Load(QChar mode);
    void btnAddClick();
    void btnModifyClick();
    void btnDelClick();

    // The batch form as the commands open it (the test's seam): the slots
    // in and out, "M" a change; true on OK.
    std::function<bool(forms::TConditions& values, const QString& mode)> inputBatch;

    controls::TGSpeedBtn *btnAdd = nullptr, *btnModify = nullptr, *btnDel = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override { btnModifyClick(); }

private:
    client::TdmClient& m_dm;
    QChar m_mode = u'R';
    QString m_store, m_goods;
};

// The form of one opening batch ("新增商品批次" / "修改商品批次"): quantity,
// batch, expiry date, price and amount in the slots 33, 96, 41, 34, 30.
class TfrmInputJobNumber : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmInputJobNumber(client::TdmClient& dm, const forms::TConditions& values, bool modify, QWidget* parent = nullptr);

    // "确定": the checks; the values into the slots and the dialog accepted.
    bool btnOKClick();

    QLineEdit *edtQty = nullptr, *edtJobNumber = nullptr, *edtOutFactoryDate = nullptr, *edtPrice = nullptr, *edtTotal = nullptr;

private:
    bool m_loading = true;
};

// ShowJobNumberDetail(store, goods, mode): "R" read-only; true only on OK.
bool ShowJobNumberDetail(client::TdmClient& dm, const QString& store, const QString& goods, const QString& mode);
// InputJobNumber(slots, mode): "M" changes the batch of the slots, else a
// new one; on OK the slots hold the form's values.
bool InputJobNumber(client::TdmClient& dm, forms::TConditions& values, const QString& mode, QWidget* parent = nullptr);

} // namespace ledra::inventory
