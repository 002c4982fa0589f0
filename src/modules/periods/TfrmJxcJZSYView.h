#pragma once

#include "forms/base/TfrmDialogParent.h"

class QComboBox;
class QPushButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::periods {

// The bill types the cost carry-forward covers, in the list's order.
struct CarriedBillType {
    const char* caption;
    int billstyle;
};
const QList<CarriedBillType>& carriedBillTypes();

// The attachments of the cost carry-forward ("结转成本附件"): the rows of
// one bill type in one trade period that the carry-forward covers.
class TfrmJxcJZSYView : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmJxcJZSYView(client::TdmClient& dm, int period, QWidget* parent = nullptr);

    int period() const { return m_period; }
    int billstyle() const { return m_billstyle; }
    // Reads the rows of the chosen type and period ("Suc_JZSYView").
    void load();
    // The chosen row's bill, read-only (nothing for a row without one).
    void openBill();
    // 打印: the list under the window's caption through the print layer
    // (with a file a PDF into it); false after the layer's message.
    bool print(const QString& outputFile = {});

    QComboBox* lcbVchtype = nullptr;
    QComboBox* lcbPeriod = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    QPushButton *btnView = nullptr, *btnPrint = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

private:
    client::TdmClient& m_dm;
    int m_period;
    int m_billstyle = 11;
};

void ShowCostCarryForwardAttachments(client::TdmClient& dm, int period);

} // namespace ledra::periods
