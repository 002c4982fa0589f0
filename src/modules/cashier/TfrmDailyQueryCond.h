#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/JournalBook.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ledra::cashier {

// The conditions of a cashier book ("流水账查询条件"): the account and the
// entry dates, and behind "高级选项 >>" the reconciled state, the date mode,
// the settlement and amount conditions and the direction (mode: the book's
// kind, or 3 for the journal against the ledger).
class TfrmDailyQueryCond : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmDailyQueryCond(client::TdmClient& dm, int mode, const DailyQueryCond& conditions, QWidget* parent = nullptr);

    // Takes an account after the class check; false after its message.
    bool chooseAccount(const QString& id, const QString& code, const QString& name);
    void btnOkClick();
    void btnAdvancedClick();
    void startPeriodChanged(int period);
    void endPeriodChanged(int period);
    const DailyQueryCond& conditions() const { return m_record; }
    bool advancedShown() const { return m_advanced; }

    QLineEdit* edtSubject = nullptr;
    QDateEdit* dtpStartDate = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QPushButton* btnAdvanced = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QWidget* pnlAdvanced = nullptr;
    QGroupBox* grpState = nullptr;   // "是否已达" (modes 0..2) or "是否包含记账凭证" (3)
    QButtonGroup* rgState = nullptr; // ids 0, 1, 2
    QButtonGroup* rgRange = nullptr; // "会计期间", "结算日期", "未达天数"
    QStackedWidget* pgRange = nullptr;
    QComboBox* cbStartPeriod = nullptr;
    QComboBox* cbEndPeriod = nullptr;
    QDateEdit* dtpStartDate2 = nullptr;
    QDateEdit* dtpEndDate2 = nullptr;
    QDateEdit* dtpEndDate3 = nullptr;
    QLineEdit* edtDayCount = nullptr;
    QGroupBox* grpSettlement = nullptr;
    QLineEdit* edtSettlementType = nullptr;
    QLineEdit* edtStartNo = nullptr;
    QLineEdit* edtEndNo = nullptr;
    QGroupBox* grpOther = nullptr;
    QLineEdit* edtStartTotal = nullptr;
    QLineEdit* edtEndTotal = nullptr;
    QButtonGroup* rgDirection = nullptr; // "借方", "贷方", "全部"

private:
    void loadFromRecord();
    void saveToRecord();
    void updateOkButton();
    // The account picker; `search` the text typed into the read-only field.
    void pickAccount(const QString& search = QString());
    void pickSettlementType();
    bool checkDates();
    QString periodDay(int period, bool last);

    client::TdmClient& m_dm;
    int m_mode;
    DailyQueryCond m_record;
    bool m_advanced = false;
    QString m_rangeStart, m_rangeEnd; // the days of the period range
    QString m_settleTypeId;
};

// Asks the conditions of a book on the caller's record; true after "确定"
// (the record filled), the record untouched otherwise.
bool AskJournalConditions(client::TdmClient& dm, int mode, DailyQueryCond& conditions, QWidget* parent = nullptr);

} // namespace ledra::cashier
