#pragma once

#include "modules/books/AccountBooks.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::books {

// The operator picker "选择操作员" ("X_CxCzy"): the operators but "00000"
// (and the logged-in one unless includeSelf); true with the choice.
// Without anyone to choose: "没有找到其他操作员！". Anything but a confirmed
// choice empties both.
bool SelectOperator(client::TdmClient& dm, QString& operatorId, QString& operatorName, bool includeSelf, QWidget* parent = nullptr);

class Tzz_frmGetOperator : public QDialog {
    Q_OBJECT
public:
    Tzz_frmGetOperator(client::TdmClient& dm, bool includeSelf, QWidget* parent = nullptr);
    int count() const;
    QListWidget* List = nullptr;
};

// The account summary's conditions "科目汇总表查询条件" on a copy of the
// window's record: the period or the year, the voucher type or the two
// sides' accounts, the maker, the level, a number or date range (inside
// the period) and which vouchers count.
class TfrmSubjectGatherCond : public QDialog {
    Q_OBJECT
public:
    TfrmSubjectGatherCond(client::TdmClient& dm, const GatherCond& cond, QWidget* parent = nullptr);
    const GatherCond& conditions() const { return m_cond; }
    // The account of a side ('D' debit, 'C' credit) as the picker returns it.
    void setSideAccount(QChar side, const QString& id, const QString& name, const QString& code);
    // The maker as the operator picker returns it.
    void setMaker(const QString& id, const QString& name);
    // The date checks of leaving a picker: false after the message, the picker back at its bound.
    bool checkStartDate();
    bool checkEndDate();
    void accept() override;

    QComboBox* Period_Box = nullptr;
    QRadioButton* Radio_Type = nullptr;
    QRadioButton* Radio_Subject = nullptr;
    QComboBox* VoucherType_Box = nullptr;
    QWidget* Panel_Subject = nullptr;
    QComboBox* DF_Cond_Box = nullptr;
    QComboBox* JF_Cond_Box = nullptr;
    QComboBox* Logic_Box = nullptr;
    QLineEdit* DF_Edit = nullptr;
    QLineEdit* JF_Edit = nullptr;
    QLineEdit* ZDR_Edit = nullptr;
    QComboBox* Level_Box = nullptr;
    QRadioButton* Radio_Number = nullptr;
    QRadioButton* Radio_Date = nullptr;
    QLineEdit* No_Start = nullptr;
    QLineEdit* No_End = nullptr;
    QDateEdit* Date_Start = nullptr;
    QDateEdit* Date_End = nullptr;
    QRadioButton* State_Posted = nullptr;
    QRadioButton* State_Unposted = nullptr;
    QRadioButton* State_All = nullptr;

private:
    void loadVoucherTypes();
    void periodChanged();
    void limitChanged(bool resetConditions);
    void rangeChanged();
    void numbersEnabled();
    client::TdmClient& m_dm;
    GatherCond m_cond;
    QString m_firstDay, m_lastDay; // the period's bounds
    QString m_maker;
    QStringList m_dfIds, m_dfNames, m_dfCodes, m_jfIds, m_jfNames, m_jfCodes;
    bool m_groupOne = false; // "vtGroupNo" 1: numbers without a voucher type
};

// The dialog on the record; true (with the record replaced) on 确定.
bool AskAccountSummaryCondition(client::TdmClient& dm, GatherCond& cond, QWidget* parent = nullptr);

} // namespace ledra::books
