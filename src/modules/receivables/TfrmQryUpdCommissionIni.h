#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/receivables/ConsignmentOpening.h"

#include <QtWidgets/QDialog>

#include <functional>

class QLineEdit;

// The opening balances of consignment goods ("委托代销" mode 1, "发出商品"
// mode 4, "受托代销" mode 5): a partner's goods as a goods tree with the
// opening quantity, settlement price and amount and (modes 1, 4) the cost;
// a goods' values are edited in a dialog and saved until the books are
// opened, which the server checks.
namespace ledra::receivables {

class TfrmQryUpdCommissionIni : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryUpdCommissionIni(client::TdmClient& dm, int mode, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    // The partner whose openings are shown (the picker's choice): the list again.
    void SetPartner(const QString& id);
    // The list of the class in btParID for the partner.
    int RunQuery();
    // 修改: the current goods' values through the dialog, checked and saved; true when saved.
    bool EditCurrent();
    // 上一级.
    void LevelUp();

    // The dialog (mode, values in and out): true on 确定. The input dialog unless replaced.
    std::function<bool(int, ConsignmentOpeningValues&)> InputOpening;

    controls::TLabelBtnEdit* lbePartner = nullptr;
    controls::TGSpeedBtn* btnEdit = nullptr;
    controls::TGSpeedBtn* tbtReturn = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    int m_mode;
    bool m_ready = false;
};

// The input dialog "期初数据录入": quantity, settlement price and amount,
// and for modes 1 and 4 cost price and cost, each following the others.
class TfrmQryUpdCommissionIniInput : public QDialog {
    Q_OBJECT
public:
    TfrmQryUpdCommissionIniInput(client::TdmClient& dm, int mode, const ConsignmentOpeningValues& v, QWidget* parent = nullptr);
    // The values of the fields (the quantity to four decimals, the money to two).
    ConsignmentOpeningValues values() const;

    QLineEdit* lbeTotal1 = nullptr; // 期初数量
    QLineEdit* lbeTotal2 = nullptr; // settlement price
    QLineEdit* lbeTotal3 = nullptr; // settlement amount
    QLineEdit* lbeTotal4 = nullptr; // tax rate (hidden)
    QLineEdit* lbeTotal5 = nullptr; // cost price
    QLineEdit* lbeTotal6 = nullptr; // cost amount

private:
    void quantityLeft();
};

bool InputConsignmentOpening(client::TdmClient& dm, int mode, ConsignmentOpeningValues& v, QWidget* parent = nullptr);

// ShowConsignmentOpening(mode): the window of mode 1, 4 or 5.
TfrmQryUpdCommissionIni* ShowConsignmentOpening(client::TdmClient& dm, int mode);

} // namespace ledra::receivables
