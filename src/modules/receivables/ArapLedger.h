#pragma once

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The rows of a customer's or supplier's running account, windowless: the
// balance brought forward, the bills of each period with their increase or
// decrease, and after each period its total and the year's total so far.
namespace ledra::receivables {

struct ArapRow {
    enum Kind { BroughtForward, Bill, PeriodTotal, YearTotal };
    Kind kind = Bill;
    qint64 dcode = 0;
    int billstyle = 0;
    int period = 0;
    QString date, number, summary, partner, redZ, redNdx;
    Decimal increase{0, Decimal::kMoneyScale}, decrease{0, Decimal::kMoneyScale};
    bool hasIncrease = false, hasDecrease = false;
    Decimal total{0, Decimal::kMoneyScale}; // the move of the balance (bill rows only)
};

// The bill types that raise and lower what a customer (else a supplier) owes.
bool raisesBalance(bool customer, int billstyle);
bool lowersBalance(bool customer, int billstyle);

// The rows from "Suc_memo"'s bill rows (in period order) and the year's
// increase and decrease before the first day ("Suc_QC_kcdataYsYF").
QList<ArapRow> arapRows(const DataPacket& bills, bool customer, const Decimal& addedBefore, const Decimal& loweredBefore);

} // namespace ledra::receivables
