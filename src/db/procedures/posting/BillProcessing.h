#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/procedures/posting/BillPacket.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::db {

class Connection;

// ProcessBill's modes (enProcessMode).
enum class ProcessMode { Save = 0, SaveAs = 1, Draft = 2, Update = 3, Delete = 4, Red = 5, Auditing = 6, KeepAccount = 7 };

inline constexpr int kNothingDone = -1001;
inline constexpr int kNoRows = -6053;
inline constexpr int kBillGone = -6052;

// The answer of one ProcessBill call: the result (the bill's code, or a
// refusal) and the ids that name what a refusal is about.
struct BillOutcome {
    int result = kNothingDone;
    QString scid, dcid, acid, ccid;
    QString message;
    // ProcessBill's vOutParams: [name, value, data type, direction] of
    // "@szscido", "@szdcido", "@szacido", "@szccido" and "@ErrorMessage".
    QVariant outParams() const;
};

// Stores, drafts, copies or reverses the bill of the owner-data packet on
// the connection inside the transaction the caller holds (see
// processBillTransaction). A packet of the wrong shape throws
// BillPacketError; a database failure DbError.
BillOutcome processBill(Connection& c, const CallerInfo& caller, int mode, bool isOrder, const QVariant& ownerData);

// processBill of a packet already decoded.
BillOutcome processBillPacket(Connection& c, const CallerInfo& caller, int mode, bool isOrder, const BillPacket& packet);

// processBill in a write transaction of its own: committed when the result
// is a bill code (> 0), rolled back on a refusal or an exception. Modes 6, 7
// and unknown modes open none and answer -1001.
BillOutcome processBillTransaction(Connection& c, const CallerInfo& caller, int mode, bool isOrder, const QVariant& ownerData);

// A posted bill removed with all its effects, the later bills of its goods
// costed again (ModifyBill's and the delete procedures' common step), in
// the caller's write transaction: 0 when done, else a refusal.
BillOutcome deletePostedBill(Connection& c, const CallerInfo& caller, qint64 dcode, const QString& claimedOperator = {});
// A red reversal of a posted bill dated `date` (today when empty), in the
// caller's write transaction: the reversal's code, else a refusal.
BillOutcome reversePostedBill(Connection& c, const CallerInfo& caller, qint64 dcode, const QString& date,
                              const QString& claimedOperator = {});

// "Suc_HCJh": the posted estimate receipt replaced by a purchase of its
// rows numbered `number` and dated `date` (today when empty), and itself
// reversed, in the caller's write transaction: the purchase's code, else
// a refusal (-6052 gone, -8183 not an estimate, -8177 reversed already).
BillOutcome turnEstimateToPurchase(Connection& c, const CallerInfo& caller, qint64 estimate, const QString& date, const QString& number,
                                   const QString& claimedOperator = {});

// The system's own bills (the carry-forward's stock value adjustment),
// posted and removed in the caller's write transaction without the bill
// type's right, and removed while the carry-forward is under way.
BillOutcome postSystemBill(Connection& c, const CallerInfo& caller, const BillHead& head, const QList<BillRow>& rows);
BillOutcome removeSystemBill(Connection& c, const CallerInfo& caller, qint64 dcode);

// Posts the stored draft dcode (its header and cddraft rows) in the
// caller's write transaction: the posted bill's code, or a refusal.
BillOutcome postStoredDraft(Connection& c, const CallerInfo& caller, qint64 dcode);

// A new draft with the rows of the stored bill dcode (pmSaveAs and the
// draft copies), of targetStyle when > 0, made by maker (the session's
// operator when empty), in the caller's write transaction: its code, or
// -6052 when the bill is gone.
BillOutcome copyBillToDraft(Connection& c, const CallerInfo& caller, qint64 dcode, int targetStyle = 0, const QString& maker = {});

// ModifyBill: pmDelete removes the posted bill of BillInfo[0], pmUpdate
// changes it to the packet's header and rows (re-costing the later bills
// of its goods), each in a transaction of its own, and answers its code
// (committed) or a refusal (rolled back); other modes answer -1001.
BillOutcome modifyBillTransaction(Connection& c, const CallerInfo& caller, int mode, const QVariant& ownerData);

struct PostingSettings;

// The lock counter of a bill as this session took it ("Suc_Djgxzt" 'U'),
// and the record of taking it; a change answers -9777 when the stored
// counter moved on since.
std::optional<int> takenLockValue(Connection& c, qint64 dcode);
void recordLockValue(Connection& c, qint64 dcode, int value);
inline constexpr int kChangedElsewhere = -9777;

// Whether the posted bill may be changed or deleted ("Suc_JC_djif_mod"):
// 0, -6052 gone, -8174 a closed trade period, -8175 in a voucher, -8176
// settled by other bills, -8177 red or reversed, -8178 taken by later bills.
int changeRefusal(Connection& c, qint64 dcode, const PostingSettings& s);

// Takes the engine's posting lock: exclusive for what re-costs other
// bills (deletes), shared for every other posting.
void takePostingLock(Connection& c, bool exclusive);

// The advisory lock of every posting (shared) and of the operations that
// re-cost or rebuild (exclusive), where the engine has advisory locks.
inline constexpr qint64 kPostingLockKey = 0x4c6564726101; // "Ledra" 01

} // namespace ledra::db
