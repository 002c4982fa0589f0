// Log-in and the right check: Login, CheckLimit.
#include "db/engine/Connection.h"
#include "db/procedures/operators/Rights.h"
#include "server/execution/ProcedureRunner.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

namespace ledra::server {
namespace {

// Login(szLogin, szPassword) -> true when "Xt_JC_Password" answers 1; the
// operator is then the session's (the password check does that, counting
// and slowing down failures).
void login(MethodCall& call)
{
    call.result = false;
    db::Connection* c = call.session.connectionOrNull();
    if (!c || c->isMaster()) // operators belong to an account set
        return;
    auto proc = runProcedure(call.session, QStringLiteral("Xt_JC_Password"),
                             {{QStringLiteral("@szOper_id"), call.text(0).trimmed()}, {QStringLiteral("@szPassword"), call.text(1)}});
    call.result = proc->returnValue() == 1;
}

// CheckLimit(szOperatorID, nLimit) -> whether the operator holds the
// function right nLimit, answered from the account set's rights only. Only
// the accounting manager may ask about another operator.
void checkLimit(MethodCall& call)
{
    call.result = false;
    db::Connection* c = call.session.connectionOrNull();
    const QString op = call.text(0).trimmed();
    if (!c || op.isEmpty())
        return;
    const QString self = call.session.caller().operatorId;
    if (op != self && !db::isManagerOperator(*c, self))
        throw MethodError(QStringLiteral("只有会计主管才能查询其他操作员的权限。"));
    call.result = db::holdsFunction(*c, op, call.int32(1));
}

} // namespace

void registerLogin(MethodTable& t)
{
    t.add("Login", MethodAccess::reads(), login);
    t.add("CheckLimit", MethodAccess::reads(), checkLimit);
}

} // namespace ledra::server
