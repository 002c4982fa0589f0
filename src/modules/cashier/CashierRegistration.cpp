// The entry routines of the cashier's windows.
#include "modules/cashier/TfrmRPSettle.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerCashier(EntryRegistry& registry)
{
    // ShowRPSettle() -> null: the day-closing window.
    registry.add(QStringLiteral("ShowRPSettle"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            DataModuleServices services(*dm);
            cashier::ShowRPSettle(services);
        }
        return {};
    });
}

} // namespace ledra::client
