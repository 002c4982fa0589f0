#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/vouchers/VoucherSearch.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QAbstractTableModel;
class QTableView;
class QDateEdit;

namespace ledra::vouchers {

// What the conditions dialog holds as typed, before its checks.
struct SearchConditionEntry {
    bool periodMode = true;
    int startPeriod = 0, endPeriod = 0; // 1..12, 0 the current period ("本月")
    QDate startDate, endDate;
    int typeId = 0;
    QString firstNumber, lastNumber;
    int auditState = 0, postState = 0;
    bool advanced = false;
    QString remark, summary;
    int redState = 0, source = 0;
    bool incompleteAux = false;
    QString partnerId, employeeId, departmentId, projectId, makerId, auditorId, posterId;
    QString accountText;
    QString debitOp, creditOp, debitText, creditText;
};

// The confirmation's checks in their order: the message of the first that
// fails, or none with the conditions filled.
std::optional<QString> readSearchConditions(client::TdmClient& dm, const SearchConditionEntry& entry, VoucherSearchConditions& out);

// "凭证查询条件": the dialog over SearchConditionEntry.
class TFrmVoucherSearchCondition : public QDialog {
    Q_OBJECT
public:
    TFrmVoucherSearchCondition(client::TdmClient& dm, QWidget* parent = nullptr);
    SearchConditionEntry entry() const;
    bool confirm(); // the checks; closes with OK when they pass
    VoucherSearchConditions conditions;

    QRadioButton *rbPeriod = nullptr, *rbDate = nullptr;
    QComboBox *cbStartPeriod = nullptr, *cbEndPeriod = nullptr, *cbType = nullptr, *cbAudit = nullptr, *cbPosting = nullptr;
    QDateEdit *deStart = nullptr, *deEnd = nullptr;
    QLineEdit *edFirst = nullptr, *edLast = nullptr, *edAccount = nullptr, *edRemark = nullptr, *edSummary = nullptr;
    QCheckBox* cbAdvanced = nullptr;
    QComboBox *cbRed = nullptr, *cbSource = nullptr, *cbDebitOp = nullptr, *cbCreditOp = nullptr;
    QLineEdit *edDebit = nullptr, *edCredit = nullptr;
    QCheckBox* cbIncompleteAux = nullptr; // "查询辅助核算信息不全的凭证"
    // The base-record pickers in their order: partner, employee, department,
    // project (the auxiliary items), maker, auditor, poster (the people).
    enum Picker { pkPartner, pkEmployee, pkDepartment, pkProject, pkMaker, pkAuditor, pkPoster, pickerCount };
    std::array<QLineEdit*, pickerCount> pickerEdits{};
    // A picker's choice: the edit shows the name and the dialog keeps the id.
    void takePicked(Picker which, const QString& id, const QString& name);
    // The picker of an edit (its button, Enter); true when a record was chosen.
    bool pick(Picker which);

private:
    void setIncompleteAux(bool on);

    client::TdmClient& m_dm;
    std::array<QString, pickerCount> m_pickedIds;
    std::array<QWidget*, pickerCount> m_pickerButtons{};
};

// Asks for the conditions; true when confirmed. `conditions` takes the
// dialog's values either way.
bool AskVoucherSearchCondition(client::TdmClient& dm, VoucherSearchConditions& conditions, QWidget* parent = nullptr);

// "凭证查找": the search list window over VoucherSearchList.
class TFrmSearchVoucher : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFrmSearchVoucher(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);
    VoucherSearchList& list() { return m_list; }
    // Fills the grid from the list's current rows (the rows in view are read
    // from their pages as the grid shows them).
    void refill();
    bool searchAgain();
    bool askAndSearch();

    QTableView* MainGrid = nullptr;
    QLabel* PeriodLabel = nullptr;
    QAction *acSearch = nullptr, *acRefresh = nullptr, *acLoad = nullptr, *acRed = nullptr, *acCopy = nullptr, *acPrintAll = nullptr,
            *acDelete = nullptr;

private:
    VoucherSearchList m_list;
    QAbstractTableModel* m_model = nullptr;
};

// The menu's "凭证查找" (mode 'S'): conditions first, then the window.
TFrmSearchVoucher* ShowVoucherSearch(client::TdmClient& dm, QChar mode);
// The voucher window's search (mode 'L'): conditions first, then the list
// as a modal window; the voucher picked, 0 for none.
int ShowVoucherSearchModal(client::TdmClient& dm, QChar mode);

} // namespace ledra::vouchers
