// The piece-work templates (Z_Gxlead heads, Z_Gxmx lines): the lists for
// the set-up window ('A': every head and line) and for entering records
// from a template ('U': the heads and lines in use), and the changes of a
// head or a line ('A' add, 'M' modify, 'D' delete), each needing the right
// of the function "计件工资模板". A line's unit price and amount are its
// work order's; a deleted head takes its lines with it.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// The function "计件工资模板".
constexpr int kTemplatesRight = 3433;
// The answers are negative so that they can't be taken for the ID or Rec a successful save
// returns. The two saves use -1 and -2; the two lists use -100 for an empty result.
constexpr int kFailed = -1, kDuplicate = -2, kNone = -100;
// The scale shared by unit price, quantity and amount. Quantities are stored as whole units at
// this scale and read back with it, so changing it would change the meaning of rows already
// stored.
constexpr int Q = Decimal::kQuantityScale;

// Reduces @sMode to one upper-case letter, so " u" gives 'U'. An empty mode gives the null
// character, which equals none of the letters tested: a list then shows everything, and a save
// changes nothing and answers a negative code.
QChar modeOf(const ProcedureCall& call)
{
    const QString m = call.text(u"@sMode").trimmed().toUpper();
    return m.isEmpty() ? QChar() : m.at(0);
}

// The name is the placeholder without its colon and must occur in the SQL. One fetched row is
// enough, so the selected value itself doesn't matter.
bool exists(Connection& c, const QString& sql, const QString& name, const QVariant& value)
{
    BoundQuery q(c, sql);
    q.bind(name, value).exec();
    return q.next();
}

// "Z_cx_gxlead" (@sMode 'A' all, 'U' in use only): aCode, Name, Use, ID in code order.
void listHeads(ProcedureCall& call)
{
    // The test is for 'U' alone, so an empty or unknown letter lists the same rows as 'A'.
    const bool inUseOnly = modeOf(call) == u'U';
    DataPacket rows({{QStringLiteral("aCode"), FieldType::String, 50},
                     {QStringLiteral("Name"), FieldType::String, 50},
                     {QStringLiteral("Use"), FieldType::Integer},
                     {QStringLiteral("ID"), FieldType::Integer}});
    // One statement serves both modes: with :all at 1 the first condition holds for each row and
    // InUse is not looked at, with 0 the row's own InUse decides. ID settles the order of heads
    // that share a code.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT aCode, Name, InUse, ID FROM Z_Gxlead WHERE (:all = 1 OR InUse <> 0) ORDER BY aCode, ID"));
    q.bind(QStringLiteral("all"), inUseOnly ? 0 : 1).exec();
    while (q.next())
        rows.appendRow({q.text(0).trimmed(), q.text(1).trimmed(), q.integer(2), q.integer(3)});
    // The packet is handed over even when it has no rows, so the caller still gets the columns
    // along with the -100.
    call.setResult(rows);
    call.setReturnValue(rows.rowCount() == 0 ? kNone : 0);
}

// "Z_cx_gxmx1" (@nID the head, @sMode 'A' every line, 'U' the lines in
// use): Use, EaCode, EName, KName, OName, cost, Qty, Total, ID, zcID, KID,
// OID, Rec, in the employees' code order.
void listLines(ProcedureCall& call)
{
    const bool inUseOnly = modeOf(call) == u'U';
    DataPacket rows({{QStringLiteral("Use"), FieldType::Integer},
                     {QStringLiteral("EaCode"), FieldType::String, 25},
                     {QStringLiteral("EName"), FieldType::String, 60},
                     {QStringLiteral("KName"), FieldType::String, 100},
                     {QStringLiteral("OName"), FieldType::String, 50},
                     {QStringLiteral("cost"), FieldType::Decimal, 0, 18, Q},
                     {QStringLiteral("Qty"), FieldType::Decimal, 0, 18, Q},
                     {QStringLiteral("Total"), FieldType::Decimal, 0, 18, Q},
                     {QStringLiteral("ID"), FieldType::Integer},
                     {QStringLiteral("zcID"), FieldType::String, 25},
                     {QStringLiteral("KID"), FieldType::Integer},
                     {QStringLiteral("OID"), FieldType::Integer},
                     {QStringLiteral("Rec"), FieldType::Integer}});
    // The inner join needs the head to exist, while the left joins keep a line whose employee,
    // work order or kind is gone, with COALESCE filling in blanks and zeros. In mode 'U' both
    // flags count: a line in use under a head out of use is left out.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT m.InUse, COALESCE(e.aCode, ''), COALESCE(e.wh_mc, ''), COALESCE(k.name, ''), COALESCE(o.name, ''), "
                                "COALESCE(o.cost, 0), m.Qty, m.ID, m.zcID, COALESCE(k.id, 0), m.OID, m.Rec FROM Z_Gxmx m "
                                "JOIN Z_Gxlead h ON h.ID = m.ID LEFT JOIN etion e ON e.dataid = m.zcID "
                                "LEFT JOIN Z_Worder o ON o.id = m.OID LEFT JOIN Z_WKinds k ON k.id = o.pid "
                                "WHERE m.ID = :id AND (:all = 1 OR (m.InUse <> 0 AND h.InUse <> 0)) ORDER BY e.aCode, m.Rec"));
    q.bind(QStringLiteral("id"), call.integer(u"@nID")).bind(QStringLiteral("all"), inUseOnly ? 0 : 1).exec();
    while (q.next()) {
        // Both numbers arrive as whole units at scale Q, and the product is brought back to Q. A
        // price of 2.5 and a quantity of 4 give a Total of 10. It is worked out on each read, so a
        // changed work order price shows at once.
        const Decimal cost(q.integer(5), Q), qty(q.integer(6), Q);
        rows.appendRow({q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), QVariant::fromValue(cost), QVariant::fromValue(qty),
                        QVariant::fromValue(cost.multiply(qty, Q)), q.integer(7), q.text(8), q.integer(9), q.integer(10), q.integer(11)});
    }
    call.setResult(rows);
    call.setReturnValue(rows.rowCount() == 0 ? kNone : 0);
}

