#pragma once

#include "modules/vouchers/VoucherDocument.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

// The latest balance of one account with the voucher window's unsaved
// changes ("最新余额一览表"): the account's heading and the six rows of the
// dialog, read through "Pz_HQ_atype_Ytotal;1" for the log-in date's period.
namespace ledra::vouchers {

struct BalanceRow {
    QString caption;
    QString side; // "借", "贷", "平"; empty for a movement row
    double amount = 0, foreign = 0, qty = 0;
};

struct CurrentBalance {
    bool found = false;
    QString account;  // "wh_mc(aCode)"
    QString auxItems; // "[部门] [客户] …"
    QString date, qtyUnit, currency;
    QList<BalanceRow> rows;
};

// The side of a balance from its debit and credit figures: 1 debit, -1
// credit, 0 even (within 0.00001).
int balanceSide(double debit, double credit);
QString sideText(int side);

CurrentBalance readCurrentBalance(client::TdmClient& dm, const QString& accountId, const VoucherDocument::Pending& pending);

} // namespace ledra::vouchers
