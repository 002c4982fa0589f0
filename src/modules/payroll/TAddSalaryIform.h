#pragma once

#include "modules/payroll/SalaryItemList.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ledra::client {
class TdmClient;
}

namespace ledra::payroll {

// The dialog of one salary item: its name, type, state and (for a
// deduction item) its allocation account from the account picker.
class TAddSalaryIform : public QDialog {
    Q_OBJECT
public:
    // mode 'A' adds, 'U' changes `item`; the accrued-wages account is the
    // default and the account of every income item.
    TAddSalaryIform(client::TdmClient& dm, QChar mode, const SalaryItem& item, const QString& accruedId, const QString& accruedName,
                    QWidget* parent = nullptr);
    SalaryItem item() const { return m_item; }
    void pickAccount();
    void btbyesClick();

    QLineEdit* edtname1 = nullptr;
    QRadioButton* rbIncome = nullptr;
    QRadioButton* rbDeduction = nullptr;
    QCheckBox* ckbstate = nullptr;
    QLineEdit* AEdit1 = nullptr;
    QPushButton* btnAccount = nullptr;
    QPushButton* btbyes = nullptr;
    QPushButton* btbno = nullptr;

private:
    void typeChosen();
    client::TdmClient& m_dm;
    SalaryItem m_item;
    QString m_accruedId, m_accruedName;
    bool m_taxItem = false; // the built-in 个人所得税: only its account changes
};

// The modal dialog; true when confirmed, with `item` filled.
bool EditSalaryItemDialog(client::TdmClient& dm, QChar mode, SalaryItem& item, const QString& accruedId, const QString& accruedName,
                          QWidget* parent = nullptr);

} // namespace ledra::payroll
