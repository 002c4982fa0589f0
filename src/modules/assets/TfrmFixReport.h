#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/FixReport.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ledra::assets {

// The report window of the depreciation table ('D') and the cumulative
// workload report ('L') over FixReport: the period of the conditions, the
// rows with their total; "过滤" ("期间" for the table) asks again.
class TfrmFixReport : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixReport(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr);
    FixReport& report() { return m_report; }
    // Asks the conditions; false when the dialog was cancelled.
    bool askAndFill();
    void fillFor(const FixReportConditions& conditions);

    QLabel* lblPeriod = nullptr;
    QTableWidget* sdgFix = nullptr;
    QPushButton *btnFilter = nullptr, *btnPrint = nullptr, *btnExit = nullptr;
    void sbPrintClick();

private:
    FixReport m_report;
};

// "ShowFixReport": asks the conditions, then shows the report modally.
void ShowFixReport(client::TdmClient& dm, QChar kind);

} // namespace ledra::assets
