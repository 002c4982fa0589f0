#pragma once

#include "common/payroll/IncomeTax.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The monthly salary data as the window "工资数据" edits it: the pay month
// with its lock, the item columns, the brackets, the employee rows with
// their tax and four totals computed as the user types, the totals row,
// adding and removing employees, the copy of the previous month and the
// save through "Z_save_dj" (the server writes the month as a whole with
// its total row). Qt Core only; TFrmGZInputData is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

// A pay month: a period of the books' year with its first and last dates.
struct PayMonth {
    int period = 0;
    QString first, last;
};

// An item column of the month.
struct MonthItem {
    qint64 id = 0;
    QString name;
    QString type; // "I" / "D"
    bool taxable = false;
};

// An employee row as the grid shows it: every value as its cell's text.
struct SalaryRow {
    QString departName, department, code, employeeId, name, account;
    qint64 rec = 0;
    QStringList values; // one per item column
    QString gross, deductions, taxIncluded, pay;
};

class SalaryDataEntry {
public:
    // A view only (the pay sheet): no copy of the previous month offered,
    // nothing editable, and every row's totals from its stored values (the
    // stored tax, as of a locked month).
    explicit SalaryDataEntry(forms::FrameworkServices& services, bool viewOnly = false);

    // Chooses the month of a period: refused below the opening period
    // ("不能选择开账月份前的月份！", the month chosen before stays). Then the
    // lock, the copy of the previous month offered to an empty open month,
    // the item columns ("提取工资项目时失败！" stops: no month) and the
    // brackets, and the month's rows ("没有本月的工资数据！" when none).
    bool choose(int period);
    bool hasMonth() const { return m_month.period > 0; }
    const PayMonth& month() const { return m_month; }
    bool locked() const { return m_locked; }
    const QList<MonthItem>& items() const { return m_items; }
    const QList<TaxBracket>& brackets() const { return m_brackets; }

    const QList<SalaryRow>& rows() const { return m_rows; }
    // The totals row ("合    计"), computed over the employee rows.
    const SalaryRow& totals() const { return m_totals; }
    // Whether an item's cell takes typing: an open month, not the tax nor
    // the piece-work pay.
    bool editable(int item) const;
    // An item cell typed into: the row and the totals computed again.
    void setValue(int row, int item, const QString& text);

    // Adds the employee (by id) as a new row with the month's piece-work
    // pay; false after the message (already there, not found).
    bool addEmployee(const QString& employeeId);
    // Removes the row after the question; its stored data goes with the next save.
    bool removeEmployee(int row);
    // Writes the month; false after the message of the first refusal.
    bool save();
    // A row's tax and four totals computed from its values as the month's rows are.
    void compute(SalaryRow& row) const;

private:
    bool readItems();
    void readBrackets();
    void offerCarryOver();
    void load();
    void computeTotals();
    SalaryRow emptyRow() const;

    forms::FrameworkServices& m_services;
    bool m_viewOnly = false;
    PayMonth m_month;
    bool m_locked = false;
    QList<MonthItem> m_items;
    QList<TaxBracket> m_brackets;
    QList<SalaryRow> m_rows;
    SalaryRow m_totals;
};

// The totals row ("合    计") of rows with the given number of item columns.
SalaryRow totalsRowOf(const QList<SalaryRow>& rows, int items);

// The income-tax brackets in Id order; false (brackets unchanged) when the
// read fails or finds none.
bool readTaxBrackets(forms::FrameworkServices& services, QList<TaxBracket>& brackets);

// The first and last dates of a period; false when the server has none.
bool payMonthOf(forms::FrameworkServices& services, int period, PayMonth& month);
// The period the pay-period dialog answers for its choice: 0 "本月" (the
// current period, the system value "period"), else the month 1-12.
int payPeriodOfChoice(forms::FrameworkServices& services, int choice);

} // namespace ledra::payroll
