#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/analyses/AccountBalance.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace ledra::books {
class TFrmDetailCount;
}

namespace ledra::analyses {

// The account balance table "科目余额及发生额表": the rows AccountBalance
// computes for the window's conditions, a subtotal row after each class
// and the total, and from an account row its detail ledger, the monthly
// comparison and the account reconciliation.
class TFrmAtypeBalance : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmAtypeBalance(client::TdmClient& dm, QWidget* parent = nullptr);

    // 查询: the conditions dialog, then the fill; false when cancelled.
    bool AskAndQuery();
    // The fill for the conditions; false after the message.
    bool FillBalanceTable(const BalanceConditions& c);
    const BalanceConditions& conditions() const { return m_conditions; }
    // 明细: the current row's detail ledger; the message on a row without an account.
    books::TFrmDetailCount* openDetailLedger();
    // 每月比较 and 往来对账 of the current row's account; false without one.
    bool monthlyComparison();
    bool reconcile();
    // 打印: under the display mode's template (with a file: a PDF into it).
    bool print(const QString& outputFile = {});

    QLabel* Label_Main = nullptr;
    QLabel* Label_Month = nullptr;
    QLabel* Label_DisMode = nullptr;
    QComboBox* DisMode_Box = nullptr;
    QTableWidget* AGrid_Balance = nullptr;

private:
    // The display modes anew ("外币金额式" with option 88), on "金额式".
    void fillModes();
    void showMode();
    QString accountAt(int row) const;
    client::TdmClient& m_dm;
    AccountBalance m_balance;
    BalanceConditions m_conditions;
};

TFrmAtypeBalance* ShowAccountBalance(client::TdmClient& dm);

inline const QString kNoAccountOnRow = QStringLiteral("请将光标移动到有科目的数据行上，再调阅明细账！");

} // namespace ledra::analyses
