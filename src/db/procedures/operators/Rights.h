#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QSet>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// A ProcedureDef/StatementDef functionRight that only the accounting
// manager passes.
inline constexpr int kManagerOnlyRight = -1;

// Function rights as the account set grants them: the accounting manager
// (B_ZYqx.ISMANAGER 1) holds every right; any other operator holds a
// function when a B_yhpz row grants it to the operator or to one of the
// operator's groups (xt_yhtozu). Nothing else grants a right: an operator
// without rows, or an unknown operator, holds none.
bool isManagerOperator(Connection& c, const QString& operatorId);
bool holdsFunction(Connection& c, const QString& operatorId, int functionNo);
// The function numbers granted to a (not manager) operator.
QSet<int> grantedFunctions(Connection& c, const QString& operatorId);
// 0 when no function has the caption (the lowest number when several do).
int functionNumberByCaption(Connection& c, const QString& caption);

// Refuses (DbError) a caller that is not logged in or does not hold the
// right; functionNo kManagerOnlyRight asks for the manager, 0 for nothing.
void requireFunctionRight(Connection& c, const CallerInfo& caller, int functionNo);
// The same for a function named by its caption; a caption the function
// table lacks is a right nobody but the manager holds.
void requireFunctionRight(Connection& c, const CallerInfo& caller, const QString& caption);

} // namespace ledra::db
