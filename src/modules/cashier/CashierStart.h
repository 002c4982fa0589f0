#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// The cashier's start without its windows: the start period, the cash
// openings and the start itself.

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

enum class StartOutcome {
    Started,  // "RPInitOver" is "1"; the window closes
    StayOpen, // answered No, or refused with its message
    Closed,   // answered Cancel: the window closes, nothing started
};
// "启用": the question, then no start period chosen or an unbalanced opening
// adjustment statement refuses with its message.
StartOutcome startCashierBooks(forms::DataModuleCalls& dm);

} // namespace ledra::cashier
