// The entry routines of the auxiliary books.
#include "modules/auxbooks/AuxConditions.h"
#include "modules/auxbooks/TFrmAssistantCountParted.h"
#include "modules/auxbooks/TFrmMXtypeFX.h"
#include "modules/auxbooks/TFrmXAtypeFX.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerAuxbooks(EntryRegistry& registry)
{
    // ShowAuxiliaryBooks() -> null: the window without a book ("辅助核算").
    registry.add(QStringLiteral("ShowAuxiliaryBooks"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            auxbooks::ShowAuxiliaryBooks(*dm);
        return {};
    });
    // ShowAuxItemAccountBook(code) and ShowAuxThreeColumnBook(code) -> null:
    // the book of the code ("DXK", "CKX", "ESL", ...) on its conditions.
    const auto book = [](const QVariantList& args) -> QVariant {
        const QString code = args.value(0).toString().trimmed().toUpper();
        TdmClient* dm = areaDataModule();
        if (dm && !auxbooks::bookCaption(code).isEmpty())
            auxbooks::ShowAuxBook(*dm, code, auxbooks::bookCaption(code));
        return {};
    };
    registry.add(QStringLiteral("ShowAuxItemAccountBook"), book);
    registry.add(QStringLiteral("ShowAuxThreeColumnBook"), book);
    // ShowAuxMultiColumnBook(code) -> null: a multi-column book ("DDL" ..
    // "MDL") on its conditions.
    registry.add(QStringLiteral("ShowAuxMultiColumnBook"), book);
    // ShowProjectItemBook(code) -> null: a project-by-item book ("MDMX" ...).
    registry.add(QStringLiteral("ShowProjectItemBook"), book);
    // ShowItemAccountAnalysis() -> null: the item-by-account analysis with
    // its five kinds ("辅助科目分析"); ShowItemAccountAnalysisBy(code) -> null:
    // one kind ("DAFX" ...) on its conditions.
    registry.add(QStringLiteral("ShowItemAccountAnalysis"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            auxbooks::ShowItemAccountAnalysis(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowItemAccountAnalysisBy"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            auxbooks::ShowItemAccountAnalysisBy(*dm, args.value(0).toString().trimmed().toUpper());
        return {};
    });
    // ShowProjectItemAnalysis() -> null: the project-by-item analysis with
    // its eight kinds ("辅助项目分析"); ShowProjectItemAnalysisBy(code) ->
    // null: one kind ("MDFX", "DMFX" ...) on its conditions.
    registry.add(QStringLiteral("ShowProjectItemAnalysis"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            auxbooks::ShowProjectItemAnalysis(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowProjectItemAnalysisBy"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            auxbooks::ShowProjectItemAnalysisBy(*dm, args.value(0).toString().trimmed().toUpper());
        return {};
    });
}

} // namespace ledra::client
