// The entry routines of the chart of accounts.
#include "client/core/AreaContext.h"
#include "client/core/dispatch/EntryRegistry.h"
#include "modules/accounts/TfrmACinfoNew.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/accounts/TfrmBaseAtypecw.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

void registerAccounts(EntryRegistry& registry)
{
    // ShowChartOfAccounts(): the chart window.
    registry.add(QStringLiteral("ShowChartOfAccounts"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && accounts::ShowChartOfAccounts(*dm) != nullptr;
    });
    // SelectAccountRecord(search text, allow parent) -> [code, name, id], null when none was chosen.
    registry.add(QStringLiteral("SelectAccountRecord"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        accounts::PickedAccount picked;
        if (!dm || !accounts::selectAccounts(*dm, args.value(0).toString(), args.value(1).toBool(), picked, QApplication::activeWindow()))
            return {};
        return QVariantList{picked.code, picked.name, picked.id};
    });
    // EditAccountRecord(mode letter, account id) -> true when stored.
    registry.add(QStringLiteral("EditAccountRecord"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        const QString mode = args.value(0).toString();
        return dm && accounts::EditAccountRecord(*dm, mode.isEmpty() ? QChar(u'V') : mode.at(0), args.value(1).toString(),
                                                 QApplication::activeWindow());
    });
}

} // namespace ledra::client
