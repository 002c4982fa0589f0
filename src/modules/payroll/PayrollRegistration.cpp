// The entry routines of the payroll.
#include "modules/payroll/TESalaryIform.h"
#include "modules/payroll/TESalaryPform.h"
#include "modules/payroll/PayReportWindows.h"
#include "modules/payroll/PieceWorkQueryWindows.h"
#include "modules/payroll/PieceWorkTemplateWindows.h"
#include "modules/payroll/TPayAllotSetup.h"
#include "modules/payroll/TfmPayAllot.h"
#include "modules/payroll/TfmPayment.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "modules/payroll/TfrmInputPay.h"
#include "modules/payroll/TFrmGZQueryData.h"
#include "modules/payroll/TFrmGZWork.h"
#include "modules/payroll/TfrmPersonTaxSetup.h"
#include "modules/payroll/TfrmSetPay.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerPayroll(EntryRegistry& registry)
{
    // ShowSalaryItems() -> null: the salary items' list window.
    registry.add(QStringLiteral("ShowSalaryItems"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowSalaryItems(*dm);
        return {};
    });
    // ShowGZInputData() -> null: the monthly salary data window.
    registry.add(QStringLiteral("ShowGZInputData"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowGZInputData(*dm);
        return {};
    });
    // ShowInputPay() -> null: the older salary data form.
    registry.add(QStringLiteral("ShowInputPay"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowInputPay(*dm);
        return {};
    });
    // ShowGZQueryData(kind) -> null: the pay sheet (1) or the pay slips (2).
    registry.add(QStringLiteral("ShowGZQueryData"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowGZQueryData(*dm, args.value(0).toInt());
        return {};
    });
    // ShowPayAllotSetup() -> null: the pay allocation set-up window.
    registry.add(QStringLiteral("ShowPayAllotSetup"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowPayAllotSetup(*dm);
        return {};
    });
    // ShowGZWorkK() / ShowGZWorkO() -> null: the work kinds' and work orders' lists.
    registry.add(QStringLiteral("ShowGZWorkK"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowGZWorkK(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowGZWorkO"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowGZWorkO(*dm);
        return {};
    });
    // ShowPieceWork() -> null: the piece-work records of a pay month.
    registry.add(QStringLiteral("ShowPieceWork"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowPieceWork(*dm);
        return {};
    });
    // ShowPayAllot() -> null: the pay-cost allocation window.
    registry.add(QStringLiteral("ShowPayAllot"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowPayAllot(*dm);
        return {};
    });
    // ShowPayment() -> null: the wage pay-out dialog.
    registry.add(QStringLiteral("ShowPayment"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowPayment(*dm);
        return {};
    });
    // ShowBasePay() -> null: the employees' basic pay window.
    registry.add(QStringLiteral("ShowBasePay"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowBasePay(*dm);
        return {};
    });
    // ShowWorkOIdQuery() / ShowGZWorksCount() -> null: the piece-work cross
    // table of a pay month and the statistics per work kind.
    registry.add(QStringLiteral("ShowWorkOIdQuery"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowWorkOIdQuery(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowGZWorksCount"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowGZWorksCount(*dm);
        return {};
    });
    // ShowPayReport() -> null: the employee pay report.
    registry.add(QStringLiteral("ShowPayReport"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowPayReport(*dm);
        return {};
    });
    // ShowWorkOrderTemplate() -> null: the piece-work templates' set-up.
    registry.add(QStringLiteral("ShowWorkOrderTemplate"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowWorkOrderTemplate(*dm);
        return {};
    });
    // ShowTaxSetup() -> null: the income-tax settings window.
    registry.add(QStringLiteral("ShowTaxSetup"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            payroll::ShowTaxSetup(*dm);
        return {};
    });
}

} // namespace ledra::client
