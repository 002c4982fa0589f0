// The statements of the employee pay report "职员工资报表", its list and its
// month-by-month detail: the employees of a level (or all below a class),
// the piece-work and the stored salary sums of a range of dates per
// employee. Each filter is optional (an empty text for all): the employee
// by its id, the department and the class as id prefixes (a department or
// class stands for the ones below it). Amounts are read as reals, money at
// two decimals on the client.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {
namespace {

// The filters as typed texts (PostgreSQL needs the type of a parameter that
// a function takes).
const QString kFilters = QStringLiteral("WITH arg (cls, emp, dep) AS (SELECT CAST(:cls AS VARCHAR(25)), CAST(:emp AS VARCHAR(25)), "
                                        "CAST(:dep AS VARCHAR(25))) ");
const QString kEmployeeFilters = QStringLiteral("(arg.emp = '' OR substr(e.dataid, 1, length(arg.emp)) = arg.emp) "
                                                "AND (arg.dep = '' OR substr(e.Department, 1, length(arg.dep)) = arg.dep) ");
// Below the root only the employees under the class.
const QString kClassFilter = QStringLiteral("(arg.cls = '' OR arg.cls = '00000' OR substr(e.dataid, 1, length(arg.cls)) = arg.cls) ");

} // namespace

constexpr int kPayReportRight = 3444; // 职员工资报表: the pay it sums is read only with it

void registerPayReport(Catalogues& c)
{
    c.statements.add(
        {.name = QStringLiteral("PayReport.LevelRows"),
         .sql = kFilters
             + QStringLiteral(
                    "SELECT e.dataid, e.Pid, e.child, e.wh_mc, e.aCode, COALESCE(d.wh_mc, '其它') AS DName, e.Department, e.Account "
                    "FROM etion e CROSS JOIN arg LEFT JOIN department d ON d.dataid = e.Department "
                    "WHERE e.deled = 0 AND e.Pid = arg.cls AND ")
             + kEmployeeFilters + QStringLiteral("ORDER BY e.aCode, e.dataid"),
         .description = QStringLiteral("the employees and classes of one level of the employee tree (the pay report's rows)"),
         .readOnly = true});
    c.statements.add(
        {.name = QStringLiteral("PayReport.ListRows"),
         .sql = kFilters
             + QStringLiteral(
                    "SELECT e.dataid, e.Pid, e.child, e.wh_mc, e.aCode, COALESCE(d.wh_mc, '其它') AS DName, e.Department, e.Account "
                    "FROM etion e CROSS JOIN arg LEFT JOIN department d ON d.dataid = e.Department "
                    "WHERE e.deled = 0 AND e.child = 0 AND (arg.cls = '' OR arg.cls = '00000' "
                    "OR substr(e.Pid, 1, length(arg.cls)) = arg.cls) AND ")
             + kEmployeeFilters + QStringLiteral("ORDER BY e.dataid"),
         .description = QStringLiteral("every employee below a class of the employee tree (the pay report's list)"),
         .readOnly = true});
    c.statements.add({.name = QStringLiteral("PayReport.PieceWorkSums"),
                      .sql = kFilters
                          + QStringLiteral("SELECT CAST(COALESCE(SUM(p.total), 0) AS DOUBLE PRECISION) / 100000000.0 AS total, p.zcid "
                                           "FROM Z_Gz_pce p JOIN etion e ON e.dataid = p.zcid CROSS JOIN arg "
                                           "WHERE p.Date BETWEEN :b AND :e AND ")
                          + kEmployeeFilters + QStringLiteral("AND ") + kClassFilter + QStringLiteral("GROUP BY p.zcid"),
                      .description = QStringLiteral("the piece-work pay of a range of dates per employee"),
                      .readOnly = true,
                      .functionRight = kPayReportRight});
    c.statements.add(
        {.name = QStringLiteral("PayReport.SalarySums"),
         .sql = kFilters
             + QStringLiteral("SELECT e.dataid, CAST(COALESCE(SUM(d.Total), 0) AS DOUBLE PRECISION) / 10000.0 AS total, d.Gz_id "
                              "FROM Z_gz_dj d JOIN etion e ON e.Rec = d.ETypeRec CROSS JOIN arg "
                              "WHERE d.ETypeRec > 0 AND d.Date BETWEEN :b AND :e AND ")
             + kEmployeeFilters + QStringLiteral("AND ") + kClassFilter + QStringLiteral("GROUP BY e.dataid, d.Gz_id"),
         .description = QStringLiteral("the stored salary values of a range of dates per employee and item"),
         .readOnly = true,
         .functionRight = kPayReportRight});
    c.statements.add({.name = QStringLiteral("PayReport.ClassName"),
                      .sql = QStringLiteral("SELECT wh_mc FROM etion WHERE dataid = :id ORDER BY aCode"),
                      .description = QStringLiteral("the name of an employee class"),
                      .readOnly = true});
}

} // namespace ledra::db
