#include "db/procedures/receivables/PartnerBalances.h"

#include "db/engine/Connection.h"
#include "db/procedures/common/ReportBillTypes.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PartnerLedger.h"
#include "db/procedures/posting/PostingStore.h"

#include <algorithm>
#include <iterator>

namespace ledra::db {

namespace {
constexpr int M = Decimal::kMoneyScale;

// What the range's bills of the types the report set counts raised and
// lowered the side by, each bill netted per record of `key` (a ledger
// column: the partner dcid or the employee zcid, never a caller's text),
// read by the periods the dates lie in.
void addRange(Connection& c, PostingStore& store, const QString& sideText, const QString& key, const QString& reportSet,
              const QString& begin, const QString& last, QHash<QString, SideBalance>& out)
{
    const PostingSettings settings = store.settings();
    const int fromPeriod = begin.isEmpty() ? 0 : store.periodOf(begin, settings);
    const int toPeriod = store.periodOf(last, settings);
    BoundQuery range(c,
                     QStringLiteral("SELECT %1, dcode, CAST(SUM(Amount) AS BIGINT) FROM wl_mx WHERE Side = :side "
                                    "AND Period >= :p1 AND Period <= :p2 AND Date >= :f AND Date <= :t AND Kind <> 'O' "
                                    "AND %1 <> '' AND %2 GROUP BY %1, dcode")
                         .arg(key, countedBillTypes(QStringLiteral("billstyle"))));
    range.bind(QStringLiteral("side"), sideText)
        .bind(QStringLiteral("reportSet"), reportSet)
        .bind(QStringLiteral("p1"), std::max(fromPeriod, 0))
        .bind(QStringLiteral("p2"), toPeriod > 0 ? toPeriod : 9999)
        .bind(QStringLiteral("f"), begin)
        .bind(QStringLiteral("t"), last)
        .exec();
    // Each bill netted per record.
    QHash<std::pair<QString, qint64>, qint64> bills;
    while (range.next())
        bills[{range.value(0).toString(), range.integer(1)}] += range.integer(2);
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        SideBalance& b = out[it.key().first];
        if (it.value() > 0)
            b.increase = (b.increase + Decimal(it.value(), M)).rescaled(M);
        else
            b.decrease = (b.decrease - Decimal(it.value(), M)).rescaled(M);
    }
}

void addAmounts(BoundQuery& q, QHash<QString, SideBalance>& out)
{
    q.exec();
    while (q.next()) {
        SideBalance& b = out[q.value(0).toString()];
        b.closing = (b.closing + Decimal(q.integer(1), M)).rescaled(M);
    }
}
} // namespace

