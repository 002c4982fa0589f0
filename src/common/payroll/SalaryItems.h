#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

// The rules of the salary items (Z_Gz_xm) that the item dialog and the
// server's item procedures share.
namespace ledra::payroll {

// The reserved names of the three built-in items.
inline const QString kBasicPayItem = QStringLiteral("基本工资");
inline const QString kPieceWorkItem = QStringLiteral("计件工资");
inline const QString kIncomeTaxItem = QStringLiteral("个人所得税");
// The income-tax item's id.
inline constexpr int kIncomeTaxItemId = 1;
// No account set holds more items.
inline constexpr int kMaxSalaryItems = 20;
// The longest name (the dialog's limit).
inline constexpr int kMaxSalaryItemName = 66;

// The fixed columns of the month's result set beside one column per item,
// compared ignoring case: no item may take one of these names.
bool isMonthColumnName(QStringView name);

// Whether the (trimmed) name is one of the three built-in items'.
bool isBuiltInSalaryItem(QStringView name);

// What is wrong with an item name, in the order the dialog checks it; the
// name is an item's column in the monthly result sets, so it holds none of
// the separators of a column list.
enum class SalaryItemNameFault {
    None,
    BasicPay,     // "基本工资"
    IncomeTax,    // "个人所得税"
    PieceWork,    // "计件工资"
    Comma,        // ","
    Semicolon,    // ";"
    Quote,        // "'"
    FullStop,     // "."
    LeadingDigit, // 0-9 first
    Empty,
};
// The first fault of the trimmed name.
SalaryItemNameFault salaryItemNameFault(QStringView name);

} // namespace ledra::payroll
