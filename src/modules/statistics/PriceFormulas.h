#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::statistics {

// A price formula as the system value "FormulaPrice<n>" keeps it: the name
// of base 0 alone (no formula), or base name, operator and operand joined
// by "$" ("<base>$*$1.1"). Bases by code: 0 none, 1 the latest purchase
// price, 2 the cost price, 3 the retail price, named by texts of the
// account set; operators "+", "-", "*", "/" by code 0 to 3.
struct PriceFormula {
    int base = 0;
    int op = 0;
    QString operand;
    bool hasFormula = false; // the text held a "$"
};

QString formulaValueName(int n);
// The operators in code order.
const QStringList& formulaOperators();
// A stored text read: the base by its name (an unknown name 0), a single
// "$" gives "+" and "0"; a text without "$" base 0, "+" and no operand.
PriceFormula parseFormula(const QString& text, const QStringList& baseNames);
// The text to store for a base, operator and the operand as typed: the
// name of base 0 alone for base 0; else the operand to 2 decimals, a "/"
// by an empty or zero operand dividing by 1.
QString formulaText(int base, int op, const QString& operandText, const QStringList& baseNames);
// The price a formula writes (its number as the procedure takes it):
// formulas 1 to 3 the prices 1 to 3, formula 4 price 5, formula 5 price 6,
// formula 6 the retail price 4.
int formulaTargetPrice(int n);

} // namespace ledra::statistics
