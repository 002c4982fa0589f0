#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/accounts/FinanceOpenings.h"

#include <QtCore/QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::accounts {

// "期初账务数据": the finance openings of every account, the entry of a
// leaf's openings, the trial balance and the check against the business
// openings. Modal; for viewing only once the books are opened.
class TFrmBeginData : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFrmBeginData(client::TdmClient& dm, QWidget* parent = nullptr);

    // Brings the business-linked openings into line (asking first), loads
    // and fills; false when the load was refused.
    bool prepare();
    void syncBusinessOpenings();
    bool reload();
    // The current row's dialog: a leaf only.
    void editCurrentAccount();
    void showTrialBalance();
    void showCheck();
    // 打印(&P): the rows as shown under the table name of Main_Label,
    // template "初始帐务数据录入".
    void printOpenings();
    FinanceOpenings& openings() { return m_openings; }
    // The grid row of an account code; -1 when none.
    int rowOfCode(const QString& code) const;

    QTableWidget* Main_Grid = nullptr;
    QLabel* Main_Label = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton *Input_Button = nullptr, *Account_Button = nullptr, *Check_Button = nullptr, *Print_Button = nullptr,
                *Help_Button = nullptr, *Close_Button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    FinanceOpenings m_openings;
};

// "请输入信息": the openings of a leaf without auxiliary items.
class TFrmBeginData2 : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrmBeginData2(client::TdmClient& dm, const OpeningRow& row, QWidget* parent = nullptr);
    void recalcOpening();
    void recalcYearOpening();
    bool save();
    bool saved() const { return m_saved; }
    // Esc in an amount: save and close (OK) or close without saving.
    void escape();

    QLineEdit *QCDebit_Edit = nullptr, *Debit_Edit = nullptr, *Lend_Edit = nullptr, *Begin_Edit = nullptr, *DlAll_Edit = nullptr;
    QLineEdit *QCwDebit_Edit = nullptr, *wDebit_Edit = nullptr, *wLend_Edit = nullptr, *wBegin_Edit = nullptr, *wDlAll_Edit = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel *Main_Label = nullptr, *Waibi_Label = nullptr;
    QPushButton *Ok_Button = nullptr, *Cancel_Button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpeningRow m_row;
    FinanceOpenings m_openings;
    bool m_saved = false;
};

// "请输入信息": the auxiliary rows of an account with their total.
class TFrmBeginData_InputD : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrmBeginData_InputD(client::TdmClient& dm, const AuxAccount& account, QWidget* parent = nullptr);
    bool loadRows();
    // 'I' add (a copy of the current data row), 'U' change, 'D' delete.
    void editRow(QChar mode);
    AuxOpenings& rows() { return m_rows; }
    int columnCount() const;

    QTableWidget* Main_Grid = nullptr;
    QLabel* Main_Label = nullptr;
    QPushButton *Btn_Add = nullptr, *Input_Button = nullptr, *Btn_Del = nullptr, *Btn_Cancel = nullptr;

private:
    bool isDataRow(int row) const;
    AuxOpenings m_rows;
};

// "请输入信息": one auxiliary row's items and amounts.
class TFrmBeginData5 : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrmBeginData5(client::TdmClient& dm, const AuxAccount& account, const AuxOpeningRow& row, QWidget* parent = nullptr);
    // The picker of item 0 department ... 4 project.
    void pickItem(int item);
    bool saveRow();
    bool saved() const { return m_saved; }
    // Esc in an amount, the quantity or an item: save and close (OK) or
    // close without saving.
    void escape();

    std::array<QLineEdit*, 5> itemEdits{}; // Dtype_Edit, Btype_Edit, Etype_Edit, Client_Edit, Mtype_Edit
    QLineEdit *BeginQty_Edit = nullptr, *Begin_Edit = nullptr, *Debit_Edit = nullptr, *Lend_Edit = nullptr, *DlAll_Edit = nullptr;
    QLineEdit *wBegin_Edit = nullptr, *wDebit_Edit = nullptr, *wLend_Edit = nullptr, *wDlAll_Edit = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel *Main_Label = nullptr, *Waibi_Label = nullptr;
    QPushButton *Ok_Button = nullptr, *Cancel_Button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* editOf(AuxRowField field) const;
    AuxAccount m_account;
    AuxOpeningRow m_row;
    bool m_saved = false;
};

// "显示信息": the opening trial balance.
class TFrmBeginData3 : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrmBeginData3(client::TdmClient& dm, const OpeningTrialBalance& totals, QWidget* parent = nullptr);
    // Label1 ... Label17 by their numbers.
    QMap<int, QLabel*> labels;
};

// "期初开账检查": the business openings beside the finance openings.
class TFrmBeginData6 : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFrmBeginData6(client::TdmClient& dm, QWidget* parent = nullptr);
    bool loadCheck();
    // 1 fixed assets, 2 receivables and payables, 3 goods.
    bool fetchKind(int group);
    void fetchPartners();
    // The edits of a kind: business, finance (and the two differences).
    QList<QLineEdit*> editsOf(int kind) const { return m_edits.value(kind); }
    bool kindShown(int kind) const;

    QPushButton *Butt_Gdqs = nullptr, *Butt_Wlqs = nullptr, *Butt_Jxcqs = nullptr, *Butt_Close = nullptr;

private:
    FinanceOpenings m_openings;
    QMap<int, QList<QLineEdit*>> m_edits;
    QMap<int, QWidget*> m_lines;
};

// The entry routines.
void ShowFinanceOpening(client::TdmClient& dm, QWidget* parent = nullptr);
bool EditAccountOpening(client::TdmClient& dm, const OpeningRow& row, QWidget* parent = nullptr);
bool EditAuxOpenings(client::TdmClient& dm, const AuxAccount& account, QWidget* parent = nullptr);
bool EditAuxOpeningRow(client::TdmClient& dm, const AuxAccount& account, const AuxOpeningRow& row, QWidget* parent = nullptr);
void ShowOpeningTrialBalance(client::TdmClient& dm, const OpeningTrialBalance& totals, QWidget* parent = nullptr);
void ShowOpeningCheck(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::accounts
