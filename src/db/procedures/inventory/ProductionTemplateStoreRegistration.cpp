// The production templates' store ("Suc_Scmb1"): the headers ("@DbName"
// "Ndx") and rows ("Dly") of the assembly (kind 1) and split (kind 2)
// templates in mb_ndx and mb_dly, read ('R'), added ('A'), changed ('W')
// and deleted ('D'; "Dly": every component row of the template, which the
// editor's save does before it stores the rows it holds). The produced
// product is a row of its own (cMode 0); a component that is the produced
// product itself is refused.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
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

// Quantities and ratios are both stored as whole units at this scale, so the reads and the saves
// below must use the same one.
constexpr int Q = Decimal::kQuantityScale;
constexpr int kTemplatesRight = 3091; // 生产模板
// The refusals are negative because the registration commits only a return of at least 0: a
// refused save is not committed.
constexpr int kGoodsClass = -2231, kNoGoods = -2239, kUsesItself = -2257, kNoTemplate = -2258;

// Why the goods cannot be in a template (0: it can): unknown, or a class.
int goodsRefusal(Connection& c, const QString& goods)
{
    // No row means an unknown goods, a nonzero child means a class. The two get different codes so
    // the caller can tell them apart.
    BoundQuery g(c, QStringLiteral("SELECT child FROM gtion WHERE dataid = :g"));
    if (!g.bind(QStringLiteral("g"), goods).exec().next())
        return kNoGoods;
    return g.value(0).toLongLong() != 0 ? kGoodsClass : 0;
}

// The produced product of a template; empty for no such template.
QString producedOf(Connection& c, qint64 id)
{
    // A header with an empty scid would read like a missing one. saveHeader stores no product that
    // goodsRefusal turns down, so the callers take an empty answer as kNoTemplate.
    BoundQuery q(c, QStringLiteral("SELECT scid FROM mb_ndx WHERE ID = :i"));
    return q.bind(QStringLiteral("i"), id).exec().next() ? q.value(0).toString() : QString();
}

// A parameter that was not given counts as 0. The rescaling matters because the callers store
// units(): at a scale of 4, for instance, 2.5 has to arrive as 25000 units, whatever scale it was
// sent in.
Decimal decimalOr0(const ProcedureCall& call, QStringView name)
{
    return call.decimal(name).value_or(Decimal(0, Q)).rescaled(Q);
}

// Lists the templates of both kinds and reads no parameter. The left join keeps a header whose
// goods record is gone, with empty goods texts. A TypeKind other than 2 shows as assembly, as
// saveHeader does with "@szType".
void readHeaders(ProcedureCall& call)
{
    BoundQuery q(call.connection(),
                 QStringLiteral(
                     "SELECT m.ID, m.TypeACode, m.wh_mc, m.BZ, COALESCE(g.wh_mc, ''), COALESCE(g.ACode, ''), COALESCE(g.GG, ''), "
                     "COALESCE(g.Type, ''), COALESCE(g.Area, ''), CASE WHEN m.TypeKind = 2 THEN '拆分' ELSE '组装' END "
                     "FROM mb_ndx m LEFT JOIN gtion g ON g.dataid = m.scid ORDER BY m.TypeACode, m.ID"));
    q.exec();
    // The fields stand in the order of the selected columns, and some have other names (g.wh_mc
    // becomes Pwh_mc), so change both lists together.
    call.setResult(q.fetchPacket({num("ID"), str("TypeACode", 25), str("wh_mc", 100), str("BZ", 225), str("Pwh_mc", 66), str("ACode", 50),
                                  str("GG", 20), str("Type", 20), str("Area", 30), str("TypeName", 4)}));
}

// Returns the components and also the product's own row, told apart by cMode: 'True' is a
// component, 'False' the product. The inner join leaves out rows whose goods has no record. An
// unknown template gives an empty packet, not a refusal.
void readRows(ProcedureCall& call)
{
    BoundQuery q(call.connection(),
                 QStringLiteral(
                     "SELECT d.ID, d.scid, d.Qty, d.Rate, CASE WHEN d.cMode = 1 THEN 'True' ELSE 'False' END, g.ACode, g.wh_mc, "
                     "g.unit_mc1, g.GG, g.Type FROM mb_dly d JOIN gtion g ON g.dataid = d.scid WHERE d.NdxId = :t ORDER BY d.ID"));
    q.bind(QStringLiteral("t"), call.integer(u"@NdxId")).exec();
    call.setResult(q.fetchPacket({num("ID"), str("scid", 50), dec("Qty", Q), dec("Rate", Q), str("cMode", 5), str("ACode", 50),
                                  str("wh_mc", 66), str("Unit_mc1", 8), str("GG", 20), str("Type", 20)}));
}

