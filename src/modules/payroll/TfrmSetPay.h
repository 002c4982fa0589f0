#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/BasePay.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ledra::payroll {

// The window "基本工资": the employees' basic pay, bank account, pay-stopped
// mark and personnel type (√ in a flag column: pay stopped, production
// staff); closing a changed window asks whether to save. The rules are
// BasePay's.
class TfrmSetPay : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    enum Column { colNo, colCode, colName, colAccount, colPay, colPaid, colType, colCount };

    explicit TfrmSetPay(client::TdmClient& dm, QWidget* parent = nullptr);
    BasePay& basePay() { return m_pay; }
    void fill();

    void Action3Execute(); // 保存
    void Action5Execute(); // 打印
    // Toggles the flag of the current row when the cursor is in a flag column.
    void toggleCurrent();

    QTableWidget* MainGrid = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn3 = nullptr, *BitBtn2 = nullptr, *BitBtn8 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cellEdited(QTableWidgetItem* item);
    void showFlags(int row);
    BasePay m_pay;
    bool m_filling = false;
};

// "ShowBasePay": the window in the program's MDI area.
TfrmSetPay* ShowBasePay(client::TdmClient& dm);

} // namespace ledra::payroll
