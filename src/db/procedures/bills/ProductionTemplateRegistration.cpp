// The production templates an assembly and split bill (16) is filled from
// ("Suc_HQ_scmb_lb"): mode 0 the templates by number, name, product and
// remark; mode 1 the rows of one template with their goods.
#include "db/catalogue/Catalogues.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int kAssemblyBill = 16;

QVariant quantity(const QVariant& units)
{
    return QVariant::fromValue(Decimal(units.toLongLong(), Q));
}

// Mode 0: the templates whose number, name and remark contain the texts
// given and whose product is the one given (or under the class given).
void listTemplates(ProcedureCall& call)
{
    QString sql = QStringLiteral(
        "SELECT m.ID, m.TypeACode, m.wh_mc, m.BZ, COALESCE(g.ACode, ''), COALESCE(g.wh_mc, ''), m.scid, m.TypeKind FROM mb_ndx m "
        "LEFT JOIN gtion g ON g.dataid = m.scid WHERE 1 = 1");
    QHash<QString, QVariant> binds;
    const std::pair<const char16_t*, const char*> texts[] = {{u"@zdy1", "TypeACode"}, {u"@zdy2", "wh_mc"}, {u"@szBZ", "BZ"}};
    for (const auto& [name, column] : texts) {
        const QString part = call.text(name).trimmed();
        if (part.isEmpty())
            continue;
        const QString key = QString::fromLatin1(column);
        sql += QStringLiteral(" AND m.%1 LIKE :t_%1").arg(key);
        binds.insert(QStringLiteral("t_") + key, QStringLiteral("%") + part + QStringLiteral("%"));
    }
    addIdPrefixFilters(call, QStringLiteral("m"), {{u"@szscID", "scid"}}, sql, binds);
    sql += QStringLiteral(" ORDER BY m.TypeACode, m.ID");
    BoundQuery q(call.connection(), sql);
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    DataPacket out({num("PrID"), str("praCode", 25), str("prwh_mc", 100), str("prBZ", 225), str("ptACode", 50), str("ptwh_mc", 66),
                    str("prscID", 50), num("prtype")});
    while (q.next())
        out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7)});
    call.setResult(std::move(out));
}

// Mode 1: the rows of template "@zdy3" (the product's own row cMode 0,
// the components another value) with the goods' names, units and cost mode.
void templateRows(ProcedureCall& call)
{
    BoundQuery q(call.connection(),
                 QStringLiteral(
                     "SELECT g.Rec, d.scid, g.ACode, g.wh_mc, g.GG, g.Type, g.Area, g.unit_mc1, g.unit_mc2, g.Unit_pec1, g.cbsf, "
                     "d.Qty, d.Rate, d.cMode FROM mb_dly d JOIN gtion g ON g.dataid = d.scid WHERE d.NdxId = :t ORDER BY d.ID"));
    q.bind(QStringLiteral("t"), call.integer(u"@zdy3")).exec();
    DataPacket out({num("Rec"), str("scID", 50), str("aCode", 50), str("wh_mc", 66), str("gg", 20), str("type", 20), str("area", 30),
                    str("unit", 8), str("unit_mc2", 8), dec("Unit_pec1", Q), num("cbsf"), dec("Qty", Q), dec("Rate", Q), num("cMode")});
    while (q.next())
        out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7), q.value(8),
                       quantity(q.value(9)), q.value(10), quantity(q.value(11)), quantity(q.value(12)), q.value(13)});
    call.setResult(std::move(out));
}

void productionTemplates(ProcedureCall& call)
{
    if (call.integer(u"@lMode") == 1)
        templateRows(call);
    else
        listTemplates(call);
    call.setReturnValue(0);
}

} // namespace

void registerProductionTemplate(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_HQ_scmb_lb"),
         .params = {integer("@lMode"), text("@zdy1", 25), text("@zdy2", 100), text("@szscID", 50), text("@szBZ", 225), integer("@zdy3")},
         .body = productionTemplates,
         .description = QStringLiteral("the production templates by number, name, product and remark (\"@lMode\" 0) or "
                                       "the rows of template \"@zdy3\" with their goods (1)"),
         .readOnly = true,
         // The templates serve the assembly and split bill: its right.
         .rightOfCall = [](const ProcedureCall&) { return CallRight{.changes = false, .billType = kAssemblyBill}; }});
}

} // namespace ledra::db
