// The dispatcher's caption table: every function caption the menus and the
// graphical navigator pass, with the entry routine it opens. Data only: the
// routines themselves are registered by their areas (EntryRegistry).
#include "session/dispatch/CaptionTable.h"

#include "protocol/interface/ServerInterface.h"

#include <QtCore/QHash>

namespace ledra::client {
namespace {

using namespace ledra::iface;

// Wraps the letter as a QChar, so c(u'S') and s(u"S") put different types into the argument list.
// Keep the type when editing an entry: a routine may read a letter and a text differently.
QVariant c(char16_t letter)
{
    return QVariant(QChar(letter));
}

QVariant s(const char16_t* text)
{
    return QVariant(QString::fromUtf16(text));
}

// One argument list of a routine and the captions that call it with it.
struct Variant {
    // Brace lists fill this in order, so {1} is a list holding the int 1, not a list of size 1,
    // and {} is a call without arguments.
    QVariantList args;
    // The initializer_list only refers to its array of captions, which lasts until the end of the
    // add() statement. A Variant must therefore not be stored; add() copies the texts into
    // QStrings before that point.
    std::initializer_list<const char16_t*> captions;
};

class Builder {
public:
    // Flattens the nested lists into one row per caption, repeating the routine, area and
    // arguments: a variant with two captions gives two rows with equal arguments. Rows keep the
    // order in which they are written, and Index depends on that order when a caption occurs
    // twice.
    void add(const char* area, const char* routine, std::initializer_list<Variant> variants)
    {
        for (const Variant& v : variants)
            for (const char16_t* caption : v.captions)
                m_table.append({QString::fromUtf16(caption), QString::fromLatin1(routine), v.args, QString::fromLatin1(area)});
    }
    // Moves the list out, so it is the last call on a builder; rows added before it are no longer
    // there to be taken a second time.
    QList<CaptionEntry> take() { return std::move(m_table); }

private:
    QList<CaptionEntry> m_table;
};

QList<CaptionEntry> buildTable()
{
    Builder b;
    // The shell's own windows and the common services.
    b.add("shell", "ShowIniConfig", {{{1}, {u"账套初始设置"}}});
    b.add("shell", "SysEventLog", {{{c(u'R'), 0}, {u"系统日志"}}});
    b.add("shell", "ShowWarnList", {{{1}, {u"报警簿"}}});
    b.add("shell", "ShowAbout", {{{}, {u"版本信息"}}});
    // Each variant passes exactly one string, so the routine can be called the same way for the
    // named report files and for the custom report.
    b.add("shell", "OpenReportProgram",
          {{{s(u"资产负债表.exl")}, {u"资产负债表"}},
           {{s(u"利润表.exl")}, {u"利润表"}},
           {{s(u"现金流量表.exl")}, {u"现金流量表"}},
           {{s(u"利润分配表.exl")}, {u"利润分配表"}},
           {{QString()}, {u"自定义报表"}}});
    b.add("shell", "RunCalculator", {{{}, {u"计算器"}}});
    b.add("forms", "ShowCalendar", {{{}, {u"日历"}}});

    // Base data.
    b.add("basedata", "OpenBaseList",
          {{{int(sbtDType)}, {u"部    门"}},
           {{int(sbtEType)}, {u"职    员"}},
           {{int(sbtArea)}, {u"地    区"}},
           {{int(sbtCBType)}, {u"客    户"}},
           {{int(sbtSBType)}, {u"供 应 商"}},
           {{int(sbtKType)}, {u"仓    库"}},
           {{int(sbtPType)}, {u"商    品"}},
           {{int(sbtGPType)}, {u"存货核算方法"}},
           // The same list under the caption it was opened by.
           {{int(sbtGPType), s(u"存货核算类别")}, {u"存货核算类别"}},
           {{int(sbtBrand)}, {u"品    牌"}},
           {{int(sbtMType)}, {u"项    目"}},
           {{int(sbtJType)}, {u"结算方式"}}});
    b.add("basedata", "OpenGetCustomPrice", {{{}, {u"客户价格跟踪"}}});
    b.add("basedata", "OpenGetPUserCode", {{{}, {u"商品多套编号"}}});
    b.add("basedata", "OpenBaseConfig", {{{}, {u"基础资料规则设置"}}});

    // Bill entry.
    b.add("bills", "OpenOrderQuery", {{{c(u'I')}, {u"进货订单查询"}}, {{c(u'S')}, {u"销售订单查询"}}});
    // Every variant passes two ints: the first differs from variant to variant, the second is 0
    // throughout. Where two captions share a variant, as with 21, 36 and 93, both open the same
    // entry, so changing the number changes both.
    b.add("bills", "NewBill",
          {{{34, 0}, {u"进货单"}},
           {{6, 0}, {u"进货退货单"}},
           {{11, 0}, {u"销售单"}},
           {{45, 0}, {u"销售退货单"}},
           {{4, 0}, {u"收款单"}},
           {{46, 0}, {u"仓库入库单"}},
           {{47, 0}, {u"仓库出库单"}},
           {{150, 0}, {u"进货订单"}},
           {{151, 0}, {u"销售订单"}},
           {{17, 0}, {u"同价调拨单"}},
           {{21, 0}, {u"变价调拨单", u"调拨单"}},
           {{57, 0}, {u"调价单"}},
           {{16, 0}, {u"组装与拆分单"}},
           {{9, 0}, {u"报损单"}},
           {{14, 0}, {u"报溢单"}},
           {{140, 0}, {u"其他入库单"}},
           {{141, 0}, {u"其他出库单"}},
           {{139, 0}, {u"赠送单"}},
           {{126, 0}, {u"获赠单"}},
           {{27, 0}, {u"受托收货单"}},
           {{28, 0}, {u"受托结算单"}},
           {{31, 0}, {u"受托退货单"}},
           {{51, 0}, {u"受托调价单"}},
           {{23, 0}, {u"发货单"}},
           {{24, 0}, {u"发货结算单"}},
           {{29, 0}, {u"发货退货单"}},
           {{52, 0}, {u"发货调价单"}},
           {{25, 0}, {u"委托发货单"}},
           {{26, 0}, {u"委托结算单"}},
           {{30, 0}, {u"委托退货单"}},
           {{50, 0}, {u"委托调价单"}},
           {{66, 0}, {u"付款单"}},
           {{35, 0}, {u"现金费用单"}},
           {{36, 0}, {u"一般费用单", u"其他付款业务"}},
           {{93, 0}, {u"其他收入单", u"其他收款业务"}},
           {{48, 0}, {u"仓库调拨单"}},
           {{49, 0}, {u"仓库组装单"}},
           {{99, 0}, {u"应付调整单"}},
           {{98, 0}, {u"应收调整单"}},
           {{161, 0}, {u"估价入库单"}},
           {{77, 0}, {u"银行存取款"}}});
    // 'I' goes with the purchase caption and 'S' with the sales caption, the same pair that
    // OpenOrderQuery and OpenVchOrderStatBillDetail are given.
    b.add("bills", "OpenOrderStat", {{{c(u'I')}, {u"进货订单汇总表"}}, {{c(u'S')}, {u"销售订单汇总表"}}});
    b.add("bills", "OpenVchSelfSetup", {{{}, {u"自定义单据设置"}}});
    b.add("bills", "OpenVchAuditConfig", {{{0}, {u"业务流程控制设置"}}});
    b.add("bills", "OpenSNDef", {{{}, {u"单据编号格式设置"}}});
    b.add("bills", "OpenVchConfig", {{{}, {u"单据格式配置"}}});
    b.add("bills", "OpenAuditBillQuery", {{{c(u'W')}, {u"审核单据查询"}}, {{c(u'M')}, {u"业务流程查询"}}});
    b.add("bills", "OpenProdureOrderStockQuery", {{{}, {u"模板订单统计"}}});

    // Chart of accounts and finance set-up.
    b.add("accounts", "ShowCustomItems", {{{}, {u"科目自定义项"}}});
    // The spaces inside the caption are part of the key. findCaption compares whole texts, so "外币"
    // without them finds nothing here; the padded captions of OpenBaseList work the same way.
    b.add("accounts", "ShowCurrencies", {{{}, {u"外    币"}}});
    b.add("accounts", "SelectCommonAbstract", {{{}, {u"常用摘要"}}});
    b.add("accounts", "ShowFinanceOpening", {{{}, {u"期初账务数据"}}});
    b.add("accounts", "ShowBillTypeAccounts", {{{}, {u"业务类型设置"}}});
    b.add("accounts", "ShowChartOfAccounts", {{{}, {u"会计科目"}}});
    b.add("accounts", "ShowBillAccountSetup", {{{}, {u"业务单据核算科目设置"}}});

    // Accounting vouchers.
    b.add("vouchers", "OpenVoucherEntry", {{{125, 0, c(u'D'), c(u'E'), c(u'N')}, {u"凭证录入"}}});
    b.add("vouchers", "ShowVoucherSearch", {{{c(u'S')}, {u"凭证查找"}}});
    // One routine serves posting and two reversing actions, and the letter alone tells them apart.
    // Letters have meaning only per routine: 'C' stands for reversing an audit here, but for the
    // period close in ShowCheckOut.
    b.add("vouchers", "ShowPosting", {{{c(u'W')}, {u"记账"}}, {{c(u'C')}, {u"反审核"}}, {{c(u'U')}, {u"反记账"}}});
    b.add("vouchers", "ShowVoucherBatchPrint", {{{}, {u"凭证连续打印"}}});
    b.add("vouchers", "ShowRenumberVouchers", {{{}, {u"凭证自动编号"}}});
    // The caption itself is the argument, so a renamed caption has two places to change on this
    // line.
    b.add("vouchers", "ShowDraftVouchers", {{{s(u"凭证草稿")}, {u"凭证草稿"}}});
    b.add("vouchers", "ShowBillsToVouchers", {{{}, {u"凭证引入"}}});
    // The int separates the directions: 1 for import, 2 for export.
    b.add("vouchers", "ShowVoucherImportExport", {{{1}, {u"导入凭证"}}, {{2}, {u"导出凭证"}}});
    b.add("vouchers", "ShowExchangeGainLoss", {{{}, {u"汇兑损益"}}});
    b.add("vouchers", "ShowPLCarryForward", {{{}, {u"结转损益"}}});
    b.add("vouchers", "ShowInterfaceVouchers", {{{}, {u"接口凭证引入"}}});

    // Stock tracking and orders.
    b.add("stock", "OpenSaleArrangeMentPost",
          {{{c(u'A')}, {u"销售排行榜"}},
           {{c(u'K')}, {u"仓库销售汇总表"}},
           {{c(u'E')}, {u"职员销售汇总表"}},
           {{c(u'B')}, {u"客户销售汇总表"}},
           {{c(u'P')}, {u"商品销售汇总表"}},
           {{c(u'D')}, {u"部门销售汇总表"}},
           {{c(u'H')}, {u"品牌销售汇总表"}}});
    b.add("stock", "OpenQryOrderStock", {{{}, {u"订单库存状况"}}});
    b.add("stock", "OpenCheckGoodsQtyNdx", {{{}, {u"库存盘点"}}});
    b.add("stock", "OpenProductAssemble", {{{c(u'R')}, {u"生产模板"}}});
    // c(u' ') is a real argument, a QChar holding a space, and not an empty list. Dropping it
    // would shorten the argument list of that caption.
    b.add("stock", "OpenJxcSeriNoTrack", {{{c(u'C')}, {u"账面库存序列号跟踪"}}, {{c(u' ')}, {u"账面库存序列号服务"}}});
    b.add("stock", "OpenJobNumberSerialAdjust", {{{}, {u"序列号、批号调整"}}});
    b.add("stock", "OpenFactStockChange", {{{}, {u"仓库库存变动表"}}});
    b.add("stock", "OpenVchOrderStatBillDetail", {{{c(u'I')}, {u"进货订单明细表"}}, {{c(u'S')}, {u"销售订单明细表"}}});
    // The letters name the grouping as in OpenSaleArrangeMentPost: 'P' goods, 'E' employee, 'D'
    // department, 'K' warehouse. 'B' is the trading partner, a supplier here and a customer there.
    b.add("stock", "OpenBuyArrangeMentPost",
          {{{c(u'P')}, {u"商品进货汇总表"}},
           {{c(u'B')}, {u"供应商进货汇总表"}},
           {{c(u'E')}, {u"职员进货汇总表"}},
           {{c(u'D')}, {u"部门进货汇总表"}},
           {{c(u'K')}, {u"仓库进货汇总表"}}});

    // Inventory queries.
    b.add("inventory", "ShowWarehouseStock", {{{0}, {u"仓库库存期初"}}, {{1}, {u"仓库库存状况"}}});
    // 46 and 47 are the numbers NewBill passes for the warehouse receipt and issue bills, so they
    // have to stay in step with those entries.
    b.add("inventory", "ShowWarehouseBillStat", {{{46}, {u"仓库入库单统计"}}, {{47}, {u"仓库出库单统计"}}});
    b.add("inventory", "ShowOffBookStock", {{{}, {u"账外库存查询"}}});
    b.add("inventory", "ShowDraftQuery", {{{}, {u"草稿查询"}}});
    b.add("inventory", "ShowAnyBillQuery", {{{c(u'C')}, {u"时间段流水账"}}, {{c(u'W')}, {u"单据万能查询", u"单据查找"}}});
    b.add("inventory", "ShowGoodsStocks", {{{}, {u"库存余额表"}}});
    // With 1, two captions lead to the same table; 0 goes with the quantity-only summary.
    b.add("inventory", "ShowStockChangeSummary", {{{1}, {u"进销存变动表", u"库存汇总表"}}, {{0}, {u"库存数量汇总表"}}});
    b.add("inventory", "ShowStockDistribution", {{{}, {u"库存分布表", u"库存状况分布表"}}});
    b.add("inventory", "ShowStockWarnSetup", {{{0}, {u"库存报警设置"}}});
    b.add("inventory", "ShowStockWarnQuery", {{{0}, {u"库存上限报警", u"库存报警"}}, {{1}, {u"库存下限报警"}}});
    // These selectors are texts, "1" and "2", unlike the ints in the neighbouring entries. The
    // same holds for ShowShelfLifeQuery, which counts from "0".
    b.add("inventory", "ShowBatchTrack", {{{s(u"1")}, {u"商品批号跟踪"}}, {{s(u"2")}, {u"仓库批号跟踪"}}});
    b.add("inventory", "ShowShelfLifeQuery", {{{s(u"0")}, {u"商品保质期查询"}}, {{s(u"1")}, {u"仓库保质期报警"}}});
    b.add("inventory", "ShowPartnerSearch", {{{}, {u"快速查找单位"}}});
    b.add("inventory", "ShowStockReconcile", {{{}, {u"仓库库存对账"}}});
    b.add("inventory", "ShowStockQtyDiff", {{{}, {u"仓库库存差异表"}}});
    b.add("inventory", "ShowSerialTrack", {{{c(u' ')}, {u"仓库库存序列号跟踪"}}, {{c(u'C')}, {u"仓库库存序列号服务"}}});
    b.add("inventory", "ShowGoodsSearch", {{{}, {u"快速查找商品"}}});
    b.add("inventory", "ShowDailySupplyReport", {{{}, {u"日平均供应报表"}}});
    b.add("inventory", "ShowPurchaseAdvice", {{{}, {u"进货建议表"}}});
    b.add("inventory", "ShowBillStat", {{{0}, {u"单据统计"}}});
    // Customers are 'C' and suppliers 'S' here, whereas the sales summaries use 'B' for customers,
    // so letters cannot be carried over from those entries.
    b.add("inventory", "ShowJournal",
          {{{c(u'C')}, {u"客户流水账"}},
           {{c(u'S')}, {u"供应商流水账"}},
           {{c(u'E')}, {u"职员流水账"}},
           {{c(u'K')}, {u"仓库流水账"}},
           {{c(u'D')}, {u"部门流水账"}}});
    b.add("inventory", "ShowEstimatedStockList", {{{}, {u"在估入库一览表"}}});
    b.add("inventory", "ShowEstimatedStockSummary", {{{s(u"P")}, {u"商品估价入库汇总表"}}, {{s(u"B")}, {u"供应商估价入库汇总表"}}});
    // Repeats the "P" and "B" texts of ShowEstimatedStockSummary and adds three further arguments,
    // so both variants pass four values: two texts followed by two ints.
    b.add("inventory", "ShowEstimatedStockDetail",
          {{{s(u"P"), s(u"1"), 0, 0}, {u"商品估价入库明细表"}}, {{s(u"B"), s(u"1"), 0, 0}, {u"供应商估价入库明细表"}}});

    // Sales and purchase statistics.
    b.add("statistics", "ShowPurchaseStat", {{{}, {u"进货统计"}}});
    b.add("statistics", "ShowPurchasePriceAnalysis", {{{}, {u"进价分析"}}});
    b.add("statistics", "ShowSaleYMDReport", {{{c(u'Y')}, {u"销售年月日报表"}}});
    b.add("statistics", "ShowCollectionStat",
          {{{c(u'E')}, {u"职员回款统计"}}, {{c(u'B')}, {u"客户回款统计"}}, {{c(u'D')}, {u"部门回款统计"}}});
    b.add("statistics", "ShowSaleStat", {{{c(u'E')}, {u"职员销售统计"}}, {{c(u'B')}, {u"客户销售统计"}}, {{c(u'D')}, {u"部门销售统计"}}});
    b.add("statistics", "ShowCashierDailyReport", {{{}, {u"收银员日报"}}});
    b.add("statistics", "ShowSalesClassTable", {{{c(u'B')}, {u"客户销售分类表"}}, {{c(u'P')}, {u"商品销售分类表"}}});
    b.add("statistics", "ShowSingleGoodsAnalysis", {{{}, {u"单品分析"}}});
    b.add("statistics", "ShowDiscountStat", {{{}, {u"销售折扣统计"}}});
    b.add("statistics", "ShowSaleCostQuery", {{{}, {u"商品销售成本表", u"销售毛利查询"}}});
    // 'P' selects the fast sellers and 'U' the slow ones.
    b.add("statistics", "ShowHotSlowSellers", {{{c(u'P')}, {u"畅销商品表"}}, {{c(u'U')}, {u"滞销商品表"}}});
    b.add("statistics", "ShowPriceManager", {{{}, {u"设置商品价格"}}});
    b.add("statistics", "ShowGoodsShipmentQuery", {{{}, {u"商品发货查询"}}});
    b.add("statistics", "ShowDailyBusinessReport", {{{}, {u"商品经营日报表"}}});
    b.add("statistics", "ShowAreaSaleReport", {{{}, {u"地区销售状况", u"地区销售报表"}}});
    b.add("statistics", "ShowInvoiceManager", {{{}, {u"发票管理"}}});
    b.add("statistics", "ShowSaleStockExport", {{{}, {u"销售库存数据导出"}}});
    b.add("statistics", "ShowWarehouseSaleDistribution", {{{}, {u"仓库销售分布表"}}});
    b.add("statistics", "ShowRoundOffStat", {{{}, {u"销售抹零统计"}}});
    b.add("statistics", "ShowGiftStat", {{{}, {u"销售赠品统计"}}});
    // "销售明细表" stands in five variants. Index keeps the first, so findCaption returns the one with
    // 'S' and 'P'; the other four are reached by that caption only through a walk over
    // captionTable(). Moving the goods variant down would change what the shared caption opens.
    // The first letter is 'S' for sales or 'I' for purchases, the second the grouping, and the
    // whole entry yields 16 rows.
    b.add("statistics", "ShowGoodsDetail",
          {{{c(u'S'), c(u'P')}, {u"销售明细表", u"商品销售明细表"}},
           {{c(u'S'), c(u'B')}, {u"销售明细表", u"客户销售明细表"}},
           {{c(u'S'), c(u'E')}, {u"销售明细表", u"职员销售明细表"}},
           {{c(u'S'), c(u'K')}, {u"销售明细表", u"仓库销售明细表"}},
           {{c(u'S'), c(u'D')}, {u"销售明细表", u"部门销售明细表"}},
           {{c(u'S'), c(u'H')}, {u"品牌销售明细表"}},
           {{c(u'I'), c(u'P')}, {u"商品进货明细表"}},
           {{c(u'I'), c(u'B')}, {u"供应商进货明细表"}},
           {{c(u'I'), c(u'E')}, {u"职员进货明细表"}},
           {{c(u'I'), c(u'D')}, {u"部门进货明细表"}},
           {{c(u'I'), c(u'K')}, {u"仓库进货明细表"}}});
    b.add("statistics", "ShowSalePriceAnalysis", {{{c(u'P')}, {u"商品价格分析"}}, {{c(u'B')}, {u"客户价格分析"}}});
    b.add("statistics", "ShowSaleTrend", {{{}, {u"销售趋势表"}}});
    b.add("statistics", "ShowPurchaseTrend", {{{}, {u"进货趋势表"}}});
    b.add("statistics", "ShowEmployeePerformance", {{{}, {u"职员业绩统计表"}}});
    b.add("statistics", "ShowGrossMarginDetail", {{{}, {u"销售毛利明细表"}}});
    b.add("statistics", "ShowGrossMarginSummary", {{{c(u'B')}, {u"销售毛利汇总表"}}});
    b.add("statistics", "ShowCustomerCenter", {{{}, {u"客户数据中心"}}});
    // This detail view gets a text of one space, while ShowCustomerCenter above gets no argument
    // at all. The supplier and goods pairs below follow the same pattern.
    b.add("statistics", "ShowCustomerDetailCenter", {{{s(u" ")}, {u"客户明细中心"}}});
    b.add("statistics", "ShowSupplierCenter", {{{}, {u"供应商数据中心"}}});
    b.add("statistics", "ShowSupplierDetailCenter", {{{s(u" ")}, {u"供应商明细数据中心"}}});
    b.add("statistics", "ShowGoodsCenter", {{{}, {u"商品数据中心"}}});
    b.add("statistics", "ShowGoodsDetailCenter", {{{s(u" ")}, {u"商品明细数据中心"}}});

    // Receivables and payables.
    b.add("arap", "ShowConsignmentOpening", {{{4}, {u"发出商品"}}, {{1}, {u"委托代销"}}, {{5}, {u"受托代销"}}});
    // 'C' is the receivable side and 'S' the payable side. ShowBillSettlementQuery,
    // ShowConsignmentARAPQuery and ShowARAPOpening are given the same pair.
    b.add("arap", "ShowARAPQuery", {{{c(u'C')}, {u"应收账款查询"}}, {{c(u'S')}, {u"应付账款查询"}}});
    b.add("arap", "ShowBillSettlementQuery", {{{c(u'C')}, {u"应收按单结算查询"}}, {{c(u'S')}, {u"应付按单结算查询"}}});
    b.add("arap", "ShowUnsettledGoodsDetail", {{{}, {u"未结算商品明细"}}});
    b.add("arap", "ShowAgingAnalysis", {{{c(u'R')}, {u"账龄分析"}}});
    b.add("arap", "ShowOverdueReceivables", {{{}, {u"超期应收款"}}});
    // The codes match those of ShowConsignmentOpening: 4 for shipped goods, 1 for goods consigned
    // out, 5 for goods consigned in.
    b.add("arap", "ShowConsignmentStockStat", {{{4}, {u"发货库存统计"}}, {{1}, {u"委托库存统计"}}, {{5}, {u"受托库存统计"}}});
    b.add("arap", "ShowShippedGoodsSettlement", {{{}, {u"发货商品结算查询"}}});
    b.add("arap", "ShowConsignmentARAPQuery", {{{c(u'C')}, {u"委托应收查询"}}, {{c(u'S')}, {u"受托应付查询"}}});
    b.add("arap", "ShowEmployeeARQuery", {{{}, {u"职员应收查询"}}});
    b.add("arap", "ShowEmployeeFeeQuery", {{{}, {u"职员费用统计"}}});
    // "1" means departments both here and in ShowFeeTotal; employees are "2" here, and "0" there
    // is the overall statistic.
    b.add("arap", "ShowYearFeeQuery", {{{s(u"2")}, {u"职员年度费用"}}, {{s(u"1")}, {u"部门年度费用"}}});
    b.add("arap", "ShowFeeTotal", {{{s(u"1")}, {u"部门费用查询"}}, {{s(u"0")}, {u"费用统计"}}});
    b.add("arap", "ShowYearFeeTotal", {{{}, {u"年度费用统计"}}});
    // All three variants pass six arguments, led by a text that selects the view. In view "3" the
    // second and third are one-space texts where the others pass the int 0, so the types at these
    // positions depend on the first argument.
    b.add("arap", "ShowStockDetailLedger",
          {{{s(u"1"), 0, 0, 0, 0, 0}, {u"成本计算底稿"}},
           {{s(u"3"), s(u" "), s(u" "), 0, 0, 0}, {u"库存明细表"}},
           {{s(u"4"), 0, 0, 0, 0, 0}, {u"库存数量明细表"}}});
    b.add("arap", "ShowConsignmentPartnerSummary", {{{c(u'I')}, {u"供应商受托汇总表"}}, {{c(u'S')}, {u"客户委托代销汇总表"}}});
    b.add("arap", "ShowConsignmentPartnerDetail", {{{c(u'I')}, {u"供应商受托明细表"}}, {{c(u'S')}, {u"客户委托代销明细表"}}});
    // Two letters work together: 'I' with a space is goods consigned in, 'S' is goods consigned
    // out, and the second letter then separates the summary ('T') from its cost view ('C').
    b.add("arap", "ShowConsignmentGoodsSummary",
          {{{c(u'I'), c(u' ')}, {u"商品受托汇总表"}},
           {{c(u'S'), c(u'T')}, {u"商品委托代销汇总表"}},
           {{c(u'S'), c(u'C')}, {u"委托代销成本汇总表"}}});
    // A single letter does the work of the two in ShowConsignmentGoodsSummary. 'S' is goods
    // consigned in here, although there it marks goods consigned out.
    b.add("arap", "ShowConsignmentGoodsDetail",
          {{{c(u'S')}, {u"商品受托明细表"}}, {{c(u'T')}, {u"商品委托代销明细"}}, {{c(u'C')}, {u"委托代销成本明细表"}}});

    // Account books.
    b.add("books", "ShowDailyJournal", {{{s(u"C")}, {u"现金明细账"}}, {{s(u"B")}, {u"银行明细账"}}, {{s(u"E")}, {u"日记账"}}});
    b.add("books", "ShowAccountDetailLedger", {{{0, 0, 1}, {u"明细分类账"}}});
    b.add("books", "ShowGeneralLedger", {{{}, {u"总分类账"}}});
    b.add("books", "ShowAccountSummary", {{{}, {u"科目汇总表"}}});
    b.add("books", "ShowTrialBalance", {{{}, {u"试算平衡表"}}});
    b.add("books", "ShowBookPrintSelect", {{{c(u'C')}, {u"账表打印"}}});

    // Auxiliary accounting.
    b.add("auxiliary", "ShowProjectItemAnalysis", {{{}, {u"辅助项目分析"}}});
    b.add("auxiliary", "ShowItemAccountAnalysis", {{{}, {u"辅助科目分析"}}});
    b.add("auxiliary", "ShowAuxiliaryBooks", {{{}, {u"辅助核算"}}});
    // The first letter names the dimension: E employee, D department, C customer, S supplier, M
    // project. The last two give the order: "EXK" is the employee's accounts, "EKX" the account's
    // employees. Swapping them turns the book round.
    b.add("auxiliary", "ShowAuxItemAccountBook",
          {{{s(u"EXK")}, {u"职员科目账"}},
           {{s(u"EKX")}, {u"科目职员账"}},
           {{s(u"DXK")}, {u"部门科目账"}},
           {{s(u"DKX")}, {u"科目部门账"}},
           {{s(u"CXK")}, {u"客户科目账"}},
           {{s(u"CKX")}, {u"科目客户账"}},
           {{s(u"SXK")}, {u"供应商科目账"}},
           {{s(u"SKX")}, {u"科目供应商账"}},
           {{s(u"MXK")}, {u"项目科目账"}},
           {{s(u"MKX")}, {u"科目项目账"}}});
    // Uses the same five leading letters as ShowAuxItemAccountBook, followed by "SL"; the
    // multi-column books below take "DL" instead. "CSL" is thus the customer's three-column book
    // and "CDL" the multi-column one.
    b.add("auxiliary", "ShowAuxThreeColumnBook",
          {{{s(u"ESL")}, {u"职员三栏账"}},
           {{s(u"DSL")}, {u"部门三栏账"}},
           {{s(u"CSL")}, {u"客户三栏账"}},
           {{s(u"SSL")}, {u"供应商三栏账"}},
           {{s(u"MSL")}, {u"项目三栏账"}}});
    b.add("auxiliary", "ShowAuxMultiColumnBook",
          {{{s(u"EDL")}, {u"职员多栏账"}},
           {{s(u"DDL")}, {u"部门多栏账"}},
           {{s(u"CDL")}, {u"客户多栏账"}},
           {{s(u"SDL")}, {u"供应商多栏账"}},
           {{s(u"MDL")}, {u"项目多栏账"}}});
    b.add("auxiliary", "ShowProjectItemBook",
          {{{s(u"MEMX")}, {u"项目职员账"}},
           {{s(u"MDMX")}, {u"项目部门账"}},
           {{s(u"MCMX")}, {u"项目客户账"}},
           {{s(u"MSMX")}, {u"项目供应商账"}}});
    b.add("auxiliary", "ShowItemAccountAnalysisBy",
          {{{s(u"EAFX")}, {u"职员科目分析"}},
           {{s(u"DAFX")}, {u"部门科目分析"}},
           {{s(u"CAFX")}, {u"客户科目分析"}},
           {{s(u"SAFX")}, {u"供应商科目分析"}},
           {{s(u"MAFX")}, {u"项目科目分析"}}});
    // The first two letters give the dimensions in the order of the caption, one of them being M
    // for project: "EMFX" is employee by project, "MEFX" project by employee.
    b.add("auxiliary", "ShowProjectItemAnalysisBy",
          {{{s(u"EMFX")}, {u"职员项目分析"}},
           {{s(u"MEFX")}, {u"项目职员分析"}},
           {{s(u"DMFX")}, {u"部门项目分析"}},
           {{s(u"MDFX")}, {u"项目部门分析"}},
           {{s(u"CMFX")}, {u"客户项目分析"}},
           {{s(u"MCFX")}, {u"项目客户分析"}},
           {{s(u"SMFX")}, {u"供应商项目分析"}},
           {{s(u"MSFX")}, {u"项目供应商分析"}}});

    // Account analyses and cash flow.
    b.add("analysis", "ShowMultiColumnLedger", {{{}, {u"多栏账"}}});
    b.add("analysis", "ShowCashFlowItems", {{{}, {u"现金流量代码设置"}}});
    b.add("analysis", "ShowCashFlowOpening", {{{}, {u"现金流量初始数据"}}});
    b.add("analysis", "ShowCashFlowAssign", {{{}, {u"现金流量数据准备"}}});
    // The negative number identifies the analysis, not its position in this list: -1 to -5 are the
    // indicator analyses and -6 to -10 the ratios. Entries may be reordered as long as each
    // caption keeps its number.
    b.add("analysis", "ShowFinancialAnalysis",
          {{{-5}, {u"资金风险预警指标分析"}},
           {{-4}, {u"经营风险预警指标分析"}},
           {{-3}, {u"现金流量表指标分析"}},
           {{-2}, {u"资产负债表指标分析"}},
           {{-1}, {u"利润表指标分析"}},
           {{-10}, {u"现金流量比率"}},
           {{-9}, {u"盈利能力比率"}},
           {{-8}, {u"资产负债比率"}},
           {{-7}, {u"资产管理比率"}},
           {{-6}, {u"变现能力比率"}}});
    b.add("analysis", "ShowAccountBalance", {{{}, {u"科目余额表"}}});
    b.add("analysis", "ShowDepartmentPL", {{{}, {u"部门损益表"}}});

    // Administration and period close.
    b.add("admin", "ShowARAPOpening", {{{c(u'C')}, {u"应收账款"}}, {{c(u'S')}, {u"应付账款"}}});
    b.add("admin", "ShowOpenAccounts", {{{1}, {u"启用账套"}}, {{2}, {u"启用仓库库存管理"}}});
    b.add("admin", "ShowVoucherAudit", {{{}, {u"审核"}}});
    // 'U' reopens a closed period and 'C' closes one. Exchanging the letters would make each
    // caption start the opposite action.
    b.add("admin", "ShowCheckOut", {{{c(u'U')}, {u"反结账"}}, {{c(u'C')}, {u"期末结账"}}});
    b.add("admin", "ShowExportBills", {{{}, {u"业务单据导出"}}});
    b.add("admin", "ShowImportBills", {{{}, {u"业务单据导入"}}});
    b.add("admin", "ShowGiftConfig", {{{}, {u"销售赠品设置"}}});
    b.add("admin", "ShowInvoiceSystemExport", {{{}, {u"航天金穗数据导出"}}});
    b.add("admin", "ShowOperatorSetup", {{{}, {u"操作员授权"}}});
    b.add("admin", "ShowSystemRebuild", {{{}, {u"系统重建"}}});
    b.add("admin", "ShowUpdateAccountSet", {{{}, {u"升级补丁"}}});
    b.add("admin", "ShowSysConfig", {{{1}, {u"账套选项"}}, {{5}, {u"财务控制"}}});
    // The flag (account set opened) is filled in when the caption is run.
    b.add("admin", "ShowPeriodSetup", {{{false}, {u"会计期间"}}});
    b.add("admin", "ShowChangePassword", {{{}, {u"修改口令"}}});
    b.add("admin", "ShowDataRights", {{{}, {u"基本信息权限"}}});
    b.add("admin", "ShowYearClose", {{{}, {u"年结存"}}});
    b.add("admin", "ShowBackup", {{{}, {u"备份"}}});
    // 文件 → 数据恢复 is the same window as the maintenance picture's 恢复.
    b.add("admin", "ShowRestore", {{{}, {u"恢复", u"数据恢复"}}});
    b.add("admin", "RunSystemUpdate", {{{4}, {u"账套修复"}}});
    b.add("admin", "ShowRightGroups", {{{}, {u"权限设置"}}});
    b.add("admin", "ShowStorePackageExport", {{{}, {u"发送数据给门店"}}});
    b.add("admin", "ShowStoreInterface", {{{}, {u"接收门店数据"}}});
    b.add("admin", "ShowStoreData", {{{c(u'T')}, {u"接收总公司数据"}}, {{c(u'J')}, {u"数据结存"}}});
    // 'R' is the receivable and 'P' the payable opening, not the 'C' and 'S' that ShowARAPOpening
    // takes.
    b.add("admin", "ShowEmployeeARAPOpening", {{{c(u'R')}, {u"职员期初应收"}}, {{c(u'P')}, {u"职员期初应付"}}});
    b.add("admin", "ShowVoucherCleanUp", {{{}, {u"凭证整理"}}});
    b.add("admin", "ShowJxcCheckOut", {{{}, {u"进销存期末结账"}}});
    b.add("admin", "ShowJxcUnCheckOut", {{{}, {u"进销存期间反结账"}}});
    b.add("admin", "ShowCostCarryForward", {{{}, {u"结转成本"}}});
    b.add("admin", "ShowUndoCostCarryForward", {{{}, {u"反结转成本"}}});
    b.add("admin", "ShowVoucherJournal", {{{}, {u"序时簿"}}});

    // Cashier.
    b.add("cashier", "ShowCashierStartPeriod", {{{}, {u"设置启用期间"}}});
    b.add("cashier", "ShowCashOpening", {{{}, {u"现金期初录入"}}});
    b.add("cashier", "ShowBankOpening", {{{}, {u"银行期初录入"}}});
    b.add("cashier", "ShowRPOpen", {{{}, {u"出纳启用"}}});
    b.add("cashier", "ShowRPSettle", {{{}, {u"出纳轧账"}}});
    b.add("cashier", "ShowCheckManage", {{{}, {u"支票管理"}}});
    b.add("cashier", "ShowTicket", {{{}, {u"银行票据管理"}}});
    b.add("cashier", "ShowBankCheck", {{{}, {u"银行对账"}}});
    // The first of three ints selects the book: 0 cash journal, 1 bank journal, 2 bank statement.
    // The other two are 0 in each variant.
    b.add("cashier", "ShowDailyAccount", {{{0, 0, 0}, {u"现金日记账"}}, {{1, 0, 0}, {u"银行日记账"}}, {{2, 0, 0}, {u"银行对账单"}}});
    b.add("cashier", "ShowRPAndAccountCheck", {{{}, {u"会计对账"}}});
    b.add("cashier", "ShowCashBankDateReport", {{{}, {u"资金日报表"}}});
    b.add("cashier", "ShowBankBalanceAdjust", {{{}, {u"余额调节表"}}});
    b.add("cashier", "ShowCashierSign", {{{}, {u"出纳签字"}}});

    // Fixed assets.
    b.add("assets", "ShowFixAddNew",
          {{{c(u'A'), 1}, {u"固定资产初始数据"}},
           {{c(u'A'), 0}, {u"固定资产增加"}},
           {{c(u'D'), 0}, {u"固定资产减少"}},
           {{c(u'Z'), 0}, {u"计提折旧"}}});
    b.add("assets", "ShowFixBasic",
          {{{c(u'C')}, {u"固定资产类别"}}, {{c(u'A')}, {u"固定资产增减方式"}}, {{c(u'U')}, {u"固定资产使用状况"}}});
    b.add("assets", "ShowFixChange", {{{}, {u"固定资产变更"}}});
    b.add("assets", "ShowFixDevalue", {{{}, {u"固定资产减值准备"}}});
    b.add("assets", "ShowFixWork", {{{}, {u"工作量录入"}}});
    // This entry covers only the reversal of depreciation. The forward run, "计提折旧", goes through
    // ShowFixAddNew with 'Z' and 0, so a change to the depreciation captions concerns two
    // routines.
    b.add("assets", "ShowDepreciationRun", {{{c(u'F')}, {u"反计提折旧"}}});
    b.add("assets", "ShowFixList", {{{}, {u"固定资产清单"}}});
    b.add("assets", "ShowFixReport", {{{c(u'D')}, {u"固定资产折旧表"}}, {{c(u'L')}, {u"固定资产累计工作量查询"}}});

    // Payroll.
    b.add("payroll", "ShowGZWorkK", {{{}, {u"计件工种"}}});
    b.add("payroll", "ShowGZWorkO", {{{}, {u"计件工序"}}});
    b.add("payroll", "ShowGZInputData", {{{}, {u"工资数据"}}});
    // Two captions lead to the same window with equal arguments; ShowPayAllotSetup below does this
    // too.
    b.add("payroll", "ShowPieceWork", {{{}, {u"计件工资", u"计件数据录入"}}});
    b.add("payroll", "ShowPayAllotSetup", {{{}, {u"分配设置", u"工资分配设置"}}});
    b.add("payroll", "ShowTaxSetup", {{{}, {u"个人所得税设置"}}});
    b.add("payroll", "ShowSalaryItems", {{{}, {u"工资项目"}}});
    b.add("payroll", "ShowBasePay", {{{}, {u"基本工资录入"}}});
    b.add("payroll", "ShowWorkOrderTemplate", {{{}, {u"计件工资模板"}}});
    b.add("payroll", "ShowPayAllot", {{{}, {u"工资费用分配"}}});
    b.add("payroll", "ShowPayment", {{{}, {u"支付工资"}}});
    // 2 prints the pay slips and 1 shows the payment table; the numbers do not follow the order of
    // the captions.
    b.add("payroll", "ShowGZQueryData", {{{2}, {u"打印工资条"}}, {{1}, {u"工资发放表"}}});
    b.add("payroll", "ShowPayReport", {{{}, {u"职员工资报表"}}});
    b.add("payroll", "ShowWorkOIdQuery", {{{}, {u"计件工资查询"}}});
    b.add("payroll", "ShowGZWorksCount", {{{}, {u"工种工序统计表"}}});
    b.add("payroll", "ShowInputPay", {{{0}, {u"工资数据录入"}}});
    return b.take();
}

struct Index {
    // Must stay declared before first: members are initialized in declaration order, and the
    // constructor body needs the finished table. The table is not changed afterwards, which keeps
    // the positions stored in first valid.
    QList<CaptionEntry> table = buildTable();
    QHash<QString, qsizetype> first; // caption -> its first entry
    Index()
    {
        // The contains() test makes the earliest row win, since insert() alone would overwrite it
        // and leave the last one. For "销售明细表" the goods variant is kept.
        for (qsizetype i = 0; i < table.size(); ++i)
            if (!first.contains(table[i].caption))
                first.insert(table[i].caption, i);
    }
};

const Index& index()
{
    // Built on the first call and kept until the program ends. C++ runs the initialization once
    // even if several threads arrive together, and later calls only return the reference.
    static const Index idx;
    return idx;
}

} // namespace

const QList<CaptionEntry>& captionTable()
{
    return index().table;
}

const CaptionEntry* findCaption(QStringView caption)
{
    const Index& idx = index();
    // The hash is keyed by QString, hence the conversion. The match is exact, including spaces,
    // and nothing is trimmed here.
    auto it = idx.first.constFind(caption.toString());
    // An unknown caption gives nullptr, so callers must test the result. Otherwise the pointer
    // leads into the static table, which keeps ownership; it must not be deleted and stays valid
    // while the program runs.
    return it == idx.first.constEnd() ? nullptr : &idx.table[it.value()];
}

} // namespace ledra::client
