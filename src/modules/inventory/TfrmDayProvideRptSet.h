#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/inventory/ReportBillTypes.h"

class QPushButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::inventory {

// "单据配置": the bill types of one report with a tick per type; a double
// click turns the tick and stores it at once (ReportBillTypes).
class TfrmDayProvideRptSet : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmDayProvideRptSet(client::TdmClient& dm, QChar letter, int report, QWidget* parent = nullptr);

    // The double click on a grid row (1-based as the grid counts).
    void MainGridDblClick(int gridRow);

    ReportBillTypes Types;
    controls::TGeneralGrid* MainGrid = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void showRows();
};

// ShowReportBillTypes(letter, report): the modal dialog; returns on 确定 (or
// when closed). The caller queries again afterwards.
void ShowReportBillTypes(client::TdmClient& dm, QChar letter, int report);

} // namespace ledra::inventory
