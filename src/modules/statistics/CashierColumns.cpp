/*
 * Turns the field names of a result into grid columns by matching them, position by position, with
 * a fixed caption list. The bindings, the shown columns and the sum formula use the same captions
 * as keys, so the order of the list must follow the order of the result's fields.
 */
#include "modules/statistics/CashierColumns.h"

namespace ledra::statistics {

namespace {

const QStringList& cashierCaptions()
{
    static const QStringList captions = [] {
        QStringList c{QStringLiteral("ID号"), QStringLiteral("职员编号"), QStringLiteral("职员全名")};
        for (int i = 1; i <= 10; ++i)
            c.append(QStringLiteral("金额%1").arg(i));
        c += {QStringLiteral("销售金额"), QStringLiteral("进货金额"), QStringLiteral("报损金额"), QStringLiteral("报溢金额"),
              QStringLiteral("入库金额"), QStringLiteral("出库金额"), QStringLiteral("获赠金额"), QStringLiteral("赠送金额"),
              QStringLiteral("发货金额"), QStringLiteral("委托金额"), QStringLiteral("受托金额")};
        return c;
    }();
    return captions;
}

} // namespace

forms::QueryColumns cashierColumns(const QStringList& fieldNames)
{
    forms::QueryColumns c;
    const QStringList& captions = cashierCaptions();
    c.bindings = forms::positionalBindings(fieldNames, captions);
    const qsizetype n = std::min(fieldNames.size(), captions.size());
    for (qsizetype i = 0; i < n; ++i)
        c.shown.append(i == 0 ? QStringLiteral("行号;FIX") : i < 3 ? captions.at(i) : captions.at(i) + u';' + fieldNames.at(i));
    // The last column the sum of the amount columns before it: a formula
    // naming its own column would add itself again at every recalculation.
    if (n > 4) {
        // With 24 fields the last column, at index 23, sums indexes 3 to 22; with 5 fields, index
        // 4 takes index 3 alone. Four fields or fewer get no formula.
        QStringList terms;
        for (qsizetype i = 3; i < n - 1; ++i)
            terms.append(captions.at(i));
        c.computed.append(captions.at(n - 1) + u';' + terms.join(u'+'));
    }
    return c;
}

} // namespace ledra::statistics