// "Z_XG_gxlead": answers the head's ID; -1 an empty name, no such head or mode.
void saveHead(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Failure is set first, so each early return below leaves -1 standing and a branch that
    // succeeds must overwrite it.
    call.setReturnValue(kFailed);
    const QChar mode = modeOf(call);
    const qint64 id = call.integer(u"@nID");
    if (mode == u'D') {
        // The lines go before their head. The answer depends on the head's row alone: a head
        // without lines is still a success, and an unknown ID leaves -1.
        BoundQuery(c, QStringLiteral("DELETE FROM Z_Gxmx WHERE ID = :id")).bind(QStringLiteral("id"), id).exec();
        BoundQuery head(c, QStringLiteral("DELETE FROM Z_Gxlead WHERE ID = :id"));
        head.bind(QStringLiteral("id"), id).exec();
        if (head.rowsAffected() == 1)
            call.setReturnValue(id);
        return;
    }
    const QString name = call.text(u"@sName").trimmed().left(50), code = call.text(u"@saCode").trimmed().left(50);
    const int inUse = call.integer(u"@nUse") == 0 ? 0 : 1;
    // This check comes after the delete branch, so deleting needs no name. The name was trimmed
    // before, so one of blanks alone is refused too; an empty code is accepted.
    if (name.isEmpty())
        return;
    if (mode == u'A') {
        // The second argument names the key column whose new value run() gives back, and that
        // becomes the answer.
        InsertQuery insert(c, QStringLiteral("INSERT INTO Z_Gxlead (aCode, Name, InUse, BZ) VALUES (:c, :n, :u, :b)"),
                           QStringLiteral("ID"));
        insert.query()
            .bind(QStringLiteral("c"), code)
            .bind(QStringLiteral("n"), name)
            .bind(QStringLiteral("u"), inUse)
            .bind(QStringLiteral("b"), call.text(u"@sBZ").left(100));
        call.setReturnValue(int(insert.run()));
    } else if (mode == u'M') {
        BoundQuery update(c, QStringLiteral("UPDATE Z_Gxlead SET aCode = :c, Name = :n, InUse = :u WHERE ID = :id"));
        update.bind(QStringLiteral("c"), code)
            .bind(QStringLiteral("n"), name)
            .bind(QStringLiteral("u"), inUse)
            .bind(QStringLiteral("id"), id)
            .exec();
        // An ID that matches no head updates no row, so the answer stays -1.
        if (update.rowsAffected() == 1)
            call.setReturnValue(id);
    }
}

