#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/vouchers/BillsToVouchers.h"

class QCheckBox;
class QDateEdit;
class QTableWidget;

namespace ledra::vouchers {

// "凭证引入": the waiting bills of the conditions, their marks and the run
// into vouchers.
class TfrmDlyUnite : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmDlyUnite(client::TdmClient& dm, QWidget* parent = nullptr);
    BillsToVouchers& bills() { return m_bills; }
    // The condition dialog, then the list; false when cancelled or refused.
    bool askConditions();
    // The list again with the window's options.
    void reload();
    // The grid from the list (the marks as they stand).
    void fill();
    // The run with the voucher date of the window.
    QList<qint64> takeIntoVouchers();

    QTableWidget* grid = nullptr;
    QDateEdit* dtpVoucherDate = nullptr;
    QCheckBox* cbHideRed = nullptr;
    QCheckBox* gcbBack = nullptr;

private:
    void readMarks();
    void enableActions(bool on);
    BillsToVouchers m_bills;
    QList<QAction*> m_actions;
};
TfrmDlyUnite* ShowBillsToVouchers(client::TdmClient& dm);

// "凭证单据列表": the source bills of a voucher.
class TfrmVoucherLoadBillList : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmVoucherLoadBillList(client::TdmClient& dm, const QString& voucherText, QWidget* parent = nullptr);
    bool load(int mode, qint64 voucher);
    const QList<SourceBill>& bills() const { return m_bills; }
    void openCurrent();
    QTableWidget* grid = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_voucherText;
    QList<SourceBill> m_bills;
};
// The list window of the voucher's bills; nullptr (after the not-found
// message) when it has none.
TfrmVoucherLoadBillList* OpenVoucherSourceBillList(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText);
// The voucher window's "联查原始单据": the one bill opened, several listed.
void ShowVoucherSourceBills(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText);

// "科目详情": the account postings of a bill.
class TfrmAccountDetail : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmAccountDetail(client::TdmClient& dm, qint64 bill, QWidget* parent = nullptr);
    QTableWidget* grid = nullptr;
};
void ShowBillPostings(client::TdmClient& dm, qint64 bill, QWidget* parent = nullptr);

} // namespace ledra::vouchers
