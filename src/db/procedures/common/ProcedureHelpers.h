#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <initializer_list>
#include <utility>

namespace ledra::db {

class Connection;

// Parameter declarations of the catalogue's procedures (the return value
// "@RETURN_VALUE" is added by the catalogue): a text of at most size
// characters, a 32-bit integer, a decimal of the given scale.
namespace param {
constexpr auto In = ParamDirection::Input;
constexpr auto InOut = ParamDirection::InputOutput;
ProcParam text(const char* name, int size, ParamDirection dir = In);
ProcParam integer(const char* name, ParamDirection dir = In);
ProcParam decimal(const char* name, int scale, ParamDirection dir = InOut);
} // namespace param

// Required inputs: a null or blank value is refused with a message naming
// the parameter, before anything is changed.
QString requiredText(const ProcedureCall& call, QStringView name);
qint64 requiredInteger(const ProcedureCall& call, QStringView name);
// A date text "yyyy-mm-dd" (also "yyyy/mm/dd"); refused when it is none.
QDate requiredDate(const ProcedureCall& call, QStringView name);

// The operator a call acts for is always the session's: an empty value
// stands for it, any other operator's id is refused.
QString callerOperator(const ProcedureCall& call, QStringView name);
// The same rule for an operator id that arrives outside a parameter.
QString checkedOperator(const CallerInfo& caller, const QString& claimed);

// The id conditions of a list: for each (parameter, column) whose id is
// given ("00000" and empty stand for all) the filter that the column of
// `alias` starts with it (a class stands for the records under it), added
// to `sql` with its values in `binds`.
void addIdPrefixFilters(const ProcedureCall& call, const QString& alias,
                        std::initializer_list<std::pair<const char16_t*, const char*>> idColumns, QString& sql,
                        QHash<QString, QVariant>& binds);

// Dialect helper: whether the account set has the table (the bill and
// base-data tables come with their areas).
bool tableExists(Connection& c, const QString& table);

// The server's clock as "yyyy-mm-dd hh:mm:ss".
QString nowText();

} // namespace ledra::db
