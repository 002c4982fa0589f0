// The packages of the head-office and store exchange. The server makes and
// loads them itself (no outside tool, no child process, no password
// anywhere): a package carries one table file per table of the direction's
// list, written in the direction's work folder under the server's folder
// ("Remote/men" for the stores, "Remote/menup" a store's bills,
// "Remote/mendown" a store's download, "Remote/<store>" a store's package
// at the head office), never in a folder a client names. A loaded package
// is checked whole (entries, then every row of every table) before one
// transaction replaces the tables' rows.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/exchange/PackageIdentity.h"
#include "db/procedures/exchange/TableTransfer.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/operators/Rights.h"
#include "protocol/interface/ArgumentCheck.h"
#include "server/exchange/ExchangePackage.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>

#include <memory>
#include <vector>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcExchange, "ledra.server.exchange")

namespace ex = db::exchange;

const QString kPackageName = QStringLiteral("REMOTEDO.PAK");

// The right of each direction: 发送数据给门店, 接收门店数据, 数据结存, 接收总公司数据.
int directionRight(int direction)
{
    static const int rights[] = {3455, 3456, 3458, 3457};
    return rights[direction];
}

// One exchange at a time writes the work folders.
QMutex& workFolderLock()
{
    static QMutex lock;
    return lock;
}

// The run's work folder, made when missing; empty when it cannot be made.
QString workFolder(int direction, const QString& storeFolder)
{
    QString sub;
    switch (direction) {
    case ex::CompanySave:
        sub = QStringLiteral("men");
        break;
    case ex::CompanyImport:
        sub = storeFolder;
        break;
    case ex::DoorSave:
        sub = QStringLiteral("menup");
        break;
    default:
        sub = QStringLiteral("mendown");
        break;
    }
    const QString folder = ServerFolder::path() + QStringLiteral("/Remote/") + sub;
    return QDir().mkpath(folder) ? folder : QString();
}

// The files written all or none: each is written beside its name first and
// takes the name only when every one was written.
void writeFiles(const QString& folder, const QList<PackageFile>& files)
{
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const PackageFile& f : files) {
        auto file = std::make_unique<QSaveFile>(folder + u'/' + f.name);
        if (!file->open(QIODevice::WriteOnly) || file->write(f.data) != f.data.size())
            throw MethodError(QStringLiteral("不能写入文件 %1：%2").arg(f.name, file->errorString()));
        pending.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (!pending[i]->commit())
            throw MethodError(QStringLiteral("不能写入文件 %1：%2").arg(files.at(qsizetype(i)).name, pending[i]->errorString()));
}

int checkedDirection(MethodCall& call, bool exporting)
{
    if (!call.session.caller().loggedIn)
        throw MethodError(iface::notLoggedInMessage(QString::fromLatin1(call.method.name)));
    const int direction = call.int32(0);
    if (!ex::isValidDirection(direction) || ex::isExport(direction) != exporting)
        throw MethodError(QStringLiteral("数据交换没有这个方向（%1）。").arg(direction));
    db::requireFunctionRight(call.session.connection(), call.session.caller(), directionRight(direction));
    return direction;
}

