/*
 * Turns a grid of strings into chart series and works out the scale to draw them on. fromGrid()
 * parses the grid, bounds() takes the extremes of the chosen series and widens them with
 * niceBound(), and ticks() divides that span into labels written by tickLabel(). Nothing is kept
 * between calls except the parsed data itself.
 */
#include "modules/desktop/BarChart.h"

#include "common/format/NumberFormat.h"

#include <cmath>

namespace ledra::desktop {

// Works on the decimal text rather than with logarithms, so the digits raised are the ones a user
// would see. Zero, infinity and NaN come back as their magnitude, without rounding.
double niceBound(double value)
{
    value = std::abs(value);
    if (value == 0 || !std::isfinite(value))
        return value;
    // The digits of the general text without the point, and how many stood after it.
    QString text = generalText(value);
    if (text.contains(u'E'))
        text = QString::number(value, 'f', 15); // very large or small: fixed digits are enough here
    qsizetype point = text.indexOf(u'.');
    int decimals = 0;
    if (point >= 0) {
        decimals = int(text.size() - point - 1);
        text.remove(point, 1);
    }
    // Leading zeros are skipped when looking for the pair but kept in the text, so the point can
    // be put back by counting from the end.
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u'0')
        ++first;
    QString digits = text;
    if (first < text.size() - 1) {
        const int d = text.at(first).digitValue();
        const int n = text.at(first + 1).digitValue();
        QString pair;
        if (n <= 8)
            pair = QString::number(d) + QString::number(n + 1);
        else if (d < 9)
            pair = QString::number(d + 1) + u'0';
        else
            pair = QStringLiteral("100");
        // The digits after the pair become zeros; a pair of three digits takes one place more.
        const qsizetype rest = text.size() - first - 2;
        // For 0.99 the text is "099" with two decimals; the pair 99 becomes "100", giving "0100",
        // and the point two places from the end makes 01.00, which is 1.
        digits = text.left(first) + pair + QString(rest, u'0');
    }
    // The point goes back at the same distance from the end.
    if (decimals > 0)
        digits.insert(digits.size() - decimals, u'.');
    return digits.toDouble();
}

QString tickLabel(double value)
{
    // Rounding to six decimals first makes the tiny remainders of the tick arithmetic print as "0"
    // instead of as an exponent.
    const double v = QString::asprintf("%8.6f", value).trimmed().toDouble();
    if (v == 0)
        return QStringLiteral("0");
    const double a = std::abs(v);
    if (a > 1000 || a < 0.001)
        return formatFloat(u"0.###E-##", v);
    return formatFloat(u"0.####", v);
}

std::optional<BarChartData> BarChartData::fromGrid(const QList<QStringList>& grid)
{
    if (grid.size() < 3)
        return std::nullopt;
    qsizetype columns = 0;
    // Rows may differ in length, so the widest one sets the series count; value() yields an empty
    // string for cells a shorter row lacks.
    for (const QStringList& row : grid)
        columns = std::max(columns, row.size());
    if (columns < 2)
        return std::nullopt;
    BarChartData data;
    for (qsizetype r = 2; r < grid.size(); ++r)
        data.categories.append(grid[r].value(0));
    for (qsizetype c = 1; c < columns; ++c) {
        Series s;
        s.name = grid[0].value(c);
        const int colour = grid[1].value(c).trimmed().toInt();
        // Red sits in the lowest byte: 255 gives pure red and 16711680 pure blue. A colour text
        // that is no number reads as 0, which is black.
        s.colour = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        for (qsizetype r = 2; r < grid.size(); ++r) {
            bool ok = false;
            const double v = grid[r].value(c).trimmed().toDouble(&ok);
            // An unreadable cell still takes a place in the list, so values[i] stays in line with
            // categories[i].
            s.values.append(ok ? std::optional<double>(v) : std::nullopt);
        }
        data.series.append(s);
    }
    return data;
}

std::pair<double, double> BarChartData::bounds(const QList<int>& seriesIndexes) const
{
    // Starting both extremes at 0 keeps the zero line inside the chart: values 120 and 45 give the
    // bounds 130 and 0, not a scale that starts near 45.
    double largest = 0;
    double smallest = 0;
    for (int i = 0; i < series.size(); ++i) {
        if (!seriesIndexes.isEmpty() && !seriesIndexes.contains(i))
            continue;
        for (const std::optional<double>& v : series[i].values) {
            if (!v)
                continue;
            largest = std::max(largest, *v);
            smallest = std::min(smallest, *v);
        }
    }
    const double upper = largest > 0 ? niceBound(largest) : 0;
    const double lower = smallest < 0 ? -niceBound(smallest) : 0;
    return {upper, lower};
}

QStringList BarChartData::ticks(double upper, double lower)
{
    QStringList out;
    // The inclusive end gives both bounds a label: 130 and 0 yield 130, 117, 104 and so on down to
    // 0.
    for (int t = 0; t <= 10; ++t)
        out.append(tickLabel(upper - t * (upper - lower) / 10));
    return out;
}

} // namespace ledra::desktop
