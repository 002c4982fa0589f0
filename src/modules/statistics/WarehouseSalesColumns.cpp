/*
 * Turns a positional query result into grid columns by pairing its fields with a fixed caption
 * list, then building the display, heading and formula texts from those captions. From the fifth
 * field on, a caption is the name a formula uses for its column, while the meaning of a pair comes
 * from its place counted from the end.
 */
#include "modules/statistics/WarehouseSalesColumns.h"

namespace ledra::statistics {

namespace {

constexpr int kFixedFields = 4;
constexpr int kMostFields = 48; // the positions that take a column

} // namespace

const QStringList& warehouseSalesCaptions()
{
    static const QStringList captions = [] {
        QStringList c{QStringLiteral("ID号"), QStringLiteral("儿子数"), QStringLiteral("商品编号"), QStringLiteral("商品全名")};
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("数量%1").arg(i) << QStringLiteral("金额%1").arg(i);
        for (const char* kind : {"销售", "进货", "报损", "报溢", "入库", "出库", "获赠", "赠送", "发货", "委托"})
            c << QString::fromUtf8(kind) + QStringLiteral("数量") << QString::fromUtf8(kind) + QStringLiteral("金额");
        c << QStringLiteral("受托数量") << QStringLiteral("受托金额") << QStringLiteral("数量") << QStringLiteral("金额")
          << QStringLiteral("发货退货数量") << QStringLiteral("发货退货金额");
        return c;
    }();
    return captions;
}

forms::QueryColumns warehouseSalesColumns(const QStringList& fields, const QStringList& warehouseNames, const QString& quantityText,
                                          const QString& amountText)
{
    const QStringList& captions = warehouseSalesCaptions();
    // Cutting the fields at 48 also keeps captions.at(i) below within the list.
    const QStringList used = fields.mid(0, kMostFields);
    forms::QueryColumns out;
    out.bindings = forms::positionalBindings(used, captions);
    QStringList names;
    for (const QString& n : warehouseNames)
        if (!names.contains(n))
            names << n;
    out.headings << QString() << names << QStringLiteral("代销") << QStringLiteral("当前仓库合计") << QStringLiteral("全部仓库总计");
    const int last = int(used.size());
    QStringList quantities, amounts;
    // Heading 0 is the empty one, so pairs start at 1. Two warehouses give 14 fields: their pairs
    // at 4 and 6, consignment at 8, the group's total at 10 and every store's total at 12, under
    // headings 1 to 5.
    int group = 1;
    for (int i = 0; i < last; ++i) {
        const QString& caption = captions.at(i);
        if (i == 0)
            out.shown << QStringLiteral("行号;FIX");
        else if (i == 2 || i == 3)
            out.shown << caption;
        if (i < kFixedFields)
            continue;
        const bool amount = caption.contains(u'金');
        out.shown << caption + u';' + (amount ? amountText : quantityText) + u'#' + QString::number(group);
        // The pairs before the group's total (the last two pairs) add up to it.
        if (i < last - 4)
            (amount ? amounts : quantities) << caption;
        // An amount closes its pair, so the next field belongs to the next heading; the last pair
        // has none after it.
        if (amount && i < last - 2)
            ++group;
    }
    // Both total pairs must be present. The 14 fields above give "数量4;数量1+数量2+数量3"; with 8 fields
    // there is nothing to add and the formula is "0".
    if (last >= kFixedFields + 4) {
        const QString q = captions.at(last - 4), a = captions.at(last - 3);
        out.computed << q + u';' + (quantities.isEmpty() ? QStringLiteral("0") : quantities.join(u'+'))
                     << a + u';' + (amounts.isEmpty() ? QStringLiteral("0") : amounts.join(u'+'));
    }
    return out;
}

} // namespace ledra::statistics
