#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The rows of the settlement by bill, windowless: each bill with what is
// due, returned, settled and open of it, and under it, when unfolded, the
// bills that settled it or returned goods of it.
namespace ledra::receivables {

struct SettlementRow {
    enum Kind { Bill, Process, Spacer };
    Kind kind = Bill;
    int seq = 0; // running number of a bill row
    QString vchName, number, partner, employee, date, summary;
    std::optional<double> due, returned, settled, balance;
    qint64 id = 0; // the bill, or on a process row the settling or returning bill
    int billstyle = 0;
    bool red = false; // a process row of a red-reversed bill
};

// Which bills: opening rows too (dcode 0 or below, never -9999), only
// those not settled in full (the due amount differs from the settled).
struct SettlementFilter {
    bool openings = false;
    bool onlyOpen = false;
};

// The bill rows (each followed by a spacer) of "Suc_BB_Adjscx"'s result.
QList<SettlementRow> billRows(const DataPacket& bills, const SettlementFilter& filter);
// The process rows of one bill from "Suc_BB_AdjscxDetail"'s result: mode 1
// settlements (a customer's as stored, a supplier's negated; a red
// reversal's the other way round), 2 returns (their size).
QList<SettlementRow> processRows(const DataPacket& detail, int processMode, bool customers);

} // namespace ledra::receivables
