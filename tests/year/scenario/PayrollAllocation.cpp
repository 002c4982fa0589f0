// The payroll's cost allocated by hand in one month of the year: the mode
// "PayAllotSetup" 0, the debit lines staged in the session before the
// accrual, their total the gross pay the accrual credits to accrued wages.
#include "PayrollBooks.h"

#include "AreaKills.h"

#include "YearScenario.h"

namespace ledra::year {

namespace {
// The id ends in 902, the record number `setUpDepartments` gives the department; the expected cost
// rows below are keyed by it.
const QString kSalesDepartment = QStringLiteral("0000000902");
} // namespace

// The year counts as well as the month: only March and April 2026 leave mode "1", which is also
// what `setUp` writes and what `month` puts back after the accrual.
QString PayrollClerk::allocationModeOf(int year, int month)
{
    if (year == 2026 && month == 3)
        return QStringLiteral("0");
    if (year == 2026 && month == 4)
        return QStringLiteral("2");
    return QStringLiteral("1");
}

// The debit per cost account the accrual should book, summed from the rows' gross pay. Mode "1"
// puts all of it on `kWageCost`; the other modes split the rows by index at half, so of 5 rows 0
// and 1 are office and 2 to 4 sales. The split has to stay the one `setUpDepartments` makes.
std::map<QString, std::int64_t> PayrollClerk::costLines(const QString& mode) const
{
    std::map<QString, std::int64_t> lines;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        lines[mode != u"1" && i >= m_rows.size() / 2 ? kSalesWageCost : kWageCost] += m_rows[i].gross();
    return lines;
}

// Reads the server's cost rows twice, by kind, and adds a line to `out` for an expected row that
// is absent or has another amount. It needs the month's rows saved and `m_period` set, so `month`
// calls it after saving and before the accrual.
void PayrollClerk::compareDepartmentCost(QStringList& out)
{
    std::int64_t office = 0, sales = 0; // the first half without a department, the second in sales
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        (i >= m_rows.size() / 2 ? sales : office) += m_rows[i].gross();
    // Kind 4 by the department's id ("其它" the employees of none), kind 5 by the set-up row.
    const std::pair<int, std::map<QString, std::int64_t>> kinds[] = {{4, {{kSalesDepartment, sales}, {u8("其它"), office}}},
                                                                     {5,
                                                                      {{kSalesDepartment + QStringLiteral("/1"), sales},
                                                                       {QStringLiteral("99999/1"), office}}}};
    try {
        for (const auto& [kind, expected] : kinds) {
            ++m_h.counts.calls;
            const DataPacket rows = test::openProc(*m_h.c, QStringLiteral("Z_GZ_AllotRows"),
                                                   test::pairs({{QStringLiteral("@nPeriod"), m_period}, {QStringLiteral("@nKind"), kind}}));
            std::map<QString, std::int64_t> got;
            for (qsizetype r = 0; r < rows.rowCount(); ++r) {
                const auto cell = [&](const char* f) { return rows.value(r, rows.fieldIndex(QString::fromLatin1(f))); };
                // In kind 4 the row of the employees without a department has no id, so its name
                // serves as the key.
                const QString key = kind == 4 ? (cell("dataid").toString().isEmpty() ? cell("wh_mc").toString() : cell("dataid").toString())
                                              : cell("DdataId").toString() + u'/' + cell("GC_LX").toString();
                got[key] = moneyUnitsOf(cell("total"));
            }
            for (const auto& [key, cost] : expected)
                if (const auto it = got.find(key); it == got.end() || it->second != cost)
                    out.append(QStringLiteral("the cost of %1 by department (kind %2) in %3: expected %4, got %5")
                                   .arg(key)
                                   .arg(kind)
                                   .arg(m_firstDay.left(7), moneyUnitsText(cost),
                                        it == got.end() ? QStringLiteral("no row") : moneyUnitsText(it->second)));
        }
    } catch (const std::exception& e) {
        // A failed read becomes a finding and ends the check of both kinds, but not the year's
        // run.
        out.append(
            QStringLiteral("the cost by department in %1 could not be read: %2").arg(m_firstDay.left(7), QString::fromUtf8(e.what())));
    }
}

void PayrollClerk::setUpDepartments()
{
    // As the department and allocation set-up windows leave them.
    m_h.db.exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, Rec, ACode, wh_mc) VALUES (:p1, '00000', 1, 902, 'D2', :p2)"),
                {kSalesDepartment, u8("销售部")});
    // The same half as in `costLines` and `compareDepartmentCost`: all three must move together.
    for (int i = kEmployees / 2; i < kEmployees; ++i)
        m_h.db.exec(QStringLiteral("UPDATE etion SET Department = :p1 WHERE dataid = :p2"), {kSalesDepartment, employee(i)});
    // One cost account for the sales department and one, under '99999', for the employees of none;
    // with GC_LX '1' they are the "/1" keys expected in kind 5.
    m_h.db.exec(QStringLiteral(
                    "INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName) VALUES (:p1, '1', :p2, :p3), ('99999', '1', :p4, :p5)"),
                {kSalesDepartment, kSalesWageCost, u8("销售费用"), kWageCost, u8("管理费用")});
}

// Writes the mode and tells whether it holds; `month` falls back to mode "1" when it does not.
bool PayrollClerk::setAllocationMode(const QString& mode)
{
    const auto send = [&] {
        test::execProc(*m_h.c, QStringLiteral("X_SET_sysvalue1CW;1"),
                       test::pairs({{QStringLiteral("@szName"), QStringLiteral("PayAllotSetup")}, {QStringLiteral("@szValue"), mode}}));
        return true;
    };
    // Written: the value is the mode.
    const auto tookEffect = [&] {
        // Trimmed, so that padding around the stored value does not read as another mode.
        return m_h.db.scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'PayAllotSetup'")).toString().trimmed()
            == mode;
    };
    return areaCall(m_h, QStringLiteral("allocation mode"), true, send, tookEffect, QStringLiteral("the allocation mode %1").arg(mode))
        != AreaCallOutcome::Failed;
}

// One call for each debit line. The lines live in the session, so `month` hands this to
// `voucherCall` to run again before each attempt of the accrual.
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
        // A refused line is reported and the others are still staged.
        if (r != 0)
            fault(QStringLiteral("the allocation line of %1 staged for %2 answered %3").arg(acid, m_firstDay.left(7)).arg(r));
    }
}

} // namespace ledra::year
