// The entry routines of the voucher window: the menu's "凭证录入" and the
// drill-downs of other windows, both (bill style 125, voucher id, letter 1,
// letter 2, letter 3) and answering 0.
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

namespace {

QChar letterOf(const QVariant& v)
{
    const QString s = v.toString();
    return s.isEmpty() ? QChar(u' ') : s.at(0);
}

} // namespace

void registerVoucherEntry(EntryRegistry& registry)
{
    // OpenVoucherEntry(125, id, letter 1, letter 2, letter 3): the window as an MDI child.
    registry.add(QStringLiteral("OpenVoucherEntry"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::OpenVoucherEntry(*dm, args.value(1).toInt(), letterOf(args.value(2)), letterOf(args.value(3)),
                                       letterOf(args.value(4)));
        return 0;
    });
    // OpenVoucherWindow(125, id, letter 1, letter 2, letter 3): the same in a dialog frame.
    registry.add(QStringLiteral("OpenVoucherWindow"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::OpenVoucherWindow(*dm, args.value(1).toInt(), letterOf(args.value(2)), letterOf(args.value(3)),
                                        letterOf(args.value(4)));
        return 0;
    });
}

} // namespace ledra::client
