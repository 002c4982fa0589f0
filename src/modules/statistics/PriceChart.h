#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::statistics {

// One purchase of the price chart: its date (the point's label) and its
// prices before discount, after discount and with tax, each rounded to 2
// decimals as the chart draws them.
struct PricePoint {
    QString date;
    double beforeDiscount = 0, afterDiscount = 0, withTax = 0;
};
// The points of the chart's three lines from the grid's cell texts of the
// data rows, in the grid's order (the totals row is not a purchase).
PricePoint pricePoint(const QString& date, const QString& price, const QString& agiPrice, const QString& taxPrice);

} // namespace ledra::statistics
