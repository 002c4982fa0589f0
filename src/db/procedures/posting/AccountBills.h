#pragma once

#include "db/procedures/posting/PartnerLedger.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// Bills of account rows: other payments 3 and 36, cash expenses 35, bank
// deposits and withdrawals 77, other receipts 93, collections 100 and
// payments 101 on behalf of others, outsourcing payments 164. Their grid
// rows (usedtype 1) name accounts with signed amounts, the header's money
// row (usedtype 2) the cash or bank account that pays or receives; they move
// no stock. isAccountBillType is declared beside isMoneyBillType.

// Custom bill types (from 1001) are bills of account rows whose accounts
// their voucher pattern fixes: one main account (Xb_billstyle ZDR_name3,
// its row in xt_dj_zdy under the direction ZDR_name2) against the items of
// the other letter.
bool isCustomBillType(int billstyle);

// The rows of a custom bill as the pattern has them: each grid row must name
// an item's account and goes to the items' side (credit under direction
// "D", debit otherwise; a negative amount to the other side); the money rows
// the client sent give way to one main row (usedtype 2) on the main account
// that balances the bill. Throws BillPacketError for a type without a
// pattern, a row off the pattern or no item row.
void applyCustomBillPattern(Connection& c, int billstyle, QList<BillRow>& rows);

// The opening production issues 170 and 171: stored with Draft 8 and their
// rows in cddraft, no stock, partner or voucher effect.
bool isOpeningIssueType(int billstyle);
// Whether dcode is such an opening issue as it was kept.
bool isKeptOpeningIssue(Connection& c, qint64 dcode);

// The receivable (key 9) and payable (key 10) accounts of Pz_KMDB.
struct PartnerKeyAccounts {
    QString receivable, payable;
};
PartnerKeyAccounts partnerKeyAccounts(Connection& c);

// Whether acid is the key account or one under it (tree ids).
bool underAccount(const QString& acid, const QString& key);

// The debit (JF_Ttotal) and credit (DF_Ttotal) of the rows of an account
// bill where the client sent neither, by the type's direction: money out
// (3, 35, 36, 101, 164) debits the grid rows and credits the money row,
// money in (77, 93, 100) the other way round; a negative amount goes to the
// other side. Both stay >= 0. Returns false when the bill's debits and
// credits differ (its prepared voucher would not balance).
bool directAccountRows(int billstyle, QList<BillRow>& rows);

// What the account bill does to its partner: rows on (under) the
// receivable move R by debit - credit, rows on the payable P by credit -
// debit, as ledger rows of the bill (goodsSides 'R' and 'P').
PartnerEffect accountBillEffect(const QList<BillRow>& rows, const PartnerKeyAccounts& keys);

// Whether any row of the bill is on the receivable or payable (the bill
// then needs a partner).
bool movesPartnerAccount(const QList<BillRow>& rows, const PartnerKeyAccounts& keys);

// The effect of a money or account bill with its stored rows: the account
// bills through their key accounts (read here), the others by partnerEffect.
PartnerEffect moneyBillEffect(Connection& c, int billstyle, const QList<BillRow>& rows);

} // namespace ledra::db
