#pragma once

#include "forms/base/Tqmxcwform.h"
#include "modules/analyses/FinancialAnalysis.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ledra::analyses {

// The financial indicator report of one kind: the month grid (一月 … 十二月
// and 全年) filled when the window opens, the quarter grid on the first
// switch to it, the missing-report messages and the zero-denominator
// notice.
class TfrmFAReport : public forms::Tqmxcwform {
    Q_OBJECT
public:
    TfrmFAReport(client::TdmClient& dm, int kind, QWidget* parent = nullptr);

    // The periods, the definition and the month values with their
    // messages; false when the filling ended on an error.
    bool InitAnalysis();
    // "季度报表(&J)" / "月报表(&M)".
    void btnSeasonClick();
    // "打印(&P)": the grid in view (with a file: a PDF into it).
    bool print(const QString& outputFile = {});
    void btnHelpClick();

    FinancialAnalysis analysis;
    QLabel *lblTitle = nullptr, *lblNotice = nullptr;
    QTableWidget *grdMain = nullptr, *grdMain2 = nullptr;
    QPushButton *btnSeason = nullptr, *btnHelp = nullptr;

private:
    void showMonths();
    void showQuarters();
    client::TdmClient& m_dm;
    int m_kind;
};

// The window of a report kind (-1 … -10), left empty after its message
// when the books are not opened yet.
TfrmFAReport* ShowFinancialAnalysis(client::TdmClient& dm, int kind);

} // namespace ledra::analyses
