#pragma once

#include <QtCore/QString>

namespace ledra::db {
class Connection;
}

namespace ledra::db::ledger {

// The ledger's step of opening the books ("xt_kzbegin"). Mode 0 (before
// the opening period is changed): 3 when any voucher exists. Mode 1 (the
// books are opened): 4 when the leaves' openings do not balance (Σ JF_PR00
// − DF_PR00 or Σ JF_T00 − DF_T00 ≠ 0), 5 when an income or expense
// account has an opening balance, 6 when a currency of a foreign-currency
// account has no rate for the opening period; 0 when the books may open.
int ledgerOpeningStep(Connection& c, int mode);

// The ledger's step of the system rebuild ("X_XTCJ"): every voucher with
// its lines, custom items and merge rows, the queue, the cash-flow
// allocations and the maintained balances are deleted; the books go back
// to the opening period with no period closed. With clearOpenings (kind
// 14 on) the account openings (Qty00 included), the auxiliary openings and
// the cash-flow items' months go too.
void ledgerSystemRebuildStep(Connection& c, bool clearOpenings);

// The cash-flow items' month columns (pz_ql_lx JF_PRTmm / DF_PRTmm) 0.
void clearCashFlowMonths(Connection& c);

// Sets every account above acid to the sum of its sub-accounts' opening
// columns (JF_T00 ... wJFDF_T, Qty00).
void resumParents(Connection& c, const QString& acid);

// Sets the account's opening columns to the sum of its auxiliary opening
// rows (Pz_qc), then its parents.
void sumAuxOpenings(Connection& c, const QString& acid);

} // namespace ledra::db::ledger
