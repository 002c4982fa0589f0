#pragma once

#include "db/ledger/Calendar.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The look-ups read the one period calendar of the books.
using AccountingPeriod = ledger::PeriodRange;

// A stored date text "yyyy-mm-dd" (also "yyyy/mm/dd"); invalid when it is none.
QDate periodDateOf(const QString& text);
// The calendar of the account set (B_Month_jc); the calendar months of the
// books' year while no period has been set up.
inline QList<AccountingPeriod> accountingPeriods(Connection& c)
{
    return ledger::Calendar::load(c).periods();
}

} // namespace ledra::db
