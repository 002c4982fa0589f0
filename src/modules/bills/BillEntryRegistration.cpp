// The entry routines of bill entry.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/bills/TfrmBillParent.h"

namespace ledra::client {

void registerBillEntry(EntryRegistry& registry)
{
    // OpenBill(dcode, is order, flag): a stored bill in a new window.
    registry.add(QStringLiteral("OpenBill"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        return bills::OpenBill(*dm, args.value(0).toInt(), args.value(1).toInt() != 0, args.value(2).toInt() != 0) != nullptr;
    });
    // NewBill(billstyle): a new bill of the type.
    registry.add(QStringLiteral("NewBill"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        return bills::NewBill(*dm, args.value(0).toInt()) != nullptr;
    });
    // PostBill(mode letter, billstyle, dcode) -> true when posted.
    registry.add(QStringLiteral("PostBill"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        const QString mode = args.value(0).toString();
        return bills::PostBill(*dm, mode.isEmpty() ? QChar() : mode.at(0), args.value(1).toInt(), args.value(2).toInt());
    });
}

} // namespace ledra::client
