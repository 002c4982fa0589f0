// Deleting and reversing bills: posted bills (with the re-cost of the later
// bills of their goods), drafts and orders; an estimate receipt reversed
// into the purchase that replaces it.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/BillReplay.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

constexpr int kRedRight = 92;
constexpr int kStateRefused = -8114;

// The names of the id outputs, in the order goods, partner, account, warehouse.
using IdOutputs = std::array<const char*, 4>;
constexpr IdOutputs kScOutputs{"@szscid", "@szdcid", "@szacid", "@szccid"};
constexpr IdOutputs kTypeOutputs{"@szptypeid", "@szbtypeid", "@szatypeid", "@szktypeid"};
constexpr IdOutputs kScOutputsO{"@szscido", "@szdcido", "@szacido", "@szccido"};

QList<ProcParam> idParams(const IdOutputs& names)
{
    QList<ProcParam> out;
    for (const char* n : names)
        out.append(text(n, 50, InOut));
    return out;
}

void answer(ProcedureCall& call, const BillOutcome& o, const IdOutputs& names)
{
    const QString ids[] = {o.scid, o.dcid, o.acid, o.ccid};
    for (int i = 0; i < 4; ++i)
        call.setValue(QString::fromLatin1(names[i]), ids[i]);
    call.setReturnValue(o.result);
}

