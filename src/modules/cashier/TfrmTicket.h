#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/BankBills.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// "编辑票据": one bank bill, new ('I'), changed ('U') or viewed ('R').
class TfrmTicketEdit : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmTicketEdit(client::TdmClient& dm, QChar mode, const BankBill& bill, QWidget* parent = nullptr);
    BankBill bill() const;

    QLineEdit* edtTicketNo = nullptr;
    QLineEdit* edtBType = nullptr;
    QDateEdit* edtToDate = nullptr;
    QLineEdit* edtTotal = nullptr;
    QLineEdit* edtMemo = nullptr;
    QCheckBox* chkFinish = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;

private:
    BankBill m_bill;
};

// "银行票据管理": the bank bills with "增加", "修改", "完成" and "删除".
class TfrmTicket : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmTicket(client::TdmClient& dm, QWidget* parent = nullptr);
    void load();
    void btnAddClick();
    void btnModifyClick();
    void btnFinishClick();
    void btnDeleteClick();
    const QList<BankBill>& bills() const { return m_bills; }

    QTableWidget* GridMain = nullptr;
    QPushButton *btnAdd = nullptr, *btnModify = nullptr, *btnFinish = nullptr, *btnDelete = nullptr, *btnClose = nullptr;
    BankBillFilter filter;

private:
    const BankBill* currentBill() const;
    client::TdmClient& m_dm;
    QList<BankBill> m_bills;
};

// The entry of "银行票据管理": refused with server message 2192 while the
// cashier is not started.
TfrmTicket* ShowTicket(client::TdmClient& dm);

} // namespace ledra::cashier
