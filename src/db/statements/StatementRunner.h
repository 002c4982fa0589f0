#pragma once

#include "common/data/DataPacket.h"
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/catalogue/StatementCatalogue.h"

#include <QtCore/QVariant>

namespace ledra::db {

class Connection;

// Runs catalogue statements for a caller. Clients name a statement and
// send its values; nothing they send becomes SQL text.
//
// Placeholders whose name begins with "sessionOperator" are not values of
// the caller: they always hold the id of the session's operator.
struct StatementResult {
    bool hasRows = false; // a reading statement: rows holds its rows
    DataPacket rows;
    int rowsAffected = 0; // a changing statement
};

// The statement of that name (ignoring case); refused when the catalogue
// has none, or before log-in when the statement is not flagged for it.
const StatementDef& findStatement(const QString& name, const CallerInfo& caller);

// Values of a statement from what a client sent: a name/value list or a
// parameter packet (each element an array whose items 0 and 1 are the name
// and the value). Names lose a leading "@" or ":" and compare ignoring
// case; the first element of a name wins. Names in skip are left out.
QVariantHash statementValues(const QVariant& list, const QStringList& skip = {});
QString statementValueName(const QString& name);

// Checks the caller's right, expands the optional parts, binds every
// placeholder (a placeholder without a value is refused, naming it) and
// runs the statement, a changing one inside a transaction level.
StatementResult runStatement(Connection& c, const StatementDef& def, const QVariantHash& values, const CallerInfo& caller);

// The generic statement procedures ("ExecSQL", "P_GBL_ExecSQL"): their
// "@szSQL" names the statement, the caller's other values are its values.
bool isStatementProcedure(const ProcedureDef& def);

} // namespace ledra::db
