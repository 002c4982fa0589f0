/*
 * Sums the partner ledger into one debit and credit pair per bill and partner, and supplies the
 * date reader and parameter list that go with such listings. partnerMoves checks the side letters,
 * builds a grouped query over wl_mx, narrows it by the conditions treeIdCondition returns for the
 * partner and employee trees, and wraps it to add bill header and partner name. Those conditions
 * carry only placeholders, so the ids are bound afterwards, trimmed the same way as in the leaf
 * lookup.
 */
#include "db/procedures/receivables/PartnerMoves.h"

#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/TreeLevel.h"

namespace ledra::db {

namespace {
constexpr int M = Decimal::kMoneyScale;
} // namespace

QString treeIdCondition(Connection& c, const char* tree, const QString& id, const QString& alias, const QString& column,
                        const QString& bindName)
{
    // An empty prefix means the whole tree, so no condition is added and the bind name does not
    // occur in the SQL.
    if (treePrefix(id).isEmpty())
        return {};
    SqlQuery leaf(c, QStringLiteral("SELECT child FROM %1 WHERE dataid = :d").arg(QLatin1StringView(tree)));
    leaf.bind(QStringLiteral("d"), id.trimmed()).exec();
    if (leaf.next() && leaf.value(0).toInt() == 0)
        return QStringLiteral(" AND %1.%2 = :%3").arg(alias, column, bindName);
    // Reached for a class and also for an id the tree has no row for. With id 00001 the first five
    // characters are compared, so 00001 itself and 0000100002 both match.
    return QStringLiteral(" AND substr(%1.%2, 1, length(:%3)) = :%3").arg(alias, column, bindName);
}

QList<PartnerMove> partnerMoves(Connection& c, const PartnerMoveFilter& f)
{
    if (f.sides.isEmpty())
        return {};
    QStringList sides;
    for (QChar s : f.sides)
        sides.append(QStringLiteral("'%1'").arg(s)); // letters of a fixed set, never the caller's text
    // One unknown letter empties the whole result instead of being dropped: "RX" lists nothing,
    // not the moves of R. The check must stay ahead of the query text, which takes the letters in
    // as literals.
    for (QChar s : f.sides)
        if (!QStringLiteral("RPFWT").contains(s))
            return {};
    // The debit-sense amount of a ledger row.
    const QString debitSense = QStringLiteral("(CASE WHEN m.Side = 'P' THEN -m.Amount ELSE m.Amount END)");
    // Positive and negative amounts are summed apart, so a bill with R rows of 500 and -200 gives
    // debit 500 and credit 200, not a single 300. A P row of 300 counts as -300 and lands in
    // credit.
    const QString grouped = QStringLiteral(
                                "SELECT m.dcode AS dcode, MIN(m.billstyle) AS billstyle, MIN(m.Period) AS period, MIN(m.Date) AS mdate, "
                                "MIN(m.PostSeq) AS seq, MAX(m.Red_Z) AS redz, m.dcid AS dcid, "
                                "CAST(SUM(CASE WHEN %2 > 0 THEN %2 ELSE 0 END) AS BIGINT) AS debit, "
                                "CAST(SUM(CASE WHEN %2 < 0 THEN -%2 ELSE 0 END) AS BIGINT) AS credit "
                                "FROM wl_mx m WHERE m.Kind <> 'O' AND m.Side IN (%1) AND m.Period >= :p1 AND m.Period <= :p2 "
                                "AND m.Date >= :f AND m.Date <= :t")
                                .arg(sides.join(u','), debitSense)
        + treeIdCondition(c, "ction", f.partner, QStringLiteral("m"), QStringLiteral("dcid"), QStringLiteral("p"))
        + treeIdCondition(c, "etion", f.employee, QStringLiteral("m"), QStringLiteral("zcid"), QStringLiteral("e"))
        + QStringLiteral(" GROUP BY m.dcode, m.dcid");
    // The left joins keep a move whose bill header or partner record is absent, with the defaults
    // in its place. The statement's stable sorts rely on this order for rows of equal group or
    // number.
    BoundQuery q(c,
                 QStringLiteral("SELECT r.dcode, r.billstyle, r.period, r.mdate, r.seq, r.redz, r.dcid, r.debit, r.credit, "
                                "COALESCE(h.Number, ''), COALESCE(h.ZY, ''), COALESCE(h.RED_ndx, 'F'), COALESCE(p.wh_mc, '') "
                                "FROM (%1) r LEFT JOIN sd_lead h ON h.dcode = r.dcode LEFT JOIN ction p ON p.dataid = r.dcid "
                                "ORDER BY r.mdate, r.seq, r.dcode, r.dcid")
                     .arg(grouped));
    // The periods the dates lie in (the posting gives each move its date's
    // period), so that the partner's index finds only the range's moves.
    // A date outside the calendar (period 0) bounds nothing.
    PostingStore store(c);
    const PostingSettings settings = store.settings();
    const int fromPeriod = f.from.isEmpty() ? 0 : store.periodOf(f.from, settings);
    const int toPeriod = f.to.isEmpty() ? 0 : store.periodOf(f.to, settings);
    q.bind(QStringLiteral("f"), f.from)
        .bind(QStringLiteral("t"), f.to.isEmpty() ? QStringLiteral("9999-12-31") : f.to)
        .bind(QStringLiteral("p1"), std::max(0, fromPeriod))
        .bind(QStringLiteral("p2"), toPeriod > 0 ? toPeriod : 9999);
    if (grouped.contains(u":p"))
        q.bind(QStringLiteral("p"), f.partner.trimmed());
    // The name :e occurs only when treeIdCondition returned an employee condition.
    if (grouped.contains(u":e"))
        q.bind(QStringLiteral("e"), f.employee.trimmed());
    q.exec();
    QList<PartnerMove> out;
    while (q.next()) {
        PartnerMove m;
        m.dcode = q.value(0).toLongLong();
        m.billstyle = q.value(1).toInt();
        m.period = q.value(2).toInt();
        m.date = q.value(3).toString();
        m.redZ = q.value(5).toString();
        m.partner = q.value(6).toString();
        // The sums are integers counted in the smallest unit of the money scale, so no floating
        // point enters the amounts.
        m.debit = Decimal(q.value(7).toLongLong(), M);
        m.credit = Decimal(q.value(8).toLongLong(), M);
        m.number = q.value(9).toString();
        m.summary = q.value(10).toString();
        m.redNdx = q.value(11).toString();
        m.partnerName = q.value(12).toString();
        out.append(m);
    }
    return out;
}

QString optionalDate(const ProcedureCall& call, QStringView name)
{
    // A value of blanks counts as not sent; anything else must pass requiredDate.
    return call.text(name).trimmed().isEmpty() ? QString() : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

QList<ProcParam> detailLedgerParams()
{
    using param::integer;
    using param::text;
    // @lMode is text here, while Suc_ysyf_wldz declares its own as an integer.
    return {text("@cMode", 1),      integer("@billstyle"), text("@szacid", 50),      text("@szscid", 50),
            text("@szdcid", 25),    text("@szzcid", 25),   text("@szccid", 25),      text("@szDdataid", 25),
            text("@szZDataid", 25), text("@szPeriod", 10), text("@szBeginDate", 10), text("@szEndDate", 10),
            text("@szPinPai", 25),  text("@lMode", 10),    text("@Oper_ID", 25),     text("@zdy1", 50)};
}

} // namespace ledra::db
