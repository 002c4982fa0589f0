/*
 * Decides which earlier bill type a bill can take rows from and builds the conditions and
 * condition boxes for listing those bills. The source type from sourceBillRule or
 * warehouseSourceChoices feeds sourceListProcedure and sourcePickConditions, which merges the
 * header with the answers of the box. The order types 150 and 151 are a special case throughout,
 * with their own procedure and a shorter set of conditions. The functions keep no state, so the
 * results follow from the arguments alone.
 */
#include "modules/bills/BillSourcePick.h"

#include "common/misc/BasicTypes.h"

namespace ledra::bills {

namespace {

// Stands in for a blank id and means no restriction on that condition.
const QString kAll = QStringLiteral("00000");

using forms::conditionItem;

// An id of spaces only counts as blank; any other id is passed on trimmed.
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
        // These two types have no fixed source: holding 34 gives a rule for 34, while 0 or less
        // gives none.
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
    // A material return takes back what its issue gave out.
    case 167:
        return SourceBillRule{166, false};
    case 169:
        return SourceBillRule{168, false};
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

// With the option off the order type leads each list (150 for 46, 151 for 47); with it on no order
// type is offered. Type 48 ignores the option.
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

// Starts from an all-null set and copies only goods and dates, so no other answer of the box slips
// through unnoticed. An answer left null stays null in the result.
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
    // A return takes from the supplier or customer asked; any other bill from its own partner.
    c.set(btBtype, orAll(returning ? asked.text(returnPartnerKind(billstyle)) : header.partner));
    c.set(btEtype, orAll(header.employee));
    c.set(btKtype, kAll);
    c.set(btOperator, header.operatorId);
    // An order source ends here, leaving the list mode and the text conditions null.
    if (isOrderSource(sourceType)) {
        c.set(btCustom01, 0);
        return c;
    }
    c.set(btLMode, 2);
    // These go out as empty text, not as the null that setAllNull left.
    for (const int kind : {int(btSummary), int(btComment), int(btMemo), int(btBillNumber), int(btStrings)})
        c.set(kind, QString());
    // The return flag is 1 only when a return takes from a sale or purchase: 6 from 34 or 45 from
    // 11 gives 1, while 26 from 25 gives 0.
    c.set(btCustom01, (sourceType == 11 || sourceType == 34) && returning ? 1 : 0);
    return c;
}

// Unlike sourcePickConditions this starts from a copy of `asked`, so whatever is not overwritten
// below passes through, the dates among it. The bill type is set twice because the finder looks
// for bills of the window's own type.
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
    // An order type returns before the goods condition is reset, so a goods answer in `asked`
    // still counts for it; for the other types the goods are set back to all.
    if (isOrderSource(billstyle))
        return c;
    c.set(btLMode, 2);
    c.set(btPtype, kAll);
    for (const int kind : {int(btSummary), int(btComment), int(btMemo), int(btBillNumber), int(btStrings)})
        c.set(kind, QString());
    return c;
}

// Shared by the condition box and sourcePickConditions, so the partner is read under the same kind
// it was asked under. Every type but 6 yields the customer, and both callers here test for 6 or 45
// first.
int returnPartnerKind(int billstyle)
{
    return billstyle == 6 ? btStype : btCType;
}

forms::TCondition sourcePickConditionSet(int billstyle, bool partnerLocked)
{
    if (billstyle != 6 && billstyle != 45)
        return sourcePickConditionSet();
    using C = forms::TCondControl;
    const TBaseSelectOptions classOrAll = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    forms::TCondition set;
    set.TitleNo = 1008;
    // The order matters: the partner must stay second, because the lock below reaches it by index
    // 1.
    set.Items = {conditionItem(btPtype, C::ButtonEdit, classOrAll),
                 conditionItem(TBasicType(returnPartnerKind(billstyle)), C::ButtonEdit, classOrAll), conditionItem(btDateBegin, C::Date),
                 conditionItem(btDateEnd, C::Date)};
    // A return that holds rows of a returned bill keeps that bill's partner.
    set.Items[1].Disabled = partnerLocked;
    return set;
}

forms::TCondition sourceBillListConditionSet()
{
    using C = forms::TCondControl;
    const TBaseSelectOptions classOrAll = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    forms::TCondition set;
    set.TitleNo = 1008;
    // The return flag and the source type must stay at index 6 and 7, where they are disabled by
    // position. An item inserted before them would shift the lock to the wrong fields.
    set.Items = {conditionItem(btBtype, C::ButtonEdit, classOrAll),
                 conditionItem(btEtype, C::ButtonEdit, classOrAll),
                 conditionItem(btPtype, C::ButtonEdit, classOrAll),
                 conditionItem(btDateBegin, C::Date),
                 conditionItem(btDateEnd, C::Date),
                 conditionItem(btKtype, C::ButtonEdit, classOrAll),
                 conditionItem(btCustom01, C::PlainEdit, {}, 1321),
                 conditionItem(btVchType, C::ButtonEdit),
                 conditionItem(btSummary, C::PlainEdit),
                 conditionItem(btComment, C::PlainEdit, {}, 1480)};
    // The source type and the return flag decide which bills and rows the
    // window can take: shown, not changed.
    set.Items[6].Disabled = true;
    set.Items[7].Disabled = true;
    return set;
}

// The plain set, which the overload with a bill type also returns for everything but the two
// returns. All its items can be edited.
forms::TCondition sourcePickConditionSet()
{
    using C = forms::TCondControl;
    const TBaseSelectOptions classOrAll = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    forms::TCondition set;
    set.TitleNo = 1008;
    set.Items = {conditionItem(btBtype, C::ButtonEdit, classOrAll), conditionItem(btPtype, C::ButtonEdit, classOrAll),
                 conditionItem(btDateBegin, C::Date), conditionItem(btDateEnd, C::Date)};
    return set;
}

} // namespace ledra::bills
