// The menu items of the stock tracking windows reach registered entry
// routines (no "not part of this build" for them any more).
#include "session/dispatch/CaptionTable.h"
#include "session/dispatch/EntryRegistry.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

TEST(StockTrackingEntries, TheMenuItemsOfTheWindowsReachTheirRoutines)
{
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    for (const char16_t* caption :
         {u"库存盘点",       u"账面库存序列号跟踪", u"账面库存序列号服务", u"序列号、批号调整", u"订单库存状况",   u"进货订单查询",
          u"销售订单查询",   u"进货订单汇总表",     u"销售订单汇总表",     u"进货订单明细表",   u"销售订单明细表", u"生产模板",
          u"商品销售汇总表", u"客户销售汇总表",     u"职员销售汇总表",     u"仓库销售汇总表",   u"部门销售汇总表", u"品牌销售汇总表",
          u"销售排行榜",     u"商品进货汇总表",     u"供应商进货汇总表",   u"仓库库存变动表",   u"模板订单统计"}) {
        const client::CaptionEntry* entry = client::findCaption(caption);
        ASSERT_NE(entry, nullptr) << QString::fromUtf16(caption).toStdString();
        EXPECT_TRUE(registry.has(entry->routine)) << entry->routine.toStdString();
    }
    for (const char16_t* routine : {u"OpenCheckGoodsQtyDetail", u"ShowJobNumberDetail", u"ShowGoodStockPh"})
        EXPECT_TRUE(registry.has(routine)) << QString::fromUtf16(routine).toStdString();
}

} // namespace
