#pragma once

#include <QtWidgets/QDialog>

class QDateEdit;
class QPushButton;

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// The day-closing window ("出纳轧账"): the closing date and the buttons
// "轧账" and "取消" over closeCashierDay.
class TfrmRPSettle : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRPSettle(forms::DataModuleCalls& dm, QWidget* parent = nullptr);
    void btnSettleClick();

    QDateEdit* dtpSettleDate = nullptr;
    QPushButton* btnSettle = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    forms::DataModuleCalls& m_dm;
};

// The entry of "出纳轧账": refused with server message 2192 while the
// cashier is not started; otherwise the modal window on the log-in date.
void ShowRPSettle(forms::DataModuleCalls& dm, QWidget* parent = nullptr);

} // namespace ledra::cashier
