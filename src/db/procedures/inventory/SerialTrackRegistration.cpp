// Serial-number tracking of book stock ("Suc_zmkc_xlhgz"): the posted
// bills that moved a serial number, read from the serial lines every
// posted bill keeps (D_djxlh) with their bills' headers, oldest first per
// serial, so a serial is followed from its purchase through its sale to
// its return.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::num;
using fields::str;
using param::text;

// "@zdy1" the serial (a part of it; "@zdy2" "1" the whole serial only),
// "@szscid" goods, "@szdcid" partner, "@szccid" store, "@szzcid" employee
// (empty or "00000" all, a class the records under it); in the service
// mode ("@cMode" not "C") the rows dated between "@szBeginDate" and
// "@szEndDate". sercount: the service records of the serial (none kept
// yet: 0).
void serialMoves(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString serial = call.text(u"@zdy1").trimmed();
    const bool whole = call.text(u"@zdy2").trimmed() == u"1";
    QString sql = QStringLiteral(
        "SELECT g.ACode, g.wh_mc, x.xlh_no, COALESCE(t.Name, ''), h.Date, h.Number, COALESCE(p.wh_mc, ''), COALESCE(s.wh_mc, ''), "
        "COALESCE(e.wh_mc, ''), 0, x.ID, h.dcode, h.RED_ndx "
        "FROM D_djxlh x JOIN sd_lead h ON h.dcode = x.dcode JOIN gtion g ON g.dataid = x.scid "
        "LEFT JOIN Xb_billstyle t ON t.billstyle = h.billstyle LEFT JOIN ction p ON p.dataid = h.dcid "
        "LEFT JOIN stion s ON s.dataid = x.ccid LEFT JOIN etion e ON e.dataid = h.zcid "
        "WHERE x.xlh_no <> '' AND h.Draft = 2");
    QHash<QString, QVariant> binds;
    if (!serial.isEmpty()) {
        sql += whole ? QStringLiteral(" AND x.xlh_no = :serial") : QStringLiteral(" AND x.xlh_no LIKE :serial");
        binds.insert(QStringLiteral("serial"), whole ? serial : QStringLiteral("%") + serial + QStringLiteral("%"));
    }
    addIdPrefixFilters(call, QStringLiteral("x"), {{u"@szscid", "scid"}, {u"@szccid", "ccid"}}, sql, binds);
    addIdPrefixFilters(call, QStringLiteral("h"), {{u"@szdcid", "dcid"}, {u"@szzcid", "zcid"}}, sql, binds);
    if (call.text(u"@cMode").trimmed().toUpper() != u"C") {
        const QString begin = call.text(u"@szBeginDate").trimmed(), end = call.text(u"@szEndDate").trimmed();
        if (!begin.isEmpty()) {
            sql += QStringLiteral(" AND h.Date > :begin");
            binds.insert(QStringLiteral("begin"), begin);
        }
        if (!end.isEmpty()) {
            sql += QStringLiteral(" AND h.Date < :end");
            binds.insert(QStringLiteral("end"), end);
        }
    }
    sql += QStringLiteral(" ORDER BY x.scid, x.xlh_no, h.PostSeq, x.ID");
    BoundQuery q(c, sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    call.setResult(q.fetchPacket({str("Acode", 50), str("Pwh_mc", 66), str("xlh_no", 60), str("VchName", 30), str("date", 10),
                                  str("number", 50), str("bwh_mc", 66), str("kwh_mc", 66), str("Ewh_mc", 66), num("sercount"), num("xlhid"),
                                  num("dCode"), str("red_ndx", 1)}));
    call.setReturnValue(0);
}

} // namespace

void registerSerialTrack(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_zmkc_xlhgz"),
         .params = {text("@zdy1", 60), text("@zdy2", 1), text("@szscid", 50), text("@szdcid", 25), text("@szzcid", 25), text("@szccid", 25),
                    text("@cMode", 1), text("@Oper_ID", 25), text("@szBeginDate", 10), text("@szEndDate", 10)},
         .body = serialMoves,
         .description = QStringLiteral("the posted bills that moved the serial numbers of book stock asked, oldest first"),
         .readOnly = true});
}

} // namespace ledra::db
