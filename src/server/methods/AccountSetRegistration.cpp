// The account-set list, account-set creation and removal, generation checks
// and the server's connection values.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/accountsets/AccountSetList.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "server/accounts/AccountSets.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QHostInfo>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcAccounts, "ledra.server.accounts")



bool sameSecret(const QString& a, const QString& b)
{
    // Compared through their hashes so the time taken says nothing about the secret.
    return QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256)
        == QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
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

void createZT(MethodCall& call)
{
    call.setOut(5, -1);
    call.session.requireAdministrator();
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

void deleteZT(MethodCall& call)
{
    call.setOut(3, 0);
    call.session.requireAdministrator();
    const TConnectionString settings = ReadConnectionString();
    if (call.arg(0).toString() != settings.LoginName || !sameSecret(call.arg(1).toString(), settings.Password)) {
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
    t.add("Checkqf", MethodAccess::reads(), generationCheck([](db::Connection& c) { return db::tableExists(c, QStringLiteral("T_CW_ISQFBJ")); }));
    t.add("Checkhh", MethodAccess::reads(), generationCheck([](db::Connection& c) { return db::tableExists(c, QStringLiteral("T_CW_ISHH")); }));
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
    t.add("CreateZT", MethodAccess::administrator(), createZT);
    t.add("DeleteZT", MethodAccess::administrator(), deleteZT);
    t.add("GetUserPass", MethodAccess::reads(), getUserPass);
}

} // namespace ledra::server
