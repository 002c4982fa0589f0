// The stock movement summary's figures by goods record number (the
// numbering of "Suc_BB_KC_Bdbase"): the book stock moves of a range per
// goods and bill type ("Suc_BB_BDzz" mode 1), the moves after the range per
// goods (mode 2) and the maintained book stock now ("Suc_BB_BD_3z"). The
// window adds each figure along the goods tree and takes the moves after
// the range back from the stock now for the closing stock.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsNumbers.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/system/Periods.h"

#include <map>
#include <set>
#include <tuple>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using param::integer;
using param::text;

// The stores a call reads: those under "@szccid", or every real store
// ("00000" or empty; the virtual stores of consignment hold no book stock).
QString storeOf(const ProcedureCall& call)
{
    return treePrefix(call.text(u"@szccid"));
}
QString storeFilter(const QString& store, const QString& alias)
{
    return store.isEmpty() ? QStringLiteral("%1.ccid NOT IN ('9999900001', '9999900002', '9999900003')").arg(alias)
                           : QStringLiteral("substr(%1.ccid, 1, length(:w)) = :w2").arg(alias);
}
void bindStore(BoundQuery& q, const QString& store)
{
    if (!store.isEmpty())
        q.bind(QStringLiteral("w"), store).bind(QStringLiteral("w2"), store);
}

QVariant quantity(qint64 stored)
{
    return QVariant::fromValue(Decimal(stored, stored::Q));
}
QVariant amount(qint64 stored)
{
    return QVariant::fromValue(Decimal(stored, stored::M));
}

// The dates a call sums the moves of: from `from` to `to` (mode 1), or
// after `after` (mode 2).
struct MoveDates {
    QString from, to, after;
    bool holds(const AccountingPeriod& p) const
    {
        const QString begin = ledger::dateText(p.begin), end = ledger::dateText(p.end);
        return after.isEmpty() ? begin >= from && end <= to : begin > after;
    }
    bool meets(const AccountingPeriod& p) const
    {
        const QString begin = ledger::dateText(p.begin), end = ledger::dateText(p.end);
        return after.isEmpty() ? begin <= to && end >= from : end > after;
    }
    QString condition(const QString& alias) const
    {
        return after.isEmpty() ? QStringLiteral("%1.Date >= :f AND %1.Date <= :e").arg(alias) : QStringLiteral("%1.Date > :e").arg(alias);
    }
    void bind(BoundQuery& q) const
    {
        if (after.isEmpty())
            q.bind(QStringLiteral("f"), from).bind(QStringLiteral("e"), to);
        else
            q.bind(QStringLiteral("e"), after);
    }
};

// The moves of the dates per goods, bill type and direction (1 received,
// 0 issued): (Qty, cbTotal).
using MovesByType = std::map<std::tuple<QString, int, int>, std::pair<qint64, qint64>>;

QString periodList(const QList<int>& periods)
{
    QStringList numbers;
    for (const int p : periods)
        numbers.append(QString::number(p));
    return numbers.join(u", ");
}

