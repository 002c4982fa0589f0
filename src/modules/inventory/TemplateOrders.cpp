/*
 * Works out, for each component of a template, what is available by the user's formula, what the
 * shortfall needs and what remains.
 */
#include "modules/inventory/TemplateOrders.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "modules/inventory/QuantityFormula.h"

#include <QtCore/QHash>

#include <cmath>

namespace ledra::inventory {

namespace {

// These texts are the formula's terms and also the keys of the values below; the start formula,
// the check and the evaluation must share them exactly.
const QString kStock = QStringLiteral("账面库存数量"), kPurchase = QStringLiteral("进货订货数量"), kSales = QStringLiteral("销售订货数量");

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

QString templateStartFormula()
{
    return kStock + u'+' + kPurchase + u'-' + kSales;
}

// With computedQty -5, 2 per unit, stock 8, purchase 4, sales 3 and the start formula: available
// 9, required 10, remaining -1. A negative remainder is what is still lacking.
void computeComponents(QList<TemplateComponent>& components, double computedQty, const QString& formula)
{
    const QStringList items{kStock, kPurchase, kSales};
    const bool usable = formulaFault(formula, items) == 0;
    const double shortfall = computedQty < 0 ? -computedQty : 0;
    for (TemplateComponent& c : components) {
        const QHash<QString, double> values{{kStock, c.stock}, {kPurchase, c.purchaseOrdered}, {kSales, c.salesOrdered}};
        c.available = usable ? round4(formulaValue(formula, items, values)) : 0;
        c.required = round4(shortfall * c.perUnit);
        c.remaining = computedQty < 0 ? round4(c.available - c.required) : c.available;
    }
}

QString templateDraftSummary(int billType)
{
    return billType == 150 ? QStringLiteral("模板订单统计生成的进货订单草稿") : QStringLiteral("模板订单统计生成的进货单草稿");
}

} // namespace ledra::inventory
