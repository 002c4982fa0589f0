// Connection life cycle, transactions and the methods that do nothing.
#include "common/text/LogText.h"
#include "db/engine/Connection.h"
#include "protocol/interface/ServerInterface.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

#include <QtCore/QLoggingCategory>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcConnection, "ledra.server.connection")

// The console lists the address the connection really comes from; the
// address a client reports about itself is only logged when it differs.
QString listedAddress(MethodCall& call, int claimedArg)
{
    // The peer address wins whenever the session has one. With an empty peer address the claimed
    // one is returned, and a non-empty claim is then logged too, since it differs from the empty
    // string.
    const QString real = call.session.peerAddress();
    const QString claimed = call.text(claimedArg);
    // The claimed text comes from the client, so it goes through clientTextForLog before it
    // reaches the log.
    if (!claimed.isEmpty() && claimed != real)
        qCInfo(lcConnection).noquote() << "client at" << real << "reports its address as" << clientTextForLog(claimed);
    return real.isEmpty() ? claimed : real;
}

// The client is reported to the session before the database is tried. The result is read back from
// the session after connectMaster, not assumed from the call having returned.
void connectDB(MethodCall& call)
{
    call.session.clientConnected(call.text(0), listedAddress(call, 1));
    call.session.connectMaster();
    call.result = call.session.isConnected();
}

// True is set only after changeDatabase returns, so an exception from it skips that line.
void changeDB(MethodCall& call)
{
    call.session.changeDatabase(call.text(0));
    call.result = true;
}

// Arguments sit one place later than in ConnectDB: text 1 and address 2. Argument 0 is not read.
void disConnect(MethodCall& call)
{
    call.session.clientLeft(call.text(1), listedAddress(call, 2));
}

// Despite the method's name, the value sets the session's command timeout.
void connectTimeOut(MethodCall& call)
{
    call.session.setCommandTimeout(call.int32(0));
}

void beginTrans(MethodCall& call)
{
    // Set first, so the result already holds -1 if getting the connection or starting the
    // transaction throws.
    call.result = -1;
    db::Connection& c = call.session.connection(QStringLiteral("服务器没有连接到数据库，不能开始事务。"));
    // The value of beginTransaction is passed on as it is, unlike commit and rollback, which
    // answer a fixed 0.
    call.result = c.beginTransaction();
}

// Acts on the session's own connection, so it must come through the same session as BeginTrans.
void commitTrans(MethodCall& call)
{
    call.result = -1;
    call.session.connection(QStringLiteral("服务器没有连接到数据库，不能提交事务。")).commitTransaction();
    call.result = 0;
}

void rollBackTrans(MethodCall& call)
{
    call.result = -1;
    call.session.connection(QStringLiteral("服务器没有连接到数据库，不能取消事务。")).rollbackTransaction();
    // Reached only when the rollback did not throw; otherwise -1 stays.
    call.result = 0;
}

} // namespace

void registerConnection(MethodTable& t)
{
    t.add("ConnectDB", MethodAccess::reads(), connectDB);
    t.add("ChangeDB", MethodAccess::reads(), changeDB);
    t.add("DisConnect", MethodAccess::reads(), disConnect);
    t.add("Refresh", MethodAccess::reads(), [](MethodCall&) {}); // keep-alive
    t.add("ConnectTimeOut", MethodAccess::reads(), connectTimeOut);
    t.add("BeginTrans", MethodAccess::reads(), beginTrans);
    t.add("CommitTrans", MethodAccess::reads(), commitTrans);
    t.add("RollBackTrans", MethodAccess::reads(), rollBackTrans);
    // The version goes back in argument 0; the call's result is not set.
    t.add("GetServerVersion", MethodAccess::reads(), [](MethodCall& call) { call.setOut(0, QString::fromLatin1(iface::kServerVersion)); });

    // Kept in the interface for old clients; they change nothing.
    t.add("CreateAccount", MethodAccess::reads(), [](MethodCall& call) { call.result = false; });
    t.add("DeleteAccount", MethodAccess::reads(), [](MethodCall& call) { call.result = false; });
    t.add("GetBaseTree", MethodAccess::reads(), [](MethodCall&) {});
    t.add("GetPeriod", MethodAccess::reads(), [](MethodCall& call) { call.result = 0; }); // in/out values go back unchanged
}

} // namespace ledra::server
