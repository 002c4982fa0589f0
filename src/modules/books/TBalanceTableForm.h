#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TFrmDetailCount.h"

class QLabel;
class QTableWidget;

namespace ledra::books {

// The trial balance "试算平衡表": the rows TrialBalance computes for a range
// of periods and a level, a total row over the classes, a row whose
// reported closing disagrees marked, and the detail ledger of a row.
class TBalanceTableForm : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TBalanceTableForm(client::TdmClient& dm, QWidget* parent = nullptr);

    // Runs the query and fills the grid; false after the message.
    bool runQuery(int level, bool withUnposted, bool show, int startPeriod, int endPeriod);
    // 明细账本(&D): the detail ledger of the current row's account.
    TFrmDetailCount* openDetailLedger();
    // 每月比较(&M) and 往来对账(&W) of the current row's account; false on the total row.
    bool monthlyComparison();
    bool reconcile();
    // 打印(&P): the grid under the template "试算平衡表" (with a file: a PDF into it).
    bool print(const QString& outputFile = {});

    // The heading over the main grid: 会计科目, 期初金额, 本期发生额, 期末余额,
    // each as wide as the main grid's columns below it.
    QTableWidget* HeadGrid = nullptr;
    QTableWidget* MainGrid = nullptr;
    QLabel* PeriodLabel = nullptr;
    QLabel* LevelLabel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followColumnWidths();
    void storeWidths(QStringView mode);
    client::TdmClient& m_dm;
    TrialBalance m_balance;
    bool m_withUnposted = false;
    int m_start = 1, m_end = 1;
};

TBalanceTableForm* ShowTrialBalance(client::TdmClient& dm);

} // namespace ledra::books
