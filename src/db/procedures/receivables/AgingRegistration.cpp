// The receivables aging: the eight age buckets of the account set
// ("Suc_HQ_ZlfxGrid": read, delete, append one) and one customer's open
// sales at an end date split into them ("Suc_ysyf_zlfx").
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/receivables/SettlementBills.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kAging = 3257; // 账龄分析
constexpr int kBuckets = 8;

using fields::dec;
using fields::num;
using fields::str;

QString modeOf(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper();
}

// "Suc_HQ_ZlfxGrid": "@cMode" R the buckets in order (TITLE, DAY), D every
// bucket deleted, I one appended ("@szStrings" its title, "@zdy1" its width,
// "@zdy2" its first day, "@zdy3" its last day). -1 an unknown mode, a width
// below 1 or a ninth bucket. The dialog writes D and the eight I in one
// transaction, so a refused one leaves the buckets as they were.
void buckets(ProcedureCall& call)
{
    const QString mode = modeOf(call);
    Connection& c = call.connection();
    if (mode == u"R") {
        SqlQuery q(c, QStringLiteral("SELECT TITLE, DAY FROM Ysyf_Zlfx ORDER BY Ord"));
        q.exec();
        call.setResult(q.fetchPacket({str("TITLE", 50), num("DAY")}));
        call.setReturnValue(0);
        return;
    }
    if (mode == u"D") {
        SqlQuery(c, QStringLiteral("DELETE FROM Ysyf_Zlfx")).exec();
        call.setReturnValue(0);
        return;
    }
    if (mode != u"I" || call.integer(u"@zdy1") < 1) {
        call.setReturnValue(-1);
        return;
    }
    SqlQuery count(c, QStringLiteral("SELECT COUNT(*), COALESCE(MAX(Ord), 0) FROM Ysyf_Zlfx"));
    count.exec();
    count.next();
    if (count.integer(0) >= kBuckets) {
        call.setReturnValue(-1);
        return;
    }
    SqlQuery add(c, QStringLiteral("INSERT INTO Ysyf_Zlfx (Ord, TITLE, DAY, FirstDay, LastDay) VALUES (:o, :t, :w, :f, :l)"));
    add.bind(QStringLiteral("o"), count.integer(1) + 1)
        .bind(QStringLiteral("t"), call.text(u"@szStrings").left(50))
        .bind(QStringLiteral("w"), call.integer(u"@zdy1"))
        .bind(QStringLiteral("f"), call.integer(u"@zdy2"))
        .bind(QStringLiteral("l"), call.integer(u"@zdy3"))
        .exec();
    call.setReturnValue(0);
}

CallRight bucketsRight(const ProcedureCall& call)
{
    if (modeOf(call) == u"R")
        return CallRight{};
    return CallRight{.changes = true, .functionRight = kAging};
}

struct Bucket {
    QString title;
    int first = 0, last = 0; // last 0: no end
};

