// The entry routines of the sales and purchase statistics.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/statistics/TfrmAreaSaleStatusQuery.h"
#include "modules/statistics/TfrmCashierReports.h"
#include "modules/statistics/TfrmClientDataC.h"
#include "modules/statistics/TfrmClientDataCdetail.h"
#include "modules/statistics/TfrmPtypeCenter.h"
#include "modules/statistics/TfrmPtypeCenterDetail.h"
#include "modules/statistics/TfrmSaleZPStat.h"
#include "modules/statistics/TfrmEmployeeYJ.h"
#include "modules/statistics/TfrmGetSaleLay.h"
#include "modules/statistics/TfrmGetWJGL.h"
#include "modules/statistics/TfrmGoodAgioTotal.h"
#include "modules/statistics/TfrmGoodsDetail.h"
#include "modules/statistics/TfrmGoodsSendQuery.h"
#include "modules/statistics/TfrmInvoiceManager.h"
#include "modules/statistics/TfrmOneGoodsAssay.h"
#include "modules/statistics/TfrmPSaleCosrQuery.h"
#include "modules/statistics/TfrmPSaleDayReportQuery.h"
#include "modules/statistics/TfrmPurchasePriceAnalyse.h"
#include "modules/statistics/TfrmPurchaseStat.h"
#include "modules/statistics/TfrmPSaleStat.h"
#include "modules/statistics/TfrmPSellStatRep.h"
#include "modules/statistics/TfrmSaleAnalyse.h"
#include "modules/statistics/TfrmSaleBackTotalQuery.h"
#include "modules/statistics/TfrmSaleBillExport.h"
#include "modules/statistics/TfrmSaleMaoLi.h"
#include "modules/statistics/TfrmSalesTendencyAnalysis.h"
#include "modules/statistics/TfrmWareSaleStat.h"
#include "modules/statistics/TfrmYearMonthDay.h"

