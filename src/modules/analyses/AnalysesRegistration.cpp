// The entry routines of the account analyses.
#include "modules/analyses/TFrmAtypeBalance.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerAnalyses(EntryRegistry& registry)
{
    // ShowAccountBalance() -> null: the account balance table on its conditions.
    registry.add(QStringLiteral("ShowAccountBalance"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowAccountBalance(*dm);
        return {};
    });
}

} // namespace ledra::client
