// The entry routines of the cashier's windows.
#include "modules/cashier/TFrmCashier.h"
#include "modules/cashier/TfrmBankBalanceAdjust.h"
#include "modules/cashier/TfrmCheckManage.h"
#include "modules/cashier/TfrmBankCheck.h"
#include "modules/cashier/TfrmCashierStart.h"
#include "modules/cashier/TfrmDailyAccount.h"
#include "modules/cashier/TfrmFundsReport.h"
#include "modules/cashier/TfrmIniBankAdjust.h"
#include "modules/cashier/TfrmRPAndAccountCheck.h"
#include "modules/cashier/TfrmRPSettle.h"
#include "modules/cashier/TfrmTicket.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerCashier(EntryRegistry& registry)
{
    // ShowRPSettle() -> null: the day-closing window.
    registry.add(QStringLiteral("ShowRPSettle"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            DataModuleServices services(*dm);
            cashier::ShowRPSettle(services);
        }
        return {};
    });
    // ShowDailyAccount(kind, flag, account) -> null: the cash journal (0),
    // the bank journal (1) or the bank statement (2); the account comes
    // from the condition dialog.
    registry.add(QStringLiteral("ShowDailyAccount"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowDailyAccount(*dm, std::clamp(args.value(0).toInt(), 0, 2));
        return {};
    });
    // The start period, the start and the cash openings: () -> null.
    for (const auto& [name, show] : {std::pair{QStringLiteral("ShowCashierStartPeriod"), &cashier::ShowCashierStartPeriod},
                                     std::pair{QStringLiteral("ShowRPOpen"), &cashier::ShowRPOpen},
                                     std::pair{QStringLiteral("ShowCashOpening"), &cashier::ShowCashOpening}})
        registry.add(name, [show](const QVariantList&) -> QVariant {
            if (TdmClient* dm = areaDataModule())
                show(*dm, nullptr);
            return {};
        });
    // ShowBankOpening() -> null: the bank openings of one account.
    registry.add(QStringLiteral("ShowBankOpening"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowBankOpening(*dm);
        return {};
    });
    // ShowBankBalanceAdjust() -> null: the balance adjustment statement.
    registry.add(QStringLiteral("ShowBankBalanceAdjust"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowBankBalanceAdjust(*dm);
        return {};
    });
    // ShowBankCheck() -> null: the bank reconciliation.
    registry.add(QStringLiteral("ShowBankCheck"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowBankCheck(*dm);
        return {};
    });
    // ShowCashBankDateReport() -> null: the daily funds report.
    registry.add(QStringLiteral("ShowCashBankDateReport"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowCashBankDateReport(*dm);
        return {};
    });
    // ShowRPAndAccountCheck() -> null: the journal against the ledger.
    registry.add(QStringLiteral("ShowRPAndAccountCheck"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowRPAndAccountCheck(*dm);
        return {};
    });
    // ShowCashierSign() -> null: the cashier's signing of vouchers.
    registry.add(QStringLiteral("ShowCashierSign"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowCashierSign(*dm);
        return {};
    });
    // ShowCheckManage() -> null: the cheque register.
    registry.add(QStringLiteral("ShowCheckManage"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowCheckManage(*dm);
        return {};
    });
    // ShowTicket() -> null: the bank bills.
    registry.add(QStringLiteral("ShowTicket"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            cashier::ShowTicket(*dm);
        return {};
    });
}

} // namespace ledra::client
