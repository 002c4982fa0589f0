#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/InputPay.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ledra::payroll {

// The older salary form "录入工资数据": a row per paid employee with the
// basic pay, the piece-work pay, the enabled items and the four totals, the
// totals row last. The rules are InputPay's.
class TfrmInputPay : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmInputPay(client::TdmClient& dm, const PayMonth& month, QWidget* parent = nullptr);
    InputPay& pay() { return m_pay; }

    void fill();
    void acSaveExecute();
    void btnCalClick();
    void acPrint1Execute();
    void acPrint2Execute();

    QLabel* Label1 = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnPrint = nullptr, *btnSave = nullptr, *btnExit = nullptr, *BitBtn8 = nullptr, *btnTaxRate = nullptr, *btnCal = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *acPrint1 = nullptr, *acPrint2 = nullptr, *acSave = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cellChanged(QTableWidgetItem* cell);
    void setRow(int row, const InputPayRow& values, bool totals);
    // The value index of a grid column, -1 for the fixed and total columns.
    int valueOfColumn(int column) const;
    void print(const QString& templateName);

    InputPay m_pay;
    bool m_filling = false;
};

// "ShowInputPay": the books must be opened, then the pay month is chosen
// and the window opens in the program's MDI area with the month loaded.
TfrmInputPay* ShowInputPay(client::TdmClient& dm);

} // namespace ledra::payroll
