#pragma once

#include "common/misc/BasicTypes.h"
#include "forms/base/core/Conditions.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// What a condition box asks: a condition set lists its conditions, each a
// slot kind with its kind of control, picker options and checks, and the box
// builds itself from it. The 21 sets of the common queries are built once at
// program start; windows with special needs build their own the same way.
// Qt Core only.
namespace ledra::forms {

class FrameworkServices;

enum class TCondControl : quint8 {
    RadioButton = 0,
    CheckBox = 1,
    ButtonEdit = 2,
    RadioGroup = 3,
    ComboBox = 4,
    Date = 6,
    PlainEdit = 8, // a button edit without its pick button
};

// Value kinds of a button edit (numbered as the edits number them).
enum class TCondDataType : quint8 {
    dtTotal = 0,
    dtPrice = 1,
    dtTaxRate = 2,
    dtTaxPrice = 3,
    dtQty = 4,
    dtString = 5,
    dtDate = 6,
    dtInteger = 7,
    dtDouble = 8,
    dtIntegerPlus = 9,
};

struct TConditionItem {
    int CustomCaptionNo = 0; // 0: the kind's caption
    TBasicType BasicType = btNo;
    QStringList ItemList; // choices of a radio group or combo box; empty: none given
    TBaseSelectOptions SelectOptions;
    TCondControl ControlType = TCondControl::ButtonEdit;
    TCondDataType DataType = TCondDataType::dtTotal;
    bool Disabled = false;
    bool Hidden = false;
    bool Required = false;

    // Whether the item creates a control (a radio group or combo box needs
    // its choices; an unknown control type creates nothing).
    bool createsControl() const;
};

struct TCondition {
    QList<TConditionItem> Items;
    QString Title; // empty: text TitleNo
    int TitleNo = 0;
    int ImageIndex = 0;

    bool hasDateItem() const;
};

// An item of a set built in code: a date control reads a date, the others text.
TConditionItem conditionItem(TBasicType kind, TCondControl control, TBaseSelectOptions options = {}, int captionNo = 0);

// After a set was confirmed: each of its button edits left empty puts the
// root "00000" (all) into its slot.
void emptyPicksToAll(const TCondition& set, TConditions& conditions);

// A required entry left empty: the server message to show and the caption
// it is formatted with.
struct RequiredRefusal {
    int itemIndex = 0;
    int messageNo = 0;
    QString caption;
};
inline constexpr int kRequiredChoiceMessage = 1004;
inline constexpr int kRequiredNumberMessage = 6126;

// The caption of an item: text CustomCaptionNo, else the kind's caption.
QString conditionItemCaption(const TConditionItem& item, const FrameworkServices& services);
// The first required item that the conditions leave empty: an id-valued
// kind holding "" or "00000", a numeric value kind below 0.00001 in
// magnitude, a text kind holding "". Dates are not checked.
std::optional<RequiredRefusal> firstRequiredRefusal(const TCondition& set, const TConditions& conditions,
                                                    const FrameworkServices& services);
// The message of a refusal: the server message used as a format with the
// caption as its one text argument.
QString requiredRefusalText(const RequiredRefusal& refusal, FrameworkServices& services);

// Saved dates: the kind of a date control chooses begin, end or other date.
QString savedDateFor(int kind);
void saveDateFor(int kind, const QString& date);

// The sets of the common queries.
struct ConditionSets {
    TCondition CondProductSupplierDates;
    TCondition CondDates;
    TCondition CondProductDates;
    TCondition CondOneProductDates;
    TCondition CondOneCustomerDates;
    TCondition CondPartnerDates;
    TCondition CondStockScope;
    TCondition CondDatesDeptEmployee;
    TCondition CondDatesAccountEmployee;
    TCondition CondDatesAccountDept;
    TCondition CondDatesOneWarehouse;
    TCondition CondSalesScope;
    TCondition CondWarehouseDate;
    TCondition CondBlockNo;
    TCondition CondSerialNumber;
    TCondition CondNameDate;
    TCondition CondSerialNumberDates;
    TCondition CondStockDetailLedger;
    TCondition CondSalesTrendScope;
    TCondition CondPurchaseTrendScope;
    TCondition CondEmployeePerformance;

    // All 21, in the order above, with their names.
    QList<std::pair<QString, const TCondition*>> all() const;
};
ConditionSets buildConditionSets();
// The sets of the running program, built on first use (the shell builds
// them at start); windows pass them as templates and never change them.
const ConditionSets& conditionSets();

} // namespace ledra::forms
