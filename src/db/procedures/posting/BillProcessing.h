#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/procedures/posting/BillPacket.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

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

// processBill in a write transaction of its own: committed when the result
// is a bill code (> 0), rolled back on a refusal or an exception. Modes 6, 7
// and unknown modes open none and answer -1001.
BillOutcome processBillTransaction(Connection& c, const CallerInfo& caller, int mode, bool isOrder, const QVariant& ownerData);

// The advisory lock of every posting (shared) and of the operations that
// re-cost or rebuild (exclusive), where the engine has advisory locks.
inline constexpr qint64 kPostingLockKey = 0x4c6564726101; // "Ledra" 01

} // namespace ledra::db