// Adds or changes a header and keeps the product's own row (cMode 0) in mb_dly in step with it.
// The product is checked before anything is written, so a refusal leaves both tables as they were.
int saveHeader(ProcedureCall& call, bool add)
{
    Connection& c = call.connection();
    const QString product = call.text(u"@scId").trimmed();
    if (const int refused = goodsRefusal(c, product); refused != 0)
        return refused;
    const qint64 id = call.integer(u"@NdxId");
    // Only "2" means a split; an empty or any other value is stored as an assembly.
    const int kind = call.text(u"@szType").trimmed() == u"2" ? 2 : 1;
    if (!add) {
        // Without this test an unknown id would update no row and still answer 0.
        if (producedOf(c, id).isEmpty())
            return kNoTemplate;
        // The new product may not be one of the template's components.
        BoundQuery uses(c, QStringLiteral("SELECT 1 FROM mb_dly WHERE NdxId = :t AND cMode = 1 AND scid = :g"));
        if (uses.bind(QStringLiteral("t"), id).bind(QStringLiteral("g"), product).exec().next())
            return kUsesItself;
        BoundQuery w(c, QStringLiteral("UPDATE mb_ndx SET TypeACode = :n, wh_mc = :m, BZ = :b, scid = :g, TypeKind = :k WHERE ID = :i"));
        // The texts are cut to the widths readHeaders declares for them. Code and name are trimmed
        // first, so leading blanks don't use up the width; the remark keeps its blanks.
        w.bind(QStringLiteral("n"), call.text(u"@btzdy01").trimmed().left(25))
            .bind(QStringLiteral("m"), call.text(u"@wh_mc").trimmed().left(100))
            .bind(QStringLiteral("b"), call.text(u"@BZ").left(225))
            .bind(QStringLiteral("g"), product)
            .bind(QStringLiteral("k"), kind)
            .bind(QStringLiteral("i"), id)
            .exec();
        // The product is held twice, in the header and in its own row, so both must change
        // together. Quantity and ratio of that row stay as they are; "@dQty" counts only when a
        // template is added.
        BoundQuery own(c, QStringLiteral("UPDATE mb_dly SET scid = :g WHERE NdxId = :i AND cMode = 0"));
        own.bind(QStringLiteral("g"), product).bind(QStringLiteral("i"), id).exec();
        return 0;
    }
    InsertQuery header(c, QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, BZ, scid, TypeKind) VALUES (:n, :m, :b, :g, :k)"),
                       QStringLiteral("ID"));
    header.query()
        .bind(QStringLiteral("n"), call.text(u"@btzdy01").trimmed().left(25))
        .bind(QStringLiteral("m"), call.text(u"@wh_mc").trimmed().left(100))
        .bind(QStringLiteral("b"), call.text(u"@BZ").left(225))
        .bind(QStringLiteral("g"), product)
        .bind(QStringLiteral("k"), kind);
    // The header goes in first, because its new id is the NdxId of the product's row.
    const qint64 newId = header.run();
    InsertQuery own(c, QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (:t, :g, :q, 0, 0)"),
                    QStringLiteral("ID"));
    own.query()
        .bind(QStringLiteral("t"), newId)
        .bind(QStringLiteral("g"), product)
        .bind(QStringLiteral("q"), decimalOr0(call, u"@dQty").units());
    // The call to run() in the argument is what inserts the product's row; dropping this line
    // would lose the row, not just the answered id.
    call.setValue(u"@DlyId", own.run());
    call.setValue(u"@NdxId", newId);
    return 0;
}

