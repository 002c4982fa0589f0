#pragma once

#include "modules/cashier/JournalBook.h"

namespace ledra::cashier {

// One day of the cashier journal set against the ledger: both books'
// debits and credits with their differences, and both balances after the
// day with their difference (money units).
struct ComparisonDay {
    QString month, day;
    qint64 journalDebit = 0, ledgerDebit = 0, debitDifference = 0;
    qint64 journalCredit = 0, ledgerCredit = 0, creditDifference = 0;
    qint64 journalBalance = 0, ledgerBalance = 0, balanceDifference = 0;
};

// The days of the conditions ("N_HQ_SF_JC1", the voucher state in
// `inState`), the balances computed back from both books' balances at the
// end date ("N_HQ_SFWL" of the account's book, "N_HQ_FWLtotal;1" of
// the ledger, posted vouchers only for state 0). Empty for an account that
// is neither cash nor bank.
QList<ComparisonDay> compareJournalWithLedger(client::TdmClient& dm, const DailyQueryCond& conditions);

} // namespace ledra::cashier
