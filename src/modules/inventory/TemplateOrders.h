#pragma once

#include "modules/bills/BillRecords.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The template order statistics' own rules ("模板订单统计"): for the
// components of an assembly template, the available quantity by the
// quantity formula (QuantityFormula, the one evaluator), what the
// template's shortfall needs of each and what is left, the confirmed
// quantity's edit, and the purchase drafts per supplier. Qt Core only.
namespace ledra::inventory {

// The formula a new window starts with; its terms are the formula editor's items.
QString templateStartFormula();

// One component row of the lower grid.
struct TemplateComponent {
    QString supplierName, supplier, goods, code, name;
    double price = 0;   // 最近进价
    double perUnit = 0; // 配套数量: the component's quantity per assembled unit
    double stock = 0, purchaseOrdered = 0, salesOrdered = 0;
    double available = 0; // 可用数量, the formula's value
    double required = 0;  // 模板所需数量: the shortfall of assembled units × 配套数量
    double remaining = 0; // 剩余数量
    QString confirmed;    // 确认数量 as entered ("" none)
    QString amount;       // 金额 ("" while nothing is confirmed)
};

// Fills available, required and remaining of each component for a template
// whose 计算数量 (book stock less sales-ordered of the assembled product) is
// `computedQty`: a shortfall (below 0) needs its negation × 配套数量 of each
// component and leaves available − required; else remaining = available.
// A formula that fails its check gives 0.
void computeComponents(QList<TemplateComponent>& components, double computedQty, const QString& formula);

// The confirmed quantity typed into a row: an empty text clears the amount,
// a negative one becomes "0", the amount is quantity × price (4 decimals).
void confirmQuantity(TemplateComponent& component, const QString& text);

// The distinct suppliers of the rows in the order they first appear.
QStringList draftSuppliers(const QList<TemplateComponent>& components);
// The rows that have both a supplier and a confirmed quantity.
int draftableRows(const QList<TemplateComponent>& components);
// Whether a confirmed quantity is longer than 10 characters (refused).
bool confirmedTooLong(const QList<TemplateComponent>& components);

// The draft kind chosen: 1 purchase bills (34), 2 purchase orders (150).
int templateDraftBillType(int choice);
QString templateDraftSummary(int billType);

// The header fields of every draft.
struct TemplateDraftHead {
    QString date; // the log-in date
    QString today;
    int billType = 34;
    QString store, operatorId, department;
    int period = 0;
};
// One supplier's draft: the header and a row per component of that supplier
// with a confirmed quantity, priced at the last purchase price with tax 17.
// False when the supplier has no such row (nothing to save).
bool fillTemplateDraft(const TemplateDraftHead& head, const QString& supplier, const QList<TemplateComponent>& components,
                       bills::TBillTitleData& title, bills::TBillDetailDatas& details);

} // namespace ledra::inventory
