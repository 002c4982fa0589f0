#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::inventory {

// The stock limits set-up ("库存报警设置"): one level of the goods tree with
// each goods' upper and lower limit in the warehouse of its edit.
class TfrmGoodsWarnsSetup : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmGoodsWarnsSetup(client::TdmClient& dm, const QString& warehouse, QWidget* parent = nullptr);

    // "修改": the current goods' limits through the input dialog; `input`
    // stands in for the dialog (warehouse, goods, lower, upper) -> saved.
    using LimitsInput = std::function<bool(const QString&, const QString&, double, double)>;
    void btnSetupClick(const LimitsInput& input = {});

    controls::TLabelBtnEdit* edtKtype = nullptr;
    controls::TGSpeedBtn* btnReturn = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

// The limits input (title text 1701): one goods' limits in one warehouse,
// saved through "Suc_insertwar".
class TfrmGoodsWarnsInput : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmGoodsWarnsInput(client::TdmClient& dm, const QString& warehouse, const QString& goods, double lower, double upper,
                        QWidget* parent = nullptr);

    // "确定": the limits checked and saved; true when saved (the dialog accepted).
    bool btnOkClick();
    bool Saved() const { return m_saved; }

    QLineEdit* lbeUp = nullptr;
    QLineEdit* lbeDown = nullptr;

private:
    bool m_saved = false;
};

// InputWarnLimits(warehouse, goods, lower, upper): true when saved.
bool InputWarnLimits(client::TdmClient& dm, const QString& warehouse, const QString& goods, double lower, double upper,
                     QWidget* parent = nullptr);
// ShowStockWarnSetup(warehouse): the set-up, modal.
void ShowStockWarnSetup(client::TdmClient& dm, const QString& warehouse);

} // namespace ledra::inventory
