#pragma once

#include "forms/base/TfrmQueryParent.h"
#include "modules/desktop/EventLog.h"

class QPushButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::desktop {

// The system log ("系统日志"): the events of a date range, their export to
// a text file and the clearing of what was exported.
class TfrmSysEnventLog : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    explicit TfrmSysEnventLog(client::TdmClient& dm, QWidget* parent = nullptr);

    SysEventLog& logic() { return m_log; }
    controls::TGeneralGrid* Main_GenGrid = nullptr;
    QPushButton* btnDate = nullptr;
    QPushButton* btnExPort = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnClose = nullptr;

    void InitForm() override;
    // Lists the range and shows it.
    void Query();
    // The export to a chosen file ("a" becomes "a.txt").
    void exportTo(const QString& chosenName);
    // The clearing after the question (answered yes).
    void clearExported();

    // 日期选择: the dates in the condition box, then the list again.
    void btnDateClick();

private:
    void showListing();
    void btnExPortClick();
    void btnClearClick();

    client::TdmClient& m_dm;
    SysEventLog m_log;
};

// Opens the window (kind "R").
void ShowSysEventLog(client::TdmClient& dm, const QString& text);

} // namespace ledra::desktop
