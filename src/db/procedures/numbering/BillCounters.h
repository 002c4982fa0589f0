#pragma once

#include <QtCore/QDate>

namespace ledra::db {

class Connection;

// Moves the number sequence of a bill type for the date on by one (the
// account set's numbering rules choose the sequence) and answers the number
// now used, as "Suc_HQ_djnumber;1" mode 3 does.
qint64 advanceBillCounter(Connection& c, qint64 billstyle, const QDate& date);

} // namespace ledra::db
