#pragma once

#include <QtCore/QString>

namespace ledra::db {
class Connection;
}

namespace ledra::db::ledger {

// The first income or expense leaf (its id, and its code with its name)
// that keeps a posted balance at the end of the period; empty when each is
// carried to zero. The accounting close, its window's check and the year
// close ask the same question.
struct UncarriedAccount {
    QString id;
    QString label;
    bool isEmpty() const { return id.isEmpty(); }
};
UncarriedAccount uncarriedProfitAndLoss(Connection& c, int year, int period);

// The ledger's part of the year close ("X_NJC").
//
// The check: 162 when a saved voucher of the year is neither posted nor
// void, or a prepared-voucher entry waits untaken; 163 when an income or
// expense account keeps a posted balance at the end of period 12; else 0.
int yearCloseCheck(Connection& c);

// Carries the books into the next year, in the caller's transaction: every
// leaf's posted closing balance (amount, foreign amount, quantity) becomes
// its opening, netted onto one side, on its auxiliary opening rows per item
// combination when the account keeps items; the year-to-date openings are
// 0 and the parents the sums of their children. The vouchers, their lines,
// the queue, the cash-flow allocations and the balance rows go, the
// calendar and the currency rates move one year on, and "CurrentYear" + 1,
// "Period" = "OpenPeriod" = 1, "CheckOut12" "0".
void carryIntoNextYear(Connection& c);

} // namespace ledra::db::ledger
