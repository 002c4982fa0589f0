// The entry routines of the movement summaries, journals and advice of the
// inventory menu.
#include "modules/inventory/EstimatedStockWindows.h"
#include "modules/inventory/TfrmAdviseMain.h"
#include "modules/inventory/TfrmDayProvideRpt.h"
#include "modules/inventory/TfrmDayProvideRptSet.h"
#include "modules/inventory/TfrmFactSerial.h"
#include "modules/inventory/TfrmJxcQNChangeQuery.h"
#include "modules/inventory/TfrmQryBlockNo.h"
#include "modules/inventory/TfrmQryDlyStock.h"
#include "modules/inventory/TfrmQryStocksDly.h"
#include "modules/inventory/TfrmWaterAccount.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerInventoryQueries(EntryRegistry& registry)
{
    // ShowStockChangeSummary(variant) -> null: 1 with amounts, 0 quantities only.
    registry.add(QStringLiteral("ShowStockChangeSummary"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowStockChangeSummary(*dm, args.value(0).toInt());
        return {};
    });
    // ShowJournal(letter) -> null: 'C' customers, 'S' suppliers, 'E' employees, 'K' warehouses, 'D' departments.
    registry.add(QStringLiteral("ShowJournal"), [](const QVariantList& args) -> QVariant {
        const QString letter = args.value(0).toString().trimmed().toUpper();
        if (TdmClient* dm = areaDataModule(); dm && letter.size() == 1 && QStringLiteral("CSEKD").contains(letter))
            inventory::ShowJournal(*dm, letter.front());
        return {};
    });
    // ShowBillStat(type) -> null: the bill type asked (the value passed is replaced), then the bill statistics.
    registry.add(QStringLiteral("ShowBillStat"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowBillStat(*dm);
        return {};
    });
    // ShowWarehouseBillStat(46 | 47) -> null: the warehouse in or out bill statistics.
    registry.add(QStringLiteral("ShowWarehouseBillStat"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowWarehouseBillStat(*dm, args.value(0).toInt());
        return {};
    });
    // ShowDailySupplyReport() -> null: the daily supply report after its conditions.
    registry.add(QStringLiteral("ShowDailySupplyReport"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowDailySupplyReport(*dm);
        return {};
    });
    // ShowEstimatedStockList() -> null: the open goods received at an estimated price.
    registry.add(QStringLiteral("ShowEstimatedStockList"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowEstimatedStockList(*dm);
        return {};
    });
    // ShowEstimatedStockSummary(mode) -> null: "B" by supplier, "P" by goods.
    registry.add(QStringLiteral("ShowEstimatedStockSummary"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString().trimmed().toUpper();
        if (TdmClient* dm = areaDataModule(); dm && (mode == u"B" || mode == u"P"))
            inventory::ShowEstimatedStockSummary(*dm, mode.front());
        return {};
    });
    // ShowEstimatedStockDetail(mode, flag, supplier, goods) -> null: flag "1" from the menu (goods, supplier and dates
    // asked), "0" of the supplier (B) or goods (P) given (the dates asked).
    registry.add(QStringLiteral("ShowEstimatedStockDetail"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString().trimmed().toUpper();
        if (TdmClient* dm = areaDataModule(); dm && (mode == u"B" || mode == u"P"))
            inventory::ShowEstimatedStockDetail(*dm, mode.front(), args.value(1).toString().trimmed() != u"0", args.value(2).toString(),
                                                args.value(3).toString());
        return {};
    });
    // ShowReportBillTypes(letter, report) -> null: the bill types a report counts ("单据配置"); 'M' leaves out 161, 166, 168.
    registry.add(QStringLiteral("ShowReportBillTypes"), [](const QVariantList& args) -> QVariant {
        const QString letter = args.value(0).toString().trimmed().toUpper();
        if (TdmClient* dm = areaDataModule())
            inventory::ShowReportBillTypes(*dm, letter.isEmpty() ? QChar(u'E') : letter.front(), args.value(1).toInt());
        return {};
    });
    // ShowWarehouseSerials(goods, store, mode) -> bool: the opening serials of a goods' warehouse stock; true when saved.
    registry.add(QStringLiteral("ShowWarehouseSerials"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            return inventory::ShowWarehouseSerials(*dm, args.value(0).toString(), args.value(1).toString(), args.value(2).toInt());
        return false;
    });
    // ShowBatchTrack(kind) -> null: "1" batches of book stock, "2" of warehouse stock.
    registry.add(QStringLiteral("ShowBatchTrack"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowBatchTrack(*dm, args.value(0).toString().trimmed());
        return {};
    });
    // ShowPurchaseAdvice() -> null: the purchase advice after its conditions.
    registry.add(QStringLiteral("ShowPurchaseAdvice"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::ShowPurchaseAdvice(*dm);
        return {};
    });
}

} // namespace ledra::client
