#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The bill types an operator chose for a query function (table czypz):
// his own rows with ifselect 1, or, while he has none, the function's
// template (operator '0'). Empty when the function offers none.
QList<int> chosenBillTypes(Connection& c, const QString& operatorId, int functionType);

} // namespace ledra::db
