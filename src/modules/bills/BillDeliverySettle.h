#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/bills/BillDocument.h"

class QPushButton;

namespace ledra::controls {
class TGeneralGrid;
}

// The goods lines of one delivery bill that a delivery settlement (24)
// settles now, and the double click on the settled amount of its second
// grid that opens them.
namespace ledra::bills {

// 发货结算明细: the delivery bill's goods lines, ticked by a double click on
// 本次结算 unless another settlement settled them already (已经结算).
class TfrmVchSendJie : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmVchSendJie(client::TdmClient& dm, QWidget* parent = nullptr);

    // Lists the lines of slot 11's delivery bill: choosing ("ALL", the lines
    // of `lines` of that bill ticked) or showing a stored settlement.
    void loadLines(const SideLines& lines);
    int lineCount() const;
    // A double click on 本次结算 of a line: ticks it, unless another
    // settlement settled it, or unticks it.
    void toggle(int row);

    controls::TGeneralGrid* maingrid = nullptr;
    QPushButton *GBitbtn1 = nullptr, *GBitbtn2 = nullptr; // 确定, 取消
};

// Runs the dialog on slots 11 (the delivery bill), 20 ("ALL" or
// "Settled") and 49 (the settlement shown). On 确定 the lines of that
// delivery bill in `lines` (col 1 delivery bill, 2 goods, 3 line id, 4
// amount) are replaced by the ticked ones and `amount` is their sum.
bool SelectSettleDetails(client::TdmClient& dm, forms::TConditions& conditions, SideLines& lines, int flag, double& amount,
                         QWidget* parent = nullptr);

// The double click on 金额2 (419) of a row of a delivery settlement's second
// grid: a delivery price adjustment (52) is settled whole or not at all; any
// other delivery bill opens its goods lines. `select` is the dialog
// (SelectSettleDetails unless a caller puts in its own).
using SettleDetailPicker = std::function<bool(forms::TConditions&, SideLines&, double&)>;
bool settleDeliveryRow(BillDocument& doc, forms::TConditions conditions, int row, const SettleDetailPicker& select);

// 自动分配 of a delivery settlement over the listed bills, in list order: a
// row with a negative open amount in full first (what it gives back is
// allocated too), then each shipment whose open amount `amount` still
// covers, settled whole with every line no other settlement settled (a
// delivery price adjustment by its own line); a shipment the rest does not
// cover stays at 0, as a shipment is settled by its lines. The settled
// lines chosen before are replaced; the amount allocated.
double allocateDeliveries(client::TdmClient& dm, BillDocument& doc, double amount);

} // namespace ledra::bills
