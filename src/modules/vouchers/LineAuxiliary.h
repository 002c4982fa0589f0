#pragma once

#include "modules/vouchers/VoucherDocument.h"

#include "common/format/Converted.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// The line auxiliary dialog's rules without its window: which rows an
// account and a page show, the checks of "确定(&O)" and what goes back into
// the caller's record. The dialog reads the account's settings and the
// custom-item catalogue and never writes to the database.
namespace ledra::vouchers {

struct CustomItemDef {
    int number = 0; // 1..16
    QString name, dataType;
    bool required = false;
    int maxLength = 0;
};

// What a custom item's edit holds. The catalogue keeps the kind as a code
// (Pz_zdyationxm.DataType: 1 "实数", 2 "整型", 3 "日期", any other free text);
// the words are read as well. Items 11-12 are kept as numbers and 13-14 as
// integers, so their kind is a number whatever the catalogue says.
enum class CustomItemKind { Text, Real, Integer, Date };
CustomItemKind customItemKind(const CustomItemDef& item);
// The text of a custom item's edit after leaving it: a real as RoundTo4Str
// of its money value, an integer as its whole value ("0" when it is not
// whole), a non-empty date as "yyyy-mm-dd"; a text that is no date is
// refused. Other kinds are left as typed.
Converted<QString> customItemLeft(CustomItemKind kind, const QString& text);
// The text the record keeps for item n (1..16): items 11-12 as StrToMoney
// values, 13-14 as leading integers (StrToIntSafe), the others as typed.
QString customItemStored(int number, const QString& text);

struct AuxiliaryRows {
    bool qty = false, dept = false, employee = false, customer = false, supplier = false, project = false, settlement = false;
    QList<CustomItemDef> customItems; // in item order
    bool any() const { return qty || dept || employee || customer || supplier || project || settlement || !customItems.isEmpty(); }
};

// The custom items an account uses (CUSSECT: item n is the n-th character
// from the end) with their catalogue rows (row n describes item n).
QList<CustomItemDef> usedCustomItems(const QString& customItems, const QList<CustomItemDef>& catalogue);

// The rows of a page: 0 all, 1 department, 2 employee, 3 or 4 partners,
// 5 quantity, 6 project; the settlement and custom items only on page 0
// with the settlement asked for.
AuxiliaryRows auxiliaryRows(const AccountFlags& flags, int onlyItem, bool withSettlement, const QList<CustomItemDef>& catalogue);

// The refusal of "确定(&O)" for the values entered, empty when they pass
// (the negative amount's question is asked by the caller).
QString auxiliaryRefusal(const AuxiliaryRows& rows, const LineAuxiliary& rec, const QList<QString>& customTexts);

// The record given back after OK: the working record with the amounts
// parsed, the price from them, the side and the partner kind.
LineAuxiliary auxiliaryResult(const AuxiliaryRows& rows, LineAuxiliary working, const QString& qtyText, const QString& totalText,
                              bool debit, const QList<QString>& customTexts);

// The record as other areas hand it over by name (the field names of
// LineAuxiliary as keys, the custom items as "CustomItem1".."CustomItem16").
QVariantMap auxiliaryToMap(const LineAuxiliary& rec);
LineAuxiliary auxiliaryFromMap(const QVariantMap& map);

} // namespace ledra::vouchers
