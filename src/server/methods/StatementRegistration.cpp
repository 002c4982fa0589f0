// ExecuteSQL and OpenSQL: the text a client sends is the NAME of a
// catalogue statement; what the server runs is that statement's SQL.
#include "db/engine/Connection.h"
#include "db/statements/StatementRunner.h"
#include "server/providers/Providers.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

namespace ledra::server {
namespace {

// ExecuteSQL(szSQL) -> rows changed (-1 for a reading statement). A
// statement that needs values goes through "pv_qry_Execute" instead.
void executeSQL(MethodCall& call)
{
    db::Connection& c = call.session.connection();
    const db::StatementDef& def = db::findStatement(call.text(0), call.session.caller());
    const db::StatementResult r = db::runStatement(c, def, {}, call.session.caller());
    call.result = r.hasRows ? -1 : r.rowsAffected;
}

// OpenSQL(szSQL) -> 0: prepares "pv_qry_Open"; the fetch may bring the
// statement's values in its parameter packet.
void openSQL(MethodCall& call)
{
    call.session.connection();
    Providers(call.session).prepareStatement(call.session.datasets().qryOpen, call.text(0), QVariant());
    call.result = 0;
}

} // namespace

void registerStatement(MethodTable& t)
{
    t.add("ExecuteSQL", MethodAccess::throughCatalogue(), executeSQL);
    t.add("OpenSQL", MethodAccess::throughCatalogue(), openSQL);
}

} // namespace ledra::server
