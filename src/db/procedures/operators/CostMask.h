#pragma once

#include "common/data/DataPacket.h"
#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace ledra::db {

class Connection;

// The function right that lets an operator see cost: average and last
// purchase prices, cost amounts and everything derived from them.
inline constexpr int kCostViewRight = 1519;

// Whether the caller may see cost (the manager always may).
bool seesCost(Connection& c, const CallerInfo& caller);

// A cost value as an operator without the right sees it: a number becomes
// 0 of its own kind (a decimal keeps its scale), anything else empty; a
// null stays null.
QVariant maskedCost(const QVariant& value);
// The rows with the named columns masked (names ignoring case; columns the
// packet lacks are skipped).
DataPacket maskCostColumns(const DataPacket& rows, const QStringList& columns);

// Applies a procedure's cost declaration to a call that has run: when the
// caller lacks the right, its cost outputs and result columns are masked.
// ProcedureRunner calls it for every procedure, so a procedure only
// declares its columns (ProcedureDef::cost).
void maskCostOf(ProcedureCall& call);

} // namespace ledra::db
