#pragma once

// The estimated payable the estimate receipts (161) book their stock
// against (key account 29), in the year's chart.
#include "ServerSession.h"
#include "YearReplay.h"

#include <QtCore/QStringList>

namespace ledra::year::othergoods {

extern const QString kEstimatedPayable;

void setUpAccounts(test::AccountSetDb& db);
// The estimated payable holds what the live estimates booked on it (a
// turn's reversal takes an estimate's amount back in its own month).
void tieAccounts(const YearReplay& replay, QStringList& out);

} // namespace ledra::year::othergoods
