// System values, option switches, texts and messages, the whole-table
// methods and the two clocks. The wrappers of one procedure do nothing and
// answer empty (or false) while the session has no database connection.
#include "db/engine/Connection.h"
#include "db/procedures/system/Lookups.h"
#include "server/execution/ProcedureRunner.h"
#include "server/providers/Providers.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

#include <QtCore/QDateTime>

namespace ledra::server {
namespace {

using Inputs = QList<std::pair<QString, QVariant>>;

// Runs the procedure and answers its output parameter as text; empty
// without a connection.
void textOf(MethodCall& call, const char* procedure, const Inputs& inputs, const char* output)
{
    call.result = QString();
    if (!call.session.isConnected())
        return;
    // The output parameter must be among the inputs too, so callers name it twice: once with an
    // empty starting value and once as the one to read back.
    auto proc = runProcedure(call.session, QString::fromLatin1(procedure), inputs);
    call.result = proc->text(QString::fromLatin1(output));
}

void checkSysCon(MethodCall& call)
{
    call.result = false;
    if (!call.session.isConnected())
        return;
    auto proc = runProcedure(call.session, QStringLiteral("Xt_Jc_con;1"),
                             {{QStringLiteral("@nSysCon"), call.int32(0)}, {QStringLiteral("@bStat"), 0}});
    const QVariant stat = proc->value(u"@bStat");
    // Only exactly 1 counts as on; a null or any other number answers false.
    call.result = !stat.isNull() && stat.toInt() == 1;
}

// Sets no result, so the client cannot tell from the answer whether the value was stored or the
// call was skipped for want of a connection.
void setSysValue(MethodCall& call)
{
    if (!call.session.isConnected())
        return;
    runProcedure(call.session, QStringLiteral("SetSysValue;1"),
                 {{QStringLiteral("@szName"), call.text(0)}, {QStringLiteral("@szValue"), call.text(1)}});
}

// The whole-table methods prepare "pv_sp_Open" and leave the fetch to the client.
void prepareTable(MethodCall& call, const char* procedure)
{
    if (!call.session.isConnected())
        return;
    // This is the dataset OpenProc uses as well, so whichever call came last decides what the next
    // fetch reads. A client has to fetch one table before preparing another.
    Providers(call.session)
        .prepareProcedure(call.session.datasets().spOpen, QString::fromLatin1(procedure),
                          QVariantList{QVariantList{QStringLiteral("@Version"), call.int32(0)}});
}

void getDatabaseDate(MethodCall& call)
{
    // The server's clock is only the fallback; with a connection the database's time replaces it.
    call.result = QDateTime::currentDateTime();
    if (db::Connection* c = call.session.connectionOrNull())
        call.result = db::databaseNow(*c);
}

} // namespace

// The lambdas only choose the procedure and map arguments to parameters; textOf and prepareTable
// do the work and handle a session without a connection.
void registerSystemValue(MethodTable& t)
{
    t.add("CheckSysCon", MethodAccess::throughCatalogue(), checkSysCon);
    // "@szReturn" has to be spelled the same in the inputs and as the output name, or the answer
    // is read from a parameter that was not supplied.
    t.add("GetSysValue", MethodAccess::throughCatalogue(), [](MethodCall& call) {
        textOf(call, "GetSysValue;1", {{QStringLiteral("@szName"), call.text(0)}, {QStringLiteral("@szReturn"), QString()}}, "@szReturn");
    });
    t.add("SetSysValue", MethodAccess::throughCatalogue(), setSysValue);
    // Argument 0 is the version and argument 1 the message number; GetStrings below follows the
    // same order.
    t.add("GetMessages", MethodAccess::throughCatalogue(), [](MethodCall& call) {
        textOf(call, "Xt_HQ_Mesgid;1",
               {{QStringLiteral("@Version"), call.int32(0)},
                {QStringLiteral("@mesgno"), call.int32(1)},
                {QStringLiteral("@messages"), QString()}},
               "@messages");
    });
    t.add("GetStrings", MethodAccess::throughCatalogue(), [](MethodCall& call) {
        textOf(call, "Xt_HQ_strid;1",
               {{QStringLiteral("@Version"), call.int32(0)},
                {QStringLiteral("@stringno"), call.int32(1)},
                {QStringLiteral("@strings"), QString()}},
               "@strings");
    });
    // These three differ in the procedure alone: each passes argument 0 as "@Version" and returns
    // no rows itself.
    t.add("GetAllButtonType", MethodAccess::throughCatalogue(), [](MethodCall& call) { prepareTable(call, "Xt_all_btnlx;1"); });
    t.add("GetAllDataType", MethodAccess::throughCatalogue(), [](MethodCall& call) { prepareTable(call, "Xt_HQ_ALsjlx;1"); });
    t.add("GetAllStrings", MethodAccess::throughCatalogue(), [](MethodCall& call) { prepareTable(call, "Xt_HQ_ALstr;1"); });
    t.add("GetDatabaseDate", MethodAccess::reads(), getDatabaseDate);
    // Reads the server's clock even when a database is connected, so it can differ from
    // GetDatabaseDate.
    t.add("GetServerDate", MethodAccess::reads(), [](MethodCall& call) { call.result = QDateTime::currentDateTime(); });
}

} // namespace ledra::server
