#pragma once

#include "common/numeric/Decimal.h"
#include "forms/base/core/QueryDescription.h"

#include <QtCore/QChar>
#include <QtCore/QString>

namespace ledra::statistics {

// The rule of the hot (mode P) or slow (mode U) seller report: the base
// letter (B purchases, N current stock, E stock before plus purchases, O
// other stock-ins plus purchases; C / Z by the quantity sold), the
// percentage (a fraction) and the quantity of the quantity rules.
struct HotSlowRule {
    QChar base = u'E';
    double percent = 0;
    double quantity = 20.0;
};

// The system values that keep a report's rule.
QString ruleBaseValueName(QChar mode);
QString rulePercentValueName(QChar mode);
// The base letter of a stored name (empty: E).
QChar storedBase(const QString& name);
bool byQuantity(QChar base);
// The columns of a base's report.
forms::QueryColumns hotSlowColumns(QChar base);
// Whether a goods stays: hot sellers sold at least the percentage (a
// fraction) of the base, slow sellers at most (both by absolute value),
// compared exactly: a goods on the bar stays in both.
bool keepsSeller(QChar mode, const Decimal& sold, const Decimal& base, const Decimal& percent);
// The rule's percentage (kept as text of 4 decimals) as the exact fraction.
Decimal percentOf(double fraction);
// The percentage as the dialog's spin edit shows it (whole per cent, 0..100).
int percentSpinValue(double percent);
// The rule the dialog's choice makes of the current one: by quantity (the
// text, empty 0, and C for hot, Z for slow sellers) or by percentage of the
// base radio (0 B, 1 N, 2 E, 3 O); the percentage the spin value.
HotSlowRule dialogRule(QChar mode, const HotSlowRule& current, bool quantityRule, int baseRadio, int spinValue,
                       const QString& quantityText);

} // namespace ledra::statistics
