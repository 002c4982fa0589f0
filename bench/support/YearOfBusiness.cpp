/*
 * Drives one scenario through the twelve months in order, against a server the caller keeps alive,
 * and returns its faults.
 */
#include "support/YearOfBusiness.h"

#include "year/scenario/YearScenario.h"

#include <chrono>
#include <cstdio>

namespace ledra::bench {

QStringList postYearOfBusiness(test::ServerProcess& server, const YearOfBusiness& what)
{
    year::YearOptions options;
    options.engine = test::TestEngine::Sqlite;
    options.size = what.historySize;
    options.seed = what.seed;
    options.journalPath = what.folder + QStringLiteral("/year.ledger");
    options.server = &server;
    options.managerPassword = what.managerPassword;
    year::YearScenario s(options);
    s.setUp();
    if (what.sessions > 1)
        s.postBySessions(what.sessions, what.sessions);
    // Taken after setUp, so the printed seconds add up over the months without the set-up.
    const auto start = std::chrono::steady_clock::now();
    for (int m = 1; m <= 12; ++m) {
        // Has to precede December's runMonth: months 1 to 11 run at the historySize given in the
        // options.
        if (m == 12)
            s.setSize(what.currentSize);
        s.runMonth(2026, m);
        if (m < 12)
            s.closeMonth(2026, m);
        // On stderr, apart from results printed to stdout.
        std::fprintf(stderr, "2026-%02d posted: %d bills so far, %.0f s\n", m, s.counts().bills,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return s.faults();
}

} // namespace ledra::bench
