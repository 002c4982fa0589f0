#pragma once

#include <QtCore/QDate>

namespace ledra::db {

class Connection;

// A month end of an account set as the close windows walk it, through the
// server's own procedures in the caller's transaction, in their order: the
// trade period's cost carried forward, every posted bill's prepared voucher
// taken, the vouchers audited (by the demonstration accountant, since the
// maker may not audit his own) and posted, income and expense carried to
// the year's profit (audited and posted), the trade period closed (not in
// December: its year end keeps period 12) and the accounting period closed.
// Throws DbError naming the step a procedure refused.
void closeMonthOfBooks(Connection& c, const QDate& monthEnd);
// The profit and loss carry-forward's pairs: every income and expense leaf
// without one carries to the profit account, ticked ("Pz_UpJZSYCon").
void pairProfitAndLoss(Connection& c);
// The year close after December's month end ("X_NJC").
void closeYearOfBooks(Connection& c);

} // namespace ledra::db
