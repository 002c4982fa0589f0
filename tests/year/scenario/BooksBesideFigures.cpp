/*
 * Turns the replayed side books (cashier, cheques, bank bills, payroll, assets) into text, one
 * line per record, so that two runs can be compared as plain string lists. YearScenario passes the
 * request on when it holds such books and otherwise answers with an empty list. Each line opens
 * with words naming its kind, which keeps the kinds apart and grouped once the list is sorted.
 */
#include "BooksBeside.h"
#include "YearScenario.h"

#include <algorithm>

namespace ledra::year {

QStringList BooksBeside::figures() const
{
    QStringList out;
    // A line's id and voucher are left out, so books that differ in nothing else give the same
    // text. Amounts are the raw integers, not formatted money.
    for (const CashierReplay::Line& l : m_cashier.replay().lines())
        out.append(QStringLiteral("cashier %1 %2 %3 #%4 %5 / %6 %7")
                       .arg(l.book)
                       .arg(l.account, l.date)
                       .arg(l.serial)
                       .arg(l.debit)
                       .arg(l.credit)
                       .arg(l.reconciled));
    for (const auto& [key, opening] : m_cashier.replay().openings())
        out.append(QStringLiteral("cashier opening %1 %2 %3").arg(key.first).arg(key.second).arg(opening));
    for (const CashierPapers::Cheque& c : m_papers.cheques())
        out.append(QStringLiteral("cheque %1 %2 %3 %4 %5 %6 %7")
                       .arg(c.number, c.bought)
                       .arg(c.status)
                       .arg(c.used, c.closed)
                       .arg(c.amount)
                       .arg(c.deleted));
    for (const CashierPapers::Bill& b : m_papers.bills())
        out.append(
            QStringLiteral("bank bill %1 %2 %3 %4 %5 %6").arg(b.number, b.due).arg(b.total).arg(b.memo).arg(b.finished).arg(b.deleted));
    const auto [taxes, insurances] = m_payroll.withheld();
    out.append(QStringLiteral("payroll withheld %1 tax, %2 insurance").arg(taxes).arg(insurances));
    for (const PayRow& r : m_payroll.lastRows())
        out.append(
            QStringLiteral("payroll row %1 %2 %3 %4 %5 %6").arg(r.basic).arg(r.bonus).arg(r.meal).arg(r.insurance).arg(r.piece).arg(r.tax));
    for (const ReplayAsset& a : m_assets.assets())
        out.append(QStringLiteral("asset %1 %2 %3 %4 %5 %6 %7 impaired %8 life %9")
                       .arg(a.code, a.method)
                       .arg(a.initial)
                       .arg(a.accumulated)
                       .arg(a.yearDepreciation)
                       .arg(a.used)
                       .arg(a.decreased)
                       .arg(a.impairment)
                       .arg(a.life));
    // Sorting removes the order in which the records were entered from the result.
    std::sort(out.begin(), out.end());
    return out;
}

QStringList YearScenario::booksBesideFigures() const
{
    return m_books ? m_books->figures() : QStringList();
}

} // namespace ledra::year
