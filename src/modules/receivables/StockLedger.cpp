/*
 * Builds a stock ledger in two passes. stockLedgerRows makes the brought-forward row, the bill
 * rows and, after each run of one period, a period total and a year total. fillStockBalances then
 * walks those rows backwards from the closing stock and writes the balance on each, so it has to
 * run on the finished list. Bill rows keep the signed quantity and amount for that walk, next to
 * the split into in and out used by the totals.
 */
#include "modules/receivables/StockLedger.h"

#include "common/misc/StockLedgerSides.h"

#include <algorithm>

namespace ledra::receivables {

namespace {
constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

Decimal valueAt(const QVariant& v, int scale)
{
    // Decimals are only rescaled; other values go through their text, and text that does not parse
    // counts as zero.
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().rescaled(scale);
    if (const std::optional<Decimal> d = Decimal::parse(v.toString().trimmed()))
        return d->rescaled(scale);
    return Decimal(0, scale);
}

// An amount over a quantity at four places, empty without either.
QString unitPrice(const Decimal& total, const Decimal& qty)
{
    if (total.isZero() || qty.isZero())
        return {};
    // For example, 100 over 3 gives 33.3333.
    return Decimal::mulDiv(total, Decimal(1, 0), qty, 4).normalized().toString();
}

StockLedgerRow totalRow(StockLedgerRow::Kind kind, int period, const StockYearStart& sums)
{
    // Leaves qty and total at their defaults. fillStockBalances subtracts those two, so putting
    // the sums there would shift the balances above.
    StockLedgerRow r;
    r.kind = kind;
    r.period = period;
    r.summary = kind == StockLedgerRow::PeriodTotal ? QStringLiteral("本期合计") : QStringLiteral("本年累计");
    r.inQty = sums.inQty;
    r.inTotal = sums.inTotal;
    r.outQty = sums.outQty;
    r.outTotal = sums.outTotal;
    return r;
}

void add(StockYearStart& sums, const StockLedgerRow& r)
{
    sums.inQty = (sums.inQty + r.inQty).rescaled(Q);
    sums.inTotal = (sums.inTotal + r.inTotal).rescaled(M);
    sums.outQty = (sums.outQty + r.outQty).rescaled(Q);
    sums.outTotal = (sums.outTotal + r.outTotal).rescaled(M);
}
} // namespace

QString StockLedgerRow::inPrice() const
{
    return kind == Bill && income ? unitPrice(inTotal, inQty) : QString();
}

QString StockLedgerRow::outPrice() const
{
    return kind == Bill && !income ? unitPrice(outTotal, outQty) : QString();
}

QString StockLedgerRow::balancePrice() const
{
    return isTotal() ? QString() : unitPrice(balanceTotal, balanceQty);
}

QList<StockLedgerRow> stockLedgerRows(const DataPacket& bills, bool quantitiesOnly, const StockYearStart& before,
                                      const std::function<QString(int)>& typeName)
{
    QList<StockLedgerRow> out;
    StockLedgerRow first;
    first.kind = StockLedgerRow::BroughtForward;
    first.summary = QStringLiteral("上期结存");
    // Rewritten by the balances run from the closing stock.
    first.balanceQty = (before.inQty - before.outQty).rescaled(Q);
    first.balanceTotal = (before.inTotal - before.outTotal).rescaled(M);
    out.append(first);

    // year continues from the sums before the range, while period starts empty and is reset after
    // each closing.
    StockYearStart year = before, period;
    auto col = [&](const char* name) { return bills.fieldIndex(QString::fromLatin1(name)); };
    const int fPeriod = col("period"), fDcode = col("dcode"), fStyle = col("billstyle"), fRed = col("Red_Z"), fRedNdx = col("Red_ndx"),
              fDate = col("date"), fNumber = col("number"), fNotes = col("Notes"), fQty = col("QTY"), fTotal = col("TOTAL");
    // Negative means no bill has been taken yet.
    int current = -1;
    auto closePeriod = [&] {
        out.append(totalRow(StockLedgerRow::PeriodTotal, std::max(current, 0), period));
        out.append(totalRow(StockLedgerRow::YearTotal, std::max(current, 0), year));
        period = StockYearStart{};
    };
    for (qsizetype i = 0; i < bills.rowCount(); ++i) {
        StockLedgerRow r;
        r.billstyle = bills.value(i, fStyle).toInt();
        // Skipped before current is touched, so such a bill neither opens a period nor enters a
        // total.
        if (quantitiesOnly && r.billstyle == kPriceAdjustmentBill)
            continue;
        r.period = bills.value(i, fPeriod).toInt();
        if (current < 0)
            current = r.period;
        // Compares with the preceding bill alone, so the bills must arrive grouped by period or
        // one period is closed more than once.
        if (r.period != current) {
            closePeriod();
            current = r.period;
        }
        r.dcode = bills.value(i, fDcode).toLongLong();
        r.redZ = bills.value(i, fRed).toString();
        r.redNdx = fRedNdx >= 0 ? bills.value(i, fRedNdx).toString() : QString();
        r.date = bills.value(i, fDate).toString();
        r.number = bills.value(i, fNumber).toString();
        r.summary = bills.value(i, fNotes).toString();
        r.typeName = typeName ? typeName(r.billstyle) : QString();
        r.qty = valueAt(bills.value(i, fQty), Q);
        r.total = valueAt(bills.value(i, fTotal), M);
        const int sign = r.qty.isNegative() ? -1 : r.qty.isZero() ? 0 : 1;
        r.income = isStockIncome(r.billstyle, sign, r.redZ == u"T");
        if (r.income) {
            r.inQty = r.qty;
            r.inTotal = r.total;
        } else {
            // Outgoing bills are stored negative: a QTY of -5 gives an outQty of 5, while r.qty
            // stays -5.
            r.outQty = (-r.qty).rescaled(Q);
            r.outTotal = (-r.total).rescaled(M);
        }
        add(period, r);
        add(year, r);
        out.append(r);
    }
    // The last period has no following bill to close it. With no bills at all, this still adds
    // both total rows, for period 0.
    closePeriod();
    return out;
}

void fillStockBalances(QList<StockLedgerRow>& rows, const Decimal& closingQty, const Decimal& closingTotal)
{
    Decimal q = closingQty.rescaled(Q), t = closingTotal.rescaled(M);
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        StockLedgerRow& r = rows[i];
        r.balanceQty = q;
        r.balanceTotal = t;
        // The row's own movement is taken off after its balance is written: with 10 at closing and
        // a last bill of -5, that bill shows 10 and the row above it 15.
        q = (q - r.qty).rescaled(Q);
        t = (t - r.total).rescaled(M);
    }
}

} // namespace ledra::receivables
