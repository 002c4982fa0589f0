// The order list of the source-bill picker (选单 of a purchase or sale from
// an order, "Suc_HQ_DDlb1"): the stored orders of one type that are neither
// completed nor stopped and still have a row not executed in full; and the
// open lines of the bill under the picker's cursor ("Suc_HQ_djLines").
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"

#include <QtCore/QHash>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int kStoredOrder = 2;

// An order type asked: 150 or 151; anything else is refused before the body.
int orderTypeOf(const ProcedureCall& call)
{
    bool ok = false;
    const int type = call.text(u"@billstyle").trimmed().toInt(&ok);
    return ok && (type == 150 || type == 151) ? type : 0;
}

// An id condition: empty for all ("00000" or nothing), else a class or record as an id prefix.
QString idCondition(const ProcedureCall& call, QStringView name)
{
    const QString id = call.text(name).trimmed();
    return id == u"00000" ? QString() : id;
}

void listOpenOrders(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    QString sql = QStringLiteral(
        "SELECT h.dcode, h.Date, h.Number, h.ZY, COALESCE(b.wh_mc, ''), COALESCE(k.wh_mc, ''), COALESCE(e.wh_mc, ''), "
        "COALESCE(z.wh_mc, h.ZDR), h.billstyle FROM sd_leadorder h LEFT JOIN ction b ON b.dataid = h.dcid "
        "LEFT JOIN stion k ON k.dataid = h.ccid LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN etion z ON z.dataid = h.ZDR "
        "WHERE h.billstyle = :type AND h.Draft = :stored AND h.ORDEROVER = 0 AND h.USEROVER = 0 "
        "AND EXISTS (SELECT 1 FROM cddraftorder r WHERE r.dcode = h.dcode AND r.scid <> '' AND ABS(r.toqty) < ABS(r.qty)");
    QHash<QString, QVariant> binds{{QStringLiteral("type"), orderTypeOf(call)}, {QStringLiteral("stored"), kStoredOrder}};
    if (const QString goods = idCondition(call, u"@szscid"); !goods.isEmpty()) {
        sql += QStringLiteral(" AND substr(r.scid, 1, :n_scid) = :v_scid");
        binds.insert(QStringLiteral("n_scid"), int(goods.size()));
        binds.insert(QStringLiteral("v_scid"), goods);
    }
    sql += QLatin1Char(')');
    addIdPrefixFilters(call, QStringLiteral("h"), {{u"@szdcid", "dcid"}, {u"@szzcid", "zcid"}, {u"@szccid", "ccid"}}, sql, binds);
    const std::pair<const char16_t*, const char*> dates[] = {{u"@szBeginDate", ">="}, {u"@szEndDate", "<="}};
    int n = 0;
    for (const auto& [name, op] : dates) {
        if (call.text(name).trimmed().isEmpty())
            continue;
        const QString key = QStringLiteral("d%1").arg(++n);
        sql += QStringLiteral(" AND h.Date %1 :%2").arg(QString::fromLatin1(op), key);
        binds.insert(key, requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (const QString summary = call.text(u"@szSummary").trimmed(); !summary.isEmpty()) {
        sql += QStringLiteral(" AND h.ZY LIKE :zy");
        binds.insert(QStringLiteral("zy"), QStringLiteral("%") + summary + QStringLiteral("%"));
    }
    sql += QStringLiteral(" ORDER BY h.Date, h.dcode");
    BoundQuery q(call.connection(), sql);
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    DataPacket out({num("Dcode"), str("Date", 10), str("Number", 60), str("ZY", 250), str("bwh_mc", 66), str("kwh_mc", 66),
                    str("ewh_mc", 66), str("owh_mc", 66), num("billstyle")});
    while (q.next())
        out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7), q.value(8)});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// Listing the orders of a type needs the right of that order type; no other type may be asked.
CallRight orderListRight(const ProcedureCall& call)
{
    const int type = orderTypeOf(call);
    if (type == 0)
        throw DbError(QStringLiteral("Suc_HQ_DDlb1 只列出类型 150 或 151 的订单。"));
    return CallRight{.changes = false, .billType = type};
}

// The bill types whose amounts tell what the goods cost.
bool isInboundType(int type)
{
    static const QList<int> inbound{14, 27, 29, 30, 34, 45, 46, 126, 140, 161, 162, 163, 167, 169};
    return inbound.contains(type);
}

