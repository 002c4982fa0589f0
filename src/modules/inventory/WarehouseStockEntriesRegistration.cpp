// The entry routines of the warehouse stock windows: the stock
// reconciliation.
#include "modules/inventory/TfrmQryStocksGoodsQtyCompare.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerWarehouseStockEntries(EntryRegistry& registry)
{
    // ShowStockReconcile() -> null: the list of reconciliations, then the chosen one's summary.
    registry.add(QStringLiteral("ShowStockReconcile"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowStockReconcile(*dm);
        return {};
    });
}

} // namespace ledra::client
