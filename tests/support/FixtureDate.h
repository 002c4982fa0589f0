#pragma once

#include <QtCore/QDate>

namespace ledra::test {

// The business "today" of the fixtures: the demonstration set is made as of
// it and the client logs in on it, so that no test's figures, periods or
// pages depend on the day the suite runs. A mid-November day: the demo's
// books open in October and the log-in month is a second period of the year
// before its December. Tests of what the system does on particular days (a
// December, a January, a leap day) make their own set as of that day.
inline QDate fixtureToday()
{
    return QDate(2026, 11, 20);
}

} // namespace ledra::test