int lineSourceTypeOf(const ProcedureCall& call)
{
    const qint64 type = call.integer(u"@billstyle");
    if (type <= 0 || type > 255)
        throw DbError(QStringLiteral("Suc_HQ_djLines 需要单据类型。"));
    return int(type);
}

// The lines of one bill of the type that a later bill can still take: an
// order's goods rows not executed in full (their open quantity), a posted
// purchase's or sale's goods rows not taken in full by later bills, and
// every goods row of the other bill types. Quantities and amounts without
// their sign, as the picker shows them.
void listSourceLines(ProcedureCall& call)
{
    using stored::M;
    using stored::Q;
    const int type = lineSourceTypeOf(call);
    const bool order = type == 150 || type == 151;
    const QString sql = order
        ? QStringLiteral("SELECT COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), ABS(r.qty) - ABS(r.toqty), r.tax, r.agi, r.agiprice, "
                         "ABS(r.total), ABS(r.CJ_total), r.BZ, r.dcode, r.dj_jlid, h.billstyle, ABS(r.toqty) "
                         "FROM cddraftorder r JOIN sd_leadorder h ON h.dcode = r.dcode LEFT JOIN gtion g ON g.dataid = r.scid "
                         "WHERE r.dcode = :d AND h.billstyle = :b AND r.scid <> '' AND ABS(r.toqty) < ABS(r.qty) ORDER BY r.dj_jlid")
        : QStringLiteral("SELECT COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), ABS(r.qty), r.tax, r.agi, r.agiprice, ABS(r.total), "
                         "ABS(r.CJ_total), r.Notes, r.dcode, r.dj_jlid, h.billstyle, ABS(r.ToQty) "
                         "FROM dly r JOIN sd_lead h ON h.dcode = r.dcode LEFT JOIN gtion g ON g.dataid = r.scid "
                         "WHERE r.dcode = :d AND h.billstyle = :b AND r.DJ_BZmx <> 2 AND r.scid <> '' "
                         "AND (r.FamB = 'O' OR r.qty <> r.ToQty) ORDER BY r.dj_jlid");
    BoundQuery q(call.connection(), sql);
    q.bind(QStringLiteral("d"), call.integer(u"@dcode")).bind(QStringLiteral("b"), type).exec();
    call.setResult(
        q.fetchPacket({str("ACODE", 50), str("wh_mc", 66), dec("QTY", Q), dec("TAX", Q), dec("agi", Q), dec("agiPRICE", Q), dec("TOTAL", M),
                       dec("CJ_TOTAL", M), str("BZ", 250), num("dCODE"), num("dj_jlid"), num("billstyle"), dec("ToQty", Q)}));
    call.setReturnValue(0);
}

} // namespace

void registerSourceBill(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_HQ_djLines"),
         .params = {integer("@dcode"), integer("@billstyle")},
         .body = listSourceLines,
         .description = QStringLiteral("the lines of one bill of a type that a later bill can still take (an order's rows "
                                       "not executed in full with their open quantity, a purchase's or sale's rows not "
                                       "taken in full, every goods row of the other types)"),
         .readOnly = true,
         .rightOfCall = [](const ProcedureCall& call) { return CallRight{.changes = false, .billType = lineSourceTypeOf(call)}; },
         .cost = {.columns = {QStringLiteral("agiPRICE"), QStringLiteral("TOTAL"), QStringLiteral("CJ_TOTAL")},
                  .applies = [](const ProcedureCall& call) { return isInboundType(int(call.integer(u"@billstyle"))); }}});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_DDlb1"),
                      .params = {text("@billstyle", 10), text("@szdcid", 25), text("@szzcid", 25), text("@szccid", 25), text("@szscid", 50),
                                 text("@szBeginDate", 10), text("@szEndDate", 10), text("@szSummary", 250), text("@Oper_ID", 25),
                                 text("@cMode", 1), integer("@zdy1")},
                      .body = listOpenOrders,
                      .description = QStringLiteral("the stored orders of type 150 or 151, neither completed nor stopped, with a row "
                                                    "not executed in full, by partner, employee, store, goods, dates and summary"),
                      .readOnly = true,
                      .rightOfCall = orderListRight});
}

} // namespace ledra::db
