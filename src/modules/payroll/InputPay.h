#pragma once

#include "common/payroll/IncomeTax.h"
#include "modules/payroll/SalaryDataEntry.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The month's salary data as the older form "录入工资数据" enters it: a row
// per paid employee with the basic pay of the employee record, the month's
// piece-work pay and a value per enabled item (the incomes, then the
// deductions), the four totals computed as values are typed, the income tax
// computed on request and the month saved item by item with the basic pay
// (item -1) and the total row. Qt Core only; TfrmInputPay is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

struct InputPayRow {
    qint64 rec = 0;
    QString name, account, code, employeeId, department, departName;
    QString basicPay, pieceWork;
    QStringList values; // the income items, then the deduction items
    QString gross, deductions, pay, taxIncluded;
};

class InputPay {
public:
    explicit InputPay(forms::FrameworkServices& services);

    // Loads the month once: its lock, the brackets, the items, the
    // employees with their stored values and piece-work pay, and the copy
    // of the previous month offered to an editable month without data. A
    // failed read is told ("连接服务器出错。请检查网络！") and stops the load
    // with what was read so far; false then.
    bool load(const PayMonth& month);

    const PayMonth& month() const { return m_month; }
    // The month takes typing: not after the current period, not locked.
    bool editable() const { return m_editable && !m_locked; }
    bool locked() const { return m_locked; }
    bool changed() const { return m_changed; }
    bool hasTaxColumn() const { return m_taxColumn >= 0; }
    const QList<MonthItem>& incomeItems() const { return m_income; }
    const QList<MonthItem>& deductionItems() const { return m_deductions; }
    // The value index of the tax item (个人所得税, id 1), -1 without it.
    int taxColumn() const { return m_taxColumn; }

    const QList<InputPayRow>& rows() const { return m_rows; }
    // The totals row ("合计"): the sum of every money column.
    const InputPayRow& totals() const { return m_totals; }

    // An item cell typed into: rewritten as money, the row and the totals
    // computed again, the month marked changed.
    void setValue(int row, int value, const QString& text);
    // The income tax of every row from the brackets (after the question
    // when a row holds a tax already); false when nothing was computed.
    bool computeTax();
    // Writes the month: every row's items and basic pay, then the total
    // row; false after the message of the first failure.
    bool save();

private:
    bool fail();
    bool readItems();
    void readBrackets();
    bool readEmployees();
    bool readValues(InputPayRow& row, const PayMonth& month, bool withBasicPay, bool* hasData);
    bool readPieceWork(InputPayRow& row);
    void offerCopy();
    void compute(InputPayRow& row) const;
    void computeTotals();
    int valueOfItem(qint64 id) const;

    forms::FrameworkServices& m_services;
    PayMonth m_month;
    bool m_editable = false, m_locked = false, m_changed = false, m_hasData = false;
    bool m_pieceWorkTaxed = true;
    QString m_threshold;
    QList<TaxBracket> m_brackets;
    QList<MonthItem> m_income, m_deductions;
    int m_taxColumn = -1;
    QList<InputPayRow> m_rows;
    InputPayRow m_totals;
};

} // namespace ledra::payroll
