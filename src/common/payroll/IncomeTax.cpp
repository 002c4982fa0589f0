#include "common/payroll/IncomeTax.h"

#include "common/routines/NumberParsers.h"

namespace ledra::payroll {
namespace {

constexpr int kCents = 2;

Decimal money(const Decimal& d)
{
    return d.rescaled(kCents);
}

bool isType(const SalaryItemValue& item, QStringView letter)
{
    return item.type.trimmed().compare(letter, Qt::CaseInsensitive) == 0;
}

bool isTaxItem(const SalaryItemValue& item)
{
    return item.name.trimmed() == kIncomeTaxItem;
}

} // namespace

Decimal IncomeTaxOf(const Decimal& taxableBase, QStringView threshold, const QList<TaxBracket>& brackets)
{
    const Decimal zero(0, kCents);
    // The threshold is read like a money cell: its leading number, two decimals.
    const Decimal excess = taxableBase - Decimal::fromDouble(StrToMoney(threshold), kCents);
    if (excess <= zero || brackets.isEmpty())
        return zero;
    // The last bracket serves when none matches, such as an excess above every maximum. The lower
    // bound is exclusive and the upper inclusive, so 3000.00 belongs to a bracket ending at 3000.
    const TaxBracket* chosen = &brackets.last();
    for (const TaxBracket& b : brackets) {
        if (money(b.min) < excess && excess <= money(b.max)) {
            chosen = &b;
            break;
        }
    }
    // Four decimals hold the product of two 2-decimal numbers exactly, leaving one rounding at the
    // end. The rate is a fraction: excess 5000, minimum 3000, rate 0.10 and tax 90 give 290.
    const Decimal share = (excess - money(chosen->min)).multiply(money(chosen->rate), 2 * kCents);
    return money(share + money(chosen->tax));
}

SalaryRowTotals OpenMonthRow(const QList<SalaryItemValue>& items, QStringView threshold, const QList<TaxBracket>& brackets)
{
    SalaryRowTotals t;
    Decimal base, net;
    for (const SalaryItemValue& item : items) {
        const Decimal v = money(item.value);
        if (isType(item, u"I")) {
            t.gross += v;
            net += v;
            if (item.taxable)
                base += v;
        } else if (isType(item, u"D")) {
            if (item.taxable)
                base -= v;
            // The stored tax is left out because the fresh one is added after the loop.
            if (!isTaxItem(item)) {
                t.deductions += v;
                net -= v;
            }
        }
    }
    t.tax = IncomeTaxOf(base, threshold, brackets);
    t.taxIncluded = net;
    t.pay = net - t.tax;
    t.deductions += t.tax;
    return t;
}

SalaryRowTotals LockedMonthRow(const QList<SalaryItemValue>& items)
{
    SalaryRowTotals t;
    Decimal net;
    for (const SalaryItemValue& item : items) {
        const Decimal v = money(item.value);
        if (isType(item, u"I")) {
            t.gross += v;
            net += v;
        } else if (isType(item, u"D")) {
            t.deductions += v;
            net -= v;
            if (isTaxItem(item))
                t.tax = v;
        }
    }
    t.pay = net;
    // The loop has already subtracted the tax, so it is added back: pay 7410 and tax 90 give 7500.
    t.taxIncluded = net + t.tax;
    return t;
}

} // namespace ledra::payroll
