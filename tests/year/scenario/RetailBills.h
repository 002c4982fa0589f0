#pragma once

// The retail sales 12 and retail returns 13 of the year: the retail
// customer they are made out to, the till their cash goes into and out of
// on the bill, and the account the oddment (the amount rounded off a sale)
// is booked on. The month check ties the till's balance from the voucher
// stream to what the retail bills took in and paid out.
#include "YearReplay.h"

#include "ServerSession.h"

#include <QtCore/QStringList>

namespace ledra::year::retail {

extern const QString kCustomer, kTill, kRoundedOff;

// The retail customer and the two accounts, with the base data.
void setUp(test::AccountSetDb& db);
void tieAccounts(const YearReplay& replay, QStringList& out);
// The cashier's daily report over the books' year ("Suc_BB_zycashday", every
// cashier and store): what the live retail bills took in and paid back,
// against the replay's sums of their till money.
void compareCashierReport(ServerConnection& c, const YearReplay& replay, int year, QStringList& out);

} // namespace ledra::year::retail
