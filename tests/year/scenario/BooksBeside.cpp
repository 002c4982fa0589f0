/*
 * Drives the cashier, its papers, payroll, assets and profit carry over one shared connection,
 * database, fault list and set of counts. Setup comes first; each month's run then records its
 * year and month, which the later comparison uses to pick what it checks.
 */
#include "BooksBeside.h"

#include "YearReplay.h"
#include "YearScenario.h"

#include <QtCore/QDate>

#include <algorithm>

namespace ledra::year {

// Four clerks get different offsets from the seed, so no two start from the same number.
BooksBeside::BooksBeside(std::unique_ptr<ServerConnection>& connection, test::AccountSetDb& db, QStringList& faults, YearCounts& counts,
                         unsigned seed, KillPlan* kills)
    : m_cashier({connection, db, faults, counts, kills}, seed + 11)
    , m_papers({connection, db, faults, counts, kills}, seed + 14, CashierClerk::kBank)
    , m_payroll({connection, db, faults, counts, kills}, seed + 12)
    , m_assets({connection, db, faults, counts, kills}, seed + 13)
    , m_profit({connection, db, faults, counts, kills})
{
}

void BooksBeside::setUp(const QString& profitAccount)
{
    m_cashier.setUp();
    m_payroll.setUp();
    m_assets.setUp(CashierClerk::kBank, PayrollClerk::kWageCost);
    m_profit.setUp(profitAccount);
}

void BooksBeside::month(int year, int month, int bills)
{
    m_year = year;
    m_month = month;
    const QDate first(year, month, 1);
    // A tenth of the goods bills, but at least six: 45 bills give 6, 200 give 20.
    m_cashier.month(year, month, std::max(6, bills / 10));
    // Payroll and assets are handed the cashier, so they run before it reconciles and closes its
    // days.
    m_payroll.month(year, month, m_cashier, CashierClerk::kBank);
    m_assets.month(year, month, m_cashier);
    m_papers.month(year, month);
    m_cashier.reconcile(year, month);
    // April's reconciliation undone: its pairs are reconciled with May's.
    if (year == 2026 && month == 4)
        m_cashier.undoReconciliation(first.addMonths(1).addDays(-1).toString(Qt::ISODate));
    m_cashier.closeDays(first.addMonths(1).addDays(-1).toString(Qt::ISODate));
}

std::optional<AreaVoucher> BooksBeside::voucher(qint64 dcode) const
{
    // Payroll is searched first, so its voucher wins if both maps hold the code.
    for (const std::map<qint64, AreaVoucher>* made : {&m_payroll.vouchers(), &m_assets.vouchers()})
        if (const auto it = made->find(dcode); it != made->end())
            return it->second;
    return std::nullopt;
}

void BooksBeside::compare(const YearReplay& replay, QStringList& out)
{
    // Year zero means no month has run yet, so there is nothing to compare.
    if (m_year == 0)
        return;
    m_cashier.compare(m_year, m_month, out);
    m_papers.compare(QDate(m_year, m_month, 1).addMonths(1).addDays(-1).toString(Qt::ISODate), out);
    m_payroll.compare(replay.accounts(), out);
    m_assets.compare(replay.accounts(), out);
}

} // namespace ledra::year
