/*
 * Describes the questions of the condition boxes as plain data and holds the rules applied to the
 * answers. Small helpers make items with fitting defaults, and buildConditionSets() puts them
 * together into the common sets, which conditionSets() keeps for the whole run. After an entry,
 * firstRequiredRefusal() looks for the first required slot without a usable value and
 * requiredRefusalText() words the message for it. The saved dates are shared by all sets, so a
 * date stored from one box is found by the next.
 */
#include "forms/conditions/core/ConditionSets.h"

#include "forms/base/core/FrameworkServices.h"

#include <cmath>

namespace ledra::forms {
namespace {

constexpr TBaseSelectOptions kClass = TBaseSelectOption::bopSelectClass;
constexpr TBaseSelectOptions kAll = TBaseSelectOption::bopAllSelect;
const TBaseSelectOptions kClassAll = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;

// The text type matters for the required check: the default of TConditionItem is dtTotal, which
// numericType() counts as a number, so a name or code would be refused as not numeric.
TConditionItem edit(TBasicType kind, TBaseSelectOptions options = {}, bool required = false, int caption = 0)
{
    TConditionItem i;
    i.BasicType = kind;
    i.ControlType = TCondControl::ButtonEdit;
    i.DataType = TCondDataType::dtString;
    i.SelectOptions = options;
    i.Required = required;
    i.CustomCaptionNo = caption;
    return i;
}

// Starts from edit() to get the text type as well; such an item is not required.
TConditionItem plainEdit(TBasicType kind, int caption = 0)
{
    TConditionItem i = edit(kind, {}, false, caption);
    i.ControlType = TCondControl::PlainEdit;
    return i;
}

// The default type is dtTotal, and sets that want dtDate pass it. Required stays false, so the
// numeric check that belongs to dtTotal is not reached for these items.
TConditionItem date(TBasicType kind, TCondDataType type = TCondDataType::dtTotal)
{
    TConditionItem i;
    i.BasicType = kind;
    i.ControlType = TCondControl::Date;
    i.DataType = type;
    return i;
}

// The caption has no default here, unlike in the edits: each check box names its own text.
TConditionItem checkBox(TBasicType kind, int caption)
{
    TConditionItem i;
    i.BasicType = kind;
    i.ControlType = TCondControl::CheckBox;
    i.CustomCaptionNo = caption;
    return i;
}

TCondition set(int title, int image, QList<TConditionItem> items)
{
    TCondition c;
    c.TitleNo = title;
    c.ImageIndex = image;
    c.Items = std::move(items);
    return c;
}

// Covers the numbers 0 to 4 and 7 to 9, which leaves out dtString (5) and dtDate (6). A new value
// kind must be added here if the required check should treat it as a number.
bool numericType(TCondDataType t)
{
    const int n = int(t);
    return (n >= 0 && n <= 4) || (n >= 7 && n <= 9);
}

} // namespace

// There is no default branch on purpose of the last line: a control number outside the enumeration
// falls through the switch and gives false.
bool TConditionItem::createsControl() const
{
    switch (ControlType) {
    case TCondControl::RadioButton:
    case TCondControl::CheckBox:
    case TCondControl::ButtonEdit:
    case TCondControl::Date:
    case TCondControl::PlainEdit:
        return true;
    case TCondControl::RadioGroup:
    case TCondControl::ComboBox:
        // Without choices the control would have nothing to select, so the item is skipped.
        return !ItemList.isEmpty();
    }
    return false;
}

// Differs from date() above in that a date control gets dtDate without being asked. The item
// starts enabled, visible and not required.
TConditionItem conditionItem(TBasicType kind, TCondControl control, TBaseSelectOptions options, int captionNo)
{
    TConditionItem i;
    i.BasicType = kind;
    i.ControlType = control;
    i.SelectOptions = options;
    i.CustomCaptionNo = captionNo;
    i.DataType = control == TCondControl::Date ? TCondDataType::dtDate : TCondDataType::dtString;
    return i;
}

bool TCondition::hasDateItem() const
{
    for (const TConditionItem& i : Items)
        if (i.ControlType == TCondControl::Date)
            return true;
    return false;
}

QString conditionItemCaption(const TConditionItem& item, const FrameworkServices& services)
{
    return item.CustomCaptionNo != 0 ? services.GetLibString(item.CustomCaptionNo) : services.kindCaption(item.BasicType);
}

// Goes through the items in set order and stops at the first refusal, so a user with two missing
// entries is told of them one after the other. The index in the result counts set items, including
// those that created no control.
std::optional<RequiredRefusal> firstRequiredRefusal(const TCondition& set, const TConditions& conditions, const FrameworkServices& services)
{
    for (int i = 0; i < set.Items.size(); ++i) {
        const TConditionItem& item = set.Items[i];
        if (!item.Required)
            continue;
        const int kind = item.BasicType;
        const QString text = conditions.text(kind);
        int message = 0;
        // Asked before the value type, because a pick edit also carries dtString: by that rule
        // alone "00000" would pass as a text, although it means that no single record was chosen.
        if (isIdValuedKind(kind)) {
            if (text.isEmpty() || text == kAllRecordsId)
                message = kRequiredChoiceMessage;
        } else if (numericType(item.DataType)) {
            bool ok = false;
            const double v = text.trimmed().toDouble(&ok);
            // Empty text or "abc" does not convert and is refused, and so is "0.000001", being
            // under the limit. The magnitude counts, so "-5" passes.
            if (!ok || std::fabs(v) < 0.00001)
                message = kRequiredNumberMessage;
        } else if (item.DataType == TCondDataType::dtString) {
            // The text is not trimmed, so a single blank counts as an entry here. A dtDate item
            // matches none of the branches and keeps message 0.
            if (text.isEmpty())
                message = kRequiredChoiceMessage;
        }
        if (message != 0)
            return RequiredRefusal{i, message, conditionItemCaption(item, services)};
    }
    return std::nullopt;
}

// Fills the caption into the server's text: "Enter %s" with the caption " Product " becomes "Enter
// Product".
QString requiredRefusalText(const RequiredRefusal& refusal, FrameworkServices& services)
{
    QString format = services.GetServerMessage(refusal.messageNo);
    // The message is a format with one text argument ("%s").
    const qsizetype at = format.indexOf(QStringLiteral("%s"));
    // Just the first "%s" is replaced; a message without one is returned unchanged, and the
    // caption is then left out.
    if (at >= 0)
        format.replace(at, 2, refusal.caption.trimmed());
    return format;
}

// Kinds other than begin and end, such as btDate, share one stored date.
QString savedDateFor(int kind)
{
    const SavedConditionDates& d = savedConditionDates();
    return kind == btDateBegin ? d.begin : kind == btDateEnd ? d.end : d.other;
}

// Must choose the slot by the same rule as savedDateFor(), or a date would be stored under one
// kind and read under another. The newest date replaces the former one.
void saveDateFor(int kind, const QString& date)
{
    SavedConditionDates& d = savedConditionDates();
    (kind == btDateBegin ? d.begin : kind == btDateEnd ? d.end : d.other) = date;
}

// The pointers lead into this object, so the list must not outlive it; do not call this on a
// temporary. A set added to the struct has to be entered here by hand, and the names are plain
// texts that do not follow a renamed member.
QList<std::pair<QString, const TCondition*>> ConditionSets::all() const
{
    return {
        {QStringLiteral("CondProductSupplierDates"), &CondProductSupplierDates},
        {QStringLiteral("CondDates"), &CondDates},
        {QStringLiteral("CondProductDates"), &CondProductDates},
        {QStringLiteral("CondOneProductDates"), &CondOneProductDates},
        {QStringLiteral("CondOneCustomerDates"), &CondOneCustomerDates},
        {QStringLiteral("CondPartnerDates"), &CondPartnerDates},
        {QStringLiteral("CondStockScope"), &CondStockScope},
        {QStringLiteral("CondDatesDeptEmployee"), &CondDatesDeptEmployee},
        {QStringLiteral("CondDatesAccountEmployee"), &CondDatesAccountEmployee},
        {QStringLiteral("CondDatesAccountDept"), &CondDatesAccountDept},
        {QStringLiteral("CondDatesOneWarehouse"), &CondDatesOneWarehouse},
        {QStringLiteral("CondSalesScope"), &CondSalesScope},
        {QStringLiteral("CondWarehouseDate"), &CondWarehouseDate},
        {QStringLiteral("CondBlockNo"), &CondBlockNo},
        {QStringLiteral("CondSerialNumber"), &CondSerialNumber},
        {QStringLiteral("CondNameDate"), &CondNameDate},
        {QStringLiteral("CondSerialNumberDates"), &CondSerialNumberDates},
        {QStringLiteral("CondStockDetailLedger"), &CondStockDetailLedger},
        {QStringLiteral("CondSalesTrendScope"), &CondSalesTrendScope},
        {QStringLiteral("CondPurchaseTrendScope"), &CondPurchaseTrendScope},
        {QStringLiteral("CondEmployeePerformance"), &CondEmployeePerformance},
    };
}

// The order of the items in each list is the order of the controls in the box and of the required
// check. The first number of set() is the title text, the second the picture. A third argument of
// true to edit() makes the entry required.
ConditionSets buildConditionSets()
{
    constexpr auto dt6 = TCondDataType::dtDate;
    ConditionSets s;
    s.CondProductSupplierDates = set(1230, 1, {edit(btPtype), edit(btStype), date(btDateBegin), date(btDateEnd)});
    s.CondDates = set(1229, 0, {date(btDateBegin), date(btDateEnd)});
    s.CondProductDates = set(1230, 1, {edit(btPtype, kClassAll), date(btDateBegin), date(btDateEnd)});
    // Differs from the set above in the product: it is required here and offers neither class nor
    // all.
    s.CondOneProductDates = set(1230, 1, {edit(btPtype, {}, true), date(btDateBegin), date(btDateEnd)});
    s.CondOneCustomerDates = set(3354, 1, {edit(btCType, {}, true), date(btDateBegin), date(btDateEnd)});
    s.CondPartnerDates = set(3354, 1, {edit(btBtype), date(btDateBegin), date(btDateEnd)});
    s.CondStockScope = set(1008, 1,
                           {edit(btPtype, kClassAll), edit(btEtype, kClassAll), edit(btDtype, kClassAll), edit(btKtype, kClassAll)});
    s.CondDatesDeptEmployee = set(1008, 3, {date(btDateBegin), date(btDateEnd), edit(btDtype, kClassAll), edit(btEtype, kClassAll)});
    s.CondDatesAccountEmployee = set(1008, 3, {date(btDateBegin), date(btDateEnd), edit(btAtype, kClassAll), edit(btEtype, kClassAll)});
    s.CondDatesAccountDept = set(1008, 3, {date(btDateBegin), date(btDateEnd), edit(btAtype, kClassAll), edit(btDtype, kClassAll)});
    s.CondDatesOneWarehouse = set(1008, 3, {date(btDateBegin), date(btDateEnd), edit(btKtype, {}, true)});
    // The employee-kind edit passes false for required just to reach the caption argument, 1473,
    // which replaces the caption of its kind.
    s.CondSalesScope = set(1008, 1,
                           {edit(btCType, kClassAll), edit(btPtype, kClassAll), edit(btDtype, kClassAll),
                            edit(btEtype, kClassAll, false, 1473), edit(btKtype, kClassAll), date(btDateBegin), date(btDateEnd)});
    s.CondWarehouseDate = set(1008, 1, {edit(btKtype, kClass), date(btDate, dt6)});
    s.CondBlockNo = set(1008, 1,
                        {edit(btPtype, kClassAll), plainEdit(btCustom01, 1410), date(btDateBegin, dt6), date(btDateEnd, dt6),
                         checkBox(btCMode, 2863)});
    // Custom slots carry the entries that have no kind of their own here, so these need caption
    // numbers.
    s.CondSerialNumber = set(1057, 0,
                             {plainEdit(btCustom01, 1312), edit(btPtype, kClassAll), edit(btBtype, kClassAll), edit(btKtype, kClassAll),
                              edit(btEtype, kAll), checkBox(btCustom02, 2863)});
    s.CondNameDate = set(3139, 0, {plainEdit(btFullName), date(btDate, dt6)});
    s.CondSerialNumberDates = set(1057, 0,
                                  {plainEdit(btCustom01, 1312), edit(btPtype, kClassAll), edit(btBtype, kClassAll),
                                   edit(btKtype, kClassAll), edit(btEtype, kClassAll), date(btDateBegin, dt6), date(btDateEnd, dt6)});
    // The product edit may take a class but must be filled: leaving it empty or at the root is
    // refused.
    s.CondStockDetailLedger = set(1057, 0, {edit(btKtype, kClassAll), edit(btPtype, kClass, true), date(btDateBegin), date(btDateEnd)});
    s.CondSalesTrendScope = set(1057, 0,
                                {edit(btCType, kClassAll), edit(btPtype, kClassAll), edit(btDtype, kClassAll), edit(btKtype, kClassAll),
                                 edit(btEtype, kClassAll)});
    s.CondPurchaseTrendScope = set(1057, 0,
                                   {edit(btStype, kClassAll), edit(btPtype, kClassAll), edit(btDtype, kClassAll), edit(btKtype, kClassAll),
                                    edit(btEtype, kClassAll)});
    s.CondEmployeePerformance = set(1057, 0, {date(btDateBegin), date(btDateEnd), edit(btCType, kClassAll), edit(btDtype, kClassAll)});
    return s;
}

// Built on the first call and then shared; the reference stays valid until the program ends.
const ConditionSets& conditionSets()
{
    static const ConditionSets sets = buildConditionSets();
    return sets;
}

// Goes by control type, so plain edits keep their empty text, and blanks count as empty. The OK
// button of the box goes by id-valued kind instead, which is why the two can treat the same set
// differently.
void emptyPicksToAll(const TCondition& set, TConditions& conditions)
{
    for (const TConditionItem& item : set.Items)
        if (item.ControlType == TCondControl::ButtonEdit && conditions.text(item.BasicType).trimmed().isEmpty())
            conditions.set(item.BasicType, kAllRecordsId);
}

} // namespace ledra::forms
