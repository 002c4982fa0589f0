#pragma once

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

// The rows of the stock detail ledger of goods in stores, windowless: the
// balance brought forward, the bill rows of each period as income or
// outgo, and after each period its total and the year's total so far; the
// balance of every row run upward from the closing stock at the end date.
namespace ledra::receivables {

struct StockLedgerRow {
    enum Kind { BroughtForward, Bill, PeriodTotal, YearTotal };
    Kind kind = Bill;
    qint64 dcode = 0;
    int billstyle = 0;
    int period = 0;
    QString date, number, summary, typeName, redZ, redNdx;
    bool income = false; // a bill row's side; total rows carry both
    Decimal inQty{0, Decimal::kQuantityScale}, inTotal{0, Decimal::kMoneyScale};
    Decimal outQty{0, Decimal::kQuantityScale}, outTotal{0, Decimal::kMoneyScale};
    // The bill row's move of the stock (bill rows only).
    Decimal qty{0, Decimal::kQuantityScale}, total{0, Decimal::kMoneyScale};
    Decimal balanceQty{0, Decimal::kQuantityScale}, balanceTotal{0, Decimal::kMoneyScale};

    bool isTotal() const { return kind == PeriodTotal || kind == YearTotal; }
    // The unit prices shown: empty where there is none (no amount, no
    // quantity, a total row's balance).
    QString inPrice() const;
    QString outPrice() const;
    QString balancePrice() const;
};

// What came in and went out before the first day since the year began
// ("Suc_QC_kcdata"): the start of the year's sums.
struct StockYearStart {
    Decimal inQty{0, Decimal::kQuantityScale}, inTotal{0, Decimal::kMoneyScale};
    Decimal outQty{0, Decimal::kQuantityScale}, outTotal{0, Decimal::kMoneyScale};
};

// The rows from "Suc_memoNew"'s bill rows (in period order); a quantities
// ledger leaves the price adjustments (57) out. `typeName` names a bill type.
QList<StockLedgerRow> stockLedgerRows(const DataPacket& bills, bool quantitiesOnly, const StockYearStart& before,
                                      const std::function<QString(int)>& typeName);

// The balance of every row from the last up: the last row holds the
// closing stock, each row above it the stock before the bill row below.
void fillStockBalances(QList<StockLedgerRow>& rows, const Decimal& closingQty, const Decimal& closingTotal);

} // namespace ledra::receivables
