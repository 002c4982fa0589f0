// The entry routines of the data exchange: the store's receive and
// carry-over, the head office's package for its stores and its store
// list, the bill files out and in, and the export for the tax-invoice
// program.
#include "modules/admin/ExchangeWindows.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

void registerStoreExchange(EntryRegistry& registry)
{
    const auto withDm = [&](const char* name, std::function<QVariant(TdmClient&, const QVariantList&)> body) {
        registry.add(QString::fromLatin1(name), [body](const QVariantList& args) -> QVariant {
            TdmClient* dm = areaDataModule();
            return dm ? body(*dm, args) : QVariant();
        });
    };
    // ShowStoreData(mode): 'T' 接收总公司数据, any other letter 数据结存.
    withDm("ShowStoreData", [](TdmClient& dm, const QVariantList& args) {
        const QString mode = args.value(0).toString();
        admin::ShowStoreData(dm, mode.isEmpty() ? QChar(u'J') : mode.at(0), QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowStorePackageExport",
           [](TdmClient& dm, const QVariantList&) { return QVariant(admin::ShowStorePackageExport(dm, QApplication::activeWindow())); });
    withDm("ShowStoreInterface", [](TdmClient& dm, const QVariantList&) {
        admin::ShowStoreInterface(dm, QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowExportBills", [](TdmClient& dm, const QVariantList&) {
        admin::ShowExportBills(dm, QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowImportBills", [](TdmClient& dm, const QVariantList&) {
        admin::ShowImportBills(dm, QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowInvoiceSystemExport", [](TdmClient& dm, const QVariantList&) {
        admin::ShowInvoiceSystemExport(dm, QApplication::activeWindow());
        return QVariant();
    });
}

} // namespace ledra::client
