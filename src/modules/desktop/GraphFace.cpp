/*
 * Holds the navigator's fixed content and turns clicks into captions. Two tables, keyed by page 1
 * to 9, give the flow pictures and report links of an area; the base links are the same on every
 * page. The selected page is the only key the lookups use: slotOf() searches the reports of that
 * page, and labels, visibility and captions of the report slots all come from its answer. Lists
 * are handed out by reference to static data, so callers may keep them while the program runs.
 */
#include "modules/desktop/GraphFace.h"

#include <QtCore/QHash>

namespace ledra::desktop {
namespace {

using Flow = GraphFace::Flow;
using Slot = GraphFace::ReportSlot;

// Without a caption the label doubles as one. A caption is given where the link's text differs
// from the function it opens, as with 商品销售明细, which opens 商品销售明细表.
Slot slot(int n, const char16_t* label, const char16_t* caption = nullptr)
{
    const QString l = QString::fromUtf16(label);
    return {n, l, caption ? QString::fromUtf16(caption) : l};
}

// Label and caption are separate because the text under a picture need not name the function: 1303
// reads 仓   库 but opens 库存余额表.
Flow flow(int n, const char* picture, const char16_t* label, const char16_t* caption)
{
    return {n, QString::fromLatin1(picture), QString::fromUtf16(label), QString::fromUtf16(caption)};
}

const QHash<int, QList<Flow>>& flowTable()
{
    // Built at the first call and constant afterwards. The page cannot be worked out from a
    // number: page 1 holds 13xx, page 3 holds 12xx and page 5 holds 22xx. Picture names repeat,
    // even within a page (PZLR for 1601 and 1606), so only the number identifies an entry.
    static const QHash<int, QList<Flow>> t = {
        {1,
         {flow(1301, "XSDHD", u"销售订单", u"销售订单"), flow(1302, "xsd", u"销售单", u"销售单"),
          flow(1303, "ck", u"仓   库", u"库存余额表"), flow(1304, "XSTHD", u"销售退货单", u"销售退货单"),
          flow(1305, "HKSKD", u"收款单", u"收款单")}},
        {2,
         {flow(1401, "TJDBD", u"同价调拨单", u"调拨单"), flow(1402, "QTCKD", u"其他出库单", u"其他出库单"),
          flow(1403, "PZSH", u"调价单", u"调价单"), flow(1404, "QTRKD", u"其他入库单", u"其他入库单"),
          flow(1405, "bsd", u"报损单", u"报损单"), flow(1406, "byd", u"报溢单", u"报溢单")}},
        {3,
         {flow(1201, "JHDHD", u"进货订单", u"进货订单"), flow(1202, "jhd", u"进货单", u"进货单"),
          flow(1203, "ck", u"仓   库", u"库存余额表"), flow(1204, "JHTHD", u"进货退货单", u"进货退货单"),
          flow(1205, "HKFKD", u"付款单", u"付款单"), flow(1206, "GJRK", u"估价入库单", u"估价入库单")}},
        {4,
         {flow(1501, "byd", u"其他收款业务", u"其他收款业务"), flow(1502, "bsd", u"其他付款业务", u"其他付款业务"),
          flow(1503, "jhthd", u"资金流向单", u"银行存取款"), flow(1504, "SCZZD", u"发票管理", u"发票管理")}},
        {5, {flow(2201, "BFZT", u"数据备份", u"备份"), flow(2202, "HFZT", u"数据恢复", u"恢复")}},
        {6,
         {flow(1601, "PZLR", u"凭证录入", u"凭证录入"), flow(1602, "PZSH", u"凭证审核", u"审核"), flow(1603, "PZJZ", u"凭证记账", u"记账"),
          flow(1604, "GJRK", u"财务结帐", u"期末结账"), flow(1605, "XSD", u"凭证查找", u"凭证查找"),
          flow(1606, "PZLR", u"汇兑损益", u"汇兑损益")}},
        {7,
         {flow(1701, "GDZCZJ", u"固定资产增加", u"固定资产增加"), flow(1702, "JTZJ", u"工作量录入", u"工作量录入"),
          flow(1703, "GDZCJZ", u"计提折旧", u"计提折旧"), flow(1704, "GDZCZJ", u"固定资产减少", u"固定资产减少")}},
        {8,
         {flow(1801, "GZSJLR", u"工资数据录入", u"工资数据"), flow(1802, "ZFGZ", u"支付工资", u"支付工资"),
          flow(1803, "FYFP", u"工资费用分配", u"工资费用分配"), flow(1804, "PZLR", u"计件工资", u"计件工资")}},
        {9,
         {flow(1901, "XJRJZ", u"现金日记账", u"现金日记账"), flow(1902, "YHRJZ", u"银行日记账", u"银行日记账"),
          flow(1903, "ZFGZ", u"余额调节表", u"余额调节表"), flow(1904, "YHDZD", u"会计对账", u"会计对账")}},
    };
    return t;
}

const QHash<int, QList<Slot>>& reportTable()
{
    // The slot number is a place on the page, not an index into the list. Numbers left out are
    // places that stay hidden: page 1 has no slot 4, so slot 5 is the fourth element. Look entries
    // up by their slot field, as slotOf() does.
    static const QHash<int, QList<Slot>> t = {
        {1,
         {slot(1, u"销售订单汇总表"), slot(2, u"销售订单明细表"), slot(3, u"销售订单查询"), slot(5, u"商品销售汇总表"),
          slot(6, u"商品销售明细", u"商品销售明细表"), slot(7, u"客户销售汇总表"), slot(8, u"客户销售明细", u"客户销售明细表"),
          slot(9, u"职员销售汇总表"), slot(10, u"职员销售明细", u"职员销售明细表"), slot(11, u"部门销售汇总表"),
          slot(12, u"部门商销售明细", u"部门销售明细表")}},
        {2,
         {slot(1, u"库存汇总表"), slot(2, u"库存明细表"), slot(4, u"库存数量汇总表"), slot(5, u"库存数量明细表"), slot(7, u"库存余额表"),
          slot(8, u"当前库存分布表", u"库存分布表"), slot(10, u"畅销商品表"), slot(11, u"滞销商品表")}},
        {3,
         {slot(1, u"进货订单汇总表"), slot(2, u"进货订单明细表"), slot(3, u"进货订单查询"), slot(5, u"商品进货汇总表"),
          slot(6, u"商品进货明细", u"商品进货明细表"), slot(7, u"供应商进货汇总表"), slot(8, u"供应商进货明细", u"供应商进货明细表"),
          slot(9, u"职员进货汇总表"), slot(10, u"职员进货明细", u"职员进货明细表"), slot(11, u"部门进货汇总表"),
          slot(12, u"部门进货明细", u"部门进货明细表")}},
        {4,
         {slot(1, u"客户往来查询", u"应收账款查询"), slot(2, u"供应商往来查询", u"应付账款查询"), slot(4, u"应收按单结算查询"),
          slot(5, u"应付按单结算查询"), slot(7, u"账龄分析"), slot(8, u"超期应收款"), slot(9, u"发票管理")}},
        {5, {slot(1, u"业务单据导出"), slot(2, u"业务单据导入"), slot(4, u"导入凭证"), slot(5, u"导出凭证"), slot(7, u"航天金穗数据导出")}},
        {6,
         {slot(1, u"序时簿"), slot(2, u"日记账"), slot(3, u"明细分类账"), slot(4, u"总分类账"), slot(5, u"多栏账"), slot(6, u"科目汇总表"),
          slot(7, u"科目余额表"), slot(8, u"部门损益表")}},
        {7, {slot(1, u"固定资产减值准备"), slot(2, u"固定资产清单")}},
        {8,
         {slot(1, u"打印工资条"), slot(2, u"工资发放表"), slot(4, u"职员工资报表"), slot(5, u"计件工资查询"), slot(6, u"工种工序统计表")}},
        {9, {slot(1, u"出纳轧账"), slot(2, u"支票管理"), slot(3, u"银行票据管理"), slot(5, u"银行对账单"), slot(6, u"银行对账")}},
    };
    return t;
}

} // namespace

const QList<GraphFace::Area>& GraphFace::areas()
{
    // Each page named here has an entry in both flowTable() and reportTable(); a new area needs
    // one in each, and the upper bound in selectArea() raised.
    static const QList<Area> a = {{QStringLiteral("XSGL"), 1}, {QStringLiteral("KCGL"), 2}, {QStringLiteral("JXCGL"), 3},
                                  {QStringLiteral("QLGL"), 4}, {QStringLiteral("XTWH"), 5}, {QStringLiteral("CWGL"), 6},
                                  {QStringLiteral("GDZC"), 7}, {QStringLiteral("GZGL"), 8}, {QStringLiteral("CNGL"), 9}};
    return a;
}

const QList<GraphFace::Flow>& GraphFace::flows(int page)
{
    // A static empty list, since a reference is returned and a local one would be gone after the
    // return.
    static const QList<Flow> none;
    const auto& t = flowTable();
    auto it = t.constFind(page);
    return it == t.constEnd() ? none : it.value();
}

const QList<GraphFace::ReportSlot>& GraphFace::reports(int page)
{
    static const QList<ReportSlot> none;
    const auto& t = reportTable();
    auto it = t.constFind(page);
    return it == t.constEnd() ? none : it.value();
}

const QList<GraphFace::Flow>& GraphFace::baseLinks()
{
    // These have no picture name. Some captions contain spaces, and captionOf() returns them
    // unchanged. 2203 continues the numbers 2201 and 2202 of page 5 without clashing with them.
    static const QList<Flow> links = {flow(2000, "", u"商品信息", u"商    品"), flow(2001, "", u"客户资料", u"客    户"),
                                      flow(2002, "", u"供应商资料", u"供 应 商"), flow(2203, "", u"操作员授权", u"操作员授权")};
    return links;
}

void GraphFace::selectArea(int page)
{
    // A page outside 1 to 9 changes nothing, not even the chosen flag, so m_page always has an
    // entry in both tables.
    if (page < 1 || page > 9)
        return;
    m_page = page;
    // Set even when the page shown is clicked again: choosing area 3 at the start leaves the page
    // alone but changes the label of slot 12.
    m_areaChosen = true;
}

QString GraphFace::areaPicture(const Area& area) const
{
    // With page 1 selected, its area gives XSGL_HOT_BLUE and the other areas their plain names.
    return area.page == m_page ? area.picture + QStringLiteral("_HOT_BLUE") : area.picture;
}

// The pointer leads into the static table, so it stays valid after the page changes, though it
// then describes a slot of the former page. Null means the current page leaves that slot empty.
const GraphFace::ReportSlot* GraphFace::slotOf(int slot) const
{
    for (const ReportSlot& r : reports(m_page))
        if (r.slot == slot)
            return &r;
    return nullptr;
}

QString GraphFace::slotLabel(int slot) const
{
    // Before a choice the page is still kFirstPage, so this replaces the 部门进货明细 of page 3. Only
    // the label differs; captionOf() gives the table's caption in both cases.
    if (!m_areaChosen && slot == 12)
        return QStringLiteral("部门商进货明细");
    const ReportSlot* r = slotOf(slot);
    return r ? r->label : QString();
}

bool GraphFace::slotVisible(int slot) const
{
    return slotOf(slot) != nullptr;
}

QString GraphFace::captionOf(int number) const
{
    // Base links are searched first and answer on any page. Flow numbers answer only on their own
    // page: 1301 gives 销售订单 on page 1 and an empty text on page 3.
    if (number > 1000) {
        for (const Flow& f : baseLinks())
            if (f.number == number)
                return f.caption;
        for (const Flow& f : flows(m_page))
            if (f.number == number)
                return f.caption;
        return {};
    }
    // Numbers 100 to 111 become slots 1 to 12. On page 3, 104 is slot 5 and gives 商品进货汇总表, while
    // 103 is slot 4, which that page lacks, and gives an empty text.
    if (number >= kFirstReportNumber && number < kFirstReportNumber + 12) {
        const ReportSlot* r = slotOf(number - kFirstReportNumber + 1);
        return r ? r->caption : QString();
    }
    return {};
}

} // namespace ledra::desktop
