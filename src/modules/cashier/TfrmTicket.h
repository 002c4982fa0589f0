#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/BankBills.h"

class QButtonGroup;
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
    // The partner picker on the partner field's text: the name chosen goes in.
    bool pickPartner();
    // "确   定": the amount normalised, then the values checked (a refusal
    // shows its message and goes back to its field); accepted when they pass.
    void okClick();

    QLineEdit* edtTicketNo = nullptr;
    QLineEdit* edtBType = nullptr;
    QPushButton* btnPartner = nullptr;
    QDateEdit* edtToDate = nullptr;
    QLineEdit* edtTotal = nullptr;
    QLineEdit* edtMemo = nullptr;
    QCheckBox* chkFinish = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;

private:
    // The amount as the field shows it after leaving it: to the cent, shortest text.
    void normaliseAmount();
    client::TdmClient& m_dm;
    BankBill m_bill;
    QChar m_mode;
    QString m_pickedPartner; // the name the picker gave, while the field still shows it
};

// "票据查询": the partner and the state the bank bills are listed by.
class TfrmTicketFind : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmTicketFind(client::TdmClient& dm, QWidget* parent = nullptr);
    // The filter chosen: the partner's name and the state (-1, 1, 0, -2).
    QString partner() const;
    int finished() const;

    QLineEdit* edtTicketNo = nullptr; // the partner
    QButtonGroup* rgFinish = nullptr; // "全部", "完成的", "未完成的", "到期未完成"
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;
};

// "银行票据管理": the bank bills with "增加", "修改", "完成" and "删除".
class TfrmTicket : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // "打印" ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});
    QPushButton* btnPrint = nullptr;
    QPushButton* btnHelp = nullptr;
    explicit TfrmTicket(client::TdmClient& dm, QWidget* parent = nullptr);
    void load();
    void btnAddClick();
    void btnModifyClick();
    void btnFinishClick();
    void btnDeleteClick();
    // "查询": the filter asked, on the log-in date.
    void btnFindClick();
    const QList<BankBill>& bills() const { return m_bills; }

    QTableWidget* GridMain = nullptr;
    QPushButton *btnAdd = nullptr, *btnFind = nullptr, *btnModify = nullptr, *btnFinish = nullptr, *btnDelete = nullptr,
                *btnClose = nullptr;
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
