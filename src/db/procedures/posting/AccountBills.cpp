/*
 * Turns the rows of account bills into debit and credit amounts, and those into what a bill does
 * to its partner's receivable and payable. For a custom type the stored pattern first rebuilds the
 * rows; then directAccountRows gives a side to rows that have none and checks the balance. The
 * partner functions come last, since they read only those sides and not the signed total. Nothing
 * is kept between calls; the pattern and the key accounts are read from the database each time.
 */
#include "db/procedures/posting/AccountBills.h"

#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/VoucherQueue.h"

#include <QtCore/QSet>

namespace ledra::db {
namespace {

Decimal zeroMoney()
{
    return Decimal(0, Decimal::kMoneyScale);
}

// Money out of the header's account: the grid rows are what it pays for.
bool paysOut(int billstyle)
{
    // Custom types answer false, which does no harm after applyCustomBillPattern: by then only
    // rows with a zero amount still lack a side.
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
        return isCustomBillType(billstyle);
    }
}

bool isCustomBillType(int billstyle)
{
    return billstyle > 1000;
}

void applyCustomBillPattern(Connection& c, int billstyle, QList<BillRow>& rows)
{
    BoundQuery head(c, QStringLiteral("SELECT ZDR_name2, ZDR_name3 FROM Xb_billstyle WHERE billstyle = :b"));
    if (!head.bind(QStringLiteral("b"), billstyle).exec().next())
        throw BillPacketError(QStringLiteral("单据类型 %1 不是自定义单据。").arg(billstyle));
    const bool mainDebited = head.value(0).toString().trimmed() == u"D";
    const QString mainAccount = head.value(1).toString().trimmed();
    // Any direction other than "D" counts as "L".
    const QString mainLetter = mainDebited ? QStringLiteral("D") : QStringLiteral("L");
    BoundQuery main(c, QStringLiteral("SELECT 1 FROM xt_dj_zdy WHERE billstyle = :b AND direct = :d AND acid = :a"));
    main.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("d"), mainLetter).bind(QStringLiteral("a"), mainAccount).exec();
    if (mainAccount.isEmpty() || !main.next())
        throw BillPacketError(QStringLiteral("自定义单据 %1 还没有设置凭证科目（单据配置）。").arg(billstyle));

    BoundQuery items(c, QStringLiteral("SELECT acid FROM xt_dj_zdy WHERE billstyle = :b AND direct <> :d"));
    items.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("d"), mainLetter).exec();
    QSet<QString> itemAccounts;
    while (items.next())
        itemAccounts.insert(items.value(0).toString().trimmed());

    QList<BillRow> grid;
    Decimal net = zeroMoney(); // the items' credits - debits: what the main account takes as debit
    // Works on copies, so a throw in the loop leaves the caller's rows as they were.
    for (BillRow r : rows) {
        if (r.usedType == 2)
            continue; // the main row is the pattern's, whatever the client sent
        if (!itemAccounts.contains(r.acid.trimmed()))
            throw BillPacketError(
                QStringLiteral("单据数据包不正确：科目 %1 不是自定义单据 %2 的项目。").arg(r.acid, QString::number(billstyle)));
        // Under "D", items of 100 and -30 become credit 100 and debit 30; net is 70 and the main
        // row debits 70. Under "L", an item of 100 is a debit, net is -100 and the main row
        // credits 100.
        const Decimal a = r.total.abs().rescaled(Decimal::kMoneyScale);
        r.jfTotal = zeroMoney();
        r.dfTotal = zeroMoney();
        // Items take the side opposite to the main account; a negative amount the other one.
        if (mainDebited != r.total.isNegative())
            r.dfTotal = a;
        else
            r.jfTotal = a;
        net += r.dfTotal - r.jfTotal;
        grid.append(r);
    }
    if (grid.isEmpty())
        throw BillPacketError(QStringLiteral("单据数据包不正确：自定义单据没有项目行。"));
    BillRow m;
    m.billstyle = grid.first().billstyle;
    m.date = grid.first().date;
    m.period = grid.first().period;
    m.dcid = grid.first().dcid;
    m.usedType = 2;
    m.acid = mainAccount;
    // The total is positive when the main account stands on its own side, in either direction.
    m.total = (mainDebited ? net : -net).rescaled(Decimal::kMoneyScale);
    if (net.isNegative())
        m.dfTotal = net.abs();
    else
        m.jfTotal = net;
    grid.append(m);
    rows = grid;
}

bool isOpeningIssueType(int billstyle)
{
    return billstyle == 170 || billstyle == 171;
}

bool isKeptOpeningIssue(Connection& c, qint64 dcode)
{
    // Lets a reversal answer "not reversible" for such a bill instead of "gone".
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE dcode = :d AND Draft = 8 AND billstyle IN (170, 171)"));
    return q.bind(QStringLiteral("d"), dcode).exec().next();
}

PartnerKeyAccounts partnerKeyAccounts(Connection& c)
{
    QueueAccounts accounts(c);
    return {accounts.key(keyacct::kReceivable), accounts.key(keyacct::kPayable)};
}

bool underAccount(const QString& acid, const QString& key)
{
    // An empty key must match nothing: startsWith accepts an empty prefix, so every account would
    // count as a partner account.
    return !key.isEmpty() && acid.startsWith(key);
}

bool directAccountRows(int billstyle, QList<BillRow>& rows)
{
    const bool out = paysOut(billstyle);
    Decimal debit = zeroMoney(), credit = zeroMoney();
    for (BillRow& r : rows) {
        // A row that came with either side keeps both as sent.
        if (r.jfTotal.isZero() && r.dfTotal.isZero()) {
            // The money row (usedtype 2) stands against the grid rows.
            const bool moneyRow = r.usedType == 2;
            // Type 3 with grid rows 80 and -20 and a money row of 60: debit 80, credits 20 and 60,
            // so the bill balances.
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
        // The receivable is tested first, so a row counts for one side at most.
        if (underAccount(row.acid, keys.receivable))
            r += row.jfTotal - row.dfTotal;
        else if (underAccount(row.acid, keys.payable))
            p += row.dfTotal - row.jfTotal;
    }
    PartnerEffect e;
    // Rows that cancel out, such as debit 50 and credit 50, leave no ledger entry.
    if (!r.isZero())
        e.goodsSides.append({'R', r});
    if (!p.isZero())
        e.goodsSides.append({'P', p});
    return e;
}

bool movesPartnerAccount(const QList<BillRow>& rows, const PartnerKeyAccounts& keys)
{
    // Amounts play no part: a bill whose partner rows cancel out still needs a partner.
    for (const BillRow& row : rows)
        if (underAccount(row.acid, keys.receivable) || underAccount(row.acid, keys.payable))
            return true;
    return false;
}

PartnerEffect moneyBillEffect(Connection& c, int billstyle, const QList<BillRow>& rows)
{
    // The rows need their debit and credit filled by now; with both at zero the effect would be
    // empty.
    if (isAccountBillType(billstyle))
        return accountBillEffect(rows, partnerKeyAccounts(c));
    return partnerEffect(c, billstyle, rows);
}

} // namespace ledra::db
