// Copies of bills into drafts, handing a draft to another maker, and the
// check and completion of orders.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"

#include <QtCore/QSet>

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

// Money and account bills are not copied into drafts of another type.
const QSet<int> kNotCopied{4, 36, 66, 77, 93};
// The message that reports a copy: "%s" the bill type's name, "%s" the new draft's number.
constexpr int kCopiedMessage = 2214;
constexpr int kHeaderRefused = -8114;

// pmSaveAs: "@dcode" copied into a new draft; its code.
void copyAsDraft(ProcedureCall& call)
{
    call.setReturnValue(copyBillToDraft(call.connection(), call.caller(), requiredInteger(call, u"@dcode")).result);
}

// "@dCode" (of type "@zdy1") copied into a new draft of type "@billstyle",
// made by "@szzcid" when given. Answers the number of the message that
// reports the copy.
void copyDraftTo(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 source = requiredInteger(call, u"@dCode");
    const int target = int(requiredInteger(call, u"@billstyle"));
    const int sourceStyle = int(call.integer(u"@zdy1"));
    BoundQuery q(c, QStringLiteral("SELECT billstyle, Draft FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), source).exec();
    if (!q.next()) {
        call.setReturnValue(kBillGone);
        return;
    }
    const int style = q.value(0).toInt();
    if ((sourceStyle > 0 && sourceStyle != style) || kNotCopied.contains(style) || kNotCopied.contains(target)) {
        call.setReturnValue(kHeaderRefused);
        return;
    }
    const BillOutcome o = copyBillToDraft(c, call.caller(), source, target, call.text(u"@szzcid").trimmed());
    call.setReturnValue(o.result > 0 ? kCopiedMessage : o.result);
}

// Hands the draft "@dCode" to the maker "@ZDR" as a new draft; with
// "@IsDelete" 1 the original draft goes. The new draft's code.
void submitDraft(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 source = requiredInteger(call, u"@dCode");
    const QString maker = requiredText(call, u"@ZDR");
    BoundQuery q(c, QStringLiteral("SELECT billstyle, Draft FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), source).exec();
    if (!q.next() || q.value(1).toInt() != 1) {
        call.setReturnValue(kBillGone); // only drafts are handed on
        return;
    }
    if (kNotCopied.contains(q.value(0).toInt())) {
        call.setReturnValue(kHeaderRefused);
        return;
    }
    const BillOutcome o = copyBillToDraft(c, call.caller(), source, 0, maker);
    if (o.result > 0 && call.integer(u"@IsDelete") == 1)
        PostingStore(c).deleteDraft(source);
    call.setReturnValue(o.result);
}

// Posts the stored draft "@ndcode"; the table names of the original
// staging tables ("@szcddraftName", "@szBakSerialName") have no meaning
// here: the rows are the draft's own. The posted bill's code, or the
// refusal with the ids it concerns.
void postDraft(ProcedureCall& call)
{
    const BillOutcome o = postStoredDraft(call.connection(), call.caller(), requiredInteger(call, u"@ndcode"));
    call.setValue(u"@szscido", o.scid);
    call.setValue(u"@szdcido", o.dcid);
    call.setValue(u"@szacido", o.acid);
    call.setValue(u"@szccido", o.ccid);
    call.setValue(u"@ErrorMessage", o.message);
    call.setReturnValue(o.result);
}

void setIds(ProcedureCall& call, const QString& scid, const QString& dcid, const QString& ccid)
{
    call.setValue(u"@szscido", scid);
    call.setValue(u"@szdcido", dcid);
    call.setValue(u"@szacido", QString());
    call.setValue(u"@szccido", ccid);
}

// The order "@dcode" may be stored: its partner, goods and warehouses are
// usable. 0, or the refusal with the id it concerns.
void checkOrder(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = requiredInteger(call, u"@dcode");
    setIds(call, {}, {}, {});
    BoundQuery h(c, QStringLiteral("SELECT dcid FROM sd_leadorder WHERE dcode = :d"));
    h.bind(QStringLiteral("d"), dcode).exec();
    if (!h.next()) {
        call.setReturnValue(kBillGone);
        return;
    }
    PostingStore store(c);
    const QString partner = h.value(0).toString();
    if (!partner.isEmpty() && !store.partnerUsable(partner)) {
        setIds(call, {}, partner, {});
        call.setReturnValue(-6013);
        return;
    }
    BoundQuery rows(c, QStringLiteral("SELECT scid, ccid FROM cddraftorder WHERE dcode = :d ORDER BY dj_jlid"));
    rows.bind(QStringLiteral("d"), dcode).exec();
    QList<std::pair<QString, QString>> lines; // read first: the checks run statements of their own
    while (rows.next())
        lines.append({rows.value(0).toString(), rows.value(1).toString()});
    for (const auto& [goods, store2] : lines) {
        if (const int code = goods.isEmpty() ? -6001 : store.goodsCheck(goods); code != 0) {
            setIds(call, goods, {}, {});
            call.setReturnValue(code);
            return;
        }
        if (!store2.isEmpty() && !store.storeUsable(store2)) {
            setIds(call, goods, {}, store2);
            call.setReturnValue(-6015);
            return;
        }
    }
    call.setReturnValue(0);
}

// The completion of the order "@ndcode" from its rows.
void orderState(ProcedureCall& call)
{
    call.setReturnValue(PostingStore(call.connection()).refreshOrderState(requiredInteger(call, u"@ndcode")) ? 0 : kBillGone);
}

// After the bill "@ndcode" was posted: the executed quantities of the
// order rows it took from, and those orders' completion.
void ordersAfterBill(ProcedureCall& call)
{
    PostingStore store(call.connection());
    store.refreshOrderRows(store.orderRowsOf(requiredInteger(call, u"@ndcode")));
    call.setReturnValue(0);
}

CallRight anyLoggedIn(const ProcedureCall&)
{
    return CallRight{.changes = true, .anyOperator = true};
}

constexpr int kOrderMissing = -101;

// "@dCode" the order: the user ends it before every row is executed
// ("Suc_BB_wcorder") or lets it go on ("Suc_BB_hforder"); what the rows
// executed is untouched. 0, or -101 when there is no such order.
void setUserStop(ProcedureCall& call, bool stopped)
{
    callerOperator(call, u"@Oper_Id");
    BoundQuery q(call.connection(), QStringLiteral("UPDATE sd_leadorder SET USEROVER = :u WHERE dcode = :d"));
    q.bind(QStringLiteral("u"), stopped ? 1 : 0).bind(QStringLiteral("d"), requiredInteger(call, u"@dCode")).exec();
    call.setReturnValue(q.rowsAffected() > 0 ? 0 : kOrderMissing);
}
void stopOrder(ProcedureCall& call)
{
    setUserStop(call, true);
}
void resumeOrder(ProcedureCall& call)
{
    setUserStop(call, false);
}

// Ending or resuming an order changes it: the right of its bill type.
CallRight orderTypeRight(const ProcedureCall& call)
{
    BoundQuery q(call.connection(), QStringLiteral("SELECT billstyle FROM sd_leadorder WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), call.integer(u"@dCode")).exec();
    if (q.next())
        return CallRight{.changes = true, .billType = q.value(0).toInt()};
    return CallRight{.changes = true, .anyOperator = true}; // the body answers -101
}

} // namespace

void registerDraftsAndOrders(Catalogues& c)
{
    // The copies and the posting check the bill types' rights inside (-8044).
    c.procedures.add({.name = QStringLiteral("Suc_FZ_Draft;1"),
                      .params = {integer("@dcode")},
                      .body = copyAsDraft,
                      .description = QStringLiteral("copies a stored bill into a new draft"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(1),
                      .rightOfCall = anyLoggedIn});
    c.procedures.add({.name = QStringLiteral("Suc_Fzdraftto;1"),
                      .params = {integer("@dCode"), integer("@billstyle"), integer("@zdy1"), text("@szzcid", 25)},
                      .body = copyDraftTo,
                      .description = QStringLiteral("copies a bill into a new draft of another type"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = anyLoggedIn});
    c.procedures.add({.name = QStringLiteral("Suc_Tjdraft;1"),
                      .params = {integer("@dCode"), text("@ZDR", 25), integer("@IsDelete")},
                      .body = submitDraft,
                      .description = QStringLiteral("hands a draft to another maker, optionally deleting the original"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = anyLoggedIn});
    c.procedures.add({.name = QStringLiteral("Suc_MainVChgz;1"),
                      .params = {integer("@ndcode"), text("@szcddraftName", 128), text("@szBakSerialName", 128),
                                 text("@szscido", 50, InOut), text("@szdcido", 25, InOut), text("@szacido", 50, InOut),
                                 text("@szccido", 25, InOut), text("@ErrorMessage", 255, InOut)},
                      .body = postDraft,
                      .description = QStringLiteral("posts a stored draft bill"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(1),
                      .rightOfCall = anyLoggedIn});
    c.procedures.add({.name = QStringLiteral("Suc_JC_DD;1"),
                      .params = {integer("@dcode"), text("@szscido", 50, InOut), text("@szdcido", 25, InOut), text("@szacido", 50, InOut),
                                 text("@szccido", 25, InOut)},
                      .body = checkOrder,
                      .description = QStringLiteral("checks the partner, goods and warehouses of an order"),
                      .readOnly = true});
    // Recomputed from the rows: every operator's posting keeps them true.
    c.procedures.add({.name = QStringLiteral("Suc_SZ_DDZT;1"),
                      .params = {integer("@ndcode")},
                      .body = orderState,
                      .description = QStringLiteral("sets an order's completion from its executed rows"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .anyOperator = true});
    for (const auto& [name, body, what] : {std::tuple{"Suc_BB_wcorder", &stopOrder, "ends an order before all of it is executed"},
                                           std::tuple{"Suc_BB_hforder", &resumeOrder, "lets an order the user ended go on"}})
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = {integer("@dCode"), integer("@zdy1"), text("@Oper_Id", 25)},
                          .body = body,
                          .description = QString::fromLatin1(what),
                          .readOnly = false,
                          .commitRule = CommitRule::returnAtLeast(0),
                          .rightOfCall = orderTypeRight});
    c.procedures.add({.name = QStringLiteral("Suc_SZ_DDIFover;1"),
                      .params = {integer("@ndcode"), integer("@nbillstyle"), text("@nMode", 1)},
                      .body = ordersAfterBill,
                      .description = QStringLiteral("the executed quantities and completion of the orders a posted bill took from"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .anyOperator = true});
}

} // namespace ledra::db
