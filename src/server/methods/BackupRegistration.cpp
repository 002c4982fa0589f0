// Backup, restore and upgrade of the current account set.
#include "common/script/SqlScript.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/procedures/system/SysValues.h"
#include "protocol/interface/ArgumentCheck.h"
#include "protocol/interface/ServerInterface.h"
#include "server/accounts/BackupCatalogue.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcBackup, "ledra.server.backup")

bool windowsSecurity()
{
    return ReadConnectionString().WindowsSecurity.trimmed().toUpper() == u"TRUE";
}

// The account set the session is on (backups are of account sets, not of "master").
QString currentAccountSet(MethodCall& call)
{
    db::Connection& c = call.session.connection();
    if (c.isMaster())
        throw MethodError(QStringLiteral("请先选择账套。"));
    return c.databaseName();
}

bool awaitsUpgrade(MethodCall& call)
{
    call.session.connection(); // refuses without a connection
    return call.session.awaitsUpgrade();
}

// The log-in wizard backs up an account set of an older upgrade level before
// it is upgraded, and before anyone logged in to it (its operator table may
// be of the older level). That one backup is allowed without a log-in;
// everything else needs the administrator.
void requireBackupRight(MethodCall& call)
{
    if (call.session.caller().loggedIn || !awaitsUpgrade(call))
        call.session.requireAdministrator(); // refuses when nobody is logged in
}

// After that backup the wizard runs the server's own upgrade script on the
// account set, still before log-in. Any other script, and the script on an
// account set that is already current, needs the administrator's log-in.
void requireUpgradeRight(MethodCall& call, const QString& script)
{
    if (call.session.caller().loggedIn) {
        call.session.requireAdministrator();
        return;
    }
    if (script != QLatin1StringView(iface::kUpgradeScript) || !awaitsUpgrade(call))
        throw MethodError(iface::notLoggedInMessage(QStringLiteral("UpdateData")));
}

// BackUpDataBase(file name, account-set name, in/out result).
void backUpDataBase(MethodCall& call)
{
    requireBackupRight(call);
    const QString name = BackupCatalogue::plainName(call.text(0));
    if (name.isEmpty())
        throw MethodError(QStringLiteral("备份文件名 '%1' 不合法。").arg(call.text(0)));
    const QString path = BackupCatalogue::pathOf(name);
    if (QFile::exists(path)) {
        call.setOut(2, -1);
        return;
    }
    if (windowsSecurity()) {
        call.setOut(2, -2);
        return;
    }
    const QString database = currentAccountSet(call);
    call.session.engine().backupAccountSet(database, path);
    // Only a backup that was written is listed.
    if (!BackupCatalogue::add(name, database, call.text(1), QDate::currentDate()))
        throw MethodError(QStringLiteral("备份已完成，但不能写入备份目录 %1。").arg(BackupCatalogue::folder()));
    qCInfo(lcBackup) << "backed up" << database << "to" << name;
    call.setOut(2, 0);
}

void deleteBackup(MethodCall& call)
{
    call.session.requireAdministrator();
    const QString name = BackupCatalogue::plainName(call.arg(0).toString());
    if (!name.isEmpty())
        BackupCatalogue::remove(name);
}

// RestoreDataBase(file name, out result): the session leaves the account
// set for the restore and comes back to it in every case.
void restoreDataBase(MethodCall& call)
{
    call.setOut(1, -1);
    call.session.requireAdministrator();
    if (windowsSecurity()) {
        call.setOut(1, -2);
        return;
    }
    const QString target = currentAccountSet(call);
    const QString name = BackupCatalogue::plainName(call.arg(0).toString());
    const QString path = name.isEmpty() ? QString() : BackupCatalogue::pathOf(name);
    if (path.isEmpty() || !QFile::exists(path))
        return; // -1, still on the account set
    const db::Engine& engine = call.session.engine();
    engine.verifyBackup(path); // a damaged or foreign file is refused before anything moves
    call.session.changeDatabase(QStringLiteral("master"));
    QString failure;
    try {
        engine.restoreAccountSet(target, path);
        call.setOut(1, 0);
    } catch (const db::DbError& e) {
        failure = e.message();
    }
    call.session.changeDatabase(target);
    if (!failure.isEmpty())
        throw MethodError(failure);
    qCInfo(lcBackup) << "restored" << target << "from" << name;
}

// CheckBackUp(days, out Param1): 1 when the latest backup is at least that many days old.
void checkBackUp(MethodCall& call)
{
    const qint64 age = BackupCatalogue::latestBackupDay().daysTo(QDate::currentDate());
    call.setOut(1, age >= call.arg(0).toLongLong() ? 1 : 0);
}

// UpdateData(script name, out result, out message): runs "<server folder>/Data/<name>.sql"
// batch by batch, all in one transaction: a failing batch leaves the account set as it was.
void updateData(MethodCall& call)
{
    call.setOut(1, -100);
    call.setOut(2, QString());
    requireUpgradeRight(call, call.arg(0).toString());
    const QString name = BackupCatalogue::plainName(call.arg(0).toString());
    const QString path = ServerFolder::path() + QStringLiteral("/Data/") + name + QStringLiteral(".sql");
    QFile file(path);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QStringList batches = script::splitScript(script::scriptLines(QString::fromUtf8(file.readAll())));
    db::Connection& c = call.session.connection();
    int index = 0;
    try {
        db::inTransaction(c, [&] {
            for (const QString& batch : batches) {
                ++index;
                if (!batch.trimmed().isEmpty())
                    c.executeBatch(batch);
            }
        });
        call.setOut(1, 0);
    } catch (const db::DbError& e) {
        call.setOut(1, -104);
        call.setOut(2, QStringLiteral("第 %1 批语句执行失败：%2").arg(index).arg(e.message()));
    }
}

} // namespace

void registerBackup(MethodTable& t)
{
    t.add("BackUpDataBase", MethodAccess::upgrade(), backUpDataBase);
    t.add("DeleteBackup", MethodAccess::administrator(), deleteBackup);
    t.add("RestoreDataBase", MethodAccess::administrator(), restoreDataBase);
    t.add("CheckBackUp", MethodAccess::reads(), checkBackUp);
    t.add("UpdateData", MethodAccess::upgrade(), updateData);
}

} // namespace ledra::server
