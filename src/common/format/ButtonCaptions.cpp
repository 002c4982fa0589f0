/*
 * Answers lookups between a button kind, its caption and its integer tag from two constant tables
 * built at compile time. The kind is the index into both tables, and validKind guards that index
 * on the way in, so ButtonCaption and ButtonTableInt accept any int. ButtonKindOfTag goes the
 * other way by searching the tag table. Nothing here is changed after compilation, so calls need
 * no order and no lock.
 */
#include "common/format/ButtonCaptions.h"

#include <array>

namespace ledra {

namespace {

// Entry n is the caption of button kind n. The blanks inside "商    品" and
// "操 作 员" belong to the captions (they line up with four-character ones).
constexpr const char16_t* kCaptions[kButtonKindCount] = {
    u"",           // 0
    u"确定",       // 1
    u"打印",       // 2
    u"新增",       // 3
    u"修改",       // 4
    u"删除",       // 5
    u"停用",       // 6
    u"分类",       // 7
    u"查找",       // 8
    u"上移",       // 9
    u"下移",       // 10
    u"保存单据",   // 11
    u"打印预览",   // 12
    u"打印设置",   // 13
    u"帮助",       // 14
    u"退出",       // 15
    u"取消",       // 16
    u"是",         // 17
    u"否",         // 18
    u"全部",       // 19
    u"中断",       // 20
    u"忽略",       // 21
    u"重试",       // 22
    u"复制",       // 23
    u"粘贴",       // 24
    u"剪切",       // 25
    u"明细账",     // 26
    u"总账",       // 27
    u"凭证",       // 28
    u"查看",       // 29
    u"调阅凭证",   // 30
    u"选中",       // 31
    u"列配置",     // 32
    u"关闭",       // 33
    u"查询条件",   // 34
    u"库存列表",   // 35
    u"商品分布",   // 36
    u"批次详情",   // 37
    u"价格方式",   // 38
    u"查询方式",   // 39
    u"日期选择",   // 40
    u"交货日期",   // 41
    u"强制完成",   // 42
    u"刷新",       // 43
    u"列表",       // 44
    u"筛选",       // 45
    u"定位",       // 46
    u"商    品",   // 47
    u"部    门",   // 48
    u"往来单位",   // 49
    u"仓    库",   // 50
    u"职    员",   // 51
    u"地    区",   // 52
    u"网    点",   // 53
    u"辅助类别",   // 54
    u"操 作 员",   // 55
    u"会计科目",   // 56
    u"往来对账",   // 57
    u"每月比较",   // 58
    u"价格分析",   // 59
    u"比    较",   // 60
    u"生成草稿",   // 61
    u"自定义1",    // 62
    u"自定义2",    // 63
    u"自定义3",    // 64
    u"自定义4",    // 65
    u"自定义5",    // 66
    u"自定义6",    // 67
    u"自定义7",    // 68
    u"自定义8",    // 69
    u"自定义9",    // 70
    u"自定义10",   // 71
    u"自定义11",   // 72
    u"自定义12",   // 73
    u"自定义13",   // 74
    u"自定义14",   // 75
    u"自定义15",   // 76
    u"自定义16",   // 77
    u"自定义17",   // 78
    u"自定义18",   // 79
    u"自定义19",   // 80
    u"自定义20",   // 81
    u"自定义21",   // 82
    u"自定义22",   // 83
    u"自定义23",   // 84
    u"自定义24",   // 85
    u"自定义25",   // 86
    u"自定义26",   // 87
    u"自定义27",   // 88
    u"自定义28",   // 89
    u"自定义29",   // 90
    u"自定义30",   // 91
    u"红冲",       // 92
    u"分组",       // 93
    u"另存为",     // 94
    u"导出",       // 95
    u"审核",       // 96
    u"转单",       // 97
    u"调单",       // 98
    u"首张",       // 99
    u"上张",       // 100
    u"下张",       // 101
    u"末张",       // 102
    u"序列号",     // 103
    u"单据查询",   // 104
    u"单据统计",   // 105
    u"查询中心",   // 106
    u"决策中心",   // 107
    u"科目详情",   // 108
    u"调阅单据",   // 109
    u"计算器",     // 110
    u"日历",       // 111
    u"存为草稿",   // 112
    u"商品明细",   // 113
    u"客户明细",   // 114
    u"反审核",     // 115
    u"记账",       // 116
    u"反记账",     // 117
    u"单据配置",   // 118
    u"提交草稿",   // 119
    u"付款过程",   // 120
    u"收款过程",   // 121
    u"过账",       // 122
    u"批量过账",   // 123
    u"调账",       // 124
    u"票据管理",   // 125
    u"修改金额",   // 126
    u"报警设置",   // 127
    u"取消报警",   // 128
    u"删除一行",   // 129
    u"结案",       // 130
    u"反结案",     // 131
    u"下达",       // 132
    u"反下达",     // 133
    u"任务单分解", // 134
    u"批号",       // 135
    u"导出报表",   // 136
    u"上一级",     // 137
};

// Fills the table by a loop so that it grows with kButtonKindCount. The captions do not: a larger
// count without new texts still compiles and leaves null pointers at the end of kCaptions, so both
// must be changed together.
constexpr std::array<qint32, kButtonKindCount> makeTags()
{
    std::array<qint32, kButtonKindCount> tags{};
    for (int n = 0; n < kButtonKindCount; ++n)
        tags[n] = n;
    return tags;
}

// Tag n equals kind n at present. Callers go through the two tag functions, so a tag could be made
// to differ from its kind by changing makeTags alone.
constexpr std::array<qint32, kButtonKindCount> kTags = makeTags();

// Must be asked before either table is indexed. With 138 kinds, 137 passes while -1 and 138 are
// refused.
bool validKind(int kind)
{
    return kind >= 0 && kind < kButtonKindCount;
}

} // namespace

// A new QString is built from the table's UTF-16 text on every call. Kind 0 and an invalid kind
// both come out empty, so an empty result does not tell them apart.
QString ButtonCaption(int kind)
{
    return validKind(kind) ? QString::fromUtf16(kCaptions[kind]) : QString();
}

qint32 ButtonTableInt(int kind)
{
    return validKind(kind) ? kTags[kind] : 0;
}

int ButtonKindOfTag(qint32 tag)
{
    // The search runs upward, so if two kinds ever shared a tag the lower one would win.
    for (int n = 0; n < kButtonKindCount; ++n) {
        if (kTags[n] == tag)
            return n;
    }
    // This is also the answer for tag 0, which matches at n = 0; a caller cannot tell "no button"
    // from "unknown tag" by the result.
    return 0;
}

} // namespace ledra
