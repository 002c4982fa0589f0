#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/JournalLineEntry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ledra::cashier {

// The line entry of a cashier book over JournalLineEntry: a new line
// (line id 0) or a change, the proposed date and serial number, the
// voucher, handler and settlement pickers, "确定" with "继续录入".
class TfrmModifyDaily : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmModifyDaily(client::TdmClient& dm, int kind, const DailyQueryCond& conditions, bool openingItems, qint64 lineId,
                    QWidget* parent = nullptr);

    // Proposes the date and serial number, or reads the line to change;
    // false when it is gone.
    bool prepare(const QString& handlerId, const QString& handlerName);
    void btnOkClick();
    void btnCancelClick();
    // Takes a picked voucher: its amount on the debit when positive, else on the credit.
    void applyVoucher(int period, qint64 voucherId, const QString& number, double amount, const QString& contra, const QString& summary);
    JournalLineValues values() const;
    bool anyChange() const { return m_anyChange; }
    bool modified() const { return m_modified; }

    QLabel* lblSubject = nullptr;
    QDateEdit* dtpDate = nullptr;
    QLineEdit* edtSerialNO = nullptr;
    QWidget* pnlVoucher = nullptr;
    QComboBox* cbPeriod = nullptr;
    QLineEdit* edtVoucherNO = nullptr;
    QLineEdit* edtOtherSubject = nullptr;
    QWidget* pnlSettlement = nullptr;
    QCheckBox* chkSettlementDate = nullptr;
    QDateEdit* dtpSettlementDate = nullptr;
    QLineEdit* edtSettlementType = nullptr;
    QLineEdit* edtSettlementNo = nullptr;
    QLineEdit* edtHander = nullptr;
    QLineEdit* edtDebitTotal = nullptr;
    QLineEdit* edtLendTotal = nullptr;
    QLineEdit* edtSummary = nullptr;
    QCheckBox* chkContinue = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    bool save();
    // An opening item dated after the start period's first day: refused,
    // the date proposed again.
    bool checkOpeningDate();
    void clearForNext();
    void dateChanged();
    void changed();
    void pickVoucher();
    void pickHandler();
    void pickSettlementType();
    void pickSummary();

    client::TdmClient& m_dm;
    JournalLineEntry m_entry;
    int m_kind;
    bool m_openingItems;
    DailyQueryCond m_conditions;
    qint64 m_lineId;
    qint64 m_voucherId = 0;
    QString m_handlerId, m_settleTypeId;
    QString m_ownDate;
    int m_ownSerial = 0;
    bool m_loading = false;
    bool m_modified = false;
    bool m_anyChange = false;
};

// Enters a new line (line id 0) or changes one; true when a line was saved,
// so that the journal reloads.
bool EditJournalLine(client::TdmClient& dm, int kind, const DailyQueryCond& conditions, bool openingItems, qint64 lineId,
                     const QString& handlerId, const QString& handlerName, QWidget* parent = nullptr);

} // namespace ledra::cashier