QString dateParam(const ProcedureCall& call, QStringView name)
{
    return call.text(name).trimmed().isEmpty() ? QString() : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

bool deletesInMode(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().compare(u"D", Qt::CaseInsensitive) == 0;
}

// "@cMode" 'D' deletes the posted bill "@dcode"; anything else reverses it
// dated "@date". A reversal answers its new code, a delete 0.
void reverseOrDelete(ProcedureCall& call)
{
    const qint64 dcode = requiredInteger(call, u"@dcode");
    const QString claimed = call.text(u"@Oper_id").trimmed();
    answer(call,
           deletesInMode(call) ? deletePostedBill(call.connection(), call.caller(), dcode, claimed)
                               : reversePostedBill(call.connection(), call.caller(), dcode, dateParam(call, u"@date"), claimed),
           kScOutputs);
}

void createRed(ProcedureCall& call)
{
    answer(call,
           reversePostedBill(call.connection(), call.caller(), requiredInteger(call, u"@vchcode"), dateParam(call, u"@date"),
                             call.text(u"@OperatorID").trimmed()),
           kTypeOutputs);
}

void createDelete(ProcedureCall& call)
{
    answer(call, deletePostedBill(call.connection(), call.caller(), requiredInteger(call, u"@vchcode")), kTypeOutputs);
}

// "@lMode" 0 deletes the posted bill "@szAtypeID": 0 when done, -7 when
// a later bill would be short of stock without it, else the refusal.
void deleteVoucherTypeData(ProcedureCall& call)
{
    if (const qint64 mode = requiredInteger(call, u"@lMode"); mode != 0)
        throw DbError(QStringLiteral("过程 %1 不认识参数 @lMode 的值 %2。").arg(call.definition().name).arg(mode));
    const BillOutcome o = deletePostedBill(call.connection(), call.caller(), requiredInteger(call, u"@szAtypeID"));
    call.setReturnValue(o.result == kRecostShort ? -7 : o.result);
}

// "Suc_HCJh": "@ndcode" the posted estimate receipt, "@date" the purchase's
// and the reversal's date, "@number" the purchase's number: 0 with the
// purchase's code in "@nNewdcode", or the refusal with the ids it concerns.
void turnEstimate(ProcedureCall& call)
{
    const BillOutcome o = turnEstimateToPurchase(call.connection(), call.caller(), requiredInteger(call, u"@ndcode"),
                                                 dateParam(call, u"@date"), call.text(u"@number").trimmed(),
                                                 call.text(u"@Oper_ID").trimmed());
    answer(call, o, kScOutputsO);
    call.setValue(u"@nNewdcode", o.result > 0 ? o.result : 0);
    call.setReturnValue(o.result > 0 ? 0 : o.result);
}

// Whether the caller may delete a bill someone entered: the maker, or an
// operator with the right of its bill type.
bool mayDelete(Connection& c, const CallerInfo& caller, const QString& maker, int billstyle)
{
    if (maker == caller.operatorId || isManagerOperator(c, caller.operatorId))
        return true;
    const int function = billTypeFunction(c, billstyle);
    return function > 0 && holdsFunction(c, caller.operatorId, function);
}

// A draft (states 1, 6 and the opening production issues 8) with its rows
// and second rows; a draft in audit (4, 5) stays. 0 when deleted.
void deleteDraft(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = requiredInteger(call, u"@dcode");
    BoundQuery q(c, QStringLiteral("SELECT Draft, ZDR, billstyle FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next()) {
        call.setReturnValue(kBillGone);
        return;
    }
    const int state = q.value(0).toInt();
    if (state == 2 || state == 3) {
        call.setReturnValue(kBillGone); // not a draft
        return;
    }
    if (state == 4 || state == 5) {
        call.setReturnValue(kStateRefused);
        return;
    }
    if (!mayDelete(c, call.caller(), q.value(1).toString(), q.value(2).toInt())) {
        call.setReturnValue(-8044);
        return;
    }
    PostingStore(c).deleteDraft(dcode);
    call.setReturnValue(0);
}

// An order with its rows, while no later bill executed any of them and it
// is not done. 0 when deleted.
void deleteOrder(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = requiredInteger(call, u"@dcode");
    BoundQuery q(c, QStringLiteral("SELECT ZDR, billstyle, ORDEROVER, USEROVER FROM sd_leadorder WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next()) {
        call.setReturnValue(kBillGone);
        return;
    }
    if (!mayDelete(c, call.caller(), q.value(0).toString(), q.value(1).toInt())) {
        call.setReturnValue(-8044);
        return;
    }
    BoundQuery used(c, QStringLiteral("SELECT 1 FROM cddraftorder WHERE dcode = :d AND toqty <> 0"));
    if (q.value(2).toInt() != 0 || used.bind(QStringLiteral("d"), dcode).exec().next()) {
        call.setReturnValue(-8180);
        return;
    }
    for (const char* table : {"cddraftorder", "sd_leadorder"})
        BoundQuery(c, QStringLiteral("DELETE FROM %1 WHERE dcode = :d").arg(QLatin1StringView(table)))
            .bind(QStringLiteral("d"), dcode)
            .exec();
    call.setReturnValue(0);
}

// Deletes check the bill type's right inside (a refusal -8044 like the
// posting's); a reversal needs the red-reversal right.
CallRight anyLoggedIn(const ProcedureCall&)
{
    return CallRight{.changes = true, .anyOperator = true};
}
CallRight redRight(const ProcedureCall&)
{
    return CallRight{.changes = true, .functionRight = kRedRight};
}

} // namespace

void registerBillRemoval(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_HC;1"),
         .params = QList<ProcParam>{text("@date", 10), integer("@dcode"), text("@Oper_id", 25)} + idParams(kScOutputs)
             + QList<ProcParam>{text("@cMode", 1)},
         .body = reverseOrDelete,
         .description = QStringLiteral("reverses a posted bill in red, or deletes it (@cMode 'D') with the re-cost of later bills"),
         .readOnly = false,
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) { return deletesInMode(call) ? anyLoggedIn(call) : redRight(call); }});
    // The estimate's reversal with a purchase: the red-reversal right here,
    // the purchase's own right inside.
    c.procedures.add(
        {.name = QStringLiteral("Suc_HCJh;1"),
         .params = QList<ProcParam>{text("@date", 10), text("@number", 60), integer("@ndcode"), text("@Oper_ID", 25)}
             + idParams(kScOutputsO) + QList<ProcParam>{integer("@nNewdcode", InOut)},
         .body = turnEstimate,
         .description = QStringLiteral("turns a posted estimate receipt into a purchase: the purchase posted, the estimate reversed"),
         .readOnly = false,
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = redRight});
    c.procedures.add({.name = QStringLiteral("p_jxc_CreateRedSC;1"),
                      .params = QList<ProcParam>{text("@date", 10), integer("@vchcode"), text("@OperatorID", 25)} + idParams(kTypeOutputs),
                      .body = createRed,
                      .description = QStringLiteral("reverses a posted bill in red"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = redRight});
    c.procedures.add({.name = QStringLiteral("p_jxc_CreateDeleteSC;1"),
                      .params = QList<ProcParam>{text("@date", 10), integer("@vchcode")} + idParams(kTypeOutputs),
                      .body = createDelete,
                      .description = QStringLiteral("deletes a posted bill with the re-cost of later bills"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = anyLoggedIn});
    c.procedures.add({.name = QStringLiteral("P_SC_JXC_DEL_VCHTYPE_DATA;1"),
                      .params = {integer("@lMode"), integer("@szAtypeID")},
                      .body = deleteVoucherTypeData,
                      .description = QStringLiteral("deletes a posted bill (@lMode 0) with the re-cost of later bills"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = anyLoggedIn});
    c.procedures.add({.name = QStringLiteral("suc_deledsd_lead"),
                      .params = {integer("@dcode")},
                      .body = deleteDraft,
                      .description = QStringLiteral("deletes a draft bill with its rows"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = anyLoggedIn});
    // The order list's delete is the same delete.
    for (const char* name : {"Suc_deledOrder", "Suc_BB_delsaledd"})
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = {integer("@dcode")},
                          .body = deleteOrder,
                          .description = QStringLiteral("deletes an order no bill has executed"),
                          .readOnly = false,
                          .commitRule = CommitRule::returnAtLeast(0),
                          .rightOfCall = anyLoggedIn});
}

} // namespace ledra::db
