#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PayAllot.h"

class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::payroll {

// The window "工资费用分配": the pay month's cost by employee (or by
// account), the credit side, the handler and the voucher date; "凭证"
// writes the accrual voucher. By hand (mode "0") the by-account grid is the
// entry grid: the account picked on its column 1 (double click or Enter),
// the amount typed in column 2. The rules are PayAllot's and the server's.
class TfmPayAllot : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfmPayAllot(client::TdmClient& dm, QWidget* parent = nullptr);
    PayAllot& allot() { return m_allot; }
    void chooseMonth(int year, int month);
    void btnSelectClick();
    void Action1Execute();
    void btTotal1Click();
    void btTotal2Click();
    void btnRePayClick();
    void OpEditButtonClick();
    // The manual mode's account of the grid row, picked with the account picker.
    void AEditButtonClick(int row);

    QLabel* lblYM = nullptr;
    // By employee, by account (by hand the entry grid), by department, the
    // credit side; by department and personnel type and its list by account.
    QTableWidget *MainGrid1 = nullptr, *MainGrid2 = nullptr, *MainGrid3 = nullptr, *MainGrid4 = nullptr;
    QTableWidget *MainGrid5 = nullptr, *maingrid6 = nullptr;
    QLineEdit* OpEdit = nullptr;
    QDateEdit* DatePicker = nullptr;
    QPushButton *btnSelect = nullptr, *btnVch = nullptr, *btnRePay = nullptr, *btTotal1 = nullptr, *btTotal2 = nullptr, *btnHelp = nullptr,
                *btnExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void fillManualGrid();
    void manualAmountEdited(int row, int column);
    client::TdmClient& m_dm;
    PayAllot m_allot;
};

// "ShowPayAllot": the books must be opened; the pay month is chosen and the
// window opens in the program's MDI area.
TfmPayAllot* ShowPayAllot(client::TdmClient& dm);

} // namespace ledra::payroll
