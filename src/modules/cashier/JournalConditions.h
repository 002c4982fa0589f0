#pragma once

#include "modules/cashier/JournalBook.h"

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// The condition dialog's mode is the book's kind (0 cash, 1 bank journal,
// 2 statement) or 3, the journal against the ledger.
QString journalConditionCaption(int mode);

// The conditions a journal opens with: no account, the current accounting
// period, every line in both directions.
DailyQueryCond initialJournalConditions(forms::DataModuleCalls& dm);

// Empty when the account is of the mode's class (cash for 0, bank for 1
// and 2, either for 3), else the message that refuses it.
QString accountRefusal(client::TdmClient& dm, int mode, const QString& accountId);

// Whether the bank books show their running balance under the conditions:
// not for one reconciled state alone nor for the settlement dates or the
// days outstanding, where the lines do not add up to the balance.
bool showsRunningBalance(int kind, const DailyQueryCond& conditions);

} // namespace ledra::cashier
