// The reads behind the batch and serial entry of a bill row: the batches of
// a goods in a store ("Suc_hq_dj_ph"), its serial numbers in stock or on a
// bill ("Suc_HQ_xlhdj") and the tracking settings of a list of goods
// ("Suc_HQ_sphz_pz"). They read the maintained stock of the posting engine
// (sckgoods layers, xb_xlhno) and the serial lines of stored bills (F_xlh,
// D_djxlh); nothing is changed.
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using namespace Qt::StringLiterals;

using param::integer;
using param::text;

FieldInfo str(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::String, size};
}
FieldInfo real(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Float};
}
FieldInfo num(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer};
}

// "@szscid" goods, "@szccid" store, "@zdy1" the stock kind ("STOCK" book
// stock, "FACTSTOCK" physical stock): one row per batch of the goods in the
// store that holds stock, the oldest expiry first. Book stock answers
// KC_SP_BH and KC_SC_RQ; physical stock (not kept by this build) answers no
// rows with SP_PH and SC_RQ. Quantities are real numbers of scale 8.
void batchesInStock(ProcedureCall& call)
{
    const QString goods = requiredText(call, u"@szscid");
    const QString store = call.text(u"@szccid").trimmed();
    const bool physical = call.text(u"@zdy1").trimmed().toUpper() == u"FACTSTOCK";
    if (physical) {
        call.setResult(DataPacket({real("QTY"), str("SP_PH", 60), str("SC_RQ", 10)}));
        call.setReturnValue(0);
        return;
    }
    SqlQuery rows(call.connection(),
                  QStringLiteral("SELECT CAST(SUM(qty) AS DOUBLE PRECISION) / 100000000.0, KC_SP_BH, KC_SC_RQ FROM sckgoods "
                                 "WHERE scid = :goods AND ccid = :store GROUP BY KC_SP_BH, KC_SC_RQ HAVING SUM(qty) <> 0 "
                                 "ORDER BY KC_SC_RQ, KC_SP_BH"));
    rows.bind(QStringLiteral("goods"), goods).bind(QStringLiteral("store"), store).exec();
    call.setResult(rows.fetchPacket({real("QTY"), str("KC_SP_BH", 60), str("KC_SC_RQ", 10)}));
    call.setReturnValue(0);
}

// "@szscID" goods, "@szccID" store, "@cMode" the stock code ('1' book
// stock, '2' book stock of a stored draft or bill in audit, '3' and '4' the
// same of physical stock), "@dcode" the bill, "@zdy1" the dialog's mode:
// 'R' the serials the bill holds of the goods; 'S' the serials in stock in
// the store, with those a stored draft already holds. Physical stock is not
// kept by this build: codes '3' and '4' answer the bill's own serials only.
void serialsOfGoods(ProcedureCall& call)
{
    const QString goods = requiredText(call, u"@szscID");
    const QString store = call.text(u"@szccID").trimmed();
    const QString code = call.text(u"@cMode").trimmed();
    const qint64 dcode = call.integer(u"@dcode");
    const QString mode = call.text(u"@zdy1").trimmed().toUpper();
    const bool book = code != u"3" && code != u"4";
    const QList<FieldInfo> fields{str("xlh_no", 60), real("QTY")};
    // Each part of the union names its own values (the engines do not all
    // take a name twice).
    QStringList parts;
    const QString bill = QStringLiteral("SELECT xlh_no, 1.0 FROM %1 WHERE dcode = :d%2 AND scid = :g%2 AND xlh_no <> ''%3");
    if (mode == u"R") {
        parts << bill.arg(u"D_djxlh"_s, u"1"_s, QString()) << bill.arg(u"F_xlh"_s, u"2"_s, QString());
    } else {
        if (book)
            parts << QStringLiteral("SELECT xlh_no, 1.0 FROM xb_xlhno WHERE scid = :g0 AND ccid = :s0");
        if (!book || code == u"2")
            parts << bill.arg(u"F_xlh"_s, u"2"_s, u" AND ccid = :s2"_s);
    }
    const QString sql = parts.join(u" UNION "_s) + u" ORDER BY 1"_s;
    SqlQuery rows(call.connection(), sql);
    for (const char* n : {"0", "1", "2"}) {
        const QString g = QStringLiteral("g") + QLatin1StringView(n), st = QStringLiteral("s") + QLatin1StringView(n),
                      d = QStringLiteral("d") + QLatin1StringView(n);
        if (sql.contains(u':' + g))
            rows.bind(g, goods);
        if (sql.contains(u':' + st))
            rows.bind(st, store);
        if (sql.contains(u':' + d))
            rows.bind(d, dcode);
    }
    rows.exec();
    call.setResult(rows.fetchPacket(fields));
    call.setReturnValue(0);
}

// "@szscIDList": goods ids each followed by ","; one row per id in the
// list's order with its hz_pz and xlh_pz (0 and 0 for an id that is no goods).
void trackingOfGoods(ProcedureCall& call)
{
    const QStringList ids = call.text(u"@szscIDList").split(u',');
    SqlQuery goods(call.connection(), QStringLiteral("SELECT hz_pz, xlh_pz FROM gtion WHERE dataid = :id"));
    DataPacket out({num("hz_pz"), num("xlh_pz")});
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i).trimmed();
        if (id.isEmpty() && i == ids.size() - 1)
            break; // the text ends with ","
        int hz = 0, xlh = 0;
        if (!id.isEmpty()) {
            goods.bind(QStringLiteral("id"), id).exec();
            if (goods.next()) {
                hz = goods.value(0).toInt();
                xlh = goods.value(1).toInt();
            }
        }
        out.appendRow({hz, xlh});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerBillTracking(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_hq_dj_ph"),
                      .params = {text("@szscid", 50), text("@szdcid", 25), text("@szccid", 25), text("@cMode", 10), text("@zdy1", 20)},
                      .body = batchesInStock,
                      .description = QStringLiteral("the batches of a goods in stock in a store"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_xlhdj"),
                      .params = {text("@szscID", 50), text("@szccID", 25), text("@cMode", 1), integer("@dcode"), text("@zdy1", 1)},
                      .body = serialsOfGoods,
                      .description = QStringLiteral("the serial numbers of a goods in stock in a store or on a bill"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_sphz_pz"),
                      .params = {text("@szscIDList", 8000)},
                      .body = trackingOfGoods,
                      .description = QStringLiteral("the batch and serial settings of a list of goods"),
                      .readOnly = true});
}

} // namespace ledra::db
