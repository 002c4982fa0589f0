#pragma once

#include "modules/inventory/SupplierDrafts.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The template order statistics' own rules ("模板订单统计"): for the
// components of an assembly template, the available quantity by the
// quantity formula (QuantityFormula, the one evaluator), what the
// template's shortfall needs of each and what is left, the confirmed
// quantity's edit; the drafts per supplier are SupplierDrafts'.
namespace ledra::inventory {

// The formula a new window starts with; its terms are the formula editor's items.
QString templateStartFormula();

// One component row of the lower grid.
// supplier, goods, price (最近进价), confirmed and amount are the line's.
struct TemplateComponent : SupplierDraftLine {
    QString supplierName, code, name;
    double perUnit = 0; // 配套数量: the component's quantity per assembled unit
    double stock = 0, purchaseOrdered = 0, salesOrdered = 0;
    double available = 0; // 可用数量, the formula's value
    double required = 0;  // 模板所需数量: the shortfall of assembled units × 配套数量
    double remaining = 0; // 剩余数量
};

// Fills available, required and remaining of each component for a template
// whose 计算数量 (book stock less sales-ordered of the assembled product) is
// `computedQty`: a shortfall (below 0) needs its negation × 配套数量 of each
// component and leaves available − required; else remaining = available.
// A formula that fails its check gives 0.
void computeComponents(QList<TemplateComponent>& components, double computedQty, const QString& formula);

// The summaries of the drafts the window makes.
QString templateDraftSummary(int billType);

} // namespace ledra::inventory
