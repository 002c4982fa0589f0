#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/JournalBook.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// The journal window of a cashier book over JournalBook: the lines of the
// conditions with a "本日合计" row after each day, the running balance and
// the closing "合计" row; "新增", "修改", "删除", "调阅凭证" and
// "查询条件" over the line entry and the condition dialog.
class TfrmDailyAccount : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // "打印" ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});
    QPushButton* btnPrint = nullptr;
    QPushButton* btnHelp = nullptr;
    TfrmDailyAccount(client::TdmClient& dm, int kind, bool openingItems, QWidget* parent = nullptr);
    // Reads the book for the conditions and fills the grid.
    void showConditions(const DailyQueryCond& conditions);
    // Asks the conditions again; true when the book was read for new ones.
    bool btnConditionsClick();
    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnVoucherClick();
    // "资金状况表" over the range of the conditions.
    void btnFundStatusClick();
    // "新增", "修改", "删除" and "调阅凭证" follow whether conditions were chosen.
    void setEditing(bool enabled);
    const JournalBook& book() const { return m_book; }
    const DailyQueryCond& conditions() const { return m_conditions; }

    QLabel* lblSubject = nullptr;
    QLabel* lblBalance = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnVoucher = nullptr;
    QPushButton* btnConditions = nullptr;
    QPushButton* btnFundStatus = nullptr;
    QPushButton* btnClose = nullptr;

    // The grid's columns of the kind: their captions, the summary's, the
    // two amounts' and the balance's positions.
    struct Columns {
        QStringList captions;
        int summary = 0, debit = 0, credit = 0, balance = 0;
    };
    static Columns columnsOf(int kind);

private:
    void fillGrid();
    // The line of the current row, or nullptr on a total or blank row.
    const JournalLine* currentLine() const;
    JournalBook m_book;
    client::TdmClient& m_dm;
    int m_kind;
    bool m_openingItems;
    bool m_editable = true;
    DailyQueryCond m_conditions;
    QList<int> m_lineOfRow; // the line of each grid row, -1 for a total row
};

// The entry of "现金日记账", "银行日记账" and "银行对账单" (kind 0, 1, 2):
// refused with server message 2192 while the cashier is not started;
// otherwise the window after its condition dialog (empty when cancelled).
TfrmDailyAccount* ShowDailyAccount(client::TdmClient& dm, int kind);

} // namespace ledra::cashier
