// The generic statement procedures. "@szSQL" carries the NAME of a
// catalogue statement, never SQL text; the caller's other values are the
// statement's values. Return value 0 when the statement read or changed at
// least one row, -2 when it found none (callers use it as an existence
// test); the rows of a reading statement are the procedure's result.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/statements/StatementRunner.h"

namespace ledra::db {
namespace {

void execStatement(ProcedureCall& call)
{
    const StatementDef& def = findStatement(requiredText(call, u"@szSQL"), call.caller());
    StatementResult r = runStatement(call.connection(), def, call.extraInputs(), call.caller());
    if (r.hasRows) {
        call.setReturnValue(r.rows.rowCount() > 0 ? 0 : -2);
        call.setResult(std::move(r.rows));
    } else {
        call.setReturnValue(r.rowsAffected > 0 ? 0 : -2);
    }
}

} // namespace

void registerExecSql(Catalogues& c)
{
    for (const char* name : {"ExecSQL", "P_GBL_ExecSQL"}) {
        c.procedures.add({
            .name = QString::fromLatin1(name),
            .params = {{QStringLiteral("@szSQL"), FieldType::String, ParamDirection::Input, 200}},
            .body = execStatement,
            .description = QStringLiteral("runs a catalogue statement named by @szSQL with the caller's values"),
            .readOnly = false,
            .beforeLogin = true, // the statement's own flags decide
            // The statement's own declaration is the call's right.
            .rightOfCall =
                [](const ProcedureCall& call) { return declaredRight(findStatement(requiredText(call, u"@szSQL"), call.caller())); },
        });
    }
}

} // namespace ledra::db
