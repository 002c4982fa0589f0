// The operators' choice of the bill types a query function shows (table
// czypz, "单据配置" of the detail tables): "Suc_HQ_billgspz" 'R' lists the
// types the function offers with the session operator's choice, 'M' stores
// his choice of one; the function's template is operator '0'.
#include "db/procedures/bills/BillTypeChoice.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::num;
using fields::str;
using param::integer;
using param::text;

const QString kTemplate = QStringLiteral("0");

// Tests for a row of any kind, whatever its ifselect. An operator who has switched every type off
// still has own rows and so does not fall back to the template.
bool hasOwnRows(Connection& c, const QString& op, int functionType)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM czypz WHERE operid = :o AND FunctionType = :f"));
    return q.bind(QStringLiteral("o"), op).bind(QStringLiteral("f"), functionType).exec().next();
}

// 'R': the types the function offers (its template) with the operator's
// choice ("True"/"False"; the template's while he has none). 'M': @billstyle
// becomes chosen (@zdy1 1) or not (0) for him; a type the function does not
// offer is refused.
void billTypeChoice(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@Oper_ID");
    const int functionType = int(call.integer(u"@lMode"));
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    // Settled once, before anything is written, and used by both modes: in 'R' it names whose
    // ticks are shown, in 'M' it tells whether the template still has to be copied.
    const QString owner = hasOwnRows(c, op, functionType) ? op : kTemplate;
    if (mode == u"R") {
        // The template rows t decide which types are listed; the owner's rows o only supply the
        // tick. A type in the template without a row of the owner's therefore shows as "False",
        // and one without a row in Xb_billstyle gets an empty name. While the owner is the
        // template, o joins each row to the template's own ifselect.
        BoundQuery q(c,
                     QStringLiteral(
                         "SELECT t.billstyle, COALESCE(b.wh_mc, ''), COALESCE(o.ifselect, 0) FROM czypz t "
                         "LEFT JOIN czypz o ON o.operid = :owner AND o.FunctionType = t.FunctionType AND o.billstyle = t.billstyle "
                         "LEFT JOIN Xb_billstyle b ON b.billstyle = t.billstyle "
                         "WHERE t.operid = :t AND t.FunctionType = :f ORDER BY t.billstyle"));
        q.bind(QStringLiteral("owner"), owner).bind(QStringLiteral("t"), kTemplate).bind(QStringLiteral("f"), functionType).exec();
        DataPacket out({num("billstyle"), str("wh_mc", 40), str("SELECTED", 5)});
        // Only an ifselect of exactly 1 gives "True"; the answer is text, and SELECTED's size of 5
        // just holds "False".
        while (q.next())
            out.appendRow(
                {q.value(0), q.value(1).toString().trimmed(), q.value(2).toInt() == 1 ? QStringLiteral("True") : QStringLiteral("False")});
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    if (mode != u"M")
        throw DbError(QStringLiteral("Suc_HQ_billgspz 不认识的操作 %1。").arg(mode));
    // Read only after 'R' has returned, so listing does not require @billstyle.
    const int billstyle = int(requiredInteger(call, u"@billstyle"));
    // Asked of the template, not of his own rows, and before the copy below, so a refused type
    // throws before this call has written anything.
    BoundQuery offered(c, QStringLiteral("SELECT 1 FROM czypz WHERE operid = :t AND FunctionType = :f AND billstyle = :b"));
    if (!offered.bind(QStringLiteral("t"), kTemplate)
             .bind(QStringLiteral("f"), functionType)
             .bind(QStringLiteral("b"), billstyle)
             .exec()
             .next())
        throw DbError(QStringLiteral("单据类型 %1 不在这个查询的单据配置中。").arg(billstyle));
    // His first choice starts from the template, so the types he does not touch keep theirs.
    if (owner == kTemplate)
        BoundQuery(c,
                   QStringLiteral("INSERT INTO czypz (operid, billstyle, ifselect, FunctionType) "
                                  "SELECT :o, billstyle, ifselect, FunctionType FROM czypz WHERE operid = :t AND FunctionType = :f"))
            .bind(QStringLiteral("o"), op)
            .bind(QStringLiteral("t"), kTemplate)
            .bind(QStringLiteral("f"), functionType)
            .exec();
    // Runs after the copy because an UPDATE needs his row to exist. With a template of 10 on, 20
    // off and 30 on, a first 'M' for 20 with @zdy1 "1" copies all three rows and then sets 20,
    // leaving him 10, 20 and 30. Any @zdy1 other than "1", an empty one included, stores 0.
    BoundQuery(c, QStringLiteral("UPDATE czypz SET ifselect = :s WHERE operid = :o AND FunctionType = :f AND billstyle = :b"))
        .bind(QStringLiteral("s"), call.text(u"@zdy1").trimmed() == u"1" ? 1 : 0)
        .bind(QStringLiteral("o"), op)
        .bind(QStringLiteral("f"), functionType)
        .bind(QStringLiteral("b"), billstyle)
        .exec();
    // Meets the commitRule of the registration, which asks for a return value of at least 0.
    call.setReturnValue(0);
}

} // namespace

