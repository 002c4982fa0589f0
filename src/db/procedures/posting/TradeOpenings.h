#pragma once

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The partner openings become the partners' current sides when the books
// open (and go back to nothing when they return to the opening state).
void openPartnerSides(Connection& c);
void resetPartnerSides(Connection& c);

// "Suc_ysyf_dwqc": the partners directly under a class (parent "00000" the
// root) with their openings: receivables (customers) or payables.
DataPacket partnerOpenings(Connection& c, bool receivables, const QString& parent);

// "Suc_ysyf_XG_qcdbf": a partner's openings: receivables with the goods
// consigned out at the settlement price and the goods shipped at price,
// or payables. 0, -2162 the books are open, -2118 a class, -6013 no such
// partner.
struct PartnerOpening {
    Decimal amount{0, Decimal::kMoneyScale};
    Decimal consignedSettlement{0, Decimal::kMoneyScale};
    Decimal shippedAtPrice{0, Decimal::kMoneyScale};
};
int savePartnerOpening(Connection& c, const QString& partner, bool receivables, const PartnerOpening& opening);

// "X_XTCJ": the system rebuild. Every posted bill goes with all its effects
// (moves, partner ledger, settlement, queue, last prices, snapshots), the
// maintained stock and partner sides go back to the openings and the trade
// period to the opening period; the ledger's vouchers and balances go.
struct RebuildChoices {
    bool clearOpenings = false;          // kind 14: the opening stock, partner and account openings go too (not opened any more)
    bool clearDrafts = false;            // kind 41
    bool clearStopped = false;           // kind 42: deleted base records
    bool clearOrders = false;            // kind 43
    bool clearWarehouseOpenings = false; // kind 44: the warehouse stock's openings (it starts again from none)
    enum class Cashier { Keep, Current, OpeningsAndCurrent } cashier = Cashier::Keep; // kind 45
    bool keepLastPrices = false;                                                      // the year close: the last prices stay
};
void rebuildSystem(Connection& c, const RebuildChoices& choices);

// "PZ_JC_QcKz" 'R': per check kind (1 fixed assets, 2 their depreciation,
// 3 receivables, 4 payables, 5 stock goods, 6 goods shipped, 7 goods
// consigned out, 8 goods consigned in, 9 work in progress, 10 outsourced
// work) the business opening and the finance opening of its accounts.
DataPacket openingCheck(Connection& c);
// 'W': the finance openings of a group of kinds (1 fixed assets, 2
// receivables and payables, 3 goods) replaced by the business openings.
// Empty when done, else why not.
QString takeBusinessOpenings(Connection& c, int group);

} // namespace ledra::db
