/*
 * Holds the fixed table of grid column kinds and answers questions about a kind by its number.
 * Look-ups by number search the sorted table, and look-ups by caption use a hash built from the
 * same table. Value type, alignment and summing do not read the table but test number ranges, so
 * they also answer for numbers the table lacks. A new kind therefore needs a table entry and a
 * check of which ranges its number falls into.
 */
#include "common/grid/ColumnKindCatalogue.h"

#include "common/routines/TrimText.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <algorithm>
#include <iterator>

namespace ledra::grid {
namespace {

// Each entry is the kind number, its caption and its default width. The entries must stay in
// ascending order of number because findColumnKind does a binary search; gaps, such as the one
// from 14 to 26, are fine. The captions are literals, so views of them stay valid for the whole
// run.
constexpr ColumnKind kCatalogue[] = {
    {1, u"商品编号", 50},      {2, u"商品全名", 120},     {3, u"规格", 30},          {4, u"型号", 30},          {5, u"产地", 30},
    {6, u"单位", 30},          {7, u"辅助单位", 30},      {8, u"有效期", 20},        {9, u"条码", 50},          {10, u"批号", 40},
    {11, u"单位关系", 30},     {12, u"成本模式", 40},     {13, u"商品ID", 0},        {14, u"序列号", 0},        {26, u"单位编号", 50},
    {27, u"单位全名", 120},    {28, u"客户编号", 0},      {29, u"客户全名", 0},      {30, u"供应商编号", 0},    {31, u"供应商全名", 0},
    {32, u"单位地址", 100},    {33, u"开户银行", 50},     {34, u"税号", 50},         {35, u"帐号", 50},         {36, u"电话", 50},
    {37, u"邮政编码", 50},     {38, u"单位传真", 50},     {39, u"法人代表", 50},     {40, u"单位ID", 0},        {46, u"仓库编号", 50},
    {47, u"仓库全名", 90},     {48, u"仓库ID", 0},        {49, u"职员全名", 90},     {50, u"职员编号", 50},     {51, u"职员部门", 50},
    {52, u"生日", 50},         {53, u"职员ID", 0},        {54, u"科目编号", 50},     {55, u"科目全名", 110},    {56, u"科目ID", 0},
    {57, u"部门编号", 50},     {58, u"部门全名", 90},     {59, u"部门ID", 0},        {60, u"地区编号", 0},      {61, u"地区全名", 0},
    {62, u"地区ID", 0},        {76, u"拼音码", 50},       {77, u"儿子数", 50},       {78, u"ID号", 50},         {79, u"基本REC", 50},
    {80, u"备注", 150},        {81, u"生产日期", 70},     {82, u"到期日期", 70},     {83, u"日期", 70},         {84, u"制单日期", 70},
    {91, u"摘要", 100},        {92, u"制单人", 50},       {93, u"经手人", 50},       {94, u"审核人", 50},       {95, u"记帐人", 50},
    {96, u"红冲", 50},         {97, u"单内编", 50},       {98, u"单据类型", 50},     {99, u"单据编号", 70},     {100, u"单据备注", 0},
    {156, u"销售比重", 50},    {157, u"利润比重", 50},    {158, u"是否", 0},         {159, u"是否1", 0},        {160, u"是否2", 0},
    {161, u"是否3", 0},        {162, u"是否4", 0},        {163, u"是否小计", 0},     {164, u"红冲旧行", 0},     {171, u"字符串", 0},
    {172, u"字符串1", 0},      {173, u"字符串2", 0},      {174, u"字符串3", 0},      {175, u"字符串4", 0},      {176, u"字符串5", 0},
    {177, u"字符串6", 0},      {178, u"字符串7", 0},      {179, u"字符串8", 0},      {180, u"字符串9", 0},      {181, u"字符串10", 0},
    {182, u"字符串11", 0},     {183, u"行号", 40},        {186, u"字符串12", 0},     {187, u"折扣", 65},        {188, u"税率", 0},
    {190, u"状态", 0},         {191, u"单据状态", 0},     {192, u"业务状态", 0},     {193, u"物料类型", 0},     {194, u"状态1", 0},
    {195, u"状态2", 0},        {196, u"状态3", 0},        {221, u"会计期间", 0},     {222, u"成本对象编号", 0}, {223, u"成本对象名称", 0},
    {224, u"成本对象类别", 0}, {225, u"成本对象状态", 0}, {226, u"实际工时", 0},     {227, u"生产类型", 0},     {228, u"成本项目编号", 0},
    {229, u"成本项目名称", 0}, {230, u"劳务编号", 0},     {231, u"劳务名称", 0},     {232, u"BOM编码", 0},      {233, u"BOM名称", 0},
    {234, u"BOM组别", 0},      {235, u"BOM单编号", 0},    {236, u"BOM版本", 0},      {237, u"BOM状态", 0},      {238, u"BOM图号", 0},
    {239, u"BOM单名称", 0},    {311, u"数量", 50},        {312, u"销售数量", 50},    {313, u"进货数量", 50},    {314, u"销售退货数量", 0},
    {315, u"进货退货数量", 0}, {316, u"报损数量", 0},     {317, u"报溢数量", 0},     {318, u"入库数量", 0},     {319, u"出库数量", 0},
    {320, u"获赠数量", 0},     {321, u"赠送数量", 0},     {322, u"发货数量", 0},     {323, u"委托数量", 0},     {324, u"受托数量", 0},
    {325, u"同价调拨数量", 0}, {326, u"变价调拨数量", 0}, {327, u"调价数量", 0},     {328, u"生产数量", 0},     {329, u"到货数量", 50},
    {330, u"辅助数量", 50},    {331, u"数量1", 50},       {332, u"数量2", 50},       {333, u"数量3", 50},       {334, u"数量4", 50},
    {335, u"数量5", 0},        {336, u"数量6", 0},        {337, u"数量7", 0},        {338, u"数量8", 0},        {339, u"数量9", 0},
    {340, u"数量10", 0},       {341, u"发货退货数量", 0}, {342, u"委托退货数量", 0}, {343, u"受托退货数量", 0}, {361, u"单价", 50},
    {362, u"含税单价", 50},    {363, u"折后单价", 0},     {364, u"成本单价", 50},    {365, u"销售单价", 50},    {366, u"进货单价", 50},
    {367, u"价差", 50},        {368, u"预设售价1", 50},   {369, u"预设售价2", 50},   {370, u"预设售价3", 50},   {371, u"预设售价4", 50},
    {372, u"预设售价5", 50},   {373, u"零售价", 50},      {374, u"最近进价", 50},    {385, u"金额", 65},        {386, u"税额", 65},
    {387, u"价税合计", 65},    {389, u"应收金额", 65},    {390, u"应付金额", 65},    {391, u"成本金额", 65},    {393, u"利润额", 65},
    {394, u"应收超额", 65},    {395, u"应付超额", 65},    {396, u"折后金额", 0},     {401, u"销售金额", 65},    {402, u"进货金额", 0},
    {403, u"销售退货金额", 0}, {404, u"进货退货金额", 0}, {405, u"报损金额", 0},     {406, u"报溢金额", 0},     {407, u"入库金额", 0},
    {408, u"出库金额", 0},     {409, u"获赠金额", 0},     {410, u"赠送金额", 0},     {411, u"发货金额", 0},     {412, u"委托金额", 0},
    {413, u"受托金额", 0},     {414, u"同价调拨金额", 0}, {415, u"变价调拨金额", 0}, {416, u"调价金额", 0},     {417, u"生产金额", 0},
    {418, u"金额1", 65},       {419, u"金额2", 65},       {420, u"金额3", 65},       {421, u"金额4", 65},       {422, u"金额5", 0},
    {423, u"金额6", 0},        {424, u"金额7", 0},        {425, u"金额8", 0},        {426, u"金额9", 0},        {427, u"金额10", 0},
    {428, u"发货退货金额", 0}, {429, u"委托退货金额", 0}, {430, u"受托退货金额", 0}, {441, u"整数1", 0},        {442, u"整数2", 0},
};

// Adding or removing an entry stops the build until this count is changed too.
static_assert(std::size(kCatalogue) == 205);

// Both ends belong to the range.
bool inRange(int kind, int first, int last)
{
    return kind >= first && kind <= last;
}

// Caption -> kind over the whole catalogue, built once.
const QHash<QStringView, int>& kindsByCaption()
{
    // The map is filled on the first call, and C++ guarantees that this happens once even with
    // several threads. Its keys are views of the table's literals, so no text is copied. Should
    // two entries share a caption, the later one would replace the earlier.
    static const QHash<QStringView, int> map = [] {
        QHash<QStringView, int> m;
        m.reserve(std::size(kCatalogue));
        for (const ColumnKind& entry : kCatalogue)
            m.insert(entry.caption, entry.kind);
        return m;
    }();
    return map;
}

} // namespace

std::span<const ColumnKind> columnKindCatalogue()
{
    // The span refers to the static table itself, so callers may keep it, and the entries found
    // through it, without copying.
    return kCatalogue;
}

const ColumnKind* findColumnKind(int kind)
{
    const auto it = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), kind,
                                     [](const ColumnKind& e, int k) { return e.kind < k; });
    // lower_bound gives the first entry whose number is not smaller, which need not be a match:
    // kind 20 lands on entry 26, and a kind above 442 lands on the end. Both give a null pointer.
    return it != std::end(kCatalogue) && it->kind == kind ? it : nullptr;
}

