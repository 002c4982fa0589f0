// Bill processing: ProcessBill, ModifyBill and RefreshTempTable. The bill
// packet is decoded into records and stored by the posting engine on the
// session's connection, one transaction per call.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/posting/BillProcessing.h"
#include "protocol/interface/ArgumentCheck.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

namespace ledra::server {
namespace {

MethodError billFailure(const QString& message)
{
    return MethodError(QStringLiteral("单据处理时发生错误，错误信息如下：%1   %2").arg(QChar(13), message));
}

// ProcessBill(pm, bIsOrder, OwnerData, vOutParams out) -> bill code or refusal.
void processBill(MethodCall& call)
{
    call.result = db::kNothingDone;
    call.setOut(3, QVariant());
    if (!call.session.isConnected())
        return;
    if (!call.session.caller().loggedIn)
        throw MethodError(iface::notLoggedInMessage(QStringLiteral("ProcessBill")));
    db::Connection& c = call.session.connection();
    try {
        const db::BillOutcome o = db::processBillTransaction(c, call.session.caller(), call.int32(0), call.boolean(1), call.arg(2));
        call.setOut(3, o.outParams());
        call.result = o.result;
    } catch (const db::BillPacketError& e) {
        throw billFailure(e.message());
    } catch (const db::DbError& e) {
        throw billFailure(e.message());
    }
}

// ModifyBill(pm, bIsOrder, OwnerData, vOutParams out): pmDelete removes a
// posted bill and re-costs the later bills of its goods; changing a posted
// bill in place is answered with a message (reverse and enter it again).
void modifyBill(MethodCall& call)
{
    call.result = db::kNothingDone;
    call.setOut(3, QVariant());
    if (!call.session.isConnected())
        return;
    if (!call.session.caller().loggedIn)
        throw MethodError(iface::notLoggedInMessage(QStringLiteral("ModifyBill")));
    try {
        const db::BillOutcome o = db::modifyBillTransaction(call.session.connection(), call.session.caller(), call.int32(0), call.arg(2));
        call.setOut(3, o.outParams());
        call.result = o.result;
    } catch (const db::BillPacketError& e) {
        throw billFailure(e.message());
    } catch (const db::DbError& e) {
        throw billFailure(e.message());
    }
}

// RefreshTempTable: bills are decoded into records, so there are no
// per-session staging tables whose names could be renewed.
void refreshTempTable(MethodCall& call)
{
    call.result = false;
}

} // namespace

void registerBill(MethodTable& t)
{
    // The right is the bill type's function (and 92 for a red reversal),
    // checked by the posting engine before it writes.
    t.add("ProcessBill", MethodAccess::perCall(), processBill);
    t.add("ModifyBill", MethodAccess::perCall(), modifyBill);
    t.add("RefreshTempTable", MethodAccess::reads(), refreshTempTable);
}

} // namespace ledra::server
