#pragma once

#include "common/data/DataPacket.h"
#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QString>

#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace ledra::db {

class Connection;

// The trade period's close, each step in the caller's write transaction
// (the caller holds the posting lock exclusive). `Progress` hears how far a
// long step has come (done of total), for a window that shows it.
using Progress = std::function<void(qint64 done, qint64 total)>;

// The fixed summary of the carry-forward's stock value adjustment bills.
inline const QString kResidueSummary = QStringLiteral("期末库存金额调整单");

// "Pz_pzcbjz": the cost carry-forward of the current trade period. Under
// the moving average the residues that negative stock left on empty goods
// are cleared by an adjustment bill (57), and the period's cost of issues
// becomes one voucher (SrcKind 'K') when trade and accounting are linked;
// then "EndState" is "in". 0, -8170 books not opened, -2171 carried
// forward already; a voucher the ledger refuses throws with its text.
int carryForwardCost(Connection& c, const CallerInfo& caller, const Progress& progress = {});

// "Suc_FJZSY_one": the carry-forward of the current trade period undone:
// its voucher and adjustment bills go (the residues come back), "EndState"
// "out". 0, -2172 not carried forward, -9202 the voucher audited or
// posted, -9206 void, -9207 signed.
int undoCarryForward(Connection& c, const CallerInfo& caller);

// "Jb_Jxcjz": closes the current trade period m: the snapshots of m (stock
// rows, goods pools, every partner side, physical stock), if_jxc(m) 1, "JxcPeriod" m + 1,
// "EndState" "out". 0, -1 not carried forward, -2 closed already, -3 the
// last period of the year (the year close closes it).
int closeTradePeriod(Connection& c, const Progress& progress = {});

// The physical stock (sw_kc) at the end of the closed period into its
// snapshot sw_qm: the maintained rows less the moves of later periods. The
// close writes it; so does the start of the physical stock for every period
// closed before it (no warehouse bill precedes the start, so there each
// holds the opening).
void snapshotPhysicalStock(Connection& c, int period);
// The rows that snapshot holds, a select of (swkcid, scid, ccid, Qty) with
// the period bound as ":p2" (the balance check computes the same from the
// moves, every closed period in one pass).
QString closingPhysicalRows();

// "Jb_FJZ": back to the previous trade period p: its snapshots dropped,
// if_jxc(p) 0, "JxcPeriod" p, "EndState" "in" (p was carried forward);
// with undo the carry-forward of p is undone as well. 0, -9205 nothing
// closed, -9201 bills posted in the current period or later, -9202 /
// -9206 / -9207 the carry voucher of p audited / void / signed, -9203 the
// accounting side closed p, -9204 the period states disagree. A refusal
// changes nothing.
int reopenTradePeriod(Connection& c, const CallerInfo& caller, bool undo);

// The stock rows at the end of a trade period as its close snapshots them
// into kc_qm: the maintained rows (sckgoods) less the moves of later
// periods, rows of nothing left out; a select of (Orderid, scid, ccid,
// dcid, Qty, cbTotal) with the period bound as ":p2" (the balance check
// computes the same from the moves, every closed period in one pass).
QString closingStockRows();
// Writes the stock snapshot of a period (its kc_qm and kc_cb_qm rows must
// be gone): the closing rows and, per goods, their sum over the real stores.
void snapshotStock(Connection& c, int period);

// Every partner side at the end of a trade period as its close snapshots
// it into wl_qm: (dcid, Side) -> Amount for all five sides, the maintained
// side less its moves of later periods (by the partner invariant, its
// opening plus its moves up to the period). The balance check compares the
// stored snapshots with it, so the two never disagree on what a snapshot
// holds.
using PartnerSides = std::map<std::pair<QString, QString>, qint64>;
PartnerSides closingPartnerSides(Connection& c, int period);
// Writes the partner snapshot of a period (its rows must be gone): the
// non-zero sides of closingPartnerSides.
void snapshotPartners(Connection& c, int period);

// The employees' part of the partner ledger at the end of a period
// (wl_qm_zy): (zcid, dcid, Side) -> what the rows keyed by an employee on a
// receivable or payable came to up to the period's end, openings left out:
// the last snapshot before the period and the moves since, or (from
// scratch) every move up to the period.
// Each employee's side over all his partners is kept too, under the
// partner kAllPartners, which his receivable over all partners reads.
inline const QString kAllPartners = QStringLiteral("*");
using EmployeeSides = std::map<std::tuple<QString, QString, QString>, qint64>;
EmployeeSides closingEmployeeSides(Connection& c, int period, bool fromScratch = false);
// Writes the employees' snapshot of a period (its rows must be gone).
void snapshotEmployees(Connection& c, int period, bool fromScratch = false);

// What a trade period's bills raised and lowered each partner's receivable
// and payable (wl_qm_ys): dcid -> (Added, Lowered), each side in its own
// sense, the raising types (sales, purchases and their returns) and the
// lowering ones (receipts 4, payments 66) as the customer's and supplier's
// running account counts them; the moves of the bill `dcode` alone when it
// is above 0. The close writes it beside the partner snapshot, a bill posted
// into a closed period adds its own, the balance check compares it.
using PartnerPeriodMoves = std::map<QString, std::pair<qint64, qint64>>;
// The two sums of that rule over wl_mx rows (of the sides R and P, openings
// left out) named `alias`: what they raised, what they lowered.
QString partnerRaiseLowerSums(const QString& alias);
PartnerPeriodMoves partnerPeriodMoves(Connection& c, int period, qint64 dcode = 0);
// Adds the moves of partnerPeriodMoves (one bill's, or the whole period's
// when its rows are gone) to the period's rows of wl_qm_ys.
void addPartnerPeriodMoves(Connection& c, int period, qint64 dcode = 0);

// The book stock moves of each closed trade period per goods, store, bill
// type and direction (kc_qm_bd), kept beside the stock snapshot for the
// movement summary: (scid, ccid, billstyle, Side) -> (Qty, cbTotal), Side 1
// for a move received (Qty > 0), 0 for one issued. A kept period holds a
// marker row (scid ''); a closed period without it was closed by an older
// program, and its moves are read from kc_mx. The close keeps the period's
// moves (and those of every closed period not kept yet), a bill posted into
// a kept period adds its own, the reopen drops them with the snapshots, the
// balance check compares every kept period and its repair keeps the closed
// periods that are not.
using StockMoveKey = std::tuple<QString, QString, int, int>;
using StockPeriodMoves = std::map<StockMoveKey, std::pair<qint64, qint64>>;
// The direction of a move of kc_mx named `alias` (1 received, 0 issued).
QString stockMoveSide(const QString& alias);
// Whether the moves of a trade period are kept (its marker row).
bool stockPeriodMovesKept(Connection& c, int period);
// Keeps the moves of a closed trade period (its rows must be gone): the
// marker and the period's moves, read through the period's bills.
void keepStockPeriodMoves(Connection& c, int period);
// Adds the moves of the bill `dcode`, posted into `period`, to that
// period's kept rows; nothing when the period's moves are not kept.
void addStockPeriodMoves(Connection& c, int period, qint64 dcode);

// "Suc_JZSYView": the rows of one bill type in one period that the
// carry-forward covers.
DataPacket carryForwardRows(Connection& c, int billstyle, int period);

} // namespace ledra::db
