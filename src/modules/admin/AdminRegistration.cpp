// The entry routines of the administration area.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/admin/RunSystemUpdate.h"
#include "modules/admin/TfrmAccountSets.h"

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
    // The log-in wizard's 创建 and 删除: ShowCreateAccountSet() and
    // ShowDeleteAccountSet(order number, name) -> true when done.
    registry.add(QStringLiteral("ShowCreateAccountSet"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && admin::ShowCreateAccountSet(*dm, QApplication::activeWindow());
    });
    registry.add(QStringLiteral("ShowDeleteAccountSet"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && admin::ShowDeleteAccountSet(*dm, args.value(0).toLongLong(), args.value(1).toString(), QApplication::activeWindow());
    });
}

} // namespace ledra::client
