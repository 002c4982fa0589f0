// The account-set list procedures of the "master" database.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/procedures/accountsets/AccountSetList.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {

void registerAccountSets(Catalogues& c)
{
    c.procedures.add({
        .name = QStringLiteral("cwb_get_zt;1"),
        .params = {},
        .body =
            [](ProcedureCall& call) {
                // The list is master's, whichever database the session is on
                // (the report program lists it after switching to an account set).
                Connection& here = call.connection();
                if (here.isMaster()) {
                    call.setResult(accountSetRows(here));
                } else {
                    const auto master = here.engine().connect(QStringLiteral("master"));
                    call.setResult(accountSetRows(*master));
                }
                call.setReturnValue(0);
            },
        .description = QStringLiteral("lists the account sets: wh_mc, DBNAME, ORDER"),
        .readOnly = true,
        .beforeLogin = true,
    });
    // Changing the list is the server's own business (CreateZT, DeleteZT,
    // which check the administrator's right): clients cannot call these.
    c.procedures.add({
        .name = QStringLiteral("cwb_insert_zt;1"),
        .params = {{QStringLiteral("@dbName"), FieldType::String, ParamDirection::Input, 50},
                   {QStringLiteral("@szwh_mc"), FieldType::String, ParamDirection::Input, 50}},
        .body =
            [](ProcedureCall& call) {
                registerAccountSet(call.connection(), requiredText(call, u"@dbName"), call.text(u"@szwh_mc"));
                call.setReturnValue(0);
            },
        .description = QStringLiteral("adds an account set to the list"),
        .functionRight = kManagerOnlyRight,
        .serverOnly = true,
    });
    c.procedures.add({
        .name = QStringLiteral("cwb_Delete_Zt;1"),
        .params = {{QStringLiteral("@ztid"), FieldType::Integer, ParamDirection::Input}},
        .body =
            [](ProcedureCall& call) {
                unregisterAccountSet(call.connection(), requiredInteger(call, u"@ztid"));
                call.setReturnValue(0);
            },
        .description = QStringLiteral("removes an account set from the list"),
        .functionRight = kManagerOnlyRight,
        .serverOnly = true,
    });
}

} // namespace ledra::db