// Picks the owner by the same test as billTypeChoice, so a query uses the choice the dialog lists.
// The list comes in ascending billstyle. It is also empty when he has own rows but none with
// ifselect 1; the template does not step in then.
QList<int> chosenBillTypes(Connection& c, const QString& operatorId, int functionType)
{
    const QString owner = hasOwnRows(c, operatorId, functionType) ? operatorId : kTemplate;
    BoundQuery q(c,
                 QStringLiteral("SELECT billstyle FROM czypz WHERE operid = :o AND FunctionType = :f AND ifselect = 1 ORDER BY billstyle"));
    q.bind(QStringLiteral("o"), owner).bind(QStringLiteral("f"), functionType).exec();
    QList<int> types;
    while (q.next())
        types.append(q.value(0).toInt());
    return types;
}

void registerBillTypeChoice(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_HQ_billgspz"),
                      .params = {text("@cMode", 1), integer("@lMode"), integer("@billstyle"), text("@zdy1", 10), text("@Oper_ID", 25)},
                      .body = billTypeChoice,
                      .description = QStringLiteral("the bill types a query function offers with the operator's choice (R), or his choice "
                                                    "of one stored (M)"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      // Each operator keeps his own choice: reading and storing it is everyone's.
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Trims and upper-cases the mode just as billTypeChoice does, so " r" is
                          // judged the same in both places. Every mode but 'R' counts as a change,
                          // even an unknown one that the body then refuses.
                          const bool reads = call.text(u"@cMode").trimmed().toUpper() == u"R";
                          return CallRight{.changes = !reads, .anyOperator = true};
                      }});
    // EnsureOperatorBillTypes: the operator's first copy of a function's template.
    c.statements.add({.name = QStringLiteral("BillTypeChoice.Ensure"),
                      .sql = QStringLiteral("INSERT INTO czypz (operid, billstyle, ifselect, FunctionType) "
                                            "SELECT :sessionOperator, billstyle, ifselect, FunctionType FROM czypz WHERE operid = '0' "
                                            "AND FunctionType = :functionType AND NOT EXISTS (SELECT 1 FROM czypz o WHERE "
                                            "o.operid = :sessionOperator2 AND o.FunctionType = :functionType2)"),
                      .description = QStringLiteral("gives the session's operator his first copy of a query function's bill types"),
                      .readOnly = false,
                      .anyOperator = true});
    // Counts rows with ifselect 0 as well, so 0 means what a false hasOwnRows means: the template
    // still applies to him. After BillTypeChoice.Ensure it stays 0 only if the function has no
    // template rows.
    c.statements.add({.name = QStringLiteral("BillTypeChoice.Has"),
                      .sql = QStringLiteral("SELECT COUNT(*) FROM czypz WHERE operid = :sessionOperator AND FunctionType = :functionType"),
                      .description = QStringLiteral("how many bill types of a query function the session's operator has rows for"),
                      .readOnly = true});
}

} // namespace ledra::db
