// The entry routines of the account books.
#include "modules/books/TBalanceTableForm.h"
#include "modules/books/TFrmDetailCount.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerBooks(EntryRegistry& registry)
{
    // ShowAccountDetailLedger(account code, department id, voucher flag) -> null: the detail ledger.
    registry.add(QStringLiteral("ShowAccountDetailLedger"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            const QVariant code = args.value(0);
            books::ShowAccountDetailLedger(*dm, code.typeId() == QMetaType::QString ? code.toString() : QString());
        }
        return {};
    });
    // ShowTrialBalance() -> null: the trial balance of the current period.
    registry.add(QStringLiteral("ShowTrialBalance"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            books::ShowTrialBalance(*dm);
        return {};
    });
}

} // namespace ledra::client
