// The entry routines of the stock tracking windows: the stock count list
// and its count entry, the serial tracking of book stock, the opening
// batches of a goods.
#include "modules/inventory/TfrmCheckGoodsQtyDetail.h"
#include "modules/inventory/TfrmCheckGoodsQtyNdx.h"
#include "modules/inventory/TfrmFactStockChange.h"
#include "modules/inventory/TfrmProdureOrderStock.h"
#include "modules/inventory/TfrmJobNumberDetail.h"
#include "modules/inventory/TfrmJobNumberSerialAdjust.h"
#include "modules/inventory/TfrmJxcSeriNoTrack.h"
#include "modules/inventory/TfrmQryOrderStock.h"
#include "modules/inventory/TfrmVchOrderQuery.h"
#include "modules/inventory/OrderSummaryWindows.h"
#include "modules/inventory/TfrmArrangeMentPostQuery.h"
#include "modules/inventory/TfrmBSVchPriceQuery.h"
#include "modules/inventory/TfrmProductAssemble.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

void registerStockTracking(EntryRegistry& registry)
{
    // OpenCheckGoodsQtyNdx() -> null: the stock count list after its conditions.
    registry.add(QStringLiteral("OpenCheckGoodsQtyNdx"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenCheckGoodsQtyNdx(*dm);
        return {};
    });
    // OpenCheckGoodsQtyDetail(count id, store id, print flag) -> null: the count entry.
    registry.add(QStringLiteral("OpenCheckGoodsQtyDetail"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenCheckGoodsQtyDetail(*dm, args.value(0).toInt(), args.value(1).toString(), args.value(2).toBool());
        return {};
    });
    // OpenJxcSeriNoTrack(letter) -> null: 'C' the serial tracking, ' ' the serial service.
    registry.add(QStringLiteral("OpenJxcSeriNoTrack"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            const QString letter = args.value(0).toString();
            inventory::OpenJxcSeriNoTrack(*dm, letter.isEmpty() ? QChar(u' ') : letter.front());
        }
        return {};
    });
    // ShowJobNumberDetail(store, goods, mode) -> bool: the opening batches, "R" read-only.
    registry.add(QStringLiteral("ShowJobNumberDetail"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            return inventory::ShowJobNumberDetail(*dm, args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
        return false;
    });
    // ShowGoodStockPh(grid, goods, store, 0, stock code, kind 'J'/'S', mode, line) -> false: a goods' batches or serials in stock.
    registry.add(QStringLiteral("ShowGoodStockPh"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            const QString kind = args.value(5).toString();
            return inventory::ShowGoodStockPh(*dm, args.value(1).toString(), args.value(2).toString(), kind == u"S" ? u'S' : u'J');
        }
        return false;
    });
    // OpenJobNumberSerialAdjust() -> null: the batch and serial adjustment of book stock.
    registry.add(QStringLiteral("OpenJobNumberSerialAdjust"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenJobNumberSerialAdjust(*dm);
        return {};
    });
    // OpenQryOrderStock() -> null: the order stock status with its quantity formula.
    registry.add(QStringLiteral("OpenQryOrderStock"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenQryOrderStock(*dm);
        return {};
    });
    // OpenOrderQuery(side) -> null: 'I' the purchase orders, 'S' the sales orders, after their conditions.
    registry.add(QStringLiteral("OpenOrderQuery"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenOrderQuery(*dm, args.value(0).toString() == u"I" ? u'I' : u'S');
        return {};
    });
    // OpenOrderStat(side) -> null: the order summary by the grouping asked.
    registry.add(QStringLiteral("OpenOrderStat"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenOrderStat(*dm, args.value(0).toString() == u"I" ? u'I' : u'S');
        return {};
    });
    // OpenVchOrderStatBillDetail(side) -> null: the order detail table by the grouping asked.
    registry.add(QStringLiteral("OpenVchOrderStatBillDetail"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenVchOrderStatBillDetail(*dm, args.value(0).toString() == u"I" ? u'I' : u'S');
        return {};
    });
    // OpenSaleArrangeMentPost(letter) / OpenBuyArrangeMentPost(letter) -> null: the sales or purchase summary of a kind.
    for (const auto& [name, open] : {std::pair{"OpenSaleArrangeMentPost", &inventory::OpenSaleArrangeMentPost},
                                     std::pair{"OpenBuyArrangeMentPost", &inventory::OpenBuyArrangeMentPost}})
        registry.add(QString::fromLatin1(name), [open](const QVariantList& args) -> QVariant {
            if (TdmClient* dm = areaDataModule()) {
                const QString letter = args.value(0).toString();
                open(*dm, letter.isEmpty() ? QChar(u'A') : letter.front());
            }
            return {};
        });
    // OpenSaleArrangeMentPostFiltered(kind, end, begin) -> null: the sales summary of a kind over the dates, unfiltered.
    registry.add(QStringLiteral("OpenSaleArrangeMentPostFiltered"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule()) {
            const QString kind = args.value(0).toString();
            inventory::OpenSaleArrangeMentPostFiltered(*dm, kind.isEmpty() ? QChar(u'B') : kind.front(), args.value(2).toString(),
                                                       args.value(1).toString());
        }
        return {};
    });
    // OpenProductAssemble(mode) -> null: the production templates.
    registry.add(QStringLiteral("OpenProductAssemble"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenProductAssemble(*dm);
        return {};
    });
    // OpenFactStockChange() -> null: the store stock change table after its conditions.
    registry.add(QStringLiteral("OpenFactStockChange"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenFactStockChange(*dm);
        return {};
    });
    // OpenProdureOrderStockQuery() -> null: the template order statistics after goods and dates.
    registry.add(QStringLiteral("OpenProdureOrderStockQuery"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenProdureOrderStockQuery(*dm);
        return {};
    });
    // OpenBSVchPriceQuery(side 'B'/'S', partner, goods, begin, end) -> null: the price history.
    registry.add(QStringLiteral("OpenBSVchPriceQuery"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            inventory::OpenBSVchPriceQuery(*dm, args.value(0).toString() == u"B" ? u'B' : u'S', args.value(1).toString(),
                                           args.value(2).toString(), args.value(3).toString(), args.value(4).toString());
        return {};
    });
}

} // namespace ledra::client
