#pragma once

// The estimated payable the estimate receipts (161) book their stock
// against (key account 29), in the year's chart.
#include "ServerSession.h"

namespace ledra::year::othergoods {

extern const QString kEstimatedPayable;

void setUpAccounts(test::AccountSetDb& db);

} // namespace ledra::year::othergoods
