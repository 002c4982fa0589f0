#include "modules/bills/BillSourcePick.h"

#include "common/misc/BasicTypes.h"

namespace ledra::bills {

namespace {

const QString kAll = QStringLiteral("00000");

QString orAll(const QString& id)
{
    return id.trimmed().isEmpty() ? kAll : id.trimmed();
}

} // namespace

std::optional<SourceBillRule> sourceBillRule(int billstyle, int heldSource)
{
    switch (billstyle) {
    case 6:
        return SourceBillRule{34, true};
    case 11:
    case 23:
    case 25:
        return SourceBillRule{151, true};
    case 16:
        return SourceBillRule{49, false};
    case 17:
    case 21:
        if (heldSource <= 0)
            return std::nullopt;
        return SourceBillRule{heldSource, false};
    case 26:
    case 30:
    case 50:
        return SourceBillRule{25, false};
    case 27:
    case 34:
    case 161:
        return SourceBillRule{150, true};
    case 28:
    case 31:
    case 51:
        return SourceBillRule{27, false};
    case 29:
        return SourceBillRule{23, false};
    case 45:
        return SourceBillRule{11, true};
    case 49:
        return SourceBillRule{16, false};
    default:
        return std::nullopt;
    }
}

bool isOrderSource(int sourceType)
{
    return sourceType == 150 || sourceType == 151;
}

QString sourceListProcedure(int sourceType)
{
    return isOrderSource(sourceType) ? QStringLiteral("Suc_HQ_DDlb1") : QStringLiteral("Suc_billcx");
}

QList<int> warehouseSourceChoices(int billstyle, bool receiptsFromBills)
{
    switch (billstyle) {
    case 46:
        return receiptsFromBills ? QList<int>{34, 45} : QList<int>{150, 34, 45, 14, 126, 140, 27, 29, 30, 17, 21};
    case 47:
        return receiptsFromBills ? QList<int>{11, 6} : QList<int>{151, 11, 6, 21, 9, 139, 141, 17, 23, 25, 31};
    case 48:
        return {17, 21};
    default:
        return {};
    }
}

forms::TConditions sourcePickConditions(int billstyle, int sourceType, const SourcePickHeader& header, const forms::TConditions& asked)
{
    forms::TConditions c;
    c.setAllNull();
    for (const int kind : {int(btPtype), int(btDateBegin), int(btDateEnd)})
        if (!asked.isNull(kind))
            c.set(kind, asked.value(kind));
    const bool returning = billstyle == 6 || billstyle == 45;
    c.set(btCustom25, billstyle);
    c.set(btVchType, sourceType);
    c.set(btCMode, QStringLiteral("N"));
    // A return takes from the partner asked; any other bill from its own partner.
    c.set(btBtype, orAll(returning ? asked.text(btBtype) : header.partner));
    c.set(btEtype, orAll(header.employee));
    c.set(btKtype, kAll);
    c.set(btOperator, header.operatorId);
    if (isOrderSource(sourceType)) {
        c.set(btCustom01, 0);
        return c;
    }
    c.set(btLMode, 2);
    for (const int kind : {int(btSummary), int(btComment), int(btMemo), int(btBillNumber), int(btStrings)})
        c.set(kind, QString());
    c.set(btCustom01, (sourceType == 11 || sourceType == 34) && returning ? 1 : 0);
    return c;
}

forms::TConditions billFinderConditions(int billstyle, const BillFinderHeader& header, const forms::TConditions& asked)
{
    forms::TConditions c = asked;
    c.set(btCustom25, billstyle);
    c.set(btVchType, billstyle);
    c.set(btCMode, QStringLiteral("Y"));
    c.set(btBtype, orAll(header.partner));
    c.set(btEtype, orAll(header.employee));
    c.set(btKtype, orAll(header.warehouse));
    c.set(btOperator, header.operatorId);
    c.set(btCustom01, 0);
    if (isOrderSource(billstyle))
        return c;
    c.set(btLMode, 2);
    c.set(btPtype, kAll);
    for (const int kind : {int(btSummary), int(btComment), int(btMemo), int(btBillNumber), int(btStrings)})
        c.set(kind, QString());
    return c;
}

forms::TCondition sourcePickConditionSet()
{
    using C = forms::TCondControl;
    const TBaseSelectOptions classOrAll = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    auto item = [](TBasicType kind, C control, TBaseSelectOptions options = {}) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = control;
        i.SelectOptions = options;
        i.DataType = control == C::Date ? forms::TCondDataType::dtDate : forms::TCondDataType::dtString;
        return i;
    };
    forms::TCondition set;
    set.TitleNo = 1008;
    set.Items = {item(btBtype, C::ButtonEdit, classOrAll), item(btPtype, C::ButtonEdit, classOrAll), item(btDateBegin, C::Date),
                 item(btDateEnd, C::Date)};
    return set;
}

} // namespace ledra::bills
