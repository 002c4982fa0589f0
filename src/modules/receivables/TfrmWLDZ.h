#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <QtWidgets/QLabel>

// A customer's ("应收账款往来对账") or supplier's ("应付账款往来对账")
// statement to reconcile its account with: each bill of the date range on
// its receivable or payable with quantity, amounts and invoiced amount,
// month rows and a total row, a balance run upward from the closing balance,
// and the reconciliation group numbers the server keeps.
namespace ledra::receivables {

class TfrmWLDZ : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmWLDZ(client::TdmClient& dm, QChar side, const QString& partner, QWidget* parent = nullptr);

    bool customer() const { return m_side == u'C'; }
    int sortMode() const { return m_sortMode; }
    // The closing balance, the rows and the opening label; the query's code.
    int RunStatement();
    // The order (1 by date with month rows, 2 by group, 3 by bill number) and a new run.
    void SetSortMode(int mode);
    // Stores the group number for the current row or every row of its bill, then runs again.
    bool SetGroup(int group, bool thisLineOnly);

    QLabel* lblOpening = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    void BuildRows();

    client::TdmClient& m_dm;
    QChar m_side;
    QString m_partner;
    int m_sortMode = 1;
};

// ShowPartnerReconciliation(side letter, partner, begin, end).
void ShowPartnerReconciliation(client::TdmClient& dm, QChar side, const QString& partner, const QString& begin, const QString& end);

} // namespace ledra::receivables
