// The entry routines of the inventory queries.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/inventory/TfrmGoodsStocks.h"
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
    // ShowDraftQuery() -> null: the draft list after its condition dialog.
    registry.add(QStringLiteral("ShowDraftQuery"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowDraftQuery(*dm);
        return {};
    });
}

} // namespace ledra::client
