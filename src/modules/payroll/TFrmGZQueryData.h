#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PaySheet.h"

class QAction;
class QLabel;
class QToolButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::payroll {

// The read-only window of a month's salary data: kind 1 the pay sheet
// "工资发放表" (by employee, or by department with the drill-down), kind 2
// the pay slips "打印工资条". The rules are PaySheet's. Both grids are list
// grids (a money column kind per item, the grid's own totals row) with the
// filter, locate and column set-up of the employees' grid under "配置" and
// their layouts kept per kind.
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
    controls::TGeneralGrid *MainGrid = nullptr, *MainGrid2 = nullptr;
    QToolButton* btnConfig = nullptr;
    QAction *AcQuery = nullptr, *AcQueryDep = nullptr, *AcPrintpay = nullptr, *AcPrintOnepay = nullptr, *AcExit = nullptr;

protected:
    // The framework keys a grid's layout by the window at its first show; these
    // grids keep theirs under the names of their kind.
    void InitForm() override;

private:
    void setLayoutNames();
    void fill();
    void fillDepartments();
    Kind m_kind;
    PaySheet m_sheet;
};

// "ShowGZQueryData" (kind): the books must be opened; the pay period is
// chosen and the window opens in the program's MDI area.
TFrmGZQueryData* ShowGZQueryData(client::TdmClient& dm, int kind);

} // namespace ledra::payroll
