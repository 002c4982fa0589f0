#pragma once

// The server's stock moves against the replay's, bill by bill: every posted
// bill of the year, per goods and store (and partner, on a virtual store),
// the quantity and cost its moves carry.
#include "YearReplay.h"

#include <QtCore/QStringList>

namespace ledra::test {
class AccountSetDb;
}

namespace ledra::year {

// `layered`: the set costs by layers (a transfer at price brings its row's
// total in); `year` the books' current year (the replay holds its bills).
void compareMoves(test::AccountSetDb& db, const YearReplay& replay, int year, bool layered, QStringList& out);

// The cost on every goods row of the year's sales, purchases and their
// returns (and their reversals) as the replay costed it.
void compareRowCosts(test::AccountSetDb& db, const YearReplay& replay, int year, QStringList& out);

} // namespace ledra::year