namespace ledra::client {

void registerStatistics(EntryRegistry& registry)
{
    // ShowSaleStat(mode) -> null: sales statistics by customer 'B', employee 'E' or department 'D'.
    registry.add(QStringLiteral("ShowSaleStat"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSaleStat(*dm, mode.isEmpty() ? QChar(u'B') : mode.at(0).toUpper());
        return {};
    });
    // ShowEmployeePerformance() -> null: the employee performance.
    registry.add(QStringLiteral("ShowEmployeePerformance"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowEmployeePerformance(*dm);
        return {};
    });
    // ShowSaleCostQuery() -> null: the gross margin per sales bill.
    registry.add(QStringLiteral("ShowSaleCostQuery"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSaleCostQuery(*dm);
        return {};
    });
    // ShowGrossMarginSummary(mode) -> null: the gross margin summary ('B', 'P', 'E').
    registry.add(QStringLiteral("ShowGrossMarginSummary"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowGrossMarginSummary(*dm, mode.isEmpty() ? QChar(u'B') : mode.at(0).toUpper());
        return {};
    });
    // ShowGrossMarginDetail() -> null: the gross margin detail.
    registry.add(QStringLiteral("ShowGrossMarginDetail"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowGrossMarginDetail(*dm);
        return {};
    });
    // ShowPurchasePriceAnalysis() -> null: the purchase price analysis.
    registry.add(QStringLiteral("ShowPurchasePriceAnalysis"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowPurchasePriceAnalysis(*dm);
        return {};
    });
    // ShowCollectionStat(mode) -> null: the collection statistics by customer 'B', employee 'E' or department 'D'.
    registry.add(QStringLiteral("ShowCollectionStat"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowCollectionStat(*dm, mode.isEmpty() ? QChar(u'B') : mode.at(0).toUpper());
        return {};
    });
    // ShowCustomerCollectionsByEmployee(customer, begin, end) -> null: one customer's payments per employee.
    registry.add(QStringLiteral("ShowCustomerCollectionsByEmployee"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowCustomerCollectionsByEmployee(*dm, args.value(0).toString(), args.value(1).toString(),
                                                          args.value(2).toString());
        return {};
    });
    // ShowGoodsDetail(side, groupings) -> null: the purchase ('I') or sales ('S') detail tables of the groupings in turn.
    registry.add(QStringLiteral("ShowGoodsDetail"), [](const QVariantList& args) -> QVariant {
        const QString side = args.value(0).toString();
        const QString groupings = args.value(1).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowGoodsDetail(*dm, side.isEmpty() ? QChar(u'S') : side.at(0).toUpper(),
                                        groupings.isEmpty() ? QStringLiteral("P") : groupings.toUpper());
        return {};
    });
    // ShowCashierDailyReport() -> null: the cashier daily report.
    registry.add(QStringLiteral("ShowCashierDailyReport"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowCashierDailyReport(*dm);
        return {};
    });
    // ShowRoundOffStat() -> null: the round-off statistics.
    registry.add(QStringLiteral("ShowRoundOffStat"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowRoundOffStat(*dm);
        return {};
    });
    // ShowPurchaseStat() -> null: the purchase statistics.
    registry.add(QStringLiteral("ShowPurchaseStat"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowPurchaseStat(*dm);
        return {};
    });
    // ShowSaleTrend() / ShowPurchaseTrend() -> null: the sales and the purchase trend.
    registry.add(QStringLiteral("ShowSaleTrend"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSaleTrend(*dm);
        return {};
    });
    registry.add(QStringLiteral("ShowPurchaseTrend"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowPurchaseTrend(*dm);
        return {};
    });
    // ShowSalePriceAnalysis(mode) -> null: one goods per customer 'P' or one customer per goods 'B'.
    registry.add(QStringLiteral("ShowSalePriceAnalysis"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSalePriceAnalysis(*dm, mode.isEmpty() ? QChar(u'P') : mode.at(0).toUpper());
        return {};
    });
    // ShowSingleGoodsAnalysis() -> null: the single-goods analysis (with the cost right only).
    registry.add(QStringLiteral("ShowSingleGoodsAnalysis"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSingleGoodsAnalysis(*dm);
        return {};
    });
    // ShowSalesClassTable(mode) -> null: the sales classification by goods 'P' or by customer 'B'.
    registry.add(QStringLiteral("ShowSalesClassTable"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSalesClassTable(*dm, mode.isEmpty() ? QChar(u'P') : mode.at(0).toUpper());
        return {};
    });
    // ShowSaleYMDReport(type) -> null: the sales report of a year 'Y', month 'M' or day 'D'.
    registry.add(QStringLiteral("ShowSaleYMDReport"), [](const QVariantList& args) -> QVariant {
        const QString type = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSaleYMDReport(*dm, type.isEmpty() ? QChar(u'Y') : type.at(0).toUpper());
        return {};
    });
    // ShowHotSlowSellers(mode) -> null: hot 'P' or slow 'U' sellers.
    registry.add(QStringLiteral("ShowHotSlowSellers"), [](const QVariantList& args) -> QVariant {
        const QString mode = args.value(0).toString();
        if (TdmClient* dm = areaDataModule())
            statistics::ShowHotSlowSellers(*dm, mode.isEmpty() ? QChar(u'P') : mode.at(0).toUpper());
        return {};
    });
    // ShowPriceManager() -> null: the goods' prices and the price formulas (the conditions first).
    registry.add(QStringLiteral("ShowPriceManager"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowPriceManager(*dm);
        return {};
    });
    // ShowSaleStockExport() -> null: the sales text export (modal).
    registry.add(QStringLiteral("ShowSaleStockExport"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSaleStockExport(*dm);
        return {};
    });
    // ShowCustomerCenter() -> null: the customer data center.
    registry.add(QStringLiteral("ShowCustomerCenter"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowCustomerCenter(*dm);
        return {};
    });
    // ShowSupplierCenter() -> null: the supplier data center.
    registry.add(QStringLiteral("ShowSupplierCenter"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSupplierCenter(*dm);
        return {};
    });
    // ShowSupplierDetailCenter(supplier) -> null: one supplier's card and business (" " none yet).
    registry.add(QStringLiteral("ShowSupplierDetailCenter"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowSupplierDetailCenter(*dm, args.value(0).toString());
        return {};
    });
    // ShowCustomerDetailCenter(customer) -> null: one customer's card and business (" " none yet).
    registry.add(QStringLiteral("ShowCustomerDetailCenter"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowCustomerDetailCenter(*dm, args.value(0).toString());
        return {};
    });
    // ShowGoodsCenter() -> null: the goods data center.
    registry.add(QStringLiteral("ShowGoodsCenter"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowGoodsCenter(*dm);
        return {};
    });
    // ShowGoodsDetailCenter(goods) -> null: one goods' card and business (" " none yet).
    registry.add(QStringLiteral("ShowGoodsDetailCenter"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowGoodsDetailCenter(*dm, args.value(0).toString());
        return {};
    });
    // ShowGiftStat() -> null: the sales gift statistics (the conditions first).
    registry.add(QStringLiteral("ShowGiftStat"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowGiftStat(*dm);
        return {};
    });
    // ShowDiscountStat() -> null: the sales discount statistics (the conditions first).
    registry.add(QStringLiteral("ShowDiscountStat"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowDiscountStat(*dm);
        return {};
    });
    // ShowWarehouseSaleDistribution() -> null: the warehouse sales distribution (the group first).
    registry.add(QStringLiteral("ShowWarehouseSaleDistribution"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowWarehouseSaleDistribution(*dm);
        return {};
    });
    // ShowAreaSaleReport() -> null: the area sales report (the dates first).
    registry.add(QStringLiteral("ShowAreaSaleReport"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowAreaSaleReport(*dm);
        return {};
    });
    // ShowInvoiceManager() -> null: the invoices of the posted bills (the dates first).
    registry.add(QStringLiteral("ShowInvoiceManager"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowInvoiceManager(*dm);
        return {};
    });
    // ShowGoodsShipmentQuery() -> null: the goods on shipment at the customers (the conditions first).
    registry.add(QStringLiteral("ShowGoodsShipmentQuery"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowGoodsShipmentQuery(*dm);
        return {};
    });
    // ShowDailyBusinessReport() -> null: the daily business report (the dates asked first).
    registry.add(QStringLiteral("ShowDailyBusinessReport"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            statistics::ShowDailyBusinessReport(*dm);
        return {};
    });
}

} // namespace ledra::client
