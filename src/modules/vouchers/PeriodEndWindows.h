#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/vouchers/PeriodEndVouchers.h"

class QAction;
class QDateEdit;
class QCheckBox;
class QTableWidget;

namespace ledra::vouchers {

// "汇兑损益配置": the foreign-currency accounts, their ticks and transfer
// accounts, and "生成凭证".
class TfrmHDSY01 : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmHDSY01(client::TdmClient& dm, QWidget* parent = nullptr);
    ExchangeGainLoss& exchange() { return m_exchange; }
    void fill();
    qint64 makeVoucher();
    QTableWidget* MainGrid = nullptr;
    QDateEdit* dtpDate = nullptr;
    QAction *acPrint = nullptr, *acHelp = nullptr;

private:
    void cellDoubleClicked(int row, int column);
    client::TdmClient& m_dm;
    ExchangeGainLoss m_exchange;
};
TfrmHDSY01* ShowExchangeGainLoss(client::TdmClient& dm);

// "结转损益配置": the P&L accounts with their profit accounts, the ticks and
// the carry-forward.
class TfrmJZSY01 : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmJZSY01(client::TdmClient& dm, QWidget* parent = nullptr);
    ProfitCarryForward& carryForward() { return m_carry; }
    void fill();
    qint64 carry();
    QTableWidget* MainGrid = nullptr;
    QCheckBox* GCheckBox1 = nullptr; // carry the saved vouchers too
    QAction* acHelp = nullptr;

private:
    void cellDoubleClicked(int row, int column);
    void chooseProfitAccount(int row);
    client::TdmClient& m_dm;
    ProfitCarryForward m_carry;
};
TfrmJZSY01* ShowPLCarryForward(client::TdmClient& dm);

} // namespace ledra::vouchers