// ExportExchangePackage(direction 0 or 2, out package) -> 0 made, 4 the
// direction lists no table, 5 the work folder cannot be made.
void exportPackage(MethodCall& call)
{
    call.setOut(1, QVariant());
    const int direction = checkedDirection(call, true);
    db::Connection& c = call.session.connection();
    // A package carries the tables whole, cost included (stock cost, the
    // bills' cost rows): it is made only for an operator who may see cost.
    if (!db::seesCost(c, call.session.caller()))
        throw MethodError(QStringLiteral("数据包带有成本数据，您没有查看成本的权限，不能生成数据包。"));
    const QList<ex::TransferTable> tables = ex::tableList(c, direction);
    if (tables.isEmpty()) {
        call.result = 4;
        return;
    }
    QList<PackageFile> files{
        {QString::fromLatin1(ex::kIdentityFile), db::inTransaction(c, [&] { return ex::packageIdentity(c, direction); })}};
    db::inReadTransaction(c, [&] {
        for (const ex::TransferTable& t : tables)
            files.append({t.fileName, ex::exportTable(c, t.tableName)});
    });
    QMutexLocker lock(&workFolderLock());
    const QString folder = workFolder(direction, {});
    if (folder.isEmpty()) {
        call.result = 5;
        return;
    }
    // A package no store could load is not made: the import's bounds.
    const QByteArray package = packFiles(files);
    writeFiles(folder, QList<PackageFile>(files) << PackageFile{kPackageName, package});
    qCInfo(lcExchange) << "package of direction" << direction << "made:" << files.size() << "tables," << package.size() << "bytes";
    call.setOut(1, package);
    call.result = 0;
}

// ImportExchangePackage(direction 1 or 3, the store's warehouse for 1,
// package) -> 0 loaded, 4 the direction lists no table, 5 the work folder
// cannot be made, 6 no such store. A fault of the package is refused
// naming the file (and line and field) with nothing stored.
void importPackage(MethodCall& call)
{
    const int direction = checkedDirection(call, false);
    db::Connection& c = call.session.connection();
    QString storeFolder;
    if (direction == ex::CompanyImport) {
        storeFolder = ex::registeredStoreFolder(c, call.text(1).trimmed());
        if (storeFolder.isEmpty()) {
            call.result = 6;
            return;
        }
    }
    const QList<ex::TransferTable> tables = ex::tableList(c, direction);
    if (tables.isEmpty()) {
        call.result = 4;
        return;
    }
    QStringList names{QString::fromLatin1(ex::kIdentityFile)};
    for (const ex::TransferTable& t : tables)
        names << t.fileName;
    const QByteArray package = call.arg(2).toByteArray();
    const QList<PackageFile> files = unpackFiles(package, names);
    QList<ex::TableRows> loaded;
    for (const ex::TransferTable& t : tables) {
        const auto file = std::find_if(files.begin(), files.end(), [&](const PackageFile& f) { return f.name == t.fileName; });
        if (file == files.end())
            throw MethodError(QStringLiteral("数据包中没有表 %1 的文件 %2，数据包没有装入。").arg(t.tableName, t.fileName));
        loaded.append(ex::readTableFile(c, t, file->data));
    }
    const auto identity = std::find_if(files.begin(), files.end(), [&](const PackageFile& f) { return f.name == names.first(); });
    const ex::PackageSender sender = ex::checkPackageIdentity(c, direction, call.text(1).trimmed(),
                                                              identity == files.end() ? nullptr : &identity->data);
    // The work folder keeps the files of the last package loaded: they are
    // written once the load stands, in its transaction (a refused package
    // leaves them as they were).
    QMutexLocker lock(&workFolderLock());
    const QString folder = workFolder(direction, storeFolder);
    if (folder.isEmpty()) {
        call.result = 5;
        return;
    }
    db::inTransaction(c, [&] {
        if (direction == ex::DoorImport)
            ex::loadHeadOfficePackage(c, loaded);
        else
            ex::loadTables(c, loaded);
        ex::recordPackageSender(c, direction, sender);
        writeFiles(folder, QList<PackageFile>(files) << PackageFile{kPackageName, package});
    });
    qCInfo(lcExchange) << "package of direction" << direction << "loaded:" << loaded.size() << "tables";
    call.result = 0;
}

} // namespace

void registerExchangePackage(MethodTable& t)
{
    // The right is the direction's, checked by the handler before anything is read or written.
    t.add("ExportExchangePackage", MethodAccess::perCall(), exportPackage);
    t.add("ImportExchangePackage", MethodAccess::perCall(), importPackage);
}

} // namespace ledra::server
