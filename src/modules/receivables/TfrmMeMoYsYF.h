#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/receivables/ArapLedger.h"

// A customer's ("客户往来明细账") or supplier's (" 供应商往来明细账 ")
// running account: the balance brought forward, the bills and receipts or
// payments of each period with the period's and the year's totals, and a
// balance column run upward from the closing balance at the end date.
namespace ledra::receivables {

class TfrmMeMoYsYF : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmMeMoYsYF(client::TdmClient& dm, const QString& partner, bool customer, int childCount, QWidget* parent = nullptr);

    bool customer() const { return m_customer; }
    // The closing balance, the rows and the balance column; the query's code.
    int RunLedger();
    bool AskDates();
    const QList<ArapRow>& rows() const { return m_rows; }

    controls::TGSpeedBtn* btnDate = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    void ShowRows(const DataPacket& bills);

    bool m_customer;
    QList<ArapRow> m_rows;
};

// ShowARAPDetailLedger(partner, begin, end, customer flag, child count).
void ShowARAPDetailLedger(client::TdmClient& dm, const QString& partner, const QString& begin, const QString& end, int customerFlag,
                          int childCount);

} // namespace ledra::receivables
