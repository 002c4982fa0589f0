/*
 * Splits the days from 1 January to the eve of a date into closed periods whose kept figures can
 * be used and ranges whose moves must be read, so that no period is counted twice.
 */
#include "db/procedures/receivables/YearSpan.h"

#include "db/procedures/posting/PostingStore.h"

#include <algorithm>
#include <limits>

namespace ledra::db {

std::optional<YearSpan> yearSpanBefore(Connection& c, const QDate& date)
{
    // An invalid QDate has day of year 0, so it also returns none.
    if (date.dayOfYear() <= 1)
        return std::nullopt;
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    const QDate first(date.year(), 1, 1);
    const QDate last = date.addDays(-1);
    YearSpan span;
    span.first = day(first);
    span.last = day(last);
    PostingStore store(c);
    const PostingSettings settings = store.settings();
    const int firstPeriod = store.periodOf(span.first, settings);
    const int lastPeriod = store.periodOf(span.last, settings);
    span.inCalendar = firstPeriod > 0 && lastPeriod > 0;
    if (!span.inCalendar) {
        span.moveRanges = {{0, std::numeric_limits<int>::max()}};
        return span;
    }
    // The kept periods: closed, wholly inside the span.
    span.keptFrom = store.periodOf(day(first.addDays(-1)), settings) == firstPeriod ? firstPeriod + 1 : firstPeriod;
    // The day before's period ends with it when the date begins another.
    const int lastWhole = store.periodOf(day(date), settings) == lastPeriod ? lastPeriod - 1 : lastPeriod;
    // With open period 4 and monthly periods, 10 May gives min(3, 4) = 3, leaving moves 4 to 5.
    span.keptTo = std::min(settings.jxcPeriod - 1, lastWhole);
    // Needed before the split: with keptFrom 2 and keptTo 0, the ranges 1..1 and 1..lastPeriod
    // would overlap.
    if (!span.kept()) {
        span.moveRanges = {{firstPeriod, lastPeriod}};
        return span;
    }
    for (const auto& range : {std::pair(firstPeriod, span.keptFrom - 1), std::pair(span.keptTo + 1, lastPeriod)})
        if (range.first <= range.second)
            span.moveRanges.append(range);
    return span;
}

} // namespace ledra::db