QHash<QString, SideBalance> sideBalances(Connection& c, char side, const QString& begin, const QString& end, const QString& reportSet)
{
    QHash<QString, SideBalance> out;
    const QString sideText(QChar::fromLatin1(side));
    const QString last = end.isEmpty() ? QStringLiteral("9999-12-31") : end;
    PostingStore store(c);
    const PostingSettings settings = store.settings();
    auto addClosing = [&](BoundQuery& q) { addAmounts(q, out); };
    const int endPeriod = end.isEmpty() ? 0 : store.periodOf(last, settings);
    if (settings.booksOpened && (end.isEmpty() || endPeriod >= settings.jxcPeriod)) {
        // No end or an end in the open periods: the side ction keeps less
        // the moves dated after the end, as the close takes its snapshot,
        // so that the balance up to now reads no history: the moves of the
        // end's period after it (the index by Side, Period, Date seeks
        // them) and those of later periods.
        const auto* kept = std::find_if(std::begin(kPartnerSides), std::end(kPartnerSides), [&](const auto& s) { return s.side == side; });
        BoundQuery maintained(c, QStringLiteral("SELECT dataid, %1 FROM ction WHERE %1 <> 0").arg(QLatin1StringView(kept->current)));
        addClosing(maintained);
        if (!end.isEmpty()) {
            BoundQuery after(c,
                             QStringLiteral("SELECT dcid, -CAST(SUM(Amount) AS BIGINT) FROM (SELECT dcid, Amount FROM wl_mx WHERE "
                                            "Side = :side AND Period = :p AND Date > :d UNION ALL SELECT dcid, Amount FROM wl_mx "
                                            "WHERE Side = :side2 AND Period > :p2) a GROUP BY dcid"));
            after.bind(QStringLiteral("side"), sideText)
                .bind(QStringLiteral("p"), endPeriod)
                .bind(QStringLiteral("d"), last)
                .bind(QStringLiteral("side2"), sideText)
                .bind(QStringLiteral("p2"), endPeriod);
            addClosing(after);
        }
    } else {
        const qint64 snapshot = store.snapshotPeriodBefore(last, "wl_qm");
        if (snapshot >= 0) {
            BoundQuery base(c, QStringLiteral("SELECT dcid, Amount FROM wl_qm WHERE Period = :s AND Side = :side"));
            base.bind(QStringLiteral("s"), snapshot).bind(QStringLiteral("side"), sideText);
            addClosing(base);
        } else {
            // Before any closed period the openings are the partners' opening columns.
            BoundQuery base(c,
                            side == 'R' ? QStringLiteral("SELECT dataid, SKTotal00 FROM ction WHERE SKTotal00 <> 0")
                                        : QStringLiteral("SELECT dataid, FkTotal00 FROM ction WHERE FkTotal00 <> 0"));
            addClosing(base);
        }
        // The moves since the snapshot up to the end (the index on Side,
        // Period finds only those).
        BoundQuery since(c,
                         QStringLiteral("SELECT dcid, CAST(SUM(Amount) AS BIGINT) FROM wl_mx WHERE Side = :side AND Period > :s "
                                        "AND Date <= :d AND Kind <> 'O' GROUP BY dcid"));
        since.bind(QStringLiteral("side"), sideText).bind(QStringLiteral("s"), snapshot).bind(QStringLiteral("d"), last);
        addClosing(since);
    }

    addRange(c, store, sideText, QStringLiteral("dcid"), reportSet, begin, last, out);
    return out;
}

QHash<QString, SideBalance> employeeReceivables(Connection& c, const QString& begin, const QString& end, const QString& reportSet)
{
    QHash<QString, SideBalance> out;
    const QString last = end.isEmpty() ? QStringLiteral("9999-12-31") : end;
    // The part of the partners' openings each employee holds.
    BoundQuery openings(c, QStringLiteral("SELECT zcid, CAST(SUM(EskTotal00) AS BIGINT) FROM Ysyf_ZY GROUP BY zcid"));
    addAmounts(openings, out);
    // The employees' snapshot of the last closed period before the end's,
    // and the ledger rows keyed by the employee since, up to the end (the
    // side index finds them by period): no history before the snapshot.
    PostingStore store(c);
    const qint64 snapshot = store.snapshotPeriodBefore(last, "wl_qm_zy");
    if (snapshot >= 0) {
        // Each employee's receivable over all partners (the partner "*").
        BoundQuery kept(c, QStringLiteral("SELECT zcid, Amount FROM wl_qm_zy WHERE Period = :s AND Side = 'R' AND dcid = '*'"));
        kept.bind(QStringLiteral("s"), snapshot);
        addAmounts(kept, out);
    }
    // Summed here and without a condition on the employee, so that the plan
    // takes the side index (Side, Period) and not the employees' (which
    // would walk every row an employee ever had).
    BoundQuery moves(c, QStringLiteral("SELECT zcid, Amount FROM wl_mx WHERE Side = 'R' AND Period > :s AND Date <= :d AND Kind <> 'O'"));
    moves.bind(QStringLiteral("s"), snapshot).bind(QStringLiteral("d"), last).exec();
    QHash<QString, qint64> since;
    while (moves.next())
        if (const QString employee = moves.text(0); !employee.isEmpty())
            since[employee] += moves.integer(1);
    for (auto it = since.cbegin(); it != since.cend(); ++it) {
        SideBalance& b = out[it.key()];
        b.closing = (b.closing + Decimal(it.value(), M)).rescaled(M);
    }
    addRange(c, store, QStringLiteral("R"), QStringLiteral("zcid"), reportSet, begin, last, out);
    return out;
}

} // namespace ledra::db
