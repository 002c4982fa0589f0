#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/books/LedgerConditions.h"

class QAction;
class QComboBox;
class QLabel;

namespace ledra::controls {
class TAccountGridNew;
}

namespace ledra::books {

// "查询期间：2008年01月01日～2008年03月31日" of a range of "yyyy-mm-dd" dates.
QString rangeCaption(const QString& from, const QString& to);

// The detail ledger "明细分类账簿" and the journals ("现金明细账",
// "银行明细账", "日记账"): one account of the list at a time, its rows from
// DetailLedger, stepping through the list, the voucher of a row and
// printing. Its logic is DetailLedger's.
class TFrmDetailCount : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmDetailCount(client::TdmClient& dm, DetailLedger::Book book = DetailLedger::Book::Detail, QChar journalKind = u'E',
                             QWidget* parent = nullptr);

    DetailLedger& ledger() { return m_ledger; }
    // 查询: the book's conditions again (the detail ledger's or the
    // journal's dialog), then the book; false after 取消 or a refusal.
    bool askConditions();
    // The ledger of the current account again, into the grid.
    bool refill();
    void previousAccount();
    void nextAccount();
    // 凭证(&L): the voucher of the current grid row; false (after the message) when it has none.
    bool loadVoucher();
    // 打印: the book through the print layer under the template of the
    // display mode (mode 0 preview, 1 print, 2 PDF to file, -1 the template editor).
    int printBook(int mode, const QString& file = {});
    // The print menu's choice: 'G' print, 'V' preview, 'P' the template
    // editor; any other letter (打  印 before a choice) prints nothing.
    bool print(QChar choice);
    // 账表(&A): the book print selection of any account with the right "打印账务报表".
    void openBookPrint();
    // 显示方式: the grid's columns; "数量金额式" names the account's quantity unit.
    void setDisplayMode(const QString& mode);

    controls::TAccountGridNew* AGrid_Detail = nullptr;
    QLabel* Label_Main = nullptr;
    QLabel* Label_Atype = nullptr;
    QLabel* Label_Month = nullptr;
    QAction* AcPrep = nullptr;
    QAction* AcNext = nullptr;
    QAction* AcLoadVoucher = nullptr;
    QAction* AcPrint = nullptr;
    QAction* AcAtypePrint = nullptr;
    QComboBox* DisMode_Box = nullptr;
    QLabel* Label3 = nullptr; // "数量单位：" in the quantity mode

private:
    void updateButtons();
    QChar m_printChoice;
    client::TdmClient& m_dm;
    QChar m_kind;
    DetailLedger m_ledger;
};

// The entries: from the menu (after the conditions; 取消 opens nothing)
// and as the drill-down of another book on a prepared record.
TFrmDetailCount* ShowAccountDetailLedger(client::TdmClient& dm, const QString& accountCode);
TFrmDetailCount* OpenDetailLedgerFor(client::TdmClient& dm, const BookQuery& record);
// The journal of a kind ('C' cash, 'B' bank, 'E' any account) on its conditions.
TFrmDetailCount* ShowDailyJournal(client::TdmClient& dm, QChar kind);

// The general ledger "总分类账": the accounts of a range, one at a time,
// their openings and months; the detail ledger of the account shown.
class TFrmClassCount : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmClassCount(client::TdmClient& dm, QWidget* parent = nullptr);
    // The accounts of the range and levels, the first shown; false after the message.
    bool query(const QString& from, const QString& to, int startLevel, int endLevel, bool leavesOnly, int endPeriod);
    bool query(const GeneralLedgerRequest& request);
    bool showAccount(int i);
    GeneralLedger& ledger() { return m_ledger; }
    // 明细账: the detail ledger of the cursor's account (a message on a row without one).
    TFrmDetailCount* openDetailLedger();
    // 每月比较 and 往来对账 of the cursor's account; false after the message on a row without one.
    bool monthlyComparison();
    bool reconcile();
    // 显示方式: 0 "金额式", 1 "数量金额式", 2 "外币金额式" (offered with option 88).
    void setDisplayMode(const QString& mode);
    // 打印: the grid through the template of the title and the display
    // mode; choice 'P' the template editor, 'V' preview, 'G' print; with a
    // file a PDF into it.
    bool print(QChar choice, const QString& outputFile = {});

    controls::TAccountGridNew* AGrid_Class = nullptr;
    QComboBox* DisMode_Box = nullptr;
    QLabel* Label_Month = nullptr;
    QAction* AcPrep = nullptr;
    QAction* AcNext = nullptr;
    QAction* AcPrint = nullptr;

private:
    QString cursorAccount(const QString& refusal);
    void showRange();
    client::TdmClient& m_dm;
    GeneralLedger m_ledger;
    int m_current = 0;
    int m_startPeriod = 1, m_endPeriod = 12;
    bool m_together = false; // "显示所选的全部科目总账"
    QChar m_printChoice;     // the last choice of the print menu; none at first
};

// After the conditions ("总分类账条件选择"); 取消 opens nothing.
TFrmClassCount* ShowGeneralLedger(client::TdmClient& dm);

} // namespace ledra::books
