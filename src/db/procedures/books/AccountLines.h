#pragma once

#include "common/data/DataPacket.h"
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/ledger/Balances.h"

#include <QtCore/QDate>
#include <QtCore/QString>

// What the books' readers share: the right of a book that several windows
// open, and the lines of an account.
namespace ledra::db {

class Connection;

// The first of the functions the caller holds (the manager holds all), or
// the first one when none: a book read under any of the windows that open it.
CallRight anyBookRight(const ProcedureCall& call, std::initializer_list<int> functions);

// Partner, employee and project ids a line list is restricted to, each a
// prefix (a class stands for the records under it); empty or "00000" for
// every one.
struct LineItemFilters {
    QString partner, employee, project;
};

// The counted lines of D(acid) dated from..to in (date, type, number,
// line) order, with what the summary and the books show (the fields
// lineSummary reads); the department filter (a prefix) when given, and
// the other items' filters.
DataPacket accountLines(Connection& c, const QString& acid, const QDate& from, const QDate& to, ledger::Layers layers, const QString& dept,
                        const LineItemFilters& items = {});

} // namespace ledra::db
