/*
 * Computes the texts of an opening batch, amount from price and price from amount, and words the
 * refusals and the delete question.
 */
#include "modules/inventory/BatchOpening.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"

namespace ledra::inventory {

QString batchAmountText(const QString& quantity, const QString& price)
{
    return QString::number(StrToFloat4(price) * StrToFloat4(quantity), 'f', 2);
}

QString batchPriceText(const QString& amount, const QString& quantity)
{
    const double qty = StrToFloat4(quantity);
    if (qty == 0)
        return {};
    // An amount of 10 for a quantity of 3 gives 3.3333.
    return RoundTo4Str(StrToFloat4(amount) / qty);
}

QString batchInputRefusal(const QString& quantity, const QString& price)
{
    // The quantity is checked first, so its message wins when both are bad. 0.0004 counts as 0 at
    // three decimals.
    if (StrToFloat3(quantity) <= 0)
        return QStringLiteral("商品数量不能小于或等于零");
    if (StrToFloat4(price) <= 0)
        return QStringLiteral("单价不能小于或等于零");
    return {};
}

QString batchDeleteQuestion(int row)
{
    return QStringLiteral("是确定要删除第\"%1\"行吗,删除后将不能恢复？").arg(row);
}

} // namespace ledra::inventory
