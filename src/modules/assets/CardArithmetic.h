#pragma once

#include <QtCore/QString>

// The asset card's monthly values as its fields show them: the texts of the
// card in, the texts of the monthly rate and amount out, through the shared
// formulas (common/assets/Depreciation.h). Qt Core only.
namespace ledra::assets {

struct CardTexts {
    QString method; // the method's name as the list shows it
    QString initialValue, accumulated, netValue, salvageRate, salvageValue, life, used;
};

struct MonthlyTexts {
    QString rate = QStringLiteral("0.0000");
    QString amount = QStringLiteral("0.00");
};

// The monthly rate (percent) and amount of the card: "0.0000" and "0.00"
// while an initial value or a life is missing or the life is used up; else
// the formula's figures rounded to 8 and 4 decimals and then to cents ("0"
// for the workload method, whose amount comes with the period's workload).
MonthlyTexts cardMonthlyValues(const CardTexts& card);

// The value rounded through "0.00000000", as its shortest text.
QString RoundTo8Str(double value);

} // namespace ledra::assets
