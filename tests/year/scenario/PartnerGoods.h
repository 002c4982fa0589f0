#pragma once

// The goods from partners in the year: the consigned-in goods' account and
// the checks of what they move. Consigned-in goods (27) come into the store
// and its pool at their amount without a voucher line, and their return (31)
// leaves the pool at its cost without one; price adjustments (50-52) move a
// position's value without one. Only a settlement (28) books them: its
// amount before tax on the consigned-in goods account, against the payable.
// So the books hold the bills' stock and position values less what those
// bills moved (YearReplay::offBooksValue).
#include "YearReplay.h"

#include "ServerSession.h"

#include <QtCore/QStringList>

namespace ledra::year::partnergoods {

// The consigned-in goods account (key account 5).
extern const QString kConsignedInGoods;

void setUpAccounts(test::AccountSetDb& db);
// Every partner's goods consigned in at price (`ction.TTTOTAL`) against the replay's.
void compareSides(test::AccountSetDb& db, const YearReplay& replay, QStringList& out);
// The consigned-in goods account (its balance from the voucher stream)
// against what the settlements booked on it by the bill stream.
void tieAccounts(const YearReplay& replay, std::int64_t consignedInAccount, QStringList& out);

} // namespace ledra::year::partnergoods
