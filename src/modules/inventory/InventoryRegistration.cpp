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
#include "modules/inventory/TfrmExtQryGoodsstocks.h"
#include "modules/inventory/TfrmGoodsStockState.h"
#include "modules/inventory/TfrmGoodsWarnsSetup.h"
#include "modules/inventory/TfrmPDistribute.h"
#include "modules/inventory/TfrmQryBTypeInfo.h"
#include "modules/inventory/TfrmQrystocksQtyDiff.h"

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
    // ShowOffBookStock() -> null: the off-book stock after its condition dialog.
    registry.add(QStringLiteral("ShowOffBookStock"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowOffBookStock(*dm);
        return {};
    });
    // ShowStockDistribution() -> null: the stock distribution after picking a warehouse group.
    registry.add(QStringLiteral("ShowStockDistribution"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowStockDistribution(*dm);
        return {};
    });
    // ShowGoodsDistribution(goods, warehouse (not used), mode) -> null.
    registry.add(QStringLiteral("ShowGoodsDistribution"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowGoodsDistribution(*dm, args.value(0).toString(), args.value(2).toString());
        return {};
    });
    // ShowGoodsHolders(kind of holding, goods) -> null.
    registry.add(QStringLiteral("ShowGoodsHolders"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowGoodsHolders(*dm, args.value(0).toString(), args.value(1).toString());
        return {};
    });
    // ShowPartnerSearch() -> null: the quick partner finder after picking a partner.
    registry.add(QStringLiteral("ShowPartnerSearch"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowPartnerSearch(*dm);
        return {};
    });
    // ShowStockWarnSetup(warehouse) -> null: the stock limits set-up, modal.
    registry.add(QStringLiteral("ShowStockWarnSetup"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowStockWarnSetup(*dm, args.value(0).toString() == u"0" ? QString() : args.value(0).toString());
        return {};
    });
    // ShowStockQtyDiff() -> null: the book and warehouse stock difference.
    registry.add(QStringLiteral("ShowStockQtyDiff"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowStockQtyDiff(*dm);
        return {};
    });
    // ShowShelfLifeQuery(mode) -> null: "0" the shelf-life query, "1" the warehouse's warning.
    registry.add(QStringLiteral("ShowShelfLifeQuery"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowShelfLifeQuery(*dm, args.value(0).toString());
        return {};
    });
}

} // namespace ledra::client
