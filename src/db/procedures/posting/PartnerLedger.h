#pragma once

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "db/procedures/posting/BillPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;
struct PostedBills;

// The bills of account rows (3, 35, 36, 77, 93, 100, 101, 164; AccountBills.h).
bool isAccountBillType(int billstyle);

// Receipts 4, payments 66 and the receivable and payable adjustments 98,
// 99: bills of money or account rows that move a partner side and settle
// the partner's open bills; they are no open bills themselves. The bills of
// account rows post the same way, without stock.
inline bool isMoneyBillType(int billstyle)
{
    return billstyle == 4 || billstyle == 66 || billstyle == 98 || billstyle == 99 || isAccountBillType(billstyle);
}

// What a posted bill does to its partner's sides, free of any database.
// Side 'R' receivable, 'P' payable; the amount raises the side. `bill` is the
// bill's own amount (the open item), `paid` the part paid or received on the
// bill itself, as the settlement row that books it (+ a credit on the side).
struct PartnerEffect {
    char side = 0; // 0: the bill type moves no partner side
    Decimal bill{0, Decimal::kMoneyScale};
    Decimal paid{0, Decimal::kMoneyScale};
    // Goods sides at price moved besides: F shipped, W consigned out, T
    // consigned in (+ raises the side), and the payable of a fee bill.
    QList<std::pair<char, Decimal>> goodsSides;
    // The amount the partner's side moves by: the bill less what was paid on it.
    Decimal sideMove() const { return bill - (side == 'R' ? paid : -paid); }
};

// The partner sides ction keeps: the side letter of the partner ledger
// (wl_mx.Side), the maintained column and the opening column of the side.
struct PartnerSideColumns {
    char side;
    const char* current;
    const char* opening;
};
inline constexpr PartnerSideColumns kPartnerSides[] = {
    {'R', "SKTOTAL", "SKTotal00"}, {'P', "FKTOTAL", "FkTotal00"}, {'F', "FC_SPJ", "FC_SPJ00"},
    {'W', "WTTOTAL", "WTJS"},      {'T', "TTTOTAL", "TTJS"},
};

// nType of a settlement row on the side.
inline int settlementType(char side)
{
    return side == 'P' ? 2 : 1;
}

// The effect of a bill of the type with its stored (signed) rows: sales
// and their returns move R by the tax-included amount of their goods rows,
// purchases and their returns P, receipts and receivable adjustments lower
// R, payments and payable adjustments P by their money or account rows; a
// money row on a goods bill is what was received or paid on it.
// `receivable` is the receivable key account, which tells the footer row
// of a settlement (settlementFooterRow) from its money rows; the other
// types do not need it.
PartnerEffect partnerEffect(int billstyle, const QList<BillRow>& rows, const QString& receivable);
// The same, with the receivable key account read for the types that need it.
PartnerEffect partnerEffect(Connection& c, int billstyle, const QList<BillRow>& rows);

// The effect of the shipment, consignment and fee types (23-31, 160, 165):
// 23/29 F +/-, 25/30 W +/-, 27/31 T +/- by the tax-included amount of the
// goods rows; 24 and 26 raise R by it and lower F and W; 28 lowers T and
// raises P (less what was paid on it); 160 and 165 raise P by fee and tax;
// the price adjustments 50 / 51 / 52 move W / T / F by their signed amount.
PartnerEffect consignmentEffect(int billstyle, const QList<BillRow>& rows, const QString& receivable);
bool movesGoodsSides(int billstyle);
// The footer row of a settlement of shipped or consigned-out goods (24,
// 26): usedtype 2 on the receivable key account (or one under it), what the
// settlement leaves to assign of the receivable; it moves no balance. Every
// other money row of a settlement is money received or paid, the header's
// usedtype-2 row on a cash or bank account too; 28 has no footer, so its
// usedtype-2 row is a payment.
bool settlementFooterRow(int billstyle, const BillRow& r, const QString& receivable);
// Whether the bill type has such a footer row (24, 26).
bool hasSettlementFooter(int billstyle);

// The open amount of the posted bill on the side, as a settling bill sees
// it: the bill's amount less its settlements (both in the side's sense).
Decimal openAmount(Connection& c, qint64 dcode, char side);

// Books the effect of the posted bill dcode: its partner ledger rows, the
// partner's current side and the row of the part paid on the bill.
void bookPartnerEffect(Connection& c, qint64 dcode, const BillHead& h, qint64 postSeq, const PartnerEffect& e);

// The part paid on a posted bill is booked (a settlement row of the bill on itself).
bool paidOnBillBooked(Connection& c, qint64 dcode);

// Whether other bills settle this one (rows naming it, made by other bills).
bool settledByOthers(Connection& c, qint64 dcode);

// The reversal `red` of the settling bill `original` releases what it
// settled: a row of the same bill and side with the amount negated for
// each of the original's settlement rows.
void releaseSettlements(Connection& c, qint64 original, qint64 red);

// Removes the partner effect of a posted bill that goes: its ledger rows
// (the partner's side undone), its own settlement row and the settlements
// it made of other bills.
void removePartnerEffect(Connection& c, qint64 dcode);

// "Suc_Save_Mflow_Gather": the settling bill `settling` settles `settled`
// (0 a row without a bill, -1 clears what `settling` settled) by amount on
// the side of type (1 R, 2 P). 0 when stored; -6052 a bill gone; -6042 more
// than the open amount; -6044 / -6045 a credit against a debit item or the
// other way round. A settling bill on itself is the part paid on it: booked
// by the posting, so the call changes nothing then.
int saveSettlement(Connection& c, const QString& dcid, qint64 settled, qint64 settling, const Decimal& amount, int type, bool posted);

} // namespace ledra::db

namespace ledra::db {

// The partner part of the balance check: every posted bill's partner moves
// and its own settlement row recomputed from its rows, and every partner's
// current sides against its openings plus its moves. Differences are
// appended as (table, key, stored, computed); with repair the partner
// sides are written from the moves.
void checkPartners(Connection& c, bool repair, const PostedBills& posted, DataPacket& differences);
// The goods sides F, W and T of every partner against their openings plus
// their moves (part of checkPartners).
void checkGoodsSides(Connection& c, bool repair, DataPacket& differences);

} // namespace ledra::db
