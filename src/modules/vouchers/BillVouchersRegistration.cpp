// The entry routines between bills and vouchers: the bills into vouchers
// ("凭证引入"), the source bills of a voucher and the account postings of a
// bill.
#include "modules/vouchers/BillVoucherWindows.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

void registerBillVouchers(EntryRegistry& registry)
{
    // ShowBillsToVouchers() -> 0.
    registry.add(QStringLiteral("ShowBillsToVouchers"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowBillsToVouchers(*dm);
        return 0;
    });
    // OpenVoucherSourceBillList(mode, voucher id, voucher text) -> 0.
    registry.add(QStringLiteral("OpenVoucherSourceBillList"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::OpenVoucherSourceBillList(*dm, args.value(0).toInt(), args.value(1).toLongLong(), args.value(2).toString());
        return 0;
    });
    // ShowVoucherSourceBills(mode, voucher id, voucher text) -> 0.
    registry.add(QStringLiteral("ShowVoucherSourceBills"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowVoucherSourceBills(*dm, args.value(0).toInt(), args.value(1).toLongLong(), args.value(2).toString());
        return 0;
    });
    // ShowBillPostings(bill id) -> 0: the bill form's "科目详情(&A)".
    registry.add(QStringLiteral("ShowBillPostings"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowBillPostings(*dm, args.value(0).toLongLong(), QApplication::activeWindow());
        return 0;
    });
}

} // namespace ledra::client
