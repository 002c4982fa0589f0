#pragma once

// A year of the year scenario's business posted through a running server
// (its account set fresh from the schema), for benchmarks that read a
// grown account set through the client. Its own file: the scenario's
// session helpers and the client fixture name their manager's password
// alike, so no file includes both.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::test {
class ServerProcess;
}

namespace ledra::bench {

struct YearOfBusiness {
    // The scenario's size factors (1: about 10,000 goods bills a year) of
    // January to November and of December.
    double historySize = 1.0, currentSize = 1.0;
    int sessions = 1; // the clerks' sessions posting at once
    unsigned seed = 20265;
    QString managerPassword; // the server's manager
    QString folder;          // where the scenario's journal goes
};

// January to November of 2026 posted and closed, December posted (its
// vouchers too) and left open: the current period. The faults the
// scenario met.
QStringList postYearOfBusiness(test::ServerProcess& server, const YearOfBusiness& what);

} // namespace ledra::bench
