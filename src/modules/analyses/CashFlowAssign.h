#pragma once

#include "forms/base/TfrmDialogParent.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::analyses {

// The periods the cash-flow voucher list shows: the year (of today's date
// at the first choice), the start and end months with the dates of their
// periods, and whether vouchers whose allocation is finished are listed.
struct CashFlowPeriod {
    QString startDate, endDate, year, startMonth, endMonth;
    bool withFinished = false;
};

// "现金流量数据准备" (the period dialog): the year read-only, the two
// months kept in order, "包含现金流量已处理完成的凭证(&A)".
class TMoneyStreamFilter : public QDialog {
    Q_OBJECT
public:
    TMoneyStreamFilter(client::TdmClient& dm, const CashFlowPeriod& period, QWidget* parent = nullptr);
    // 确定: the dates of the two periods; false after the message when the
    // books do not have them.
    bool confirm();
    CashFlowPeriod period() const { return m_period; }

    QLineEdit* emonth = nullptr;
    QComboBox *cobMonth1 = nullptr, *cobMonth2 = nullptr;
    QCheckBox* cbCash = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

private:
    client::TdmClient& m_dm;
    CashFlowPeriod m_period;
};

// The period dialog on the given values; true with them confirmed.
bool AskCashFlowPeriod(client::TdmClient& dm, CashFlowPeriod& period, QWidget* parent = nullptr);

// "现金流量数据准备": the lines of the vouchers that move cash in the chosen
// periods, the allocations of the selected voucher, its allocation dialog,
// the voucher itself, and the lock that freezes a voucher's allocation.
class TMoneyStreamReady : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TMoneyStreamReady(client::TdmClient& dm, QWidget* parent = nullptr);

    // The lines of the periods (rows of the upper grid), the first voucher's
    // allocations below.
    void LoadVouchers(const CashFlowPeriod& period);
    void LoadAllocations(int voucherId);
    // Σ debit − Σ credit of the voucher's lines on cash-flow accounts.
    double VoucherCashAmount(int voucherId) const;
    // The current row of the upper grid changed.
    void rowSelected(int row);
    // "现金流量", "调阅凭证", "锁定/解锁" (the button already toggled),
    // "过滤", "打印" (with a file: a PDF into it).
    void allotCashFlow();
    void readVoucher();
    void lockClicked();
    bool filter();
    bool print(const QString& outputFile = {});

    // A line of the upper grid's rows (what the hidden companion grid keeps).
    struct Line {
        int voucher = 0;
        bool cashAccount = false;
        QString finished, billStyle, lockOperator;
        int lock = 0;
        QString account;
        double debit = 0, credit = 0;
    };
    const QList<Line>& lines() const { return m_lines; }

    QLabel *Label3 = nullptr, *Label5 = nullptr, *Label7 = nullptr;
    QTableWidget *MainGrid1 = nullptr, *MainGrid2 = nullptr;
    QPushButton *btnLock = nullptr, *btbMoneyS = nullptr, *btbRead = nullptr, *btbFilter = nullptr, *btbPrint = nullptr, *btbExit = nullptr;
    CashFlowPeriod period;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentVoucher() const;
    void paintFinished();
    client::TdmClient& m_dm;
    QList<Line> m_lines;
    int m_shownVoucher = -1;
};

// The list on the periods asked first; none when that choice is cancelled.
TMoneyStreamReady* ShowCashFlowAssign(client::TdmClient& dm);

} // namespace ledra::analyses