// "Suc_ysyf_zlfx" (@szEndDate, @szdcid; the other inputs are not used): one
// row per bucket (TITLE, SKTOTAL the open amount of the customer's sales
// whose age at the end date, in days, lies in it; a sale of the end date
// is 1 day old, so "30 days" are the last 30 days up to the end date), each with SK_LMT the credit limit, SKTOTALHJ the sum of
// the open sales and SKTOTALZQN the part within the customer's collection
// term. A sale's open amount at the end date is its amount less what the
// bills dated up to then settled of it; the customer's opening counts as a
// sale of the books' start, less what of his money dated up to then
// settled no sale. No rows: no such customer.
void customerAging(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QDate end = requiredDate(call, u"@szEndDate");
    const QString endText = end.toString(QStringLiteral("yyyy-MM-dd"));
    const QString customer = requiredText(call, u"@szdcid");
    DataPacket out({str("TITLE", 50), dec("SKTOTAL", M), dec("SK_LMT", M), dec("SKTOTALHJ", M), dec("SKTOTALZQN", M)});
    SqlQuery who(c, QStringLiteral("SELECT SK_LMT, RDate FROM ction WHERE dataid = :c AND child = 0"));
    who.bind(QStringLiteral("c"), customer).exec();
    if (!who.next()) {
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    const Decimal limit(who.integer(0), M);
    const qint64 term = who.integer(1);
    QList<Bucket> list;
    {
        SqlQuery q(c, QStringLiteral("SELECT TITLE, FirstDay, LastDay FROM Ysyf_Zlfx ORDER BY Ord"));
        q.exec();
        while (q.next())
            list.append({q.value(0).toString(), int(q.integer(1)), int(q.integer(2))});
    }
    QHash<qint64, qint64> settled;
    {
        BoundQuery q(c,
                     QStringLiteral("SELECT g.dcode, CAST(SUM(g.total) AS BIGINT) FROM Mflow_Gather g JOIN sd_lead s ON s.dcode = g.dcoded "
                                    "WHERE g.dcid = :c AND g.nType = 1 AND s.Date <= :d GROUP BY g.dcode"));
        q.bind(QStringLiteral("c"), customer).bind(QStringLiteral("d"), endText).exec();
        while (q.next())
            settled.insert(q.integer(0), q.integer(1));
    }
    QList<qint64> amounts(list.size(), 0);
    qint64 all = 0, withinTerm = 0;
    auto age = [&](const QString& date, qint64 open) {
        const QDate from = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
        const qint64 days = from.isValid() ? std::max<qint64>(1, from.daysTo(end) + 1) : 1;
        all += open;
        if (days <= term)
            withinTerm += open;
        for (qsizetype b = 0; b < list.size(); ++b)
            if (days >= list[b].first && (list[b].last == 0 || days <= list[b].last)) {
                amounts[b] += open;
                break;
            }
    };
    // The customer's opening, aged from the books' start, less what of his
    // money dated up to the end settled no sale.
    for (const BillToSettle& opening : openingsToSettle(c, true, customer, endText))
        if (const qint64 open = opening.open().unitsAt(M); open != 0 && opening.date <= endText)
            age(opening.date, open);
    BoundQuery sales(c,
                     QStringLiteral("SELECT w.dcode, MIN(w.Date), CAST(SUM(w.Amount) AS BIGINT) FROM wl_mx w "
                                    "WHERE w.dcid = :c AND w.Side = 'R' AND w.Kind = 'B' AND w.Date <= :d "
                                    "AND w.billstyle NOT IN (4, 66, 98, 99) GROUP BY w.dcode"));
    sales.bind(QStringLiteral("c"), customer).bind(QStringLiteral("d"), endText).exec();
    while (sales.next()) {
        if (const qint64 open = sales.integer(2) - settled.value(sales.integer(0)); open != 0)
            age(sales.value(1).toString(), open);
    }
    for (qsizetype b = 0; b < list.size(); ++b)
        out.appendRow({list[b].title, QVariant::fromValue(Decimal(amounts[b], M)), QVariant::fromValue(limit),
                       QVariant::fromValue(Decimal(all, M)), QVariant::fromValue(Decimal(withinTerm, M))});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerAging(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_HQ_ZlfxGrid"),
                      .params = {text("@cMode", 1), text("@szStrings", 50), integer("@zdy1"), integer("@zdy2"), integer("@zdy3")},
                      .body = buckets,
                      .description = QStringLiteral("the eight age buckets of the receivables aging: R read, D delete, I append one"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = bucketsRight});
    c.procedures.add(
        {.name = QStringLiteral("Suc_ysyf_zlfx"),
         .params = {integer("@lMode"), text("@szEndDate", 10), text("@szdcid", 25), decimal("@zdy1", M, param::In),
                    decimal("@zdy3", M, param::In), text("@szACode", 25), text("@szwh_mc", 66), decimal("@zdy2", M, param::In)},
         .body = customerAging,
         .description = QStringLiteral("a customer's open sales at an end date split into the age buckets, with its "
                                       "credit limit, their sum and the part within its collection term"),
         .readOnly = true});
}

} // namespace ledra::db