// A component row: added, or its quantity and ratio changed when the
// template has the goods already (a template names a component once).
int saveRow(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@NdxId");
    const QString goods = call.text(u"@scId").trimmed();
    // Read once for two tests: empty means there is no such template, otherwise it is the product
    // the component must differ from.
    const QString produced = producedOf(c, id);
    if (produced.isEmpty())
        return kNoTemplate;
    if (const int refused = goodsRefusal(c, goods); refused != 0)
        return refused;
    if (goods == produced)
        return kUsesItself;
    const Decimal qty = decimalOr0(call, u"@dQty"), rate = decimalOr0(call, u"@btzdy02");
    // cMode = 1 keeps the product's own row out of reach of a component save.
    BoundQuery w(c, QStringLiteral("UPDATE mb_dly SET Qty = :q, Rate = :r WHERE NdxId = :t AND scid = :g AND cMode = 1"));
    w.bind(QStringLiteral("q"), qty.units())
        .bind(QStringLiteral("r"), rate.units())
        .bind(QStringLiteral("t"), id)
        .bind(QStringLiteral("g"), goods)
        .exec();
    // The update doubles as the test whether the component exists. With goods A stored at 2,
    // saving A at 5 changes that row and ends here; saving goods B touches no row and goes on to
    // the insert.
    if (w.rowsAffected() > 0)
        return 0;
    BoundQuery add(c, QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (:t, :g, :q, :r, 1)"));
    add.bind(QStringLiteral("t"), id)
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("q"), qty.units())
        .bind(QStringLiteral("r"), rate.units())
        .exec();
    return 0;
}

// Picks the action from "@lMode" and the table from "@DbName". The branches set a code or leave it
// 0, and it is returned in one place at the end.
void templateStore(ProcedureCall& call)
{
    const QString mode = call.text(u"@lMode").trimmed().toUpper();
    // Anything but "Dly", an empty name included, means the headers.
    const bool rows = call.text(u"@DbName").trimmed().compare(u"Dly", Qt::CaseInsensitive) == 0;
    int code = 0;
    if (mode == u"R") {
        rows ? readRows(call) : readHeaders(call);
    } else if (mode == u"D" && rows) {
        // Only the components go; the product's own row stays, so the template remains whole while
        // the editor stores its rows again.
        const qint64 id = call.integer(u"@NdxId");
        if (producedOf(call.connection(), id).isEmpty())
            code = kNoTemplate;
        else
            BoundQuery(call.connection(), QStringLiteral("DELETE FROM mb_dly WHERE NdxId = :t AND cMode = 1"))
                .bind(QStringLiteral("t"), id)
                .exec();
    } else if (mode == u"D") {
        const qint64 id = call.integer(u"@NdxId");
        // Here the rows go with the product's own one, and before the header they belong to. An
        // unknown id deletes nothing and answers 0, unlike the "Dly" branch.
        BoundQuery(call.connection(), QStringLiteral("DELETE FROM mb_dly WHERE NdxId = :t")).bind(QStringLiteral("t"), id).exec();
        BoundQuery(call.connection(), QStringLiteral("DELETE FROM mb_ndx WHERE ID = :t")).bind(QStringLiteral("t"), id).exec();
    } else if (mode == u"A" || mode == u"W") {
        code = rows ? saveRow(call) : saveHeader(call, mode == u"A");
    } else {
        // An unknown mode is negative too, so it falls under the same commit rule as the refusals.
        code = -1;
    }
    call.setReturnValue(code);
}

} // namespace

void registerProductionTemplateStore(Catalogues& c)
{
    // "@NdxId" and "@DlyId" are InOut because adding a header answers the new ids through them.
    c.procedures.add(
        {.name = QStringLiteral("Suc_Scmb1"),
         .params = {text("@lMode", 1), text("@DbName", 10), integer("@NdxId", param::InOut), text("@scId", 50), text("@wh_mc", 100),
                    param::decimal("@dQty", Q, param::In), integer("@DlyId", param::InOut), text("@BZ", 225), text("@ccID", 25),
                    integer("@cMode"), text("@zcID", 25), text("@szType", 2), text("@btzdy01", 25),
                    param::decimal("@btzdy02", Q, param::In)},
         .body = templateStore,
         .description = QStringLiteral(
             "the production templates' headers (Ndx) and rows (Dly): read, added, changed, deleted (Dly: a template's components)"),
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) {
             // The mode is trimmed and upper-cased just as templateStore does it. The two must
             // stay alike, or a call could be judged as a read here and run as a change there.
             if (call.text(u"@lMode").trimmed().toUpper() == u"R")
                 return CallRight{};
             // Every mode other than 'R', an unknown one included, asks for the templates right.
             return CallRight{.changes = true, .functionRight = kTemplatesRight};
         }});
}

} // namespace ledra::db
