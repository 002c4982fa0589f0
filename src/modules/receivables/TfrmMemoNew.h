#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/receivables/StockLedger.h"

class QCheckBox;

// The stock detail ledger of goods in stores ("库存商品明细账", and as the
// cost worksheet, the stock detail table and the quantities' tables): the
// balance brought forward, each bill row as income or outgo, the period's
// and the year's totals, and the balance run upward from the closing stock.
namespace ledra::receivables {

class TfrmMemoNew : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    // mode "0", "1", "3" with amounts, "4", "5" quantities only.
    TfrmMemoNew(client::TdmClient& dm, const QString& mode, QWidget* parent = nullptr);

    bool quantitiesOnly() const { return m_quantitiesOnly; }
    // The condition dialog of the mode; false when cancelled.
    bool AskConditions();
    // The closing stock, the rows and the balances; the rows' query code.
    int RunLedger();
    const QList<StockLedgerRow>& rows() const { return m_rows; }

    controls::TGSpeedBtn* btnVoucher = nullptr;
    controls::TGSpeedBtn* btnCondition = nullptr;
    // "显示红冲单据": unticked, the rows of the bills a red reversal
    // cancelled are left out of the view (the balances stay as booked).
    QCheckBox* chkFilter = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    void ShowRows();

    client::TdmClient& m_dm;
    QString m_mode;
    bool m_quantitiesOnly;
    QList<StockLedgerRow> m_rows;
};

// ShowStockDetailLedger(mode, goods, store, begin, end): the window after
// the condition dialog of the mode (the dates alone for modes "0" and "5").
void ShowStockDetailLedger(client::TdmClient& dm, const QString& mode, const QString& goods, const QString& store, const QString& begin,
                           const QString& end);

} // namespace ledra::receivables
