#pragma once

#include "db/procedures/posting/StockCosting.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <map>

namespace ledra::db {

class Connection;

// One maintained stock row the openings make: under the moving average per
// goods, store and batch (real stores only), under cost layers per layer
// (partners' positions in the virtual stores included, `unit` its unit
// cost). In the order of the openings (the layers' age).
struct OpeningStockRow {
    QString scid, ccid, dcid, batch, expiry;
    qint64 unit = 0; // stored units of scale 8; 0 under the moving average
    Decimal qty, total;
};
// With `pools` also the goods pools over the real stores they make.
QList<OpeningStockRow> openingStockRows(Connection& c, std::map<QString, CostPool>* pools = nullptr);

// The trade side of opening the books: the opening book stock (qsckgoods,
// real warehouses) becomes the maintained stock (sckgoods, sckgoods_cb) and
// the snapshot of the period before the first open period (kc_qm,
// kc_cb_qm). Replaces whatever maintained stock there was.
void openStock(Connection& c, int openPeriod);

// Back to the opening state: no maintained stock, moves or snapshots.
void resetStock(Connection& c);

// Opening the books (mode 1): refused with 2 when they are open, with
// 7, 8 or 10 while a check of the opening window fails that stops it
// (openingRefusal, OpeningChecks.h), with the ledger's 4, 5 or 6 when the account openings do not allow it; else
// the opening stock becomes the maintained stock and its snapshot, the
// books are open ("iniover" 1) with the trade period at the opening
// period, the months before it closed for trade, and the bill types of
// the other cost method set aside. 0: back to the opening state, only
// while there are no bills (3) or vouchers (3). -1 / -2: warehouse stock
// started and back ("factstocks"; -2 refused with 3 once warehouse bills
// exist).
int openTheBooks(Connection& c, int mode);

} // namespace ledra::db
