/*
 * Exchanges data packages between the head office and its stores by way of files. On export the
 * server builds the package and the bytes are written to disk; on import the file is read and its
 * bytes are handed to the server. Local checks come before the server is called, and a later step
 * runs only when the one before it succeeded. Failures come back as false, with the message shown
 * either here or, for a negative procedure result, by the data module.
 */
#include "modules/admin/StoreExchange.h"

#include "common/error/UserError.h"
#include "common/format/FileRoutines.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace ledra::admin {
namespace {

// These numbers are sent to the server as call arguments, so they cannot be renumbered on this
// side alone. The save values go to the export call, the import values to the import call.
constexpr int kCompanySave = 0, kCompanyImport = 1, kDoorSave = 2, kDoorImport = 3;

void notice(const QString& text)
{
    forms::ShowMsg(text, {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Asking for a path also creates its folder, with any missing parents. An existing folder is left
// as it is.
QString withFolder(const QString& folder)
{
    QDir().mkpath(folder);
    return folder + QStringLiteral("/REMOTEDO.PAK");
}

// The file's bytes; false (nothing said) when it cannot be read.
bool readPackage(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return true;
}

} // namespace

StoreExchange::StoreExchange(client::TdmClient& dm)
    : m_dm(dm)
{
}

QString StoreExchange::storePackage(bool receive)
{
    // Packages received and packages sent lie in separate folders, so the shared file name does
    // not make one overwrite the other.
    return withFolder(GetDataDir() + (receive ? QStringLiteral("/Remote/mendown") : QStringLiteral("/Remote/men")));
}

QString StoreExchange::headOfficePackage()
{
    return withFolder(GetExeDir() + QStringLiteral("/Remote/men"));
}

// Has the server build the package, then writes it to path. It shows the success message itself,
// so callers need not add one.
bool StoreExchange::writePackage(int direction, const QString& path)
{
    CallResult r;
    try {
        // The empty second argument is the slot for the package, which comes back at index 1 of
        // the returned arguments. A result other than 0 means failure.
        r = m_dm.call(u"ExportExchangePackage", {direction, QVariant()});
    } catch (const UserError& e) {
        notice(QStringLiteral("生成数据失败！") + QStringLiteral("\r") + e.message());
        return false;
    }
    if (r.result.toInt() != 0) {
        notice(QStringLiteral("生成数据失败！"));
        return false;
    }
    const QByteArray package = r.args.value(1).toByteArray();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit(). After a short
    // write or a failed commit, an earlier package at this path is still whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(package) != package.size() || !file.commit()) {
        notice(QStringLiteral("生成压缩包文件出错"));
        return false;
    }
    notice(QStringLiteral("生成数据成功！"));
    return true;
}

bool StoreExchange::receive(const QString& path)
{
    // Nothing is loaded until this system value is "1"; the message tells the user to open the
    // books first.
    if (m_dm.ReadSysValue(QStringLiteral("iniover")) != u"1") {
        notice(QStringLiteral("请先开账，然后再装入总公司数据。"));
        return false;
    }
    const QString name = path.trimmed();
    if (name.isEmpty()) {
        notice(QStringLiteral("必须选择一个数据包文件。"));
        return false;
    }
    QByteArray package;
    // A missing file and one that cannot be opened get the same message.
    if (!QFile::exists(name) || !readPackage(name, package)) {
        notice(QStringLiteral("数据包不存在，请重新选择。"));
        return false;
    }
    try {
        // The second argument stays empty here; loadStorePackage() passes the store's warehouse id
        // in that place.
        if (m_dm.call(u"ImportExchangePackage", {kDoorImport, QString(), package}).result.toInt() != 0) {
            notice(QStringLiteral("总公司数据文件装入失败。"));
            return false;
        }
    } catch (const UserError& e) {
        notice(QStringLiteral("总公司数据文件装入失败。") + QStringLiteral("\r") + e.message());
        return false;
    }
    notice(QStringLiteral("总公司数据文件装入成功。"));
    return true;
}

bool StoreExchange::carryOver(const QString& path, bool drafts, const QString& beginDate, const QString& endDate)
{
    // Checked first, so the procedure does not copy any data when there is no file to write it to.
    if (path.trimmed().isEmpty()) {
        notice(QStringLiteral("请输入数据包存放位置和名称。"));
        return false;
    }
    int result = 0;
    try {
        // The result decides what follows: 0 goes on to write the package, 100 means no data in
        // the period, 101 and 102 are database errors shown with their number, and other positive
        // values count as unknown errors. A period without data therefore writes no file.
        result = m_dm.ExecProc(QStringLiteral("Suc_CopyDataTosd_leadmen"),
                               {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Draft")},
                               {beginDate, endDate, drafts ? 1 : 0});
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    if (result < 0)
        return false; // the data module showed the server's message
    if (result == 100) {
        notice(QStringLiteral("这段时间没有数据。"));
        return false;
    }
    if (result == 101 || result == 102) {
        notice(QStringLiteral("数据库操作失败，错误号:%1。").arg(result));
        return false;
    }
    if (result != 0) {
        notice(QStringLiteral("门店数据结存时发生未知错误，结存失败！"));
        return false;
    }
    return writePackage(kDoorSave, path.trimmed());
}

bool StoreExchange::packForStores(const QString& path)
{
    if (path.trimmed().isEmpty()) {
        notice(QStringLiteral("必须输入数据包的存放位置和名称！"));
        return false;
    }
    // The log entry below is written only after the package file is in place.
    if (!writePackage(kCompanySave, path.trimmed()))
        return false;
    client::DataModuleServices calls(m_dm);
    forms::WriteSysLog(calls, QStringLiteral("导出门店数据成功！"));
    return true;
}

bool StoreExchange::loadStores()
{
    // Cleared before the query, so after a failure the list is empty and not out of date.
    stores.clear();
    client::ClientDataSet rows;
    try {
        // The same procedure serves two purposes: mode 1 reads the stores here, mode 2 in
        // registerStore() adds one.
        if (m_dm.OpenProcData(QStringLiteral("Suc_MenPos"),
                              {QStringLiteral("@lMode"), QStringLiteral("@zdy1"), QStringLiteral("@szccid"), QStringLiteral("@szdcid"),
                               QStringLiteral("@zdy2")},
                              {1, QString(), QString(), QString(), QString()}, rows)
            < 0)
            return false;
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    const DataPacket& d = rows.data();
    const auto t = [&](qsizetype r, const char16_t* f) { return d.value(r, d.fieldIndex(f)).toString().trimmed(); };
    // The columns are looked up by name, but the values go into the store record by position, so
    // their order here must match that record.
    for (qsizetype r = 0; r < d.rowCount(); ++r)
        stores.append({t(r, u"posname"), t(r, u"kwh_mc"), t(r, u"bwh_mc"), t(r, u"dcid"), t(r, u"path"), t(r, u"ccid")});
    return true;
}

bool StoreExchange::registerStore(const QString& warehouseId, const QString& unitId, const QString& name)
{
    try {
        if (m_dm.ExecProc(QStringLiteral("Suc_MenPos"),
                          {QStringLiteral("@lMode"), QStringLiteral("@szccid"), QStringLiteral("@szdcid"), QStringLiteral("@zdy1")},
                          {2, warehouseId, unitId, name.trimmed()})
            < 0)
            return false;
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    // Reads the list again so that the new store appears in it; the return value is that of this
    // reload.
    return loadStores();
}

// Loads in two steps: the package is imported for the given store, and then a procedure copies the
// imported data into the drafts. Only when both return 0 is success shown and logged.
bool StoreExchange::loadStorePackage(const RegisteredStore& store, const QString& path)
{
    const QString name = path.trimmed();
    if (name.isEmpty()) {
        notice(QStringLiteral("必须选择一个数据包文件！"));
        return false;
    }
    QByteArray package;
    if (!QFile::exists(name) || !readPackage(name, package)) {
        notice(QStringLiteral("数据包不存在，请重新选择！"));
        return false;
    }
    try {
        // Result 6 has a message of its own, for a store that is not registered; other values than
        // 0 share the general one.
        const int loaded = m_dm.call(u"ImportExchangePackage", {kCompanyImport, store.warehouseId, package}).result.toInt();
        if (loaded != 0) {
            notice(loaded == 6 ? QStringLiteral("门店没有登记，不能装入它的数据包。") : QStringLiteral("门店数据文件装入数据库失败_DTS！"));
            return false;
        }
    } catch (const UserError& e) {
        notice(QStringLiteral("门店数据文件解压失败！") + QStringLiteral("\r") + e.message());
        return false;
    }
    int copied = 0;
    try {
        copied = m_dm.ExecProcNoParams(QStringLiteral("Suc_CopyMenDataToDraft"));
    } catch (const UserError& e) {
        notice(QStringLiteral("门店数据文件装入数据库失败_DTS！") + QStringLiteral("\r") + e.message());
        return false;
    }
    // Here -100 stands for a failed copy into the drafts; any other value than 0 gets the general
    // load message.
    if (copied == -100) {
        notice(QStringLiteral("门店数据装入到草稿失败！"));
        return false;
    }
    if (copied != 0) {
        notice(QStringLiteral("门店数据文件装入数据库失败_DTS！"));
        return false;
    }
    notice(QStringLiteral("门店数据文件装入成功，请到草稿中查看"));
    client::DataModuleServices calls(m_dm);
    forms::WriteSysLog(calls, QStringLiteral("门店数据文件装入成功！"));
    return true;
}

} // namespace ledra::admin
