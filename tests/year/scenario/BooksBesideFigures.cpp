#include "BooksBeside.h"
#include "YearScenario.h"

#include <algorithm>

namespace ledra::year {

QStringList BooksBeside::figures() const
{
    QStringList out;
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
    std::sort(out.begin(), out.end());
    return out;
}

QStringList YearScenario::booksBesideFigures() const
{
    return m_books ? m_books->figures() : QStringList();
}

} // namespace ledra::year
