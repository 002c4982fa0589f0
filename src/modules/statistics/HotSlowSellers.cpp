/*
 * Holds the rules of the hot and slow seller reports apart from any window or query: how a rule is
 * stored and read, which columns it shows, which goods it keeps and how a dialog choice changes
 * it. The base letter ties these together, with C and Z marking the quantity rules.
 */
#include "modules/statistics/HotSlowSellers.h"

#include "common/routines/NumberParsers.h"

#include <algorithm>

namespace ledra::statistics {

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

constexpr QChar kBases[] = {u'B', u'N', u'E', u'O'};

} // namespace

QString ruleBaseValueName(QChar mode)
{
    return mode == u'P' ? QStringLiteral("FULLSALENAME") : QStringLiteral("UNSALENAME");
}

QString rulePercentValueName(QChar mode)
{
    return mode == u'P' ? QStringLiteral("FULLSALEPERCENT") : QStringLiteral("UNSALEPERCENT");
}

QChar storedBase(const QString& name)
{
    const QString t = name.trimmed();
    return t.isEmpty() ? QChar(u'E') : t.at(0).toUpper();
}

bool byQuantity(QChar base)
{
    return base == u'C' || base == u'Z';
}

forms::QueryColumns hotSlowColumns(QChar base)
{
    forms::QueryColumns c;
    c.bindings = {s(u"商品编号;ACode"), s(u"商品全名;wh_mc"), s(u"销售数量;OutstionQty"), s(u"ID号;dataid")};
    c.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名")};
    if (byQuantity(base)) {
        c.shown += s(u"销售数量");
        return c;
    }
    // The kind 数量3 carries a different figure per base: current stock for N, earlier stock for E,
    // other stock-ins for O; B has none.
    c.bindings += s(u"数量1;BaseSaleQty");
    if (base != u'N')
        c.bindings += s(u"进货数量;InstionQty");
    if (base == u'N' || base == u'E')
        c.bindings += s(u"数量3;NowstionQty");
    if (base == u'O')
        c.bindings += s(u"数量3;OtherstionQty");
    if (base == u'N')
        c.shown += s(u"数量3;本期库存");
    if (base == u'E')
        c.shown += s(u"数量3;上期库存");
    if (base == u'O')
        c.shown += s(u"数量3;其他入库");
    if (base != u'N')
        c.shown += s(u"进货数量");
    c.shown += {s(u"数量1;销售基数"), s(u"销售数量"), s(u"折扣;销售%")};
    c.computed = {s(u"折扣;销售数量*100/数量1")};
    return c;
}

bool keepsSeller(QChar mode, const Decimal& sold, const Decimal& base, const Decimal& percent)
{
    // With base 200 and percent 0.3 the bar is 60, so 60 sold passes either test; with base 0,
    // unsold goods pass both as well.
    const Decimal bar = base.abs().multiply(percent, Decimal::kQuantityScale);
    return mode == u'P' ? sold.abs() >= bar : sold.abs() <= bar;
}

Decimal percentOf(double fraction)
{
    return Decimal::fromDouble(fraction, Decimal::kMoneyScale);
}

int percentSpinValue(double percent)
{
    // The exact units matter: 0.29 * 100 in doubles falls just below 29 and would be cut to 28.
    const std::int64_t whole = percentOf(percent).unitsAt(4) / 100; // whole per cent, exact: 0.29 is 29
    return int(std::clamp<std::int64_t>(whole, 0, 100));
}

HotSlowRule dialogRule(QChar mode, const HotSlowRule& current, bool quantityRule, int baseRadio, int spinValue, const QString& quantityText)
{
    HotSlowRule r = current;
    r.percent = spinValue / 100.0;
    if (quantityRule) {
        const QString t = quantityText.trimmed();
        r.quantity = t.isEmpty() ? 0 : StrToFloat3(t);
        r.base = mode == u'P' ? u'C' : u'Z';
    } else {
        // A radio value of -1 is clamped to 0 and gives B; the current quantity is kept.
        r.base = kBases[std::clamp(baseRadio, 0, 3)];
    }
    return r;
}

} // namespace ledra::statistics