// The moves of the dates summed per goods, bill type and direction. The
// closed periods wholly inside the dates whose moves are kept (kc_qm_bd)
// are read from there; the rest from the moves themselves: those of the
// other periods the dates meet (and of period 0, the regroupings into
// batches) through their bills' period index, so that the read grows with
// the open periods, not with the history. Dates that meet periods none of
// which is kept inside them (a set closed by an older program, or no
// period closed): every move of the dates, read by its date. Dates after
// the year meet no period: only the regroupings lie there.
MovesByType movesOfDates(Connection& c, const QString& store, const MoveDates& dates)
{
    MovesByType out;
    const auto add = [&](BoundQuery& q, bool byDate = true) {
        if (byDate)
            dates.bind(q);
        bindStore(q, store);
        q.exec();
        while (q.next()) {
            auto& v = out[{q.text(0), int(q.integer(1)), int(q.integer(2))}];
            v.first += q.integer(3);
            v.second += q.integer(4);
        }
    };
    std::set<int> keptPeriods;
    BoundQuery marks(c, QStringLiteral("SELECT Period FROM kc_qm_bd WHERE scid = '' AND ccid = '' AND billstyle = 0 AND Side = 0"));
    marks.exec();
    while (marks.next())
        keptPeriods.insert(int(marks.integer(0)));
    QList<int> kept, read{0};
    for (const AccountingPeriod& p : accountingPeriods(c)) {
        if (keptPeriods.contains(p.number) && dates.holds(p))
            kept.append(p.number);
        else if (dates.meets(p))
            read.append(p.number);
    }
    const QString side = stockMoveSide(QStringLiteral("m"));
    const QString sums = QStringLiteral("CAST(SUM(m.Qty) AS BIGINT), CAST(SUM(m.cbTotal) AS BIGINT)");
    if (kept.isEmpty() && read.size() > 1) {
        BoundQuery all(c,
                       QStringLiteral("SELECT m.scid, m.billstyle, %1, %2 FROM kc_mx m WHERE %3 AND %4 GROUP BY m.scid, m.billstyle, %1")
                           .arg(side, sums, dates.condition(QStringLiteral("m")), storeFilter(store, QStringLiteral("m"))));
        add(all);
        return out;
    }
    if (!kept.isEmpty()) {
        BoundQuery fromKept(c,
                            QStringLiteral(
                                "SELECT m.scid, m.billstyle, m.Side, CAST(SUM(m.Qty) AS BIGINT), CAST(SUM(m.cbTotal) AS BIGINT) "
                                "FROM kc_qm_bd m WHERE m.Period IN (%1) AND m.scid <> '' AND %2 GROUP BY m.scid, m.billstyle, m.Side")
                                .arg(periodList(kept), storeFilter(store, QStringLiteral("m"))));
        add(fromKept, false);
    }
    const QString others = periodList(read);
    BoundQuery ofBills(c,
                       QStringLiteral("SELECT m.scid, m.billstyle, %1, %2 FROM sd_lead h CROSS JOIN kc_mx m WHERE h.Period IN (%3) "
                                      "AND m.dcode = h.dcode AND m.Period IN (%3) AND %4 AND %5 GROUP BY m.scid, m.billstyle, %1")
                           .arg(side, sums, others, dates.condition(QStringLiteral("m")), storeFilter(store, QStringLiteral("m"))));
    add(ofBills);
    BoundQuery withoutBill(c,
                           QStringLiteral("SELECT m.scid, m.billstyle, %1, %2 FROM kc_mx m WHERE m.dcode = 0 AND m.Period IN (%3) AND %4 "
                                          "AND %5 GROUP BY m.scid, m.billstyle, %1")
                               .arg(side, sums, others, dates.condition(QStringLiteral("m")), storeFilter(store, QStringLiteral("m"))));
    add(withoutBill);
    return out;
}

// "Suc_BB_BDzz": mode 1 a row per goods, bill type and direction of the
// moves dated in the range (REC, billstyle, QTY, TOTAL; received positive,
// issued negative, the cost amount); mode 2 a row per goods of the moves
// dated after the range's end (REC, QTY, TOTAL).
void movesByNumber(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString store = storeOf(call);
    const QString end = requiredText(call, u"@szEndDate");
    const QHash<QString, int> numbers = goodsRecordNumbers(c);
    if (call.integer(u"@lMode") == 2) {
        std::map<QString, std::pair<qint64, qint64>> byGoods;
        for (const auto& [key, v] : movesOfDates(c, store, {.after = end})) {
            auto& g = byGoods[std::get<0>(key)];
            g.first += v.first;
            g.second += v.second;
        }
        DataPacket out({num("REC"), dec("QTY", stored::Q), dec("TOTAL", stored::M)});
        for (const auto& [goods, v] : byGoods)
            if (const int rec = numbers.value(goods); rec > 0)
                out.appendRow({rec, quantity(v.first), amount(v.second)});
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    const MovesByType moves = movesOfDates(c, store, {.from = requiredText(call, u"@szBeginDate"), .to = end});
    DataPacket out({num("REC"), num("billstyle"), dec("QTY", stored::Q), dec("TOTAL", stored::M)});
    for (const auto& [key, v] : moves)
        if (const int rec = numbers.value(std::get<0>(key)); rec > 0)
            out.appendRow({rec, std::get<1>(key), quantity(v.first), amount(v.second)});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_BB_BD_3z": the maintained book stock now per goods (REC, QTY, TOTAL).
void bookStockByNumber(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QHash<QString, int> numbers = goodsRecordNumbers(c);
    DataPacket out({num("REC"), dec("QTY", stored::Q), dec("TOTAL", stored::M)});
    forEachBookStock(c, QString(), storeOf(call), [&](const QString& goods, qint64 qty, qint64 total) {
        if (const int rec = numbers.value(goods); rec > 0)
            out.appendRow({rec, quantity(qty), amount(total)});
    });
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerStockMovement(Catalogues& c)
{
    const QList<ProcParam> conditions{text("@szccid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), integer("@lMode"),
                                      text("@Oper_ID", 25)};
    // The amounts are the stock's cost.
    const CostDeclaration cost{.columns = {QStringLiteral("TOTAL")}};
    c.procedures.add({.name = QStringLiteral("Suc_BB_BDzz"),
                      .params = conditions,
                      .body = movesByNumber,
                      .description = QStringLiteral("the book stock moves of a range per goods number and bill type (1) or after it (2)"),
                      .readOnly = true,
                      .cost = cost});
    c.procedures.add({.name = QStringLiteral("Suc_BB_BD_3z"),
                      .params = conditions,
                      .body = bookStockByNumber,
                      .description = QStringLiteral("the maintained book stock now per goods number"),
                      .readOnly = true,
                      .cost = cost});
}

} // namespace ledra::db
