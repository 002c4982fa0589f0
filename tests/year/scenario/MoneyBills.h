#pragma once

// The bills of account rows in the year (other payments 3 and 36, cash
// expenses 35, bank deposits and withdrawals 77, other receipts 93,
// collections 100 and payments 101 on behalf of others, outsourcing
// payments 164) and the receivable and payable adjustments 98 and 99: the
// two accounts of their own the month check ties to what they booked.
// Their rows on the receivable or payable move the partner's side; the
// other rows go on the cash, the expense account or these two.
#include "YearReplay.h"

#include "ServerSession.h"

#include <QtCore/QStringList>

namespace ledra::year::moneybills {

// A bank account only these bills use, and the money collected for others
// (a liability: collections credit it, payments on their behalf debit it).
extern const QString kBank, kHeldForOthers;

void setUpAccounts(test::AccountSetDb& db);
// A leaf account under its class (the first five characters of its id).
void addAccount(test::AccountSetDb& db, const QString& acid, const char* code, const char* name, const char* direction);
// The two accounts' balances from the voucher stream against what the bills booked on them.
void tieAccounts(const YearReplay& replay, QStringList& out);

} // namespace ledra::year::moneybills
