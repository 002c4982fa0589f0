#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// A bill that made a receivable (customers) or a payable (suppliers), with
// what is due of it, what returns took from it and what was received or
// paid on it and by other bills.
struct BillToSettle {
    qint64 dcode = 0;
    int billstyle = 0;
    QString typeName, number, partner, partnerName, employeeName, date, summary;
    QString dueDate;                // the receipt (payment) date agreed on the bill, '' none
    Decimal amount, back, gathered; // money; a return's amount negative
    Decimal open() const { return amount - gathered - back; }
};

// The bills of the partners under `partner` (a leaf, a class, '' or
// "00000" all) dated from `from` to `to` ('' the end), oldest first.
QList<BillToSettle> billsToSettle(Connection& c, bool customers, const QString& partner, const QString& from, const QString& to);

// The openings of those partners on the side (the receivable or payable
// they owed when the books were opened), one item each (dcode 0, bill type
// 0, dated the books' start): the amount the opening, settled the part of
// the partner's receipts or payments (and adjustments) dated up to `to`
// ('' the end) that settled no bill, at most the opening. Settlements name
// bills only, so the money left over pays off the opening first.
QList<BillToSettle> openingsToSettle(Connection& c, bool customers, const QString& partner, const QString& to);

} // namespace ledra::db
