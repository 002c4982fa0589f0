// The bill searches of the inventory queries: the draft list and the
// any-condition bill finder ("Suc_billcx", mode "N" drafts, "Y" posted
// bills) and the period journal ("Suc_JYLCcx"). They read the bill headers
// through their indexes (type and date, partner and date, maker, the
// periods of a date range) and the rows of the bills listed only; nothing
// is summed over the history.
#include "db/catalogue/Catalogues.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/ResultFields.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int kDraft = 1;
constexpr int kPosted = 2;
constexpr int M = 4; // money scale
constexpr int Q = 8; // quantity scale

// "yyyy-mm-dd" of a date parameter; empty when the caller sent none.
QString dateOf(const ProcedureCall& call, QStringView name)
{
    if (call.text(name).trimmed().isEmpty())
        return {};
    return requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

// An id condition: empty for all ("00000" or nothing), else the class or
// record as an id prefix.
QString idCondition(const ProcedureCall& call, QStringView name)
{
    const QString id = call.text(name).trimmed();
    return id == u"00000" ? QString() : id;
}

// The bill type asked: 0 for every type ("0", "00000", empty).
int billTypeOf(const ProcedureCall& call)
{
    bool ok = false;
    const int type = call.text(u"@billstyle").trimmed().toInt(&ok);
    return ok ? type : 0;
}

// What a search lists: drafts, posted bills, or the posted bills a new bill
// may be made from (选单: neither a reversal nor reversed).
enum class Listed : quint8 { Drafts, Posted, Sources };

// "@cMode" "N" lists drafts, except in list mode 2 (the source-bill picker),
// where it lists the bills a new bill may take from; "Y" posted bills.
Listed listedBy(const ProcedureCall& call)
{
    if (call.text(u"@cMode").trimmed().toUpper() != u"N")
        return Listed::Posted;
    return call.integer(u"@lMode") == 2 ? Listed::Sources : Listed::Drafts;
}

// A posted bill carries the trade period of its date (0 for a date outside
// the calendar): the periods a date range inside the calendar covers, and
// 0, as an IN list, so that a month's bills are read through the period
// index and cost the month, not the year behind it. Empty when the range
// reaches outside the calendar (or is open): then every header is read.
QString periodsOfDates(Connection& c, const QString& begin, const QString& end)
{
    if (begin.isEmpty() || end.isEmpty())
        return {};
    PostingStore store(c);
    const PostingSettings settings = store.settings();
    const int first = store.periodOf(begin, settings), last = store.periodOf(end, settings);
    if (first <= 0 || last < first)
        return {};
    QStringList periods{QStringLiteral("0")};
    for (int p = first; p <= last; ++p)
        periods.append(QString::number(p));
    return periods.join(u", ");
}

// The headers that match, with their names; the quantity of each listed
// bill is the sum of its goods rows on the bill's own store.
void searchBills(ProcedureCall& call, Listed listed)
{
    const bool drafts = listed == Listed::Drafts;
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    QString sql = QStringLiteral(
        "SELECT h.Date, h.Number, COALESCE(s.Name, ''), h.billstyle, h.DJJE, h.ZY, COALESCE(e.wh_mc, ''), COALESCE(z.wh_mc, h.ZDR), "
        "h.Red_Z, h.RED_ndx, COALESCE(b.wh_mc, ''), COALESCE(d.wh_mc, ''), h.dcode, h.ccid FROM sd_lead h "
        "LEFT JOIN Xb_billstyle s ON s.billstyle = h.billstyle LEFT JOIN ction b ON b.dataid = h.dcid "
        "LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN etion z ON z.dataid = h.ZDR "
        "LEFT JOIN department d ON d.dataid = h.proctid WHERE ");
    const QString begin = dateOf(call, u"@szBeginDate"), end = dateOf(call, u"@szEndDate");
    const QString periods = drafts ? QString() : periodsOfDates(c, begin, end);
    if (periods.isEmpty()) {
        sql += QStringLiteral("h.Draft = :state");
    } else {
        // The period index leads; the state's own holds every posted bill.
        sql += QStringLiteral("+h.Draft = :state AND h.Period IN (%1)").arg(periods);
    }
    if (listed == Listed::Sources)
        sql += QStringLiteral(" AND h.Red_Z = 'F' AND h.RED_ndx = 'F'");
    QHash<QString, QVariant> binds{{QStringLiteral("state"), drafts ? kDraft : kPosted}};
    const QString rowTable = drafts ? QStringLiteral("cddraft") : QStringLiteral("dly");
    // The id conditions on the header; the goods is on the rows.
    addIdPrefixFilters(call, QStringLiteral("h"),
                       {{u"@szdcid", "dcid"}, {u"@szzcid", "zcid"}, {u"@szccid", "ccid"}, {u"@szDdataid", "proctid"}}, sql, binds);
    if (const QString goods = idCondition(call, u"@szscid"); !goods.isEmpty()) {
        sql += QStringLiteral(" AND h.dcode IN (SELECT r.dcode FROM %1 r WHERE substr(r.scid, 1, :n_scid) = :v_scid)").arg(rowTable);
        binds.insert(QStringLiteral("n_scid"), int(goods.size()));
        binds.insert(QStringLiteral("v_scid"), goods);
    }
    if (const QString comment = call.text(u"@szComment").trimmed(); !comment.isEmpty()) {
        sql += QStringLiteral(" AND h.dcode IN (SELECT r.dcode FROM %1 r WHERE r.Notes LIKE :comment)").arg(rowTable);
        binds.insert(QStringLiteral("comment"), QStringLiteral("%") + comment + QStringLiteral("%"));
    }
    if (const int type = billTypeOf(call); type != 0) {
        sql += QStringLiteral(" AND h.billstyle = :type");
        binds.insert(QStringLiteral("type"), type);
    }
    if (!begin.isEmpty()) {
        sql += QStringLiteral(" AND h.Date >= :begin");
        binds.insert(QStringLiteral("begin"), begin);
    }
    if (!end.isEmpty()) {
        sql += QStringLiteral(" AND h.Date <= :end");
        binds.insert(QStringLiteral("end"), end);
    }
    // The text conditions: each a part of its column.
    const std::pair<const char16_t*, const char*> texts[] = {{u"@szNumber", "Number"}, {u"@szSummary", "ZY"}};
    for (const auto& [name, column] : texts) {
        const QString part = call.text(name).trimmed();
        if (part.isEmpty())
            continue;
        const QString key = QString::fromLatin1(column);
        sql += QStringLiteral(" AND h.%1 LIKE :t_%1").arg(key);
        binds.insert(QStringLiteral("t_") + key, QStringLiteral("%") + part + QStringLiteral("%"));
    }
    sql += QStringLiteral(" ORDER BY h.Date, h.dcode");

    BoundQuery q(c, sql);
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    QList<QVariantList> rows;
    QList<qint64> bills;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < 14; ++i)
            r.append(q.value(i));
        bills.append(q.value(12).toLongLong());
        rows.append(r);
    }
    // The quantity of each listed bill through the rows' bill index.
    BoundQuery qty(c,
                   QStringLiteral("SELECT COALESCE(SUM(ABS(qty)), 0) FROM %1 WHERE dcode = :d AND scid <> '' AND ccid = :w").arg(rowTable));
    DataPacket out({str("Date", 10), str("Number", 60), str("cDjType", 30), num("billstyle"), dec("total", M), dec("Qty", Q),
                    str("ZY", 250), str("eType", 66), str("ZDR_name1", 66), str("red_Z", 1), str("red_ndx", 1), str("bwh_mc", 66),
                    str("dwh_mc", 66), num("dCode")});
    for (QVariantList& r : rows) {
        qty.bind(QStringLiteral("d"), r[12].toLongLong()).bind(QStringLiteral("w"), r[13].toString()).exec();
        const qint64 quantity = qty.next() ? qty.value(0).toLongLong() : 0;
        out.appendRow({r[0], r[1], r[2], r[3], QVariant::fromValue(Decimal(r[4].toLongLong(), M)),
                       QVariant::fromValue(Decimal(quantity, Q)), r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12]});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The conditions the body reads (the finder's list mode "@lMode" travels
// too and changes nothing).
QList<ProcParam> searchParams(bool withListMode)
{
    QList<ProcParam> params{text("@cMode", 1),        text("@szdcid", 25),    text("@szzcid", 25),    text("@szccid", 25),
                            text("@szscid", 50),      text("@szDdataid", 25), text("@billstyle", 10), text("@Oper_ID", 25),
                            text("@szBeginDate", 10), text("@szEndDate", 10), text("@szNumber", 60),  text("@szSummary", 250),
                            text("@szComment", 250)};
    if (withListMode)
        params.append(integer("@lMode"));
    return params;
}

} // namespace

void registerBillSearch(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_billcx"),
         .params = searchParams(true),
         .body = [](ProcedureCall& call) { searchBills(call, listedBy(call)); },
         .description = QStringLiteral("bills by partner, employee, store, department, goods, type, dates, number, summary "
                                       "and row comment: drafts (\"@cMode\" N), posted bills (Y) or, in list mode 2 with N, the "
                                       "posted bills neither reversing nor reversed that a new bill may take from"),
         .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_JYLCcx"),
                      .params = searchParams(false),
                      .body = [](ProcedureCall& call) { searchBills(call, Listed::Posted); },
                      .description = QStringLiteral("the posted bills of a date range (the period journal; the other conditions "
                                                    "of the bill finder narrow it when given)"),
                      .readOnly = true});
}

} // namespace ledra::db
