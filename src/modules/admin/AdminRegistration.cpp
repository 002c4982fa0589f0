// The entry routines of the administration area.
#include "client/core/AreaContext.h"
#include "client/core/dispatch/EntryRegistry.h"
#include "modules/admin/RunSystemUpdate.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

void registerAdmin(EntryRegistry& registry)
{
    // RunSystemUpdate(mode 1..4) -> true when the upgrade or repair went through.
    registry.add(QStringLiteral("RunSystemUpdate"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        return admin::RunSystemUpdate(*dm, args.value(0).toInt(), QApplication::activeWindow());
    });
}

} // namespace ledra::client
