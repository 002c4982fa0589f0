#pragma once

namespace ledra::db {

class Connection;

// The trade part of the year close ("X_NJC").
//
// The check: 165 while the trade side has not reached the year's last
// period with its cost carried forward ("JxcPeriod" 12, "EndState" "in"),
// else 0.
int tradeYearEndCheck(Connection& c);

// The closing trade figures become the next year's openings, in the
// caller's transaction: every stock row with stock or value (layers,
// batches, partners' positions) an opening row, the serials in stock the
// opening serials, the partners' sides their openings, the warehouse stock
// its opening. Called before the year's detail goes.
void takeClosingAsOpenings(Connection& c);

// The year's bills with every effect go and the maintained stock and sides
// start from the new openings at period 1 ("JxcPeriod" 1); the last
// prices, the drafts and the orders stay.
void startTradeYear(Connection& c);

} // namespace ledra::db
