// Stock warnings: the upper and lower stock limit of a goods in a
// warehouse ("Suc_insertwar") and the goods whose book stock lies beyond
// them ("Suc_BB_Spwar"). The stock is the posting engine's maintained
// stock of the real warehouses.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kLimitsRight = 3135; // 库存报警设置

qint64 quantityUnits(const ProcedureCall& call, QStringView name)
{
    const auto d = call.decimal(name);
    return d ? d->unitsAt(Decimal::kQuantityScale) : 0;
}

bool isLeaf(Connection& c, const char* table, const QString& id)
{
    SqlQuery q(c, QStringLiteral("SELECT child FROM %1 WHERE dataid = :id AND deled <> 1").arg(QLatin1StringView(table)));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next() && q.value(0).toInt() <= 0;
}

// "@szscid" the goods, "@szccid" the warehouse (each a single record, never
// a class), "@zdy1" the upper, "@zdy2" the lower limit (0: none). An upper
// limit must lie above the lower one when both are set.
void saveLimits(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = requiredText(call, u"@szscid").trimmed();
    const QString store = requiredText(call, u"@szccid").trimmed();
    if (!isLeaf(c, "stion", store))
        throw DbError(QStringLiteral("不能对一类仓库或全部仓库设置上下限!"));
    if (!isLeaf(c, "gtion", goods))
        throw DbError(QStringLiteral("不能对某类商品设置库存上下限。"));
    const qint64 upper = quantityUnits(call, u"@zdy1");
    const qint64 lower = quantityUnits(call, u"@zdy2");
    if (upper < 0 || lower < 0)
        throw DbError(QStringLiteral("库存上下限不能小于0。"));
    if (upper != 0 && lower != 0 && upper <= lower)
        throw DbError(QStringLiteral("库存上限必须大于库存下限。"));
    SqlQuery q(c,
               QStringLiteral("INSERT INTO Xb_spwar (scid, ccid, w_up, w_down) VALUES (:g, :s, :u, :l) "
                              "ON CONFLICT (scid, ccid) DO UPDATE SET w_up = excluded.w_up, w_down = excluded.w_down"));
    q.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("s"), store)
        .bind(QStringLiteral("u"), upper)
        .bind(QStringLiteral("l"), lower)
        .exec();
    call.setReturnValue(0);
}

// "@lMode" 0: the goods over their upper or under their lower limit, 1:
// those under their lower limit; "@szccid" the warehouse or a class of
// them (empty or "00000": all); "@szscid" a goods class (empty or
// "00000": all). One row per goods and warehouse with a limit.
void warnings(ProcedureCall& call)
{
    const int mode = int(call.integer(u"@lMode"));
    if (mode != 0 && mode != 1)
        throw DbError(QStringLiteral("库存报警的方式只能是 0 或 1。"));
    auto prefix = [&](QStringView name) {
        const QString id = call.text(name).trimmed();
        // The empty prefix: an empty text, never a null one (which binds as NULL).
        return id.isEmpty() || id == u"00000" ? QStringLiteral("") : id;
    };
    const QString stores = prefix(u"@szccid");
    const QString goods = prefix(u"@szscid");
    const QString beyond = mode == 0 ? QStringLiteral("(s.w_up > 0 AND s.qty > s.w_up) OR (s.w_down > 0 AND s.qty < s.w_down)")
                                     : QStringLiteral("s.w_down > 0 AND s.qty < s.w_down");
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT g.ACode AS Acode, g.wh_mc, s.qty AS QTY, s.w_up, s.w_down AS W_Down, g.dataid, g.GG, g.Type, g.Area, "
                              "s.ccid FROM (SELECT w.scid, w.ccid, w.w_up, w.w_down, "
                              "COALESCE((SELECT sum(k.qty) FROM sckgoods k WHERE k.scid = w.scid AND k.ccid = w.ccid), 0) AS qty "
                              "FROM Xb_spwar w WHERE substr(w.ccid, 1, length(:st)) = :st2 AND substr(w.scid, 1, length(:gd)) = :gd2) s "
                              "JOIN gtion g ON g.dataid = s.scid "
                              "WHERE g.deled <> 1 AND (%1) ORDER BY g.ACode, s.ccid")
                   .arg(beyond));
    q.bind(QStringLiteral("st"), stores)
        .bind(QStringLiteral("st2"), stores)
        .bind(QStringLiteral("gd"), goods)
        .bind(QStringLiteral("gd2"), goods);
    q.exec();
    call.setResult(q.fetchPacket({{QStringLiteral("Acode"), FieldType::String, 50},
                                  {QStringLiteral("wh_mc"), FieldType::String, 66},
                                  {QStringLiteral("QTY"), FieldType::Decimal, 0, 18, 8},
                                  {QStringLiteral("w_up"), FieldType::Decimal, 0, 18, 8},
                                  {QStringLiteral("W_Down"), FieldType::Decimal, 0, 18, 8},
                                  {QStringLiteral("dataid"), FieldType::String, 50},
                                  {QStringLiteral("GG"), FieldType::String, 20},
                                  {QStringLiteral("Type"), FieldType::String, 20},
                                  {QStringLiteral("Area"), FieldType::String, 30},
                                  {QStringLiteral("ccid"), FieldType::String, 25}}));
    call.setReturnValue(0);
}

} // namespace

void registerStockWarning(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_insertwar"),
         .params = {text("@szscid", 50), text("@szccid", 25), param::decimal("@zdy1", 8, param::In), param::decimal("@zdy2", 8, param::In)},
         .body = saveLimits,
         .description = QStringLiteral("stores the upper and lower stock limit of a goods in a warehouse"),
         .functionRight = kLimitsRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Suc_BB_Spwar"),
                      .params = {integer("@lMode"), text("@cMode", 1), text("@szccid", 25), text("@szscid", 50), text("@Oper_ID", 25)},
                      .body = warnings,
                      .description = QStringLiteral("the goods whose stock lies beyond their limits (0 either limit, 1 the lower)"),
                      .readOnly = true});
}

} // namespace ledra::db