// "Z_XG_gxmx": answers the line's Rec; -1 no such head, employee (a class
// or one who left is none), work order or line, a negative quantity;
// -2 the head has a line of that employee and work order already.
void saveLine(ProcedureCall& call)
{
    Connection& c = call.connection();
    call.setReturnValue(kFailed);
    const QChar mode = modeOf(call);
    const qint64 rec = call.integer(u"@nRec");
    // Deleting goes by Rec alone and comes before the checks below, so a line can still be removed
    // after its employee has left or its work order is gone.
    if (mode == u'D') {
        BoundQuery line(c, QStringLiteral("DELETE FROM Z_Gxmx WHERE Rec = :r"));
        line.bind(QStringLiteral("r"), rec).exec();
        if (line.rowsAffected() == 1)
            call.setReturnValue(rec);
        return;
    }
    const qint64 head = call.integer(u"@nID"), order = call.integer(u"@nOId");
    const QString employee = call.text(u"@szcID").trimmed();
    // A missing quantity counts as zero, which is allowed. Rescaling to Q makes units() below
    // yield the whole units that listLines expects.
    const Decimal qty = call.decimal(u"@dQty").value_or(Decimal(0, Q)).rescaled(Q);
    const int inUse = call.integer(u"@nUse") == 0 ? 0 : 1;
    // The checks run for adding and modifying alike and stop at the first that fails, before
    // anything is written.
    if (qty.isNegative() || !exists(c, QStringLiteral("SELECT 1 FROM Z_Gxlead WHERE ID = :v"), QStringLiteral("v"), head)
        || !exists(c, QStringLiteral("SELECT 1 FROM etion WHERE dataid = :v AND child = 0 AND deled = 0"), QStringLiteral("v"), employee)
        || !exists(c, QStringLiteral("SELECT 1 FROM Z_Worder WHERE id = :v"), QStringLiteral("v"), order))
        return;
    BoundQuery twin(c, QStringLiteral("SELECT 1 FROM Z_Gxmx WHERE ID = :h AND zcID = :e AND OID = :o AND Rec <> :r"));
    if (twin.bind(QStringLiteral("h"), head)
            .bind(QStringLiteral("e"), employee)
            .bind(QStringLiteral("o"), order)
            .bind(QStringLiteral("r"), mode == u'A' ? 0 : rec)
            .exec()
            .next()) {
        call.setReturnValue(kDuplicate);
        return;
    }
    if (mode == u'A') {
        InsertQuery insert(c, QStringLiteral("INSERT INTO Z_Gxmx (ID, zcID, OID, Qty, InUse) VALUES (:h, :e, :o, :q, :u)"),
                           QStringLiteral("Rec"));
        insert.query()
            .bind(QStringLiteral("h"), head)
            .bind(QStringLiteral("e"), employee)
            .bind(QStringLiteral("o"), order)
            .bind(QStringLiteral("q"), qty.units())
            .bind(QStringLiteral("u"), inUse);
        call.setReturnValue(int(insert.run()));
    } else if (mode == u'M') {
        // The head is among the updated columns, so a modification can move a line to another
        // template; the twin check above was made against that new head.
        BoundQuery update(c, QStringLiteral("UPDATE Z_Gxmx SET ID = :h, zcID = :e, OID = :o, Qty = :q, InUse = :u WHERE Rec = :r"));
        update.bind(QStringLiteral("h"), head)
            .bind(QStringLiteral("e"), employee)
            .bind(QStringLiteral("o"), order)
            .bind(QStringLiteral("q"), qty.units())
            .bind(QStringLiteral("u"), inUse)
            .bind(QStringLiteral("r"), rec)
            .exec();
        if (update.rowsAffected() == 1)
            call.setReturnValue(rec);
    }
}

} // namespace

// The lists are registered as read-only and without a function right. The two saves carry the
// right and a commit rule.
void registerPieceWorkTemplates(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Z_cx_gxlead"),
                      .params = {text("@sMode", 1)},
                      .body = listHeads,
                      .description = QStringLiteral("the piece-work templates ('A' all, 'U' those in use)"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Z_cx_gxmx1"),
                      .params = {integer("@nID"), text("@sMode", 1)},
                      .body = listLines,
                      .description = QStringLiteral("a piece-work template's lines with their work orders' unit prices ('U' those in use)"),
                      .readOnly = true});
    // The commit rule relies on saveHead's answers: an ID meets the threshold of 0, while -1 falls
    // below it.
    c.procedures.add(
        {.name = QStringLiteral("Z_XG_gxlead"),
         .params = {integer("@nID"), text("@sName", 50), text("@saCode", 50), integer("@nUse"), text("@sBZ", 100), text("@sMode", 1)},
         .body = saveHead,
         .description = QStringLiteral("adds, changes or deletes a piece-work template (its lines go with it)"),
         .functionRight = kTemplatesRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    // For saveLine both -1 and -2 fall below the commit threshold, so a new refusal code must be
    // negative as well.
    c.procedures.add({.name = QStringLiteral("Z_XG_gxmx"),
                      .params = {integer("@nRec"), integer("@nID"), text("@szcID", 25), integer("@nOId"),
                                 param::decimal("@dQty", Q, param::In), integer("@nUse"), text("@sMode", 1)},
                      .body = saveLine,
                      .description = QStringLiteral("adds, changes or deletes a line of a piece-work template"),
                      .functionRight = kTemplatesRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
}

} // namespace ledra::db
