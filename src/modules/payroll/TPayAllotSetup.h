#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PayAllotSetup.h"

class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ledra::payroll {

// The window "工资分配设置": the allocation mode and, by employee, the list
// of employees with the account each one's pay cost is allocated to
// (double click or Enter on the account picks it). The rules are
// PayAllotSetup's.
class TPayAllotSetup : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TPayAllotSetup(client::TdmClient& dm, QWidget* parent = nullptr);
    PayAllotSetup& setup() { return m_setup; }
    void fill();
    void pickAccount(int row);
    void btSaveClick();
    void btPrintClick();

    QRadioButton *rb1 = nullptr, *rb2 = nullptr, *rb3 = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btSave = nullptr, *btPrint = nullptr, *btHelp = nullptr, *btExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void chooseMode(const QString& mode);
    bool manualNotice();
    client::TdmClient& m_dm;
    PayAllotSetup m_setup;
    bool m_noticeShown = false;
};

// "ShowPayAllotSetup": the window in the program's MDI area.
TPayAllotSetup* ShowPayAllotSetup(client::TdmClient& dm);

} // namespace ledra::payroll
