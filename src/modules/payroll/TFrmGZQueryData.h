#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PaySheet.h"

class QAction;
class QLabel;
class QTableWidget;

namespace ledra::payroll {

// The read-only window of a month's salary data: kind 1 the pay sheet
// "工资发放表" (by employee, or by department with the drill-down), kind 2
// the pay slips "打印工资条". The rules are PaySheet's.
class TFrmGZQueryData : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    enum Kind { PaySheetKind = 1, PaySlipsKind = 2 };
    TFrmGZQueryData(client::TdmClient& dm, Kind kind, QWidget* parent = nullptr);
    PaySheet& sheet() { return m_sheet; }

    // Chooses the month of the period and shows it; false when refused.
    bool choose(int period);

    void AcQueryExecute();
    void AcQueryDepExecute();
    void AcPrintpayExecute();
    void AcPrintOnepayExecute();
    void AcExitExecute();
    void MainGrid2DblClick(int row);

    QLabel *Label_Main = nullptr, *Label_Month = nullptr;
    QTableWidget *MainGrid = nullptr, *MainGrid2 = nullptr;
    QAction *AcQuery = nullptr, *AcQueryDep = nullptr, *AcPrintpay = nullptr, *AcPrintOnepay = nullptr, *AcExit = nullptr;

private:
    void fill();
    void fillDepartments();
    Kind m_kind;
    PaySheet m_sheet;
};

// "ShowGZQueryData" (kind): the books must be opened; the pay period is
// chosen and the window opens in the program's MDI area.
TFrmGZQueryData* ShowGZQueryData(client::TdmClient& dm, int kind);

} // namespace ledra::payroll
