#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace ledra::db {

class Connection;

// The span from the first day of a date's year to the day before it, in
// trade periods, as the year-to-date readers take it: the closed periods
// lying wholly inside it answer from what their close kept, the rest (a
// period begun before the year, the periods since the last close) from
// their moves, bounded by those periods and the span's dates. A date
// outside the period calendar reads the moves of the span by date.
struct YearSpan {
    QString first, last; // "yyyy-MM-dd"
    bool inCalendar = false;
    int keptFrom = 0, keptTo = -1;
    bool kept() const { return keptFrom <= keptTo; }
    // The periods whose moves are read (each from .. to).
    QList<std::pair<int, int>> moveRanges;
};

// None when the date is the first of its year (nothing before it).
std::optional<YearSpan> yearSpanBefore(Connection& c, const QDate& date);

} // namespace ledra::db
