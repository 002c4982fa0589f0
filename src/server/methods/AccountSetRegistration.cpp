// The account-set list, account-set creation and removal, generation checks
// and the server's connection values.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/accountsets/AccountSetList.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/PasswordHash.h"
#include "server/accounts/AccountSets.h"
#include "server/execution/LoginGuard.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QScopeGuard>
#include <QtNetwork/QHostInfo>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcAccounts, "ledra.server.accounts")

// Creating and deleting account sets is the account-set administrator's:
// the login and password of the server setting, checked before anything
// changes, at the rate of log-in attempts. A session logged in as another
// operator than the manager is refused outright. Returns false for a wrong
// login or password; throws MethodError when no password is set or the
// attempt comes too early.
bool accountSetAdminAccepted(MethodCall& call, const QString& login, const QString& password)
{
    const db::CallerInfo& caller = call.session.caller();
    if (caller.loggedIn && !caller.isManager)
        call.session.requireAdministrator();
    const AccountSetAdminSetting admin = ReadAccountSetAdmin();
    if (admin.passwordHash.isEmpty())
        throw MethodError(QStringLiteral(
            "服务器没有设置账套管理员密码，不能创建或删除账套。请在服务器上运行 Vorn_server --set-account-set-admin-password 设置。"));
    // No password is ever set empty: refused without a check or a count.
    if (password.isEmpty())
        return false;
    LoginGuard& guard = LoginGuard::instance();
    const QString peer = call.session.peerAddress();
    const QString key = QStringLiteral("account-set-admin");
    if (const QString refusal = guard.begin(peer, key); !refusal.isEmpty())
        throw MethodError(refusal);
    LoginGuard::Outcome outcome = LoginGuard::Outcome::NotChecked;
    const auto finish = qScopeGuard([&] { guard.finish(peer, key, outcome); });
    if (!guard.acquireHashSlot())
        throw MethodError(LoginGuard::busyMessage());
    bool accepted = false;
    {
        const auto release = qScopeGuard([&] { guard.releaseHashSlot(); });
        // The hash is checked even for a wrong login, so the time taken does not tell which was wrong.
        const bool passwordOk = db::verifyPassword(password, admin.passwordHash);
        accepted = passwordOk && login.trimmed().compare(admin.login, Qt::CaseInsensitive) == 0;
    }
    outcome = accepted ? LoginGuard::Outcome::Succeeded : LoginGuard::Outcome::Failed;
    if (!accepted)
        qCWarning(lcAccounts).noquote() << "account-set administrator password refused for" << peer;
    return accepted;
}

// GetZT, GetZThh, GetZTqf: the lists are made in "master" when the server
// starts and when an account set is created (nothing before log-in
// writes), so the methods only answer that they are there.
void accountSetListReady(MethodCall& call)
{
    call.setOut(0, 0);
    call.session.connection();
}

QString dbVersion(db::Connection& c, const QString& table)
{
    db::SqlQuery q(c, QStringLiteral("SELECT SubValue FROM %1 WHERE SubName = 'DBVersion'").arg(table));
    return q.exec().scalar().toString().trimmed().toUpper();
}

// Generation checks: Param1 is 1 when the database is of that generation.
auto generationCheck(std::function<bool(db::Connection&)> test)
{
    return [test](MethodCall& call) {
        call.setOut(0, 0);
        call.setOut(0, test(call.session.connection()) ? 1 : 0);
    };
}

// CreateZT(szUserName, szPassword, szFullname, dbname, IsDemo, nRet): the
// user name and password are the account-set administrator's.
void createZT(MethodCall& call)
{
    call.setOut(5, -1);
    if (!accountSetAdminAccepted(call, call.text(0), call.text(1)))
        return;
    const TConnectionString settings = ReadConnectionString();
    if (settings.WindowsSecurity.trimmed().toUpper() == u"TRUE") {
        call.setOut(5, -2);
        return;
    }
    const QString name = call.arg(2).toString(); // szFullname names the account set and its database
    const bool demo = call.arg(4).toInt() != 0;
    try {
        call.setOut(5, createAccountSet(call.session.engine(), name, demo));
    } catch (const db::DbError& e) {
        qCWarning(lcAccounts) << "cannot create account set" << name << ":" << e.message();
        call.setOut(5, -1);
    }
}

