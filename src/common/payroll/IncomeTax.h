#pragma once

#include "common/numeric/Decimal.h"
#include "common/payroll/SalaryItems.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

// The income tax of the payroll and the totals of one employee's monthly
// salary row, shared by the salary windows and the server. Exact decimal
// arithmetic; every value that enters is used with two decimals, as the
// salary windows read their money cells.
namespace ledra::payroll {

// One row of the bracket table Z_Gr_tax: amounts strictly above min up to
// max (inclusive) are taxed at rate (a fraction, 0.05 for 5 %), and tax is
// added (the tax already due on the part up to min).
struct TaxBracket {
    int id = 0;
    Decimal min;
    Decimal max;
    Decimal rate;
    Decimal tax;
};

// The tax of a taxable base: the excess over the threshold (a money text,
// empty reads 0) falls into the first bracket with min < excess <= max, or
// the last one when none holds it; tax = (excess - min) * rate + tax,
// rounded to two decimals half away from zero. No excess, or no bracket,
// gives 0. The brackets are taken in the given order.
Decimal IncomeTaxOf(const Decimal& taxableBase, QStringView threshold, const QList<TaxBracket>& brackets);

// One salary item's value in an employee's row.
struct SalaryItemValue {
    QString name;
    QString type;         // "I" income, "D" deduction (compared trimmed, in either case)
    bool taxable = false; // Z_Gz_xm.Tax = 1
    Decimal value;
};

// The four totals of a row and its tax.
struct SalaryRowTotals {
    Decimal tax;         // 个人所得税
    Decimal gross;       // 应发合计: all income items
    Decimal deductions;  // 应扣合计: all deduction items with the tax
    Decimal taxIncluded; // 含税合计 = 应发合计 - (应扣合计 - tax)
    Decimal pay;         // 实发合计 = 应发合计 - 应扣合计
};

// A row of an open month: the tax computed from the taxable items (taxable
// income adds to the base, a taxable deduction lowers it) and the brackets.
SalaryRowTotals OpenMonthRow(const QList<SalaryItemValue>& items, QStringView threshold, const QList<TaxBracket>& brackets);
// A row of a locked (allocated) month: nothing recomputed, the tax is the
// stored value of the item 个人所得税.
SalaryRowTotals LockedMonthRow(const QList<SalaryItemValue>& items);

} // namespace ledra::payroll
