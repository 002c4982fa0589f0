#include "db/procedures/posting/AccountBills.h"

#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/VoucherQueue.h"

namespace ledra::db {
namespace {

Decimal zeroMoney()
{
    return Decimal(0, Decimal::kMoneyScale);
}

// Money out of the header's account: the grid rows are what it pays for.
bool paysOut(int billstyle)
{
    switch (billstyle) {
    case 3:
    case 35:
    case 36:
    case 101:
    case 164:
        return true;
    default:
        return false;
    }
}

} // namespace

bool isAccountBillType(int billstyle)
{
    switch (billstyle) {
    case 3:
    case 35:
    case 36:
    case 77:
    case 93:
    case 100:
    case 101:
    case 164:
        return true;
    default:
        return false;
    }
}

bool isOpeningIssueType(int billstyle)
{
    return billstyle == 170 || billstyle == 171;
}

PartnerKeyAccounts partnerKeyAccounts(Connection& c)
{
    QueueAccounts accounts(c);
    return {accounts.key(keyacct::kReceivable), accounts.key(keyacct::kPayable)};
}

bool underAccount(const QString& acid, const QString& key)
{
    return !key.isEmpty() && acid.startsWith(key);
}

bool directAccountRows(int billstyle, QList<BillRow>& rows)
{
    const bool out = paysOut(billstyle);
    Decimal debit = zeroMoney(), credit = zeroMoney();
    for (BillRow& r : rows) {
        if (r.jfTotal.isZero() && r.dfTotal.isZero()) {
            // The money row (usedtype 2) stands against the grid rows.
            const bool moneyRow = r.usedType == 2;
            const bool debitSide = moneyRow != out;
            const Decimal a = r.total.abs().rescaled(Decimal::kMoneyScale);
            if (debitSide != r.total.isNegative())
                r.jfTotal = a;
            else
                r.dfTotal = a;
        }
        debit += r.jfTotal;
        credit += r.dfTotal;
    }
    return debit == credit;
}

PartnerEffect accountBillEffect(const QList<BillRow>& rows, const PartnerKeyAccounts& keys)
{
    Decimal r = zeroMoney(), p = zeroMoney();
    for (const BillRow& row : rows) {
        if (underAccount(row.acid, keys.receivable))
            r += row.jfTotal - row.dfTotal;
        else if (underAccount(row.acid, keys.payable))
            p += row.dfTotal - row.jfTotal;
    }
    PartnerEffect e;
    if (!r.isZero())
        e.goodsSides.append({'R', r});
    if (!p.isZero())
        e.goodsSides.append({'P', p});
    return e;
}

bool movesPartnerAccount(const QList<BillRow>& rows, const PartnerKeyAccounts& keys)
{
    for (const BillRow& row : rows)
        if (underAccount(row.acid, keys.receivable) || underAccount(row.acid, keys.payable))
            return true;
    return false;
}

PartnerEffect moneyBillEffect(Connection& c, int billstyle, const QList<BillRow>& rows)
{
    if (isAccountBillType(billstyle))
        return accountBillEffect(rows, partnerKeyAccounts(c));
    return partnerEffect(billstyle, rows);
}

} // namespace ledra::db
