// The entry routines of business-flow control, the bill number format and
// the custom bill types.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/bills/TfrmBillConfig.h"
#include "modules/bills/TfrmSNDefDlg.h"
#include "modules/bills/TfrmVchAuditConfig.h"
#include "modules/bills/TfrmVchConfig.h"
#include "modules/bills/TfrmVchSelfSetup.h"
#include "modules/bills/TfrmVchAuditProcess.h"

namespace ledra::client {

void registerBillFlow(EntryRegistry& registry)
{
    // OpenAuditBillQuery(list kind 'W' / 'M'): the condition dialog, then the audit list.
    registry.add(QStringLiteral("OpenAuditBillQuery"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        const QString kind = args.value(0).toString().toUpper();
        return bills::OpenAuditBillQuery(*dm, kind == u"M" ? u'M' : u'W') != nullptr;
    });
    // OpenVchAuditConfig(): the business-flow set-up.
    registry.add(QStringLiteral("OpenVchAuditConfig"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && bills::OpenVchAuditConfig(*dm);
    });
    // OpenVchSelfSetup(): the custom bill types.
    registry.add(QStringLiteral("OpenVchSelfSetup"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && bills::OpenVchSelfSetup(*dm);
    });
    // OpenVchConfig(): the bill column set-up.
    registry.add(QStringLiteral("OpenVchConfig"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && bills::OpenVchConfig(*dm);
    });
    // ShowBillConfig(function type): the operator's bill types of a query; true when changed.
    registry.add(QStringLiteral("ShowBillConfig"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && bills::ShowBillConfig(*dm, args.value(0).toInt());
    });
    // EnsureOperatorBillTypes(function type): the operator's first copy of its choice.
    registry.add(QStringLiteral("EnsureOperatorBillTypes"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && bills::EnsureOperatorBillTypes(*dm, args.value(0).toInt());
    });
    // OpenSNDef(): the number format dialog on the sales bill.
    registry.add(QStringLiteral("OpenSNDef"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && bills::OpenSNDef(*dm);
    });
}

} // namespace ledra::client
