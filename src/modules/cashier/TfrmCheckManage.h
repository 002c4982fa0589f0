#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/ChequePurchase.h"
#include "modules/cashier/ChequeRegister.h"

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// The purchase of a run of cheques ("支票购入") over buyCheques: the bank
// (the picker, a bank account only), the type, the numbers (digits only),
// the buyer and the date; Enter moves on. "确定" saves the run; after a
// number registered already the dialog stays open, its result true.
class TFrm_buycheck : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFrm_buycheck(client::TdmClient& dm, QWidget* parent = nullptr);
    // The picker's choice, refused unless a bank account.
    bool chooseBank(const QString& id, const QString& name);
    void btnOkClick();
    bool saved() const { return m_saved; }

    QLineEdit* VtqPickEdit1 = nullptr;
    QPushButton* btnBank = nullptr;
    QComboBox* cbxType = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QDateTimeEdit* Date1 = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    client::TdmClient& m_dm;
    QString m_bankId;
    bool m_saved = false;
};

// The use of one cheque ("支票使用"): "领用", "核销" or "作废" with the
// dialog's checks (saveChequeUse); a written-off cheque offers only
// "核销", a void one only "作废"; Enter moves on.
class TFrm_checkuse : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrm_checkuse(client::TdmClient& dm, qint64 id, const QString& boughtDay, QWidget* parent = nullptr);
    // The use, write-off or void (1, 2, 3); true when stored (the dialog accepted).
    bool save(int status);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *VtqPickEdit1 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *VtqPickEdit2 = nullptr, *VtqPickEdit3 = nullptr;
    QDateTimeEdit *Date1 = nullptr, *Date2 = nullptr;
    QPushButton *btnUse = nullptr, *btnWriteOff = nullptr, *btnVoid = nullptr, *btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    client::TdmClient& m_dm;
    qint64 m_id;
    QString m_bought;
};

// The cheque register ("支票管理"): the cheques bought in a date range, of
// a bank and a status; "支票购入", "支票使用" (or a double click), "删除",
// "打印" under "支票管理", "帮助", "退出".
class TFrm_checkmanage : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrm_checkmanage(client::TdmClient& dm, QWidget* parent = nullptr);
    void search();
    bool chooseBank(const QString& id, const QString& name);
    void buyClick();
    void useClick();
    void deleteClick();
    bool print(QChar choice = u'G', const QString& outputFile = {});
    const QList<Cheque>& cheques() const { return m_cheques; }
    // The cheque of the grid's current row, -1 for none.
    int currentCheque() const;

    QLineEdit* VtqPickEdit1 = nullptr;
    QPushButton* btnBank = nullptr;
    QComboBox* cbxStatus = nullptr;
    QDateEdit *dateFrom = nullptr, *dateTo = nullptr;
    QTableWidget* SupGrids1 = nullptr;
    QPushButton *btnQuery = nullptr, *btnHelp = nullptr, *btnBuy = nullptr, *btnUse = nullptr, *btnDelete = nullptr, *btnPrint = nullptr,
                *btnExit = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void updateButtons();
    void storeWidths(QStringView mode);
    client::TdmClient& m_dm;
    QString m_bankId;
    QList<Cheque> m_cheques;
};

// "ShowCheckManage": the register, refused (message 2192) while the
// cashier is not started.
TFrm_checkmanage* ShowCheckManage(client::TdmClient& dm);
// "ShowBuyCheck", "ShowCheckUse": the dialogs modally; true when they saved.
bool ShowBuyCheck(client::TdmClient& dm, QWidget* parent = nullptr);
bool ShowCheckUse(client::TdmClient& dm, qint64 id, const QString& boughtDay, QWidget* parent = nullptr);

} // namespace ledra::cashier