// DeleteZT(login, password, account-set id, result): the login and
// password are the account-set administrator's.
void deleteZT(MethodCall& call)
{
    call.setOut(3, 0);
    if (!accountSetAdminAccepted(call, call.text(0), call.text(1))) {
        call.setOut(3, -1);
        return;
    }
    bool ok = false;
    const qint64 id = call.arg(2).toLongLong(&ok);
    if (!ok)
        throw MethodError(QStringLiteral("账套编号 '%1' 不正确。").arg(call.arg(2).toString()));
    // The list lives in "master", whichever account set the session is on.
    auto master = call.session.engine().connect(QStringLiteral("master"));
    db::unregisterAccountSet(*master, id);
}

QString ownAddress()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

void getUserPass(MethodCall& call)
{
    const TConnectionString settings = ReadConnectionString();
    QString server = settings.ServerName;
    if (server.trimmed() == u"127.0.0.1")
        server = ownAddress();
    call.setOut(0, server);
    call.setOut(1, settings.LoginName);
    call.setOut(2, QString()); // the database password never leaves the server
    db::Connection* c = call.session.connectionOrNull();
    call.setOut(3, c ? c->databaseName() : QString());
    call.setOut(4, settings.WindowsSecurity);
}

} // namespace

void registerAccountSet(MethodTable& t)
{
    t.add("GetZT", MethodAccess::reads(), accountSetListReady);
    t.add("GetZThh", MethodAccess::reads(), accountSetListReady);
    t.add("GetZTqf", MethodAccess::reads(), accountSetListReady);
    t.add("CheckCW", MethodAccess::reads(), generationCheck([](db::Connection& c) { return db::tableExists(c, QStringLiteral("ifcw")); }));
    t.add("Checkqf", MethodAccess::reads(),
          generationCheck([](db::Connection& c) { return db::tableExists(c, QStringLiteral("T_CW_ISQFBJ")); }));
    t.add("Checkhh", MethodAccess::reads(),
          generationCheck([](db::Connection& c) { return db::tableExists(c, QStringLiteral("T_CW_ISHH")); }));
    t.add("CheckCW40", MethodAccess::reads(), generationCheck([](db::Connection& c) {
              return db::tableExists(c, QStringLiteral("SYSDATA")) && dbVersion(c, QStringLiteral("SysData")) == u"DEVER40";
          }));
    t.add("CheckCW50", MethodAccess::reads(), generationCheck([](db::Connection& c) {
              return db::tableExists(c, QStringLiteral("Xb_xtdata_cw")) && dbVersion(c, QStringLiteral("T_GBL_SysDataCW")) == u"QMXCW50";
          }));
    t.add("CheckCW51", MethodAccess::reads(), generationCheck([](db::Connection& c) {
              return db::tableExists(c, QStringLiteral("Xb_xtdata_cw")) && dbVersion(c, QStringLiteral("Xb_xtdata_cw")) == u"QMXCW51";
          }));
    t.add("CheckCW52", MethodAccess::reads(), generationCheck([](db::Connection& c) {
              return db::tableExists(c, QStringLiteral("Xb_xtdata_cw")) && dbVersion(c, QStringLiteral("Xb_xtdata_cw")) == u"QMXCW52";
          }));
    // Before log-in too: the log-in wizard creates and deletes; the handlers
    // check the account-set administrator's password before any change.
    t.add("CreateZT", MethodAccess::accountSetAdministrator(), createZT);
    t.add("DeleteZT", MethodAccess::accountSetAdministrator(), deleteZT);
    t.add("GetUserPass", MethodAccess::reads(), getUserPass);
}

} // namespace ledra::server
