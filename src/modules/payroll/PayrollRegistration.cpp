// The entry routines of the payroll.
#include "modules/payroll/TESalaryIform.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerPayroll(EntryRegistry& registry)
{
    // ShowSalaryItems() -> null: the salary items' list window.
    registry.add(QStringLiteral("ShowSalaryItems"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowSalaryItems(*dm);
        return {};
    });
}

} // namespace ledra::client
