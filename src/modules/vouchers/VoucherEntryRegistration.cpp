// The entry routines of the voucher window: the menu's "凭证录入" and the
// drill-downs of other windows, both (bill style 125, voucher id, letter 1,
// letter 2, letter 3) and answering 0; and the line auxiliary dialog for
// the areas that record an expense account.
#include "modules/vouchers/TFrmSearchVoucher.h"
#include "modules/vouchers/VoucherBatchWindows.h"
#include "modules/vouchers/VoucherPrint.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "modules/vouchers/VoucherDialogs.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtWidgets/QApplication>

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
    // EditLineAuxiliary(account id, editable, with settlement, record, page, ignored) -> the
    // edited record (a map, see auxiliaryToMap), null when not confirmed: the fixed-asset
    // and payroll windows' auxiliary items of an expense account.
    registry.add(QStringLiteral("EditLineAuxiliary"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        vouchers::LineAuxiliary rec = vouchers::auxiliaryFromMap(args.value(3).toMap());
        if (!dm
            || !vouchers::EditLineAuxiliary(*dm, args.value(0).toString(), args.value(1).toBool(), args.value(2).toBool(), rec,
                                            args.value(4).toInt(), args.value(5).toInt(), QApplication::activeWindow()))
            return {};
        return vouchers::auxiliaryToMap(rec);
    });
    // ShowVoucherSearch(mode) -> 0: the conditions, then the search list ('S').
    registry.add(QStringLiteral("ShowVoucherSearch"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowVoucherSearch(*dm, letterOf(args.value(0)) == u' ' ? QChar(u'S') : letterOf(args.value(0)));
        return 0;
    });
    // ShowPosting(mode) -> 0: 'W' posting, 'U' unposting, 'C' taking back audits.
    registry.add(QStringLiteral("ShowPosting"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowPosting(*dm, letterOf(args.value(0)));
        return 0;
    });
    // ShowRenumberVouchers() -> whether numbers changed.
    registry.add(QStringLiteral("ShowRenumberVouchers"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm ? vouchers::ShowRenumberVouchers(*dm, QApplication::activeWindow()) : false;
    });
    // ShowVoucherBatchPrint() -> 0: the continuous printing of a period's vouchers.
    registry.add(QStringLiteral("ShowVoucherBatchPrint"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowVoucherBatchPrint(*dm, QApplication::activeWindow());
        return 0;
    });
    // ShowDraftVouchers(caption) -> 0: the unfinished vouchers.
    registry.add(QStringLiteral("ShowDraftVouchers"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowDraftVouchers(*dm);
        return 0;
    });
}

} // namespace ledra::client
