#pragma once

#include "db/ledger/Balances.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::db {
class Connection;
}

namespace ledra::db::ledger {

// A maintained balance row that disagrees with the lines: table
// ("Pz_AcBal" or "Pz_AuxBal"), its key as text ("2026|acid|1|U" and for
// Pz_AuxBal the four items after the account), stored and computed sums.
struct BalanceDifference {
    QString table;
    QString key;
    Measures stored;
    Measures computed;
};

// Recomputes the year's Pz_AcBal and Pz_AuxBal from the counted voucher
// lines (State U and P) in one pass over the lines and compares them with
// the stored rows: every row whose sums differ (rows that are zero on
// both sides are equal).
QList<BalanceDifference> checkBalances(Connection& c, int year);
// Rewrites the year's rows from the lines; the number of lines read.
qint64 repairBalances(Connection& c, int year);

// The vouchers and lines that break a rule every saved voucher keeps
// (balanced, one side per line, line state and dates from the header,
// no line without a header, no saved voucher without lines or number,
// unique numbers, custom items of existing lines), as texts.
QStringList voucherInvariantFaults(Connection& c);

} // namespace ledra::db::ledger
