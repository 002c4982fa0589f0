#include "common/assets/AssetValueRules.h"

#include "common/assets/Depreciation.h"
#include "common/numeric/Decimal.h"

namespace ledra::assets {
namespace {

constexpr qint64 kUnit = 10000; // one yuan, one percent in money units

} // namespace

QString lifeMonthsRefusal(const QString& method, qint64 life)
{
    if (method != kDoubleDeclining && method != kSumOfYears)
        return {};
    if (life < 24)
        return QStringLiteral("在双倍余额递减法,年数总和法中你输入的使用月份应大于等于24！");
    if (life % 12 != 0)
        return QStringLiteral("在双倍余额递减法、年数总和法中你输入的使用月份应能被12整除！");
    return {};
}

QString salvageRateRefusal(qint64 salvageRate)
{
    return salvageRate > 100 * kUnit ? QStringLiteral("预计净残值率不能大于100！") : QString();
}

QString assetValuesRefusal(const AssetValues& v)
{
    // Rounded to cents as the card reads the value before it checks it.
    if (Decimal(v.initialValue, Decimal::kMoneyScale).unitsAt(2) <= 0)
        return QStringLiteral("不能没有入账原值或入账原值无效！");
    if (v.life <= 0)
        return QStringLiteral("不能没有预计使用月份或工作总量！");
    if (QString life = lifeMonthsRefusal(v.method, v.life); !life.isEmpty())
        return life;
    if (QString rate = salvageRateRefusal(v.salvageRate); !rate.isEmpty())
        return rate;
    const qint64 depreciable = v.initialValue - v.accumulated - v.impairment - v.salvageValue;
    if (depreciable < 0)
        return QStringLiteral("固定资产净值减预计净残值必须大于0");
    // A card used up its whole life has nothing left to depreciate (within
    // the 0.004 the card allows).
    if (!v.method.isEmpty() && (v.life < v.used || (v.life == v.used && depreciable > 40)))
        return v.method == kWorkload ? QStringLiteral("能使用的工作量必须大于0。") : QStringLiteral("能使用的月分必须大于0。");
    return {};
}

} // namespace ledra::assets
