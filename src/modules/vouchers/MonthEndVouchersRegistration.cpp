// The entry routines between bills and vouchers and of the month end: the
// bills into vouchers ("凭证引入"), the source bills of a voucher, the
// account postings of a bill, the exchange gain and loss and the profit and
// loss carry-forward.
#include "modules/vouchers/BillVoucherWindows.h"
#include "modules/vouchers/PeriodEndWindows.h"
#include "modules/vouchers/PreparedVoucherWindows.h"
#include "modules/vouchers/TfrmInOutVoucher.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

void registerMonthEndVouchers(EntryRegistry& registry)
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
    // ShowExchangeGainLoss() -> 0: "汇兑损益".
    registry.add(QStringLiteral("ShowExchangeGainLoss"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowExchangeGainLoss(*dm);
        return 0;
    });
    // ShowPLCarryForward() -> 0: "结转损益".
    registry.add(QStringLiteral("ShowPLCarryForward"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowPLCarryForward(*dm);
        return 0;
    });
    // ShowVoucherImportExport(mode) -> 0: the wizard, 1 import, 2 export.
    registry.add(QStringLiteral("ShowVoucherImportExport"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowVoucherImportExport(*dm, args.value(0).toInt() == 2 ? 2 : 1, QApplication::activeWindow());
        return 0;
    });
    // ShowInterfaceVouchers() -> 0: "接口凭证引入".
    registry.add(QStringLiteral("ShowInterfaceVouchers"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            vouchers::ShowInterfaceVouchers(*dm, QApplication::activeWindow());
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
