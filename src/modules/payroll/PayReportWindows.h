#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PayReport.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::payroll {

// The condition dialog "条件选择" of the pay report: a department, an
// employee and a range of months of the books' year.
class TfrmPayReportQuery : public QDialog {
    Q_OBJECT
public:
    TfrmPayReportQuery(client::TdmClient& dm, const QString& year, int startMonth, int endMonth, QWidget* parent = nullptr);
    void btnOKClick();
    void edtDButtonClick();
    void edtEButtonClick();

    QLineEdit *edtD = nullptr, *edtE = nullptr, *edtYear1 = nullptr, *edtYear2 = nullptr;
    QComboBox *cbMonth1 = nullptr, *cbMonth2 = nullptr;
    QPushButton *btnD = nullptr, *btnE = nullptr, *btnOK = nullptr, *btnCancel = nullptr;
    QString departmentId, employeeId;

private:
    client::TdmClient& m_dm;
};

// True on OK, with the filters' ids, names (as the boxes show them) and months.
bool SelectPayReportConditions(client::TdmClient& dm, PayReportFilters& filters, QWidget* parent = nullptr);

// The window "职员工资报表": the direct children of the current class of
// the employee tree with the sums of the range, going down by a double
// click; the department view, the list and the detail; printing.
class TfrmPayReport : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmPayReport(client::TdmClient& dm, QWidget* parent = nullptr);
    // The conditions asked and the report loaded; false on Cancel.
    bool btnQueryClick();
    bool load();
    void goDown(int row);
    void btnDepClick();
    void btnListClick();
    void btnDetailClick();
    void btnPrintClick();
    void btnExitClick();

    const PayReportSums& sums() const { return m_sums; }
    const QString& classId() const { return m_classId; }

    QLabel *lblD = nullptr, *lblE = nullptr, *lblPar = nullptr, *lblDate = nullptr;
    QTableWidget *MainGrid = nullptr, *DepGrid = nullptr;
    QPushButton *btnQuery = nullptr, *btnDetail = nullptr, *btnDep = nullptr, *btnList = nullptr, *btnPrint = nullptr, *btnHelp = nullptr,
                *btnExit = nullptr;

private:
    void setClassLabel();
    PayReportItems m_items;
    PayReportSums m_sums;
    PayReportFilters m_filters;
    QString m_classId = QStringLiteral("00000"), m_className = QStringLiteral("全部");
};

// The window "职员工资列表": every employee below the report's class.
class TfrmPayReportList : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmPayReportList(client::TdmClient& dm, const PayReportFilters& filters, const QString& classId, const QString& className,
                      const QString& employeeLabel, const QString& dateLabel, QWidget* parent = nullptr);
    void btnDepClick();
    void btnDetailClick();
    void btnPrintClick();
    void btnExitClick();
    const PayReportSums& sums() const { return m_sums; }

    QLabel *lblE = nullptr, *lblPar = nullptr, *lblDate = nullptr;
    QTableWidget *MainGrid = nullptr, *DepGrid = nullptr;
    QPushButton *btnDetail = nullptr, *btnDep = nullptr, *btnPrint = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

private:
    PayReportItems m_items;
    PayReportSums m_sums;
    PayReportFilters m_filters;
};

// The window "个人工资明细": one employee month by month.
class TfrmPayReportDetail : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmPayReportDetail(client::TdmClient& dm, const QString& employeeId, const QString& employeeName, const PayReportFilters& filters,
                        QWidget* parent = nullptr);
    void btnPrintClick();
    const PayReportSums& sums() const { return m_sums; }

    QLabel *lblE = nullptr, *lblDate = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnPrint = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

private:
    PayReportItems m_items;
    PayReportSums m_sums;
    PayReportFilters m_filters;
};

TfrmPayReport* ShowPayReport(client::TdmClient& dm);
TfrmPayReportList* ShowPayReportList(client::TdmClient& dm, const PayReportFilters& filters, const QString& classId,
                                     const QString& className, const QString& employeeLabel, const QString& dateLabel);
TfrmPayReportDetail* ShowPayReportDetail(client::TdmClient& dm, const QString& employeeId, const QString& employeeName,
                                         const PayReportFilters& filters);

} // namespace ledra::payroll
