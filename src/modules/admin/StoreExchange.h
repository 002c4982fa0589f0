#pragma once

// The head-office and store exchange without its windows: the store's
// receive of the head office's package ("接收总公司数据") and its carry-over
// of bills ("数据结存") (TfrmMen), the head office's package for its
// stores ("为门店生成数据包", TfrmExportDataForMen) and its store list with
// the load of a store's package ("门店接口", TfrmInceptMenData). The server
// makes and loads the packages (docs/exchange.md); the client only reads
// and writes the file the user chose.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

struct RegisteredStore {
    QString name, warehouseName, unitName, unitId, folder, warehouseId;
};

class StoreExchange {
public:
    explicit StoreExchange(client::TdmClient& dm);
    // The default package: the program folder's "data/Remote/mendown" (to
    // receive) or "data/Remote/men" (to carry over), made when missing,
    // with "REMOTEDO.PAK".
    static QString storePackage(bool receive);
    // The head office's: "Remote/men/REMOTEDO.PAK" of the program folder.
    static QString headOfficePackage();

    // Each shows its messages; true when the window closes after it.
    bool receive(const QString& path);
    bool carryOver(const QString& path, bool drafts, const QString& beginDate, const QString& endDate);
    bool packForStores(const QString& path);

    // "Suc_MenPos": the registered stores; false (with the message) when it failed.
    bool loadStores();
    QList<RegisteredStore> stores;
    bool registerStore(const QString& warehouseId, const QString& unitId, const QString& name);
    bool loadStorePackage(const RegisteredStore& store, const QString& path);

private:
    // The package made by the server for the direction, written to the path.
    bool writePackage(int direction, const QString& path);
    client::TdmClient& m_dm;
};

} // namespace ledra::admin
