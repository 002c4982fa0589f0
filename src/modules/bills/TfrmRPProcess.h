#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <array>

class QLabel;

namespace ledra::bills {

// 收款过程 / 付款过程: how a purchase (34), sale (11) or their returns (6, 45)
// were settled: the bill's head with what is settled of it, and the bills
// that settled it ("Suc_HQ_RPProcess"). Payments ('P') for 6 and 34,
// receipts ('R') for the others.
class TfrmRPProcess : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmRPProcess(client::TdmClient& dm, int dcode, int billstyle, QWidget* parent = nullptr);

    // The head's captions and values: 客户 / 供应商, 日期, 单号, 摘要,
    // 单据金额, 已收金额 / 已付金额.
    enum Head { Partner, Date, Number, Summary, Amount, Settled, HeadCount };
    std::array<QLabel*, HeadCount> headCaption{};
    std::array<QLabel*, HeadCount> headValue{};
    QLabel* lblHeadTitle = nullptr;
    // 调阅单据 of the current row: the settling bill read-only.
    void OpenCurrentBill();

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    void showHead();
    int m_dcode = 0;
    int m_billstyle = 0;
};

// Whether the bill type has a receipt or payment process (6, 11, 34, 45),
// and its caption: 付款过程 for 6 and 34, else 收款过程.
bool hasReceiptProcess(int billstyle);
QString receiptProcessCaption(int billstyle);

// OpenRPProcess: the window of the bill as an MDI child, its rows read.
TfrmRPProcess* OpenRPProcess(client::TdmClient& dm, int dcode, int billstyle);

} // namespace ledra::bills