int defaultKindWidth(int kind)
{
    const ColumnKind* entry = findColumnKind(kind);
    // An unknown kind gives 0, but so do many known ones such as 13, so the width cannot tell
    // whether a kind exists.
    return entry ? entry->width : 0;
}

int KindOfCaption(QStringView text, CatalogueGrid grid)
{
    QStringView caption = trimRightText(text);
    // Only the part in front of the first semicolon is looked up: "数量;x" is searched as "数量" and
    // gives 311. The match is exact, so "bom编码" does not find "BOM编码".
    const qsizetype semicolon = caption.indexOf(u';');
    if (semicolon >= 0)
        caption = caption.left(semicolon);
    const auto it = kindsByCaption().constFind(caption);
    if (it == kindsByCaption().constEnd())
        return kUnknownCaptionKind;
    // The exclusion comes after the look-up, so one shared map serves whichever grid is asked for.
    if (grid == CatalogueGrid::Bill && (*it == kSubtotalFlagKind || *it == kRedOldRowKind))
        return kUnknownCaptionKind;
    return *it;
}

// The ranges reach past the table's present entries, for example 311 to 350 where the quantities
// end at 343, so kinds added inside them get their type without a change here.
TKindValueType KindValueType(int kind)
{
    // The unit relation (11) and the discount (187) lie outside the quantity range and are named
    // one by one.
    if (kind == 11 || kind == 187 || inRange(kind, 311, 350))
        return TKindValueType::kvtQuantity;
    if (inRange(kind, 361, 380))
        return TKindValueType::kvtPrice;
    if (inRange(kind, 385, 440))
        return TKindValueType::kvtAmount;
    if (kind == 156 || kind == 157)
        return TKindValueType::kvtRatio;
    // The range ends at 162, so 163 and 164 fall through to text.
    if (inRange(kind, 158, 162))
        return TKindValueType::kvtBoolean;
    if (kind == 441 || kind == 442)
        return TKindValueType::kvtInteger;
    if (inRange(kind, 81, 84))
        return TKindValueType::kvtDate;
    // Text is also the answer for numbers that the table does not hold.
    return TKindValueType::kvtText;
}

