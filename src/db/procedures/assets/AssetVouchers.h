#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/procedures/posting/VoucherQueue.h"

#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {
class Connection;
}

// The asset vouchers: every event that changes an asset's book value
// ("G_New_dj" kinds A addition, D decrease, C change of value, V impairment,
// Z the monthly depreciation) becomes one balanced entry of the prepared-
// voucher queue (MS_zt 2, its qdcode the asset voucher id). With the asset
// windows working with their vouchers directly ("FixAndCW" not "1") the entry
// goes at once into a saved voucher of the ledger through the ledger's
// writer (SrcKind the kind letter), so its balances are kept; otherwise it
// waits for the finance side to take it.
namespace ledra::db::assets {

// The key accounts (Pz_KMDB) of the asset vouchers.
namespace keys {
inline constexpr int kInitialValue = 13, kDevalue = 33, kDepreciation = 34, kDisposal = 35, kDevalueLoss = 36;
}

struct AssetVoucherResult {
    int code = 0; // the asset voucher id (> 0), or -1 with message
    QString message;
};

// The asset voucher of kind dated date (yyyy-mm-dd) with its lines, made in
// the caller's transaction.
AssetVoucherResult makeAssetVoucher(Connection& c, const CallerInfo& caller, QChar kind, const QString& date, const QString& summary,
                                    const QList<QueueLine>& lines);

// The asset voucher removed with its ledger voucher: 0; -101 the ledger
// voucher is audited, -2 posted, -1 another refusal (message says why).
int removeAssetVoucher(Connection& c, const CallerInfo& caller, qint64 assetVoucher, QString* message = nullptr);

// The depreciation run and its reversal take this advisory lock exclusively
// where the engine has advisory locks (PostgreSQL), so that two sessions
// cannot depreciate the same period at once; SQLite's write transaction
// serialises them already.
inline constexpr qint64 kAssetRunLockKey = 0x4c6564726102; // "Ledra" 02
void takeAssetRunLock(Connection& c);

// The key account of number, '' when the chart gives none.
QString keyAccount(Connection& c, int number);

// The department's tree id of its record number ('' when none).
QString departmentDataId(Connection& c, qint64 rec);

} // namespace ledra::db::assets
