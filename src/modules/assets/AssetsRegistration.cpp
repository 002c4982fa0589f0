// The entry routines of the fixed assets.
#include "modules/assets/AssetMessages.h"
#include "modules/assets/TFrmFixAddNew.h"
#include "modules/assets/TFrmFixChangeNew.h"
#include "modules/assets/TfrmFixAddEdit.h"
#include "modules/assets/TFrmFixListNew.h"
#include "modules/assets/TfrmFixBasic.h"
#include "modules/assets/TfrmFixDevalue.h"
#include "modules/assets/TfrmFixReport.h"
#include "modules/assets/TfrmFixWork.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "session/dispatch/FunctionDispatcher.h"

namespace ledra::client {
namespace {

QChar letterOf(const QVariant& v)
{
    const QString t = v.toString();
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

} // namespace

void registerAssets(EntryRegistry& registry)
{
    // ShowFixAddNew(mode, opening) -> null: the asset list window, mode 'A' the opening cards or the
    // additions, 'D' the decreases, 'Z' the depreciation.
    registry.add(QStringLiteral("ShowFixAddNew"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return {};
        const QChar mode = letterOf(args.value(0));
        const bool opening = args.value(1).toInt() != 0;
        if (mode == u'Z')
            assets::ShowFixDepreciation(*dm);
        else if (mode == u'A' || mode == u'D')
            assets::ShowFixAddNew(*dm, mode, opening);
        return {};
    });
    // ShowFixBasic(kind) -> null: the categories ('C'), add/decrease modes ('A') or usage states ('U').
    registry.add(QStringLiteral("ShowFixBasic"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            assets::ShowFixBasic(*dm, letterOf(args.value(0)));
        return {};
    });
    // ShowFixWork() -> null: the workload entry of the current period.
    registry.add(QStringLiteral("ShowFixWork"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            assets::ShowFixWork(*dm);
        return {};
    });
    // ShowFixChange() -> null: the change list.
    registry.add(QStringLiteral("ShowFixChange"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            assets::ShowFixChange(*dm);
        return {};
    });
    // ShowFixList() -> null: the asset list report.
    registry.add(QStringLiteral("ShowFixList"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            assets::ShowFixList(*dm);
        return {};
    });
    // ShowFixDevalue() -> null: the impairment list.
    registry.add(QStringLiteral("ShowFixDevalue"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            assets::ShowFixDevalue(*dm);
        return {};
    });
    // ShowFixReport(kind) -> null: the depreciation table ('D') or the
    // cumulative workload report ('L') after their conditions.
    registry.add(QStringLiteral("ShowFixReport"), [](const QVariantList& args) -> QVariant {
        const QChar kind = letterOf(args.value(0));
        if (TdmClient* dm = areaDataModule(); dm && (kind == u'D' || kind == u'L'))
            assets::ShowFixReport(*dm, kind);
        return {};
    });
    // ShowDepreciationRun('F') -> true: the reversal of the current period.
    registry.add(QStringLiteral("ShowDepreciationRun"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            return assets::ShowDepreciationRun(*dm, letterOf(args.value(0)));
        return {};
    });
}

} // namespace ledra::client
