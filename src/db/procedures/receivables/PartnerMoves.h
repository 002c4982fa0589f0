#pragma once

#include "common/numeric/Decimal.h"
#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The moves of the partner ledger (wl_mx) a detail ledger lists: one row
// per bill and partner, dated inside a range, the openings left out (the
// ledger's balance runs from the closing balance the maintained sides
// give). Amounts are in the debit sense: a raise of R, F, W or T and a
// lowering of P are debits.
struct PartnerMove {
    qint64 dcode = 0;
    int billstyle = 0;
    int period = 0;
    QString date, number, summary, redZ, redNdx, partner, partnerName;
    Decimal debit{0, Decimal::kMoneyScale}, credit{0, Decimal::kMoneyScale};
    // Debit less credit.
    Decimal net() const { return (debit - credit).rescaled(Decimal::kMoneyScale); }
};

// Which moves: the partners under `partner` (a leaf by equality, a class by
// its id's prefix, '' or "00000" all), those an employee handled
// (`employee` the same way), the sides (letters of R, P, F, W, T), dated
// from `from` ('' the start) to `to` ('' the end).
struct PartnerMoveFilter {
    QString partner, employee, sides, from, to;
};

QList<PartnerMove> partnerMoves(Connection& c, const PartnerMoveFilter& filter);

// The SQL condition narrowing `alias.column` to the records under `id` of
// the partner tree (ction) or the employee tree (etion): equality for a
// leaf, so the index finds its rows, a prefix for a class; '' for all. The
// id is bound as :<bindName>.
QString treeIdCondition(Connection& c, const char* tree, const QString& id, const QString& alias, const QString& column,
                        const QString& bindName);

// The parameters of the detail ledger procedures ("Suc_memo",
// "Suc_memo_ZQYW"): the window's condition slots under their names.
QList<ProcParam> detailLedgerParams();

// "yyyy-mm-dd" of a date parameter of the receivables' readers; empty
// when the caller sent none (a bound left open).
QString optionalDate(const ProcedureCall& call, QStringView name);

} // namespace ledra::db
