// The entry routine of the bill-type picker.
#include "modules/bills/Tzz_frmGetVchType.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerBillTypePicker(EntryRegistry& registry)
{
    // SelectVchType(category letter) -> the chosen bill type, null after 取消.
    registry.add(QStringLiteral("SelectVchType"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return {};
        const QString category = args.value(0).toString();
        int billType = 0;
        if (!bills::SelectVchType(*dm, category.isEmpty() ? QChar(u'G') : category.at(0), billType))
            return {};
        return billType;
    });
}

} // namespace ledra::client
