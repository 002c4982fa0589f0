#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <optional>

namespace ledra::desktop {

// The nice bound of a value's magnitude: its first two significant digits,
// the second raised by one (1234 -> 1300, 500 -> 510, 99 -> 100,
// 0.95 -> 0.96); a single significant digit stays (5 -> 5).
double niceBound(double value);

// A tick label: "0", "0.###E-##" beyond 1000 or below 0.001 in magnitude,
// else up to four decimals.
QString tickLabel(double value);

// The data of a bar chart read from a string grid: column 0 from row 2 the
// categories; columns 1.. one series each, row 0 its name, row 1 its colour
// as a decimal colour number (blue * 65536 + green * 256 + red), rows 2..
// its values (empty or unreadable: no value).
struct BarChartData {
    struct Series {
        QString name;
        QColor colour;
        QList<std::optional<double>> values;
    };
    QStringList categories;
    QList<Series> series;

    // Nothing to draw: fewer than 3 rows or 2 columns.
    static std::optional<BarChartData> fromGrid(const QList<QStringList>& grid);
    // Upper and lower bound of the given series (all when empty): the nice
    // bound of the largest value (0 when none is positive; 1 when both are
    // 0 for the combined chart), minus the nice bound of the smallest
    // value's magnitude when one is negative, else 0.
    std::pair<double, double> bounds(const QList<int>& seriesIndexes = {}) const;
    // The eleven tick labels from the top: upper - t * (upper - lower) / 10.
    static QStringList ticks(double upper, double lower);
};

} // namespace ledra::desktop
