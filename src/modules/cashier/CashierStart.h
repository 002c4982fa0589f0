#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::forms {
class DataModuleCalls;
}
namespace ledra::client {
class TdmClient;
}

namespace ledra::cashier {

// The cashier's start without its windows: the start period, the cash
// openings and the start itself.

// The start and opening windows refuse while the books are not opened:
// true after server message 2158.
bool refuseBooksNotOpened(forms::DataModuleCalls& dm);
// The cashier's other windows refuse while it is not started: true after
// server message 2192.
bool refuseCashierNotStarted(forms::DataModuleCalls& dm);
// An opening amount as these windows show it (up to four decimals).
QString openingAmountText(qint64 units);

// Stores the start period: refused (server message 2194 with the books'
// opening month) when it is before "OpenPeriod". True when stored.
bool chooseStartMonth(forms::DataModuleCalls& dm, int month);

// One cash account of the opening window with its balance (money units).
struct CashOpening {
    QString accountId, name;
    qint64 balance = 0;
};
// The cash and bank accounts with their ledger balance at the start of the
// month ("N_HQ_XJYHWL1"), for the start-period window.
QList<CashOpening> balancesAtMonth(forms::DataModuleCalls& dm, int month);
// The month the start-period window opens on: the start period when one is
// chosen, else the finance value "period" (the current period when it is "0").
int initialStartMonth(forms::DataModuleCalls& dm);
// The cash accounts with the opening of their journal ("N_HQ_XJYHation;1").
QList<CashOpening> loadCashOpenings(forms::DataModuleCalls& dm);
// Saves the balances in order ("N_Set_SFxx;1"); the first refusal stops
// with its message (2197 with the account's name for -101, 2198 with the
// code otherwise) and the balances before it stay saved. True when all saved.
bool saveCashOpenings(forms::DataModuleCalls& dm, const QList<CashOpening>& rows);

// The opening adjustment statement of a bank account: the two books'
// openings and the opening items on each side (money units).
struct BankOpening {
    qint64 journal = 0, statement = 0;
    qint64 bankIn = 0, bankOut = 0;       // received / paid by the bank, not yet by the company
    qint64 companyIn = 0, companyOut = 0; // received / paid by the company, not yet by the bank
    qint64 journalAdjusted() const { return journal + bankIn - bankOut; }
    qint64 statementAdjusted() const { return statement + companyIn - companyOut; }
};
BankOpening loadBankOpening(client::TdmClient& dm, const QString& accountId);
// Saves the journal's and then the statement's opening; refusals as for
// the cash openings. True when both were saved.
bool saveBankOpening(forms::DataModuleCalls& dm, const QString& accountId, const QString& name, qint64 journal, qint64 statement);

enum class StartOutcome {
    Started,  // "RPInitOver" is "1"; the window closes
    StayOpen, // answered No, or refused with its message
    Closed,   // answered Cancel: the window closes, nothing started
};
// "启用": the question, then no start period chosen or an unbalanced opening
// adjustment statement refuses with its message.
StartOutcome startCashierBooks(forms::DataModuleCalls& dm);

} // namespace ledra::cashier
