// Statements of the payroll windows: the salary data window's lock check,
// its item columns, the tax brackets, the employee it adds with the month's
// piece-work pay and the copy of the previous month; the income-tax
// settings' item flags. Money and rates are kept at scale 4 and the
// piece-work amounts at scale 8; the windows read them as reals.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/payroll/SalaryMonth.h"

namespace ledra::db {
namespace {

// The functions "个人所得税设置", "工资数据" and "工资分配设置" (pay is read only with a payroll window's right).
constexpr int kTaxSetupRight = 3426, kSalaryDataRight = 3429, kAllotSetupRight = 3438;
constexpr int kSalaryEntryRight = 3428; // 工资数据录入, the older salary form

// The stored rows of a pay allocation set-up (by employee or by department
// and personnel type): the key columns, the account, the auxiliary items
// with their names, the quantities and the amount.
QString setupRowsSql(const char* keyColumns, const char* table)
{
    return QStringLiteral("SELECT %1, j.AcId, j.AtionName, j.dcID, j.EType, j.ProctID, j.McID, "
                          "CAST(j.JF_TQty AS DOUBLE PRECISION) / 100000000.0 AS JF_TQty, "
                          "CAST(j.DF_TQty AS DOUBLE PRECISION) / 100000000.0 AS DF_TQty, "
                          "CAST(j.Total AS DOUBLE PRECISION) / 10000.0 AS Total, COALESCE(e.wh_mc, '') AS ewh_mc, "
                          "COALESCE(b.wh_mc, '') AS bwh_mc, COALESCE(m.wh_mc, '') AS mwh_mc, COALESCE(d.wh_mc, '') AS dwh_mc "
                          "FROM %2 j LEFT JOIN etion e ON e.dataid = j.EType LEFT JOIN ction b ON b.dataid = j.dcID "
                          "LEFT JOIN Mtion m ON m.dataid = j.McID LEFT JOIN department d ON d.dataid = j.ProctID")
        .arg(QLatin1String(keyColumns), QLatin1String(table));
}

} // namespace

void registerPayrollStatements(Catalogues& c)
{
    c.statements.add({.name = QStringLiteral("SalaryData.Locked"),
                      .sql = QStringLiteral("SELECT COUNT(*) AS n FROM Z_gz_dj WHERE Gz_id = -400 AND Date BETWEEN :b AND :e"),
                      .description = QStringLiteral("whether the month is allocated (its -400 marker), so locked"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("SalaryData.RowCount"),
                      .sql = QStringLiteral("SELECT COUNT(*) AS n FROM Z_gz_dj WHERE Date BETWEEN :b AND :e"),
                      .description = QStringLiteral("the stored rows of a month, the markers among them"),
                      .readOnly = true});
    // The item columns of an open month: the enabled items; of a locked
    // month: the items its rows hold; as the month's reader has them.
    c.statements.add({.name = QStringLiteral("SalaryData.OpenItems"),
                      .sql = payroll::monthItemsSql(false),
                      .description = QStringLiteral("the item columns of an open month"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("SalaryData.LockedItems"),
                      .sql = payroll::monthItemsSql(true),
                      .description = QStringLiteral("the item columns of a locked month"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("SalaryData.TaxBrackets"),
                      .sql = QStringLiteral("SELECT Id, CAST(Min AS DOUBLE PRECISION) / 10000.0 AS Min, "
                                            "CAST(Max AS DOUBLE PRECISION) / 10000.0 AS Max, "
                                            "CAST(Rate AS DOUBLE PRECISION) / 10000.0 AS Rate, "
                                            "CAST(Tax AS DOUBLE PRECISION) / 10000.0 AS Tax FROM Z_Gr_tax ORDER BY Id"),
                      .description = QStringLiteral("the income-tax brackets, the top one last"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("SalaryData.Employee"),
                      .sql = QStringLiteral("SELECT e.wh_mc, e.aCode, COALESCE(e.Department, '') AS Department, e.Rec, "
                                            "COALESCE(e.Account, '') AS Account, COALESCE(d.wh_mc, '') AS DepartName "
                                            "FROM etion e LEFT JOIN department d ON d.dataid = e.Department WHERE e.dataid = :id"),
                      .description = QStringLiteral("an employee as a salary row shows it, with the department's name"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("SalaryData.PieceWorkPay"),
                      .sql = QStringLiteral("SELECT CAST(COALESCE(SUM(total), 0) AS DOUBLE PRECISION) / 100000000.0 AS JJGZ "
                                            "FROM Z_Gz_pce WHERE zcid = :id AND Date BETWEEN :b AND :e"),
                      .description = QStringLiteral("an employee's piece-work pay of a month"),
                      .readOnly = true,
                      .functionRight = kSalaryDataRight});
    // The previous month's rows but the allocation and payment markers and
    // the older form's basic pay (item -1, the record's pay of that month),
    // copied to a month that holds no row at all (so never to a locked
    // one); the employee rows keep their item in SalaryID.
    c.statements.add(
        {.name = QStringLiteral("SalaryData.CarryOver"),
         .sql = QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) "
                               "SELECT p.ETypeRec, p.Gz_id, :first, p.Total, CASE WHEN p.ETypeRec > 0 THEN p.Gz_id ELSE 0 END "
                               "FROM Z_gz_dj p WHERE p.Date BETWEEN :pb AND :pe AND p.ETypeRec NOT IN (-400, -300) AND p.Gz_id <> -1 "
                               "AND NOT EXISTS (SELECT 1 FROM Z_gz_dj m WHERE m.Date BETWEEN :first AND :last)"),
         .description = QStringLiteral("copies the previous month's salary data into an empty month"),
         .readOnly = false,
         .functionRight = kSalaryDataRight});
    // The older salary form: its employees (undeleted, paid, no class; of a
    // locked month those with rows in it) with the name of their department
    // when it is a live leaf, in id order; whether the previous month holds
    // item values to copy.
    c.statements.add({.name = QStringLiteral("InputPay.Employees"),
                      .sql = QStringLiteral("SELECT e.Rec, e.wh_mc AS FullName, COALESCE(e.Account, '') AS Account, "
                                            "CAST(e.Pay AS DOUBLE PRECISION) / 10000.0 AS Pay, COALESCE(e.Department, '') AS Department, "
                                            "e.dataid AS TypeID, e.aCode AS UserCode, COALESCE(d.wh_mc, '') AS DepartName FROM etion e "
                                            "LEFT JOIN department d ON d.dataid = e.Department AND d.deled = 0 AND d.child = 0 "
                                            "WHERE e.deled = 0 AND e.ICBY = 1 AND e.child = 0 AND e.dataid <> '00000' "
                                            "AND (:locked = 0 OR e.Rec IN (SELECT ETypeRec FROM Z_gz_dj WHERE Date BETWEEN :b AND :e)) "
                                            "ORDER BY e.dataid"),
                      .description = QStringLiteral("the employees of the older salary form, with their leaf departments"),
                      .readOnly = true,
                      .functionRight = kSalaryEntryRight}); // with their basic pay
    c.statements.add({.name = QStringLiteral("InputPay.PreviousValues"),
                      .sql = QStringLiteral("SELECT COUNT(*) AS n FROM Z_gz_dj WHERE Date BETWEEN :b AND :e AND SalaryID > 0"),
                      .description = QStringLiteral("the item values a month holds (the basic pay and the markers not counted)"),
                      .readOnly = true});
    // The income-tax settings: the items but the tax itself with their flag.
    c.statements.add({.name = QStringLiteral("TaxSetup.Items"),
                      .sql = QStringLiteral("SELECT Id, Name, Tax FROM Z_Gz_xm WHERE Id > 0 ORDER BY Type, OrderID, Id"),
                      .description = QStringLiteral("the salary items with their income-tax flag, deductions first"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("TaxSetup.SetTaxable"),
                      .sql = QStringLiteral("UPDATE Z_Gz_xm SET Tax = :tax WHERE Id = :id AND Id <> 1 AND :tax IN (0, 1)"),
                      .description = QStringLiteral("whether a salary item enters the income-tax base (0 or 1)"),
                      .readOnly = false,
                      .functionRight = kTaxSetupRight});

    // The pay allocation by employee: the employees (undeleted, no class)
    // with their departments, the stored accounts with the names of their
    // auxiliary items, and the rewrite of the set-up (inside the window's
    // transaction); a row names an undeleted employee and a live leaf account.
    c.statements.add({.name = QStringLiteral("PayAllotSetup.Employees"),
                      .sql = QStringLiteral("SELECT e.dataid, e.wh_mc, COALESCE(d.wh_mc, '') AS DepartName FROM etion e "
                                            "LEFT JOIN department d ON d.dataid = e.Department "
                                            "WHERE e.deled = 0 AND e.child = 0 AND e.Lel <> 0 ORDER BY e.aCode, e.dataid"),
                      .description = QStringLiteral("the employees the pay allocation lists, with their departments"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("PayAllotSetup.EmployeeRows"),
                      .sql = setupRowsSql("j.zcId", "Z_Gz_JZ"),
                      .description = QStringLiteral("the stored accounts of the pay allocation by employee"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("PayAllotSetup.ClearEmployees"),
                      .sql = QStringLiteral("DELETE FROM Z_Gz_JZ"),
                      .description = QStringLiteral("empties the pay allocation by employee before it is written again"),
                      .readOnly = false,
                      .functionRight = kAllotSetupRight});
    c.statements.add(
        {.name = QStringLiteral("PayAllotSetup.AddEmployee"),
         .sql = QStringLiteral(
             "INSERT INTO Z_Gz_JZ (zcId, AcId, AtionName, dcID, EType, ProctID, McID, JF_TQty, DF_TQty, Total) "
             "SELECT CAST(:id AS VARCHAR(25)), CAST(:acid AS VARCHAR(50)), CAST(:name AS VARCHAR(255)), CAST(:dcid AS VARCHAR(50)), "
             "CAST(:etype AS VARCHAR(50)), CAST(:proctid AS VARCHAR(50)), CAST(:mcid AS VARCHAR(50)), "
             "CAST(:drqty AS BIGINT), CAST(:crqty AS BIGINT), CAST(:total AS BIGINT) "
             "WHERE EXISTS (SELECT 1 FROM etion WHERE dataid = :id AND deled = 0 AND child = 0) "
             "AND EXISTS (SELECT 1 FROM ation_pz WHERE dataid = :acid AND deled = 0 AND child = 0)"),
         .description = QStringLiteral("an employee's account of the pay allocation (quantities scale 8, amount money units)"),
         .readOnly = false,
         .functionRight = kAllotSetupRight});

    // The pay allocation by department and personnel type: the undeleted
    // leaf departments, the stored accounts with the names of their
    // auxiliary items, and the rewrite of the set-up (inside the window's
    // transaction); a row names such a department or "99999" (the
    // employees without one), a personnel type "0" or "1" and a live leaf
    // account.
    c.statements.add({.name = QStringLiteral("PayAllotSetup.Departments"),
                      .sql = QStringLiteral("SELECT dataid, wh_mc FROM department WHERE deled = 0 AND child = 0 AND dataid <> '00000' "
                                            "ORDER BY ACode, dataid"),
                      .description = QStringLiteral("the departments the pay allocation by department lists"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("PayAllotSetup.DepartmentRows"),
                      .sql = setupRowsSql("j.DdataId, j.GC_LX", "Z_BMGZ_JZ"),
                      .description = QStringLiteral("the stored accounts of the pay allocation by department and personnel type"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("PayAllotSetup.ClearDepartments"),
                      .sql = QStringLiteral("DELETE FROM Z_BMGZ_JZ"),
                      .description = QStringLiteral("empties the pay allocation by department before it is written again"),
                      .readOnly = false,
                      .functionRight = kAllotSetupRight});
    c.statements.add(
        {.name = QStringLiteral("PayAllotSetup.AddDepartment"),
         .sql = QStringLiteral(
             "INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName, dcID, EType, ProctID, McID, JF_TQty, DF_TQty, Total) "
             "SELECT CAST(:id AS VARCHAR(50)), CAST(:type AS VARCHAR(1)), CAST(:acid AS VARCHAR(50)), CAST(:name AS VARCHAR(255)), "
             "CAST(:dcid AS VARCHAR(50)), CAST(:etype AS VARCHAR(50)), CAST(:proctid AS VARCHAR(50)), CAST(:mcid AS VARCHAR(50)), "
             "CAST(:drqty AS BIGINT), CAST(:crqty AS BIGINT), CAST(:total AS BIGINT) "
             "WHERE (:id = '99999' OR EXISTS (SELECT 1 FROM department WHERE dataid = :id AND deled = 0 AND child = 0)) "
             "AND :type IN ('0', '1') "
             "AND EXISTS (SELECT 1 FROM ation_pz WHERE dataid = :acid AND deled = 0 AND child = 0)"),
         .description = QStringLiteral(
             "a department and personnel type's account of the pay allocation (quantities scale 8, amount money units)"),
         .readOnly = false,
         .functionRight = kAllotSetupRight});
}

} // namespace ledra::db
