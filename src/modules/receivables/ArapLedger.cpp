/*
 * Builds a running account from bill rows: a brought-forward row, then each period's bills
 * followed by a period total and a year total. Two pairs of sums drive it: the period pair
 * restarts at every close, while the year pair starts from the amounts before the first day and
 * runs through. The rows must arrive grouped by period, since a change of period is what triggers
 * a close.
 */
#include "modules/receivables/ArapLedger.h"

namespace ledra::receivables {

namespace {
constexpr int M = Decimal::kMoneyScale;

// A cell that already holds a Decimal is rescaled directly; others go through their text, and text
// that does not parse counts as zero.
Decimal money(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().rescaled(M);
    if (const std::optional<Decimal> d = Decimal::parse(v.toString()))
        return d->rescaled(M);
    return Decimal(0, M);
}

ArapRow totalRow(ArapRow::Kind kind, const Decimal& increase, const Decimal& decrease)
{
    ArapRow r;
    r.kind = kind;
    r.summary = kind == ArapRow::PeriodTotal ? QStringLiteral("本期合计") : QStringLiteral("本年累计");
    r.increase = increase;
    r.decrease = decrease;
    r.hasIncrease = r.hasDecrease = true;
    return r;
}
} // namespace

bool raisesBalance(bool customer, int b)
{
    return customer ? (b == 11 || b == 26 || b == 45) : (b == 6 || b == 34 || b == 161);
}

bool lowersBalance(bool customer, int b)
{
    return customer ? b == 4 : b == 66;
}

QList<ArapRow> arapRows(const DataPacket& bills, bool customer, const Decimal& addedBefore, const Decimal& loweredBefore)
{
    QList<ArapRow> out;
    ArapRow first;
    first.kind = ArapRow::BroughtForward;
    first.summary = QStringLiteral("上期结存");
    first.total = Decimal(0, M);
    out.append(first);
    out.first().increase = (addedBefore - loweredBefore).rescaled(M); // rewritten by the running balance

    Decimal yearUp = addedBefore.rescaled(M), yearDown = loweredBefore.rescaled(M);
    Decimal periodUp(0, M), periodDown(0, M);
    auto col = [&](const char* name) { return bills.fieldIndex(QString::fromLatin1(name)); };
    const int fPeriod = col("period"), fDcode = col("dcode"), fStyle = col("billstyle"), fRed = col("Red_Z"), fRedNdx = col("Red_ndx"),
              fDate = col("DATE"), fNumber = col("NUMBER"), fNotes = col("Notes"), fPartner = col("Bwh_mc"), fTotal = col("TOTAL");
    // Starting from the first bill's own period keeps the first pass from closing an empty period.
    int current = bills.rowCount() > 0 ? bills.value(0, fPeriod).toInt() : 0;
    // Only the period pair restarts: with nothing before, increases of 100 in period 1 and 50 in
    // period 2 give period totals 100 and 50, year totals 100 and 150.
    auto closePeriod = [&] {
        out.append(totalRow(ArapRow::PeriodTotal, periodUp, periodDown));
        out.append(totalRow(ArapRow::YearTotal, yearUp, yearDown));
        periodUp = periodDown = Decimal(0, M);
    };
    for (qsizetype i = 0; i < bills.rowCount(); ++i) {
        const int period = bills.value(i, fPeriod).toInt();
        if (period != current) {
            closePeriod();
            current = period;
        }
        ArapRow r;
        r.period = period;
        r.dcode = bills.value(i, fDcode).toLongLong();
        r.billstyle = bills.value(i, fStyle).toInt();
        r.redZ = bills.value(i, fRed).toString();
        r.redNdx = customer && fRedNdx >= 0 ? bills.value(i, fRedNdx).toString() : QString();
        r.date = bills.value(i, fDate).toString();
        r.number = bills.value(i, fNumber).toString();
        r.summary = bills.value(i, fNotes).toString();
        r.partner = bills.value(i, fPartner).toString();
        r.total = money(bills.value(i, fTotal));
        if (raisesBalance(customer, r.billstyle)) {
            r.increase = r.total;
            r.hasIncrease = true;
            periodUp = (periodUp + r.total).rescaled(M);
            yearUp = (yearUp + r.total).rescaled(M);
        } else if (lowersBalance(customer, r.billstyle)) {
            // Lowering bills change sign here: a TOTAL of -30 shows as a decrease of 30 and adds
            // 30 to both sums.
            r.decrease = (-r.total).rescaled(M);
            r.hasDecrease = true;
            periodDown = (periodDown - r.total).rescaled(M);
            yearDown = (yearDown - r.total).rescaled(M);
        }
        out.append(r);
    }
    // The loop closes a period only when another begins, so the last one is closed here, even when
    // there are no bills.
    closePeriod();
    return out;
}

} // namespace ledra::receivables
