/*
 * Derives a whole column layout from the position of the result's fields. Four fixed fields are
 * followed by quantity and amount pairs, and a field's index picks its caption, its header group
 * and its mask. The loop collects the pair captions as it goes, and the sum formulas are made from
 * them afterwards.
 */
#include "modules/inventory/StockDistribution.h"

namespace ledra::inventory {

namespace {

constexpr int kFixedFields = 4;
// 4 fixed fields and 21 pairs, the length of the caption list; cutting the fields to it keeps
// captions.at(i) within range.
constexpr int kMostFields = 46;
constexpr int kUnitCostKind = 361;
// The part list masks these too: the amount, 金额11 and the unit price.
constexpr int kAmountKind = 385, kAmount11Kind = 428;

} // namespace

const QStringList& distributionCaptions()
{
    static const QStringList captions = [] {
        QStringList c{QStringLiteral("儿子数"), QStringLiteral("ID号"), QStringLiteral("商品编号"), QStringLiteral("商品全名")};
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("数量%1").arg(i) << QStringLiteral("金额%1").arg(i);
        for (const char* kind : {"销售", "进货", "报损", "报溢", "入库", "出库", "获赠", "赠送", "发货", "委托", "受托"})
            c << QString::fromUtf8(kind) + QStringLiteral("数量") << QString::fromUtf8(kind) + QStringLiteral("金额");
        return c;
    }();
    return captions;
}

int distributionAmountKind(int pair)
{
    // Pair 0 gives 418 and pair 9 gives 427. Later pairs go through the table, and a pair past its
    // end gives 0.
    if (pair < 10)
        return 418 + pair; // 金额1..金额10
    static const int later[] = {401, 402, 405, 406, 407, 408, 409, 410, 411, 412, 413};
    return pair - 10 < int(std::size(later)) ? later[pair - 10] : 0;
}

forms::QueryColumns distributionColumns(const QStringList& fields, const QStringList& warehouseNames, bool sameCostMode,
                                        const DistributionTexts& texts)
{
    const QStringList& captions = distributionCaptions();
    const QStringList used = fields.mid(0, kMostFields);
    forms::QueryColumns out;
    out.bindings = forms::positionalBindings(used, captions);
    // The empty first heading makes group 1 the first warehouse.
    out.headings << QString() << warehouseNames << texts.total;
    QStringList quantities, amounts;
    int group = 1;
    for (int i = 0; i < used.size(); ++i) {
        const QString& caption = captions.at(i);
        // The first field shows as the row number, and the id at index 1 is bound but not shown.
        if (i == 0)
            out.shown << QStringLiteral("行号;FIX");
        else if (i == 2 || i == 3)
            out.shown << caption;
        if (i < kFixedFields)
            continue;
        if (!caption.contains(u'金')) {
            out.shown << caption + u';' + texts.quantity + u'#' + QString::number(group);
            quantities << caption;
            continue;
        }
        if (i == used.size() - 1 && !sameCostMode) {
            out.shown << QStringLiteral("单价;单位成本#") + QString::number(group);
            out.costKinds << kUnitCostKind;
        }
        out.shown << caption + u';' + texts.amount + u'#' + QString::number(group);
        amounts << caption;
        // Both fields of a pair give the same number: index 7 gives (7 - 4) / 2 = 1, the second
        // pair.
        out.costKinds << distributionAmountKind((i - kFixedFields) / 2);
        ++group;
    }
    // The last pair is the total: the sum of the pairs before it.
    if (quantities.size() >= 2 && amounts.size() >= 2) {
        // The total leaves the lists before they are joined, or it would be part of its own sum.
        // With three pairs, 数量3 becomes 数量1+数量2. A lone pair has nothing to sum and stays as read.
        const QString q = quantities.takeLast(), a = amounts.takeLast();
        out.computed << q + u';' + quantities.join(u'+') << a + u';' + amounts.join(u'+');
        if (!sameCostMode)
            out.computed << QStringLiteral("单价;") + a + u'/' + q;
    }
    out.costKinds << kAmountKind << kAmount11Kind;
    return out;
}

} // namespace ledra::inventory
