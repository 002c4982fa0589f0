#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/receivables/AgingBuckets.h"

#include <QtCore/QStringList>

#include <functional>

// The receivables aging ("账龄分析"): the chosen customers' open sales at
// an end date in the eight age buckets, a total row and each bucket's
// share of the total. The conditions (end date, customers, the buckets'
// widths) come from the aging dialog.
namespace ledra::receivables {

// What the aging dialog hands over: the end date, the customers chosen and
// the buckets' titles.
struct AgingConditions {
    QString endDate;
    QStringList ids, names, codes;
    QStringList titles;
};

class TfrmAccountYearAnalysisQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmAccountYearAnalysisQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    // Asks the customers' aging and shows the rows, the total and the
    // shares; false when no customer has any (message 2106, no rows).
    bool RunAnalysis(const AgingConditions& conditions);
    // The dialog again with the last conditions, then the analysis; false when cancelled.
    bool AskAndRun();
    const QList<AgingRow>& rows() const { return m_rows; }

    // The aging dialog: the conditions chosen, false when cancelled.
    std::function<bool(AgingConditions&)> AskConditions;

private:
    void ShowRows();

    client::TdmClient& m_dm;
    AgingConditions m_conditions;
    QList<AgingRow> m_rows;
};

// AskAgingCondition: the aging dialog (buckets edited and stored in one
// transaction on OK, the end date, the customers by area); false when cancelled.
bool AskAgingCondition(client::TdmClient& dm, AgingConditions& conditions, QWidget* parent = nullptr);

// ShowAgingAnalysis(letter): the window after the dialog.
void ShowAgingAnalysis(client::TdmClient& dm);

} // namespace ledra::receivables
