// The entry routines of the inventory queries.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/inventory/TFrmQrygoodsSearch.h"
#include "modules/inventory/TfrmGoodsStocks.h"
#include "modules/inventory/TfrmGoodsStocks_xl.h"
#include "modules/inventory/TfrmQryDlyAnyCond.h"
#include "modules/inventory/TfrmQryGoodsStocksList.h"
#include "modules/inventory/TfrmQrystocksWarn.h"
#include "modules/inventory/TfrmQryDraftDly.h"

namespace ledra::client {

void registerInventory(EntryRegistry& registry)
{
    // ShowGoodsStocks() -> null: the stock balance table.
    registry.add(QStringLiteral("ShowGoodsStocks"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowGoodsStocks(*dm);
        return {};
    });
    // ShowGoodsStocksList(class id, warehouse id, price mode) -> null: the stock status list.
    registry.add(QStringLiteral("ShowGoodsStocksList"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowGoodsStocksList(*dm, args.value(0).toString(), args.value(1).toString(), args.value(2).toInt());
        return {};
    });
    // ShowVirtualStock() -> null: the virtual stock table.
    registry.add(QStringLiteral("ShowVirtualStock"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowVirtualStock(*dm);
        return {};
    });
    // ShowStockWarnQuery(mode) -> null: 0 over either limit, 1 under the lower.
    registry.add(QStringLiteral("ShowStockWarnQuery"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowStockWarnQuery(*dm, args.value(0).toInt());
        return {};
    });
    // ShowGoodsSearch() -> null: the quick goods finder.
    registry.add(QStringLiteral("ShowGoodsSearch"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowGoodsSearch(*dm);
        return {};
    });
    // ShowDraftQuery() -> null: the draft list after its condition dialog.
    registry.add(QStringLiteral("ShowDraftQuery"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowDraftQuery(*dm);
        return {};
    });
    // ShowAnyBillQuery(mode) -> null: 'W' the bill finder, 'C' the period journal.
    registry.add(QStringLiteral("ShowAnyBillQuery"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            inventory::ShowAnyBillQuery(*dm, mode.isEmpty() ? QChar(u'W') : mode.at(0));
        return {};
    });
}

} // namespace ledra::client
