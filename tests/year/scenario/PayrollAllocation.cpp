// The payroll's cost allocated by hand in one month of the year: the mode
// "PayAllotSetup" 0, the debit lines staged in the session before the
// accrual, their total the gross pay the accrual credits to accrued wages.
#include "PayrollBooks.h"

#include "AreaKills.h"

#include "YearScenario.h"

namespace ledra::year {

std::map<QString, std::int64_t> PayrollClerk::costLines(bool byHand) const
{
    std::map<QString, std::int64_t> lines;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        lines[byHand && i >= m_rows.size() / 2 ? kSalesWageCost : kWageCost] += m_rows[i].gross();
    return lines;
}

bool PayrollClerk::setAllocationMode(const QString& mode)
{
    const auto send = [&] {
        test::execProc(*m_h.c, QStringLiteral("X_SET_sysvalue1CW;1"),
                       test::pairs({{QStringLiteral("@szName"), QStringLiteral("PayAllotSetup")}, {QStringLiteral("@szValue"), mode}}));
        return true;
    };
    // Written: the value is the mode.
    const auto tookEffect = [&] {
        return m_h.db.scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'PayAllotSetup'")).toString().trimmed()
            == mode;
    };
    return areaCall(m_h, QStringLiteral("allocation mode"), true, send, tookEffect, QStringLiteral("the allocation mode %1").arg(mode))
        != AreaCallOutcome::Failed;
}

void PayrollClerk::stageHandLines(const std::map<QString, std::int64_t>& lines)
{
    for (const auto& [acid, total] : lines) {
        ++m_h.counts.calls;
        const int r = test::execProc(*m_h.c, QStringLiteral("Z_GZ_AllotLine"),
                                     test::pairs({{QStringLiteral("@szAccount"), acid},
                                                  {QStringLiteral("@szdcid"), QString()},
                                                  {QStringLiteral("@szzcid"), QString()},
                                                  {QStringLiteral("@szProctid"), QString()},
                                                  {QStringLiteral("@szmcid"), QString()},
                                                  {QStringLiteral("@dTotal"), test::moneyText(total)},
                                                  {QStringLiteral("@dDrQty"), 0},
                                                  {QStringLiteral("@dCrQty"), 0}}))
                          .result.toInt();
        if (r != 0)
            fault(QStringLiteral("the allocation line of %1 staged for %2 answered %3").arg(acid, m_firstDay.left(7)).arg(r));
    }
}

} // namespace ledra::year
