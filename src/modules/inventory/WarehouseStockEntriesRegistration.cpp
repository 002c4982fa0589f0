// The entry routines of the warehouse stock windows: the status and its
// opening entry with their list and batch lines, the stock reconciliation,
// the serial tracking and the repair records of a serial.
#include "modules/inventory/TfrmJxcSeriNoTrack.h"
#include "modules/inventory/TfrmQryFactGoodsStock.h"
#include "modules/inventory/TfrmQryStocksGoodsQtyCompare.h"
#include "modules/inventory/TfrmSerialModifyRecord.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerWarehouseStockEntries(EntryRegistry& registry)
{
    // ShowWarehouseStock(mode) -> null: 0 the opening entry "仓库库存期初", 1 the status "仓库库存状况".
    registry.add(QStringLiteral("ShowWarehouseStock"), [](const QVariantList& args) -> QVariant {
        const int mode = args.value(0).toInt();
        if (TdmClient* dm = areaDataModule(); dm && (mode == 0 || mode == 1))
            inventory::ShowWarehouseStock(*dm, mode);
        return {};
    });
    // ShowWarehouseStockList(class, warehouse) -> null.
    registry.add(QStringLiteral("ShowWarehouseStockList"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowWarehouseStockList(*dm, args.value(0).toString(), args.value(1).toString());
        return {};
    });
    // ShowWarehouseBatches(goods, partner, warehouse, letter, table, batch) -> whether to query again.
    registry.add(QStringLiteral("ShowWarehouseBatches"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm
            && inventory::ShowWarehouseBatches(*dm, args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                                               args.value(4).toString());
    });
    // ShowSerialTrack(letter) -> null: ' ' the warehouse stock's serial tracking, 'C' its service.
    registry.add(QStringLiteral("ShowSerialTrack"), [](const QVariantList& args) -> QVariant {
        const QString letter = args.value(0).toString().toUpper();
        if (TdmClient* dm = areaDataModule(); dm && (letter.trimmed().isEmpty() || letter.trimmed() == u"C"))
            inventory::ShowSerialTrack(*dm, letter.trimmed().isEmpty() ? QChar(u' ') : QChar(u'C'));
        return {};
    });
    // ShowSerialRepairRecords(serial line id, serial, kind) -> the number of records shown.
    registry.add(QStringLiteral("ShowSerialRepairRecords"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm || args.value(0).toInt() <= 0)
            return {};
        return inventory::ShowSerialRepairRecords(*dm, args.value(0).toInt(), args.value(1).toString(), args.value(2).toString());
    });
    // ShowStockReconcile() -> null: the list of reconciliations, then the chosen one's summary.
    registry.add(QStringLiteral("ShowStockReconcile"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowStockReconcile(*dm);
        return {};
    });
}

} // namespace ledra::client
