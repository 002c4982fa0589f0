#pragma once

// The goods from partners in the year: the consigned-in goods' account and
// the checks of what they move. Consigned-in goods (27) come into the store
// and its pool at their amount without a voucher line, and their return (31)
// leaves the pool at its cost without one; price adjustments (50-52) move a
// position's value without one. Only a settlement (28) books them: its
// amount before tax on the consigned-in goods account, against the payable.
// A fee of outsourced processing (165) raises the stock of its receipt
// (163) and books the fee on the processing account, not on the stock.
// So the books hold the bills' stock and position values less what those
// bills moved (YearReplay::offBooksValue).
#include "YearReplay.h"

#include "ServerSession.h"

#include <QtCore/QStringList>

namespace ledra::year::partnergoods {

// The consigned-in goods account (key account 5) and the outsourced
// processing account (the costing class's `Wacid`).
extern const QString kConsignedInGoods, kOutsourcing;

void setUpAccounts(test::AccountSetDb& db);
// Every partner's goods consigned in at price (`ction.TTTOTAL`) against the replay's.
void compareSides(test::AccountSetDb& db, const YearReplay& replay, QStringList& out);
// The consigned-in goods and outsourced processing accounts (their
// balances from the voucher stream) against what the bills booked on them:
// the settlements of consigned-in goods their amounts before tax, the
// outsourced processing fees their shares.
void tieAccounts(const YearReplay& replay, QStringList& out);
// A row packet of a value move whose amount is a cut (50-52, 57): its
// amounts carried negative, as the window sends them.
QVariantList withAmountsCut(QVariantList row);
// Any accounts' balances from the voucher stream against what the bills booked on them.
void tieAccounts(const YearReplay& replay, const QStringList& accounts, QStringList& out);

} // namespace ledra::year::partnergoods
