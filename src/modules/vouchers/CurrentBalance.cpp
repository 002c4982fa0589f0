/*
 * Builds the balance table of one account with the open voucher's pending amounts counted in.
 * readCurrentBalance reads the account's settings, then one row of period figures from the server,
 * and adds the pending debits and credits to the movement, cumulative and closing rows; the
 * opening row stays as the server gave it. The opening and closing rows go through sidedRow, where
 * balanceSide picks the side and the foreign amount and quantity are turned to match it.
 */
#include "modules/vouchers/CurrentBalance.h"

#include "common/format/NumberFormat.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::vouchers {

int balanceSide(double debit, double credit)
{
    const double d = debit - credit;
    // Tested before the sign, so a tiny remainder from adding doubles reads as even and not as a
    // debit or credit.
    if (isZero(d))
        return 0;
    return d > 0 ? 1 : -1;
}

QString sideText(int side)
{
    return side == 0 ? QStringLiteral("平") : (side > 0 ? QStringLiteral("借") : QStringLiteral("贷"));
}

namespace {

// The foreign amount and quantity of a balance row by its side; q is the
// opening quantity, kept on the account's own side.
BalanceRow sidedRow(const QString& caption, double dr, double cr, double fxDr, double fxCr, double qtyDr, double qtyCr, double q,
                    bool debitAccount)
{
    const int side = balanceSide(dr, cr);
    BalanceRow r{caption, sideText(side), std::abs(dr - cr), 0, 0};
    const bool asDebit = side > 0 || (side == 0 && debitAccount);
    // The opening quantity is positive on the account's own side, so its sign turns when the
    // balance lies on the other one. For a debit account with dr 100, cr 300, q 10, qtyDr 0 and
    // qtyCr 30, sq is -10 and the quantity is 30 - 10 - 0 = 20.
    const double sq = side == 0 ? q : ((side > 0) == debitAccount ? q : -q);
    if (asDebit) {
        r.foreign = fxDr - fxCr;
        r.qty = qtyDr + sq - qtyCr;
    } else {
        r.foreign = fxCr - fxDr;
        r.qty = qtyCr + sq - qtyDr;
    }
    return r;
}

} // namespace

CurrentBalance readCurrentBalance(client::TdmClient& dm, const QString& accountId, const VoucherDocument::Pending& p)
{
    CurrentBalance b;
    const AccountFlags a = readAccountFlags(dm, accountId);
    if (!a.found)
        return b;
    b.account = QStringLiteral("%1(%2)").arg(a.name, a.code);
    const std::pair<bool, const char16_t*> items[] = {{a.dept, u"[部门] "},     {a.customer, u"[客户] "}, {a.supplier, u"[供应商] "},
                                                      {a.employee, u"[职员] "}, {a.project, u"[项目] "},  {a.settlement, u"[结算方式] "},
                                                      {a.foreign, u"[外币] "},  {a.qty, u"[数量] "}};
    for (const auto& [on, text] : items)
        if (on)
            b.auxItems += QString::fromUtf16(text);
    b.date = dm.login().LoginDateText;
    b.qtyUnit = a.qtyUnit;
    if (dm.SysOption(88))
        b.currency = a.currencyName;

    client::ClientDataSet f;
    // A failed call or an empty result returns with found still false, although the heading fields
    // are already filled.
    if (dm.OpenProcData(QStringLiteral("Pz_HQ_atype_Ytotal;1"),
                        {QStringLiteral("@szOp_ID"), QStringLiteral("@szAcId"), QStringLiteral("@nPeriod"), QStringLiteral("@nAccount")},
                        {dm.login().LoginOperatorId, accountId, dm.GetPeriodOfDate(dm.login().LoginDateText), 1}, f)
            < 0
        || f.isEmpty())
        return b;
    const auto v = [&](QStringView name) { return f.fieldByName(name).asFloat(); };
    const bool debitAccount = f.fieldByName(u"direction").asString().trimmed() != u"l";
    b.found = true;
    b.rows.append(sidedRow(QStringLiteral("期初余额"), v(u"DF_TBegin"), v(u"JF_TBegin"), v(u"wDF_TBegin"), v(u"wJF_TBegin"),
                           v(u"DF_TQtyBegin"), v(u"JF_TQtyBegin"), v(u"QtyBegin"), debitAccount));
    b.rows.append(
        {QStringLiteral("本期借方发生"), QString(), v(u"DF_T") + p.debit, v(u"wDF_T") + p.debitForeign, v(u"DF_TQty") + p.debitQty});
    b.rows.append(
        {QStringLiteral("本期贷方发生"), QString(), v(u"JF_T") + p.credit, v(u"wJF_T") + p.creditForeign, v(u"JF_TQty") + p.creditQty});
    b.rows.append(
        {QStringLiteral("借方累计"), QString(), v(u"LjDF_T") + p.debit, v(u"LjwDF_T") + p.debitForeign, v(u"LjDF_TQty") + p.debitQty});
    b.rows.append(
        {QStringLiteral("贷方累计"), QString(), v(u"LjJF_T") + p.credit, v(u"LjwJF_T") + p.creditForeign, v(u"LjJF_TQty") + p.creditQty});
    // The side is worked out after the pending amounts are added, so it can change: a closing
    // debit of 500 with a pending credit of 800 shows 300 on the credit side.
    b.rows.append(sidedRow(QStringLiteral("当前余额"), v(u"DF_TEnd") + p.debit, v(u"JF_TEnd") + p.credit, v(u"wDF_TEnd") + p.debitForeign,
                           v(u"wJF_TEnd") + p.creditForeign, v(u"DF_TQtyEnd") + p.debitQty, v(u"JF_TQtyEnd") + p.creditQty,
                           v(u"QtyBeginEnd"), debitAccount));
    return b;
}

} // namespace ledra::vouchers
