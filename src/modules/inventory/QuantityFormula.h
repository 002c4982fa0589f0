#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// The quantity formulas of the order stock status and the template order
// statistics: a formula over quantity names (账面库存数量, 进货订货数量, ...),
// + - * /, parentheses and constants, its syntax check with the codes of
// the server messages it refuses with, and its value for one row. One
// evaluator for both windows. Qt Core only.

namespace ledra::inventory {

// The server message of the first fault of the formula over the items (0:
// it passes): 6064 empty, 2144 an operator at either end or a parenthesis
// followed wrongly, 6058 two operators in a row, 2139 a division by the
// constant 0, 2140 a constant of more than one digit before or after its
// point, 2142 a character that is none of the names, digits and operators,
// 2143 parentheses that do not match.
int formulaFault(const QString& formula, const QStringList& items);

// The formula's value with the items' values (a name not given counts 0);
// a division by 0 gives 0. The formula must pass formulaFault.
double formulaValue(const QString& formula, const QStringList& items, const QHash<QString, double>& values);

// The items a formula offers: its terms split at + and -, leading blanks
// removed ("账面库存数量+进货订货数量-销售订货数量" gives the three names).
QStringList formulaItems(const QString& formula);

// A quantity as a result's cell holds it (an exact decimal or a number).
double quantityOf(const QVariant& cell);

// The text without blanks.
QString withoutBlanks(const QString& text);

} // namespace ledra::inventory
