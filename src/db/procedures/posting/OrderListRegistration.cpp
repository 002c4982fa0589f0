// The order list: stored purchase or sales orders with their state.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

const QString kRoot = QStringLiteral("00000"); // every record of a tree

FieldInfo str(const char* name, int size) { return {QString::fromLatin1(name), FieldType::String, size}; }
FieldInfo num(const char* name) { return {QString::fromLatin1(name), FieldType::LargeInt}; }

// An id condition: empty for the root or none (all records).
QString idCondition(const ProcedureCall& call, QStringView name)
{
    const QString id = call.text(name).trimmed();
    return id == kRoot ? QString() : id;
}

// A date condition as "yyyy-mm-dd", empty when none was sent.
QString dateCondition(const ProcedureCall& call, QStringView name)
{
    return call.text(name).trimmed().isEmpty() ? QString() : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

// "@cMode" 'I' purchase orders (150) or 'S' sales orders (151), dated from
// "@szBeginDate" to "@szEndDate", of the partner "@szdcid" and the employee
// "@szzcid" (each with those under it), due by the delivery date "@zdy1"
// (orders without a delivery date always), "@lMode" 0 all, 1 completed
// (every row executed, or stopped by a user), 2 not completed. ORDEROVER
// "T" a completed order, USERDOOVER "T" one a user stopped.
void orderList(ProcedureCall& call)
{
    const QString side = call.text(u"@cMode").trimmed().toUpper();
    if (side != u"I" && side != u"S")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, side));
    const QString partner = idCondition(call, u"@szdcid");
    const QString employee = idCondition(call, u"@szzcid");
    const QString begin = dateCondition(call, u"@szBeginDate");
    const QString end = dateCondition(call, u"@szEndDate");
    const QString due = dateCondition(call, u"@zdy1");
    const int state = int(call.integer(u"@lMode"));
    BoundQuery q(call.connection(), QStringLiteral(
        "SELECT h.Date, h.Number, COALESCE(c.wh_mc, ''), COALESCE(e.wh_mc, ''), h.DJSJ_RQ, "
        "CASE WHEN h.ORDEROVER = 1 OR h.USEROVER = 1 THEN 'T' ELSE 'F' END, h.ZY, h.zcid, h.dcid, h.dcode, "
        "CASE WHEN h.USEROVER = 1 THEN 'T' ELSE 'F' END "
        "FROM sd_leadorder h LEFT JOIN ction c ON c.dataid = h.dcid LEFT JOIN etion e ON e.dataid = h.zcid "
        "WHERE h.billstyle = :style AND h.Draft = 2 "
        "AND (:begin = '' OR h.Date >= :begin2) AND (:end = '' OR h.Date <= :end2) "
        "AND (:due = '' OR h.DJSJ_RQ = '' OR h.DJSJ_RQ <= :due2) "
        "AND substr(h.dcid, 1, length(:p)) = :p2 AND substr(h.zcid, 1, length(:z)) = :z2 "
        "AND (:state = 0 OR (:state2 = 1) = (h.ORDEROVER = 1 OR h.USEROVER = 1)) "
        "ORDER BY h.Date, h.dcode"));
    q.bind(QStringLiteral("style"), side == u"I" ? 150 : 151)
        .bind(QStringLiteral("begin"), begin).bind(QStringLiteral("begin2"), begin)
        .bind(QStringLiteral("end"), end).bind(QStringLiteral("end2"), end)
        .bind(QStringLiteral("due"), due).bind(QStringLiteral("due2"), due)
        .bind(QStringLiteral("p"), partner).bind(QStringLiteral("p2"), partner)
        .bind(QStringLiteral("z"), employee).bind(QStringLiteral("z2"), employee)
        .bind(QStringLiteral("state"), state).bind(QStringLiteral("state2"), state)
        .exec();
    call.setResult(q.fetchPacket({str("DATE", 10), str("NUMBER", 60), str("BNAME", 66), str("ENAME", 66), str("TODATE", 10),
                                  str("ORDEROVER", 1), str("ZY", 250), str("zcid", 25), str("dcid", 25), num("dCODE"), str("USERDOOVER", 1)}));
    call.setReturnValue(0);
}

} // namespace

void registerOrderList(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_djordertj"),
                      .params = {text("@cMode", 1), text("@szdcid", 25), text("@szzcid", 25), text("@szBeginDate", 10), text("@szEndDate", 10),
                                 integer("@lMode"), text("@zdy1", 10), text("@Oper_ID", 25)},
                      .body = orderList,
                      .description = QStringLiteral("the stored purchase or sales orders with their state, by date, partner, employee and delivery date"),
                      .readOnly = true});
}

} // namespace ledra::db
