#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/receivables/SettlementRows.h"

class QCheckBox;
class QRadioButton;

// Settlement by bill ("应收按单结算查询" side 'C', "应付按单结算查询" 'S'):
// the bills of a partner, a class or all that made a receivable or a
// payable in a date range, with what is due, returned, settled and open of
// each, and under each, on choice, the bills that settled it or returned
// goods of it.
namespace ledra::receivables {

class TfrmBalanceQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmBalanceQuery(client::TdmClient& dm, QChar side, QWidget* parent = nullptr);

    bool customers() const { return m_side == u'C'; }
    // The bills of the slots; the query's code.
    int RunQuery();
    // The grid again from the result: the filter of the two boxes and the
    // process of the chosen radio button unfolded under every bill.
    void ShowRows();
    const QList<SettlementRow>& rows() const { return m_rows; }
    // Opens the bill of the current row (the settling one on a process row).
    void OpenCurrent();

    QCheckBox* chkDisplayNoOver = nullptr;
    QCheckBox* chkDisplayInit = nullptr;
    QRadioButton* GRBtnMoney = nullptr;
    QRadioButton* GRBtnPtype = nullptr;

protected:
    void RowDoubleClicked() override { OpenCurrent(); }

private:
    client::TdmClient& m_dm;
    QChar m_side;
    QList<SettlementRow> m_rows;
};

// ShowBillSettlementQuery(side): the window after its date dialog.
void ShowBillSettlementQuery(client::TdmClient& dm, QChar side);

} // namespace ledra::receivables
