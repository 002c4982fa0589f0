// The entry routines of the account analyses.
#include "modules/analyses/CashFlowAssign.h"
#include "modules/analyses/CashFlowWindows.h"
#include "modules/analyses/FormulaTexts.h"
#include "modules/analyses/MultiColumnWindows.h"
#include "modules/analyses/TFrmAtypeBalance.h"
#include "modules/analyses/TfrmATypeWldz.h"
#include "modules/analyses/TfrmFAReport.h"
#include "modules/analyses/TfrmDepartLosewin.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerAnalyses(EntryRegistry& registry)
{
    // The statements' formula look-ups, for the process (their context empty until a caller fills it).
    static analyses::FormulaTexts formulaTexts;
    analyses::registerFormulaValueHooks(formulaTexts);
    // ShowAccountBalance() -> null: the account balance table on its conditions.
    registry.add(QStringLiteral("ShowAccountBalance"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowAccountBalance(*dm);
        return {};
    });
    // ShowAccountReconciliation(account id, voucher scope, period) -> null:
    // the account's reconciliation on the range asked (the period unused).
    registry.add(QStringLiteral("ShowAccountReconciliation"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowAccountReconciliation(*dm, args.value(0).toString().trimmed(), args.value(1).toInt());
        return {};
    });
    // ShowCashFlowItems() -> null: the cash-flow items "现金流量项目".
    registry.add(QStringLiteral("ShowCashFlowItems"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowCashFlowItems(*dm);
        return {};
    });
    // ShowCashFlowAssign() -> null: the cash-flow voucher list on the periods asked.
    registry.add(QStringLiteral("ShowCashFlowAssign"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowCashFlowAssign(*dm);
        return {};
    });
    // ShowCashFlowOpening() -> null: the items' openings of the months before the books start.
    registry.add(QStringLiteral("ShowCashFlowOpening"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowCashFlowOpening(*dm);
        return {};
    });
    // ShowMultiColumnLedger() -> null: the multi-column ledger on its conditions.
    registry.add(QStringLiteral("ShowMultiColumnLedger"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowMultiColumnLedger(*dm);
        return {};
    });
    // ShowFinancialAnalysis(report kind -1 … -10) -> null: the financial indicators of the kind.
    registry.add(QStringLiteral("ShowFinancialAnalysis"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowFinancialAnalysis(*dm, args.value(0).toInt());
        return {};
    });
    // ShowDepartmentPL() -> null: the department profit and loss "部门损益表".
    registry.add(QStringLiteral("ShowDepartmentPL"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            analyses::ShowDepartmentPL(*dm);
        return {};
    });
}

} // namespace ledra::client
