#include "modules/inventory/TemplateOrders.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "modules/inventory/QuantityFormula.h"

#include <QtCore/QHash>

#include <cmath>

namespace ledra::inventory {

namespace {

const QString kStock = QStringLiteral("账面库存数量"), kPurchase = QStringLiteral("进货订货数量"), kSales = QStringLiteral("销售订货数量");
constexpr double kDraftTax = 17;
constexpr int kMaxConfirmedLength = 10;

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

QString templateStartFormula()
{
    return kStock + u'+' + kPurchase + u'-' + kSales;
}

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

void confirmQuantity(TemplateComponent& component, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        component.confirmed.clear();
        component.amount.clear();
        return;
    }
    const double qty = StrToFloat4B(text.trimmed());
    if (qty < 0) {
        component.confirmed = QStringLiteral("0");
        component.amount = RoundTo4Str(0);
        return;
    }
    component.confirmed = text.trimmed();
    component.amount = RoundTo4Str(round4(qty * component.price));
}

QStringList draftSuppliers(const QList<TemplateComponent>& components)
{
    QStringList out;
    for (const TemplateComponent& c : components)
        if (const QString s = c.supplier.trimmed(); !s.isEmpty() && !out.contains(s))
            out.append(s);
    return out;
}

int draftableRows(const QList<TemplateComponent>& components)
{
    int n = 0;
    for (const TemplateComponent& c : components)
        n += !c.supplier.trimmed().isEmpty() && !c.confirmed.trimmed().isEmpty() ? 1 : 0;
    return n;
}

bool confirmedTooLong(const QList<TemplateComponent>& components)
{
    for (const TemplateComponent& c : components)
        if (c.confirmed.trimmed().size() > kMaxConfirmedLength)
            return true;
    return false;
}

int templateDraftBillType(int choice)
{
    return choice == 2 ? 150 : 34;
}

QString templateDraftSummary(int billType)
{
    return billType == 150 ? QStringLiteral("模板订单统计生成的进货订单草稿") : QStringLiteral("模板订单统计生成的进货单草稿");
}

bool fillTemplateDraft(const TemplateDraftHead& head, const QString& supplier, const QList<TemplateComponent>& components,
                       bills::TBillTitleData& title, bills::TBillDetailDatas& details)
{
    details.Clear();
    title = bills::TBillTitleData{};
    title.billstyle = head.billType;
    title.Date = head.date;
    title.dcid = supplier;
    title.zcid = head.operatorId;
    title.ccid = head.store;
    title.ZDR = head.operatorId;
    title.ZY = templateDraftSummary(head.billType);
    title.BZ = 0;
    title.Red_Z = QStringLiteral("F");
    title.proctid = head.department;
    title.Period = head.period;
    for (const TemplateComponent& c : components) {
        if (c.supplier.trimmed() != supplier || c.confirmed.trimmed().isEmpty())
            continue;
        bills::TBillDetailData& row = *details.Add();
        row.dcode = 0;
        row.billstyle = head.billType;
        row.Date = head.today;
        row.Period = head.period;
        row.dcid = supplier;
        row.ccid = head.store;
        row.scid = c.goods.trimmed();
        row.Unit = 1;
        row.Qty = StrToFloat4B(c.confirmed.trimmed());
        row.Price = c.price;
        row.Total = round4(row.Qty * row.Price);
        row.agi = 1;
        row.agiPrice = row.Price;
        row.agiTotal = row.Total;
        row.Tax = kDraftTax;
        row.HS_Price = round4(row.Price * (1 + kDraftTax / 100));
        row.HS_Total = round4(row.Total * kDraftTax / 100);
        row.CJ_Total = round4(row.Total * (1 + kDraftTax / 100));
        row.UsedType = 1;
    }
    return details.Count() > 0;
}

} // namespace ledra::inventory
