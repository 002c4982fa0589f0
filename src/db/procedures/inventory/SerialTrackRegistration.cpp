// Serial-number tracking of book stock ("Suc_zmkc_xlhgz", every posted bill
// but the warehouse bills) and of warehouse stock ("Suc_xlh_nogz", the
// warehouse bills 46 to 49): the posted bills
// that moved a serial number, read from the serial lines every posted bill
// keeps (D_djxlh) with their bills' headers, oldest first per serial, so a
// serial is followed from its purchase through its sale to its return.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

#include <array>

namespace ledra::db {
namespace {

using fields::num;
using fields::str;
using param::text;

// Which serial lines a tracking reads and how it answers them.
struct SerialLines {
    bool warehouse; // the warehouse bills' lines (46 to 49), else the other posted bills'
    std::array<const char*, 13> fields;
};

// "@zdy1" the serial (a part of it), "@szscid" goods, "@szdcid" partner,
// "@szccid" store, "@szzcid" employee (empty or "00000" all, a class the
// records under it); in the service mode the rows dated strictly between
// "@szBeginDate" and "@szEndDate". "@zdy2" "1": of the book tracking the
// whole serial only; of the warehouse tracking the serials that left the
// warehouse stock too ("0": only those in it, sw_kc_xlh; the service lists
// every one). sercount: the repair records of the serial line (Xlh_Wxjl).
void serialLines(ProcedureCall& call, const SerialLines& kind)
{
    Connection& c = call.connection();
    const QString serial = call.text(u"@zdy1").trimmed();
    const bool flag = call.text(u"@zdy2").trimmed() == u"1";
    const bool whole = !kind.warehouse && flag;
    QString sql = QStringLiteral(
        "SELECT g.ACode, g.wh_mc, x.xlh_no, COALESCE(t.Name, ''), h.Date, h.Number, COALESCE(p.wh_mc, ''), COALESCE(s.wh_mc, ''), "
        "COALESCE(e.wh_mc, ''), (SELECT COUNT(*) FROM Xlh_Wxjl w WHERE w.Serial_ID = x.ID), x.ID, h.dcode, h.RED_ndx "
        "FROM D_djxlh x JOIN sd_lead h ON h.dcode = x.dcode JOIN gtion g ON g.dataid = x.scid "
        "LEFT JOIN Xb_billstyle t ON t.billstyle = h.billstyle LEFT JOIN ction p ON p.dataid = h.dcid "
        "LEFT JOIN stion s ON s.dataid = x.ccid LEFT JOIN etion e ON e.dataid = h.zcid "
        "WHERE x.xlh_no <> '' AND h.Draft = 2");
    // The book tracking's service mode is "@cMode" blank, the warehouse tracking's "C".
    const bool service = (call.text(u"@cMode").trimmed().toUpper() == u"C") == kind.warehouse;
    // The warehouse bills move the warehouse stock's serials alone, the other bills the book stock's.
    sql += kind.warehouse ? QStringLiteral(" AND h.billstyle BETWEEN 46 AND 49") : QStringLiteral(" AND h.billstyle NOT BETWEEN 46 AND 49");
    if (kind.warehouse) {
        // The check box is the tracking's alone: the service follows every serial.
        if (!flag && !service)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM sw_kc_xlh k WHERE k.scid = x.scid AND k.XULIE = x.xlh_no)");
    }
    QHash<QString, QVariant> binds;
    if (!serial.isEmpty()) {
        sql += whole ? QStringLiteral(" AND x.xlh_no = :serial") : QStringLiteral(" AND x.xlh_no LIKE :serial");
        binds.insert(QStringLiteral("serial"), whole ? serial : QStringLiteral("%") + serial + QStringLiteral("%"));
    }
    addIdPrefixFilters(call, QStringLiteral("x"), {{u"@szscid", "scid"}, {u"@szccid", "ccid"}}, sql, binds);
    addIdPrefixFilters(call, QStringLiteral("h"), {{u"@szdcid", "dcid"}, {u"@szzcid", "zcid"}}, sql, binds);
    if (service) {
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
    const auto& f = kind.fields;
    call.setResult(q.fetchPacket({str(f[0], 50), str(f[1], 66), str(f[2], 60), str(f[3], 30), str(f[4], 10), str(f[5], 50), str(f[6], 66),
                                  str(f[7], 66), str(f[8], 66), num(f[9]), num(f[10]), num(f[11]), str(f[12], 1)}));
    call.setReturnValue(0);
}

} // namespace

void registerSerialTrack(Catalogues& c)
{
    const QList<ProcParam> params{text("@zdy1", 60),        text("@zdy2", 1),      text("@szscid", 50), text("@szdcid", 25),
                                  text("@szzcid", 25),      text("@szccid", 25),   text("@cMode", 1),   text("@Oper_ID", 25),
                                  text("@szBeginDate", 10), text("@szEndDate", 10)};
    c.procedures.add({.name = QStringLiteral("Suc_zmkc_xlhgz"),
                      .params = params,
                      .body =
                          [](ProcedureCall& call) {
                              static const SerialLines book{false,
                                                            {"Acode", "Pwh_mc", "xlh_no", "VchName", "date", "number", "bwh_mc", "kwh_mc",
                                                             "Ewh_mc", "sercount", "xlhid", "dCode", "red_ndx"}};
                              serialLines(call, book);
                          },
                      .description = QStringLiteral("the posted bills that moved the serial numbers of book stock asked, oldest first"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_xlh_nogz"),
                      .params = params,
                      .body =
                          [](ProcedureCall& call) {
                              static const SerialLines warehouse{true,
                                                                 {"Acode", "Pwh_mc", "xulie", "VchName", "date", "number", "bwh_mc",
                                                                  "kwh_mc", "Ewh_mc", "sercount", "dj_jlid", "dcode", "red_ndx"}};
                              serialLines(call, warehouse);
                          },
                      .description = QStringLiteral("the posted warehouse bills that moved the serial numbers of warehouse stock asked"),
                      .readOnly = true});
}

} // namespace ledra::db
