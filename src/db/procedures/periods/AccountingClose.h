#pragma once

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The trade bills' prepared vouchers of a period (":period") that no
// voucher took, one row per line with an amount: the accounting close's
// −146 and the statement its window asks first.
QString missingTradeVouchersSql();

// Whether the trade side is past the accounting period, which the close
// waits for while the cost modes are linked ("usesamecostmode" "0"): its
// period is later, or the period is 12 and the trade side's period 12 has
// its cost carried forward (the trade period never goes past 12, and the
// year close asks exactly that of it).
bool tradeIsPast(Connection& c, int period);

// The accounting close of the current period ("Period"), in the caller's
// transaction: 0 closed, or the refusal (−127 not opened, −179 the year's
// last period already closed, −123 an unposted voucher of the period, −145
// the trade side not past it, −146 a bill's prepared voucher not taken
// while trade and accounting are linked, −125 an income or expense account
// not carried forward unless option 73 lets it). The cash-flow items take
// the period's allocations as their snapshot, the period is marked closed
// (if_cw) and "Period" moves on; after 12 "CheckOut12" becomes "1" and the
// period stays 12.
int closeAccountingPeriod(Connection& c);

// The reopen: back into period 12 when "CheckOut12" is "1", else back to
// the previous period; −127 not opened, −128 the first period, −167 the
// opening period, −500 a posted voucher in the current period.
int reopenAccountingPeriod(Connection& c);

// A client's write of a system value: once the books are opened the
// accounting period ("period") and the trade period ("JxcPeriod") move only
// through the closes and reopens, so the system-value procedures refuse
// them (DbError). Other names pass.
void checkPeriodValue(Connection& c, const QString& name);

} // namespace ledra::db
