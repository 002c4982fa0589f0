#pragma once

#include "db/procedures/posting/StoredUnits.h"

namespace ledra::db {

// What one order row asks, what later bills executed of it and what is
// still open, before and with tax. The executed share of an amount is the
// row's amount times executed / ordered, rounded once; the open amount is
// what remains, so the three groups of a row always add up.
struct OrderRowFigures {
    Decimal ordered, executed, open;            // quantities
    Decimal amount, executedAmount, openAmount; // before tax
    Decimal taxed, executedTaxed, openTaxed;    // with tax

    // The stored qty, toqty, total and CJ_total of a row (any sign).
    static OrderRowFigures of(const QVariant& qty, const QVariant& toqty, const QVariant& total, const QVariant& taxed)
    {
        OrderRowFigures f;
        f.ordered = stored::qty(qty).abs();
        f.executed = stored::qty(toqty).abs();
        f.open = f.ordered - f.executed;
        f.amount = stored::money(total).abs();
        f.executedAmount = share(f.amount, f.executed, f.ordered);
        f.openAmount = f.amount - f.executedAmount;
        f.taxed = stored::money(taxed).abs();
        f.executedTaxed = share(f.taxed, f.executed, f.ordered);
        f.openTaxed = f.taxed - f.executedTaxed;
        return f;
    }

private:
    static Decimal share(const Decimal& amount, const Decimal& part, const Decimal& whole)
    {
        return whole.isZero() ? stored::zero() : Decimal::mulDiv(part, amount, whole, stored::M);
    }
};

} // namespace ledra::db
