#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PieceWorkRecord.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "modules/payroll/WorkCatalogues.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::payroll {

// A stored piece-work record of the list.
struct PieceWorkRow {
    qint64 id = 0, workOrder = 0;
    QString employeeId, employee, date, kind, order, quantity, price, amount;
};

// The record dialog "增加计件工资" / "修改计件工资信息": the employee, the
// production date within the pay month, the work kind and order (the
// order's unit price), the quantity and the amount following each other.
// A code typed into the kind's or the order's list and Enter look the kind
// or the order up by its code.
class TAddSalaryPform : public QDialog {
    Q_OBJECT
public:
    TAddSalaryPform(client::TdmClient& dm, forms::FrameworkServices& services, QChar mode, const PayMonth& month, const PieceWorkRow& row,
                    const QList<WorkOrder>& orders, QWidget* parent = nullptr);
    void done(int result) override;
    void pickEmployee();

    QLineEdit* cobname = nullptr;
    QDateEdit* dtdate = nullptr;
    QComboBox *cobworkk = nullptr, *cobworko = nullptr;
    QLineEdit *edtcost = nullptr, *edtqty = nullptr, *edttotal = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kindChosen();
    void orderChosen();
    // Enter in the lists: the kind / the order of the typed code.
    void kindCodeEntered();
    void orderCodeEntered();
    client::TdmClient& m_dm;
    forms::FrameworkServices& m_services;
    QChar m_mode;
    PayMonth m_month;
    qint64 m_id = 0;
    QList<WorkOrder> m_orders;
    PieceWorkRecord m_record;
};

// The window "计件工资": the pay month's piece-work records with add,
// change and delete (also Insert, Enter and Delete in the list), print and
// help; read only when the month is allocated or before the current period.
class TESalaryPform : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TESalaryPform(client::TdmClient& dm, int year, int month, QWidget* parent = nullptr);
    const QList<PieceWorkRow>& rows() const { return m_rows; }
    bool changeable() const { return m_changeable; }
    void load();
    void btnAddClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnTemplateClick(); // 按模板增加
    // The head 标题 the window's caption, the records as the list shows
    // them, the template "计件工资", printed at once.
    void btnPrintClick();

    QTableWidget* MainGrid = nullptr;
    QPushButton *btnAdd = nullptr, *btnUpdate = nullptr, *btnDelete = nullptr, *btnTemplate = nullptr, *btnPrint = nullptr,
                *btnHelp = nullptr, *btnExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openDialog(QChar mode, const PieceWorkRow& row);
    client::TdmClient& m_dm;
    int m_year = 0;
    PayMonth m_month;
    bool m_changeable = false;
    QList<PieceWorkRow> m_rows;
};

// "ShowPieceWork": the pay month is chosen and the window opens.
TESalaryPform* ShowPieceWork(client::TdmClient& dm);

} // namespace ledra::payroll
