#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

// What the employee pay report "职员工资报表", its list "职员工资列表" and the
// detail "个人工资明细" share: the enabled salary items as their columns and
// the sums of a range of months per row (piece-work and stored values), with
// the four totals. Qt Core only; the windows are in PayReportWindows.h.

// The enabled items: income, then deductions, each in display order; the
// tax item (a deduction with id 1), the piece-work item (the income item
// named "计件工资") and the basic-pay item (named "基本工资", where the older
// salary form's basic pay, item -1, counts) by their place, -1 for none.
struct PayReportItems {
    struct Item {
        qint64 id = 0;
        QString name;
    };
    QList<Item> income, deductions;
    int tax = -1, pieceWork = -1, basicPay = -1;
    static PayReportItems load(forms::FrameworkServices& services);
    // The money headings: the income items, 应发合计, the deductions, 应扣合计, 实发合计, 含税合计.
    QStringList moneyHeadings() const;
};

struct PayReportFilters {
    QString employeeId, employeeName = QStringLiteral("全部"), departmentId, departmentName = QStringLiteral("全部");
    int startMonth = 0, endMonth = 0;
    QString startDate, endDate;
};

struct PayReportRow {
    QString number, department, code, name, account; // as shown (number with ".." on a class row)
    QString departmentId, employeeId, parentId;
    int child = 0;
    QList<double> income, deductions;
    double gross = 0, deducted = 0, net = 0, withTax = 0;
    // The money cells as shown, in the order of PayReportItems::moneyHeadings.
    QStringList moneyCells() const;
};

class PayReportSums {
public:
    PayReportSums(forms::FrameworkServices& services, const PayReportItems& items);

    // The rows of one level (the direct children of the class) or, for the
    // list, every employee below the class; then the sums of the range. False
    // when the rows (or, for a level, the salary sums) could not be read.
    bool loadLevel(const PayReportFilters& filters, const QString& classId);
    bool loadList(const PayReportFilters& filters, const QString& classId);
    // One row per month of the range for one employee.
    bool loadDetail(const QString& employeeId, int startMonth, int endMonth);

    const QList<PayReportRow>& rows() const { return m_rows; }
    // "合计:" with the count ("n条记录") in the code column, or the detail's
    // "合计:" alone; the money summed over the rows.
    PayReportRow totals(bool withCount) const;
    // The rows summed per department in the order each is first met, then the totals.
    QList<PayReportRow> byDepartment() const;
    // The first row of the level that is a class, or -1.
    int firstClassRow() const;

private:
    bool readRows(const QString& statement, const PayReportFilters& filters, const QString& classId);
    bool addSums(const PayReportFilters& filters, const QString& classId, bool salaryRequired);
    void addPieceWork(PayReportRow& row, double amount) const;
    void addSalary(PayReportRow& row, qint64 item, double amount, bool keepPieceWork) const;
    void computeTotals(PayReportRow& row) const;
    PayReportRow emptyRow() const;

    forms::FrameworkServices& m_services;
    PayReportItems m_items;
    QList<PayReportRow> m_rows;
};

// The month names of the detail rows, 1 "一月" … 12 "十二月".
QString monthName(int month);

} // namespace ledra::payroll
