#pragma once

#include <QtCore/QString>

// How the account-book grid shows a data column, from its number alone:
// amounts with 2 decimals, quantities, prices and rates with 4, grouped by
// thousands; balances show a zero, movements leave it blank.
namespace ledra::controls {

enum class AccountCellAlign { Left, Center, Right };

// Data columns 6-12, 15-22, 26-31, 48 and 50 on.
bool isNumericDataColumn(int dataCol);
AccountCellAlign dataColumnAlign(int dataCol);
// The text of a numeric column read as a number (its leading number, 0 when
// none) and formatted; any other column's text unchanged.
QString formatAccountCell(const QString& text, int dataCol);

} // namespace ledra::controls
