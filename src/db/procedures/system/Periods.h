#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

struct AccountingPeriod {
    int number = 0;
    QDate begin;
    QDate end;
};

// A stored date text "yyyy-mm-dd" (also "yyyy/mm/dd"); invalid when it is none.
QDate periodDateOf(const QString& text);
// The calendar of the account set (B_Month_jc); the calendar months of the
// books' year (system value "CurrentYear", else this year) while no period
// has been set up.
QList<AccountingPeriod> accountingPeriods(Connection& c);

} // namespace ledra::db
