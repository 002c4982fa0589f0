#pragma once

#include <QtCore/QString>

#include <optional>

namespace ledra::db {

class Connection;

// The inflow (or outflow) of the cash-flow item with the code in month m of
// the current year, in money units: for a closed month (m below the
// current period) the amount its close stored, else the live sum of the
// month's assignments. None for an item or month that does not exist.
std::optional<qint64> cashFlowOfMonth(Connection& c, const QString& code, int month, bool inflow);

} // namespace ledra::db
