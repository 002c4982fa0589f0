// The entry routines of the stock tracking windows: the stock count list
// and its count entry.
#include "modules/inventory/TfrmCheckGoodsQtyDetail.h"
#include "modules/inventory/TfrmCheckGoodsQtyNdx.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerStockTracking(EntryRegistry& registry)
{
    // OpenCheckGoodsQtyNdx() -> null: the stock count list after its conditions.
    registry.add(QStringLiteral("OpenCheckGoodsQtyNdx"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenCheckGoodsQtyNdx(*dm);
        return {};
    });
    // OpenCheckGoodsQtyDetail(count id, store id, print flag) -> null: the count entry.
    registry.add(QStringLiteral("OpenCheckGoodsQtyDetail"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenCheckGoodsQtyDetail(*dm, args.value(0).toInt(), args.value(1).toString(), args.value(2).toBool());
        return {};
    });
}

} // namespace ledra::client