// Alignment is decided by its own tests and does not follow KindValueType. Quantities (311 to 350)
// and the integers 441 and 442 stay on the left, while ratios, prices and amounts go to the right.
// The ranges for prices, amounts and dates are written out in both functions, so moving one means
// changing both.
TMyAlign KindAlignment(int kind)
{
    if (kind == 156 || kind == 157 || inRange(kind, 361, 380) || inRange(kind, 385, 440))
        return TMyAlign::alRight;
    if (inRange(kind, 81, 84))
        return TMyAlign::alCenter;
    return TMyAlign::alLeft;
}

// Modes 0 and 1 decide by the kind and ignore the column's flag; mode 2 does the reverse. In mode
// 0 kind 311 and kind 385 are summed, in mode 1 only 385. Prices are summed in neither, and kinds
// 11 and 187 stay out of mode 0 although KindValueType calls them quantities.
bool IsSummedKind(int kind, int totalMode, bool columnHasTotalCol)
{
    switch (totalMode) {
    case 0:
        return inRange(kind, 311, 350) || inRange(kind, 385, 440);
    case 1:
        return inRange(kind, 385, 440);
    case 2:
        return columnHasTotalCol;
    // A mode outside 0 to 2 sums nothing.
    default:
        return false;
    }
}

bool IsNoForTextKind(int kind)
{
    // The range takes in every kind from 190 to 196, so it covers "物料类型" (193) along with the
    // status columns around it.
    return kind == kBillTypeKind || inRange(kind, 190, 196);
}

bool IsTreeNameKind(int kind)
{
    // These are the full names of goods (2), units (27), staff (49) and accounts (55). Other
    // full-name kinds, such as warehouses (47) and departments (58), give false.
    return kind == 2 || kind == 27 || kind == 49 || kind == 55;
}

} // namespace ledra::grid
