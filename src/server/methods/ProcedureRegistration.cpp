// Running catalogue procedures for the client.
#include "server/execution/ProcedureRunner.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

namespace ledra::server {
namespace {

// ExecuteProc(szProcedureName, vInputParams, vOutParams) -> return value.
void executeProc(MethodCall& call)
{
    ProcedureRunner runner(call.session);
    const db::ProcedureDef& def = runner.find(call.text(0));
    db::Connection& c = call.session.connection(QStringLiteral("服务器没有连接到数据库。"));
    db::ProcedureCall proc(c, def, call.session.caller());
    runner.run(proc, call.arg(1));
    call.setOut(2, ProcedureRunner::outputPacket(proc));
    call.result = proc.returnValue();
}

} // namespace

void registerProcedure(MethodTable& t)
{
    t.add("ExecuteProc", executeProc);
}

} // namespace ledra::server
